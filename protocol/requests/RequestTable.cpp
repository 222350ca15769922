/*
 * Holds the fixed table that gives each request class its business code, body form, body members
 * and kept reply keys, and finds a row by class name. Small builders fill each RequestRow, and a
 * few named builders add settings that single rows need. rows() builds the list once on its first
 * call, and row() builds a name-to-position hash on its own first call. Both live for the rest of
 * the process, so callers may keep references to rows.
 */
#include "protocol/requests/RequestTable.h"

#include <QHash>

#include "platform/AppInfo.h"

namespace {

// Named values for the sendsExpand argument, so each row shows whether its body carries an
// "expand" member.
constexpr bool kExpand = true;
constexpr bool kNoExpand = false;

// Builds an Envelope-form row with no fixed values, no logging and an empty serverStem, so
// "@class" comes from the code: "qm0026" gives "com.tkrz.app.mapp.model.req.QM0026Request".
RequestRow envelope(const char *className, const char *code, bool sendsExpand, QList<RequestField> fields,
                    QStringList keptKeys = {}) {
  RequestRow row;
  row.className = QString::fromLatin1(className);
  row.code = QString::fromLatin1(code);
  row.sendsExpand = sendsExpand;
  row.fields = std::move(fields);
  row.keptKeys = std::move(keptKeys);
  return row;
}

// Takes the row by value and returns the changed copy; the list it is given replaces any
// hiddenInLog the row had instead of adding to it.
RequestRow logged(RequestRow row, QStringList hiddenInLog = {}) {
  row.logsEnvelope = true;
  row.hiddenInLog = std::move(hiddenInLog);
  return row;
}

// A RawText row's one field names the parameter that is posted as it is;
// RawTextMessage::getRequest reads the first field, so this list must not be empty.
RequestRow rawText(const char *className, const char *code, const char *postedParameter) {
  RequestRow row;
  row.className = QString::fromLatin1(className);
  row.code = QString::fromLatin1(code);
  row.form = RequestForm::RawText;
  row.fields = {RequestField(postedParameter)};
  return row;
}

// The three members are listed as fields and are also given fixed values. requestBody inserts
// fixed values after the fields, so the client's values replace any parameters with those names.
// The version lambda runs each time a body is built.
RequestRow versionCheck() {
  RequestRow row = envelope("VersionUpdataMessage", "c0001", kExpand, {"userCode", "appKey", "version"});
  row.fixedValues = {
      {QStringLiteral("userCode"), [] { return QVariant(QString("")); }},
      {QStringLiteral("appKey"), [] { return QVariant(QStringLiteral("qlmr_ios")); }},
      {QStringLiteral("version"), [] { return QVariant(AppInfo::buildVersion()); }},
  };
  return row;
}

// NullBody makes requestBody return an invalid QVariant, so the row gives no fields; only "datas"
// is kept from the reply.
RequestRow homeModules() {
  RequestRow row = envelope("MainPageMessage", "c0004", kNoExpand, {}, {"datas"});
  row.form = RequestForm::NullBody;
  return row;
}

// The stem replaces the code's upper case in "@class", giving
// "com.tkrz.app.mapp.model.req.QZerrorRequest" instead of
// "com.tkrz.app.mapp.model.req.QZERRORRequest".
RequestRow errorReport() {
  RequestRow row = envelope("BaoCuoMessage", "qzerror", kExpand, {"device_info", "error_Content"});
  row.serverStem = QStringLiteral("QZerror");
  return row;
}

// Business codes may repeat: four campus rows share "qm0042" and two payment rows share "qm0053".
// Rows are therefore found by className, which must stay unique; if a name appears twice, row()
// finds the later row.
QList<RequestRow> makeRows() {
  return {
      // Account, home, share and error report.
      versionCheck(),
      envelope("ZhuYeMessage", "c0002", kExpand, {"userCode", "queryType"}),
      envelope("LoginMessage", "c0003", kExpand, {"userCode", "passWd", "type"}),
      homeModules(),
      envelope("InfoMessage", "c0005", kExpand, {"userCode", "userType"}),
      envelope("registerMessage", "c0006", kExpand,
               {"serverPhone", "phoneNumber", "passWord", "serverCode", "identifyCode", "recommendCode",
                "userType"}),
      envelope("CheckNumMessage", "c0007", kExpand, {"requestType", "phoneNumber"}),
      envelope("WealthMessage", "c0008", kExpand, {"userId"}),
      errorReport(),
      logged(envelope("ShareMessage", "q0005", kNoExpand,
                      {"authKey", "useId", "clientKey", "productId", "sharedStatus", "sharePlat"})),
      // Key-mode sign-in data travel in "expand".
      logged(envelope("ZorVikLoginMessage", "q0011", kExpand, {"userCode", "passWd"}), {"expand"}),
      logged(envelope("GetSelectJiGouMessage", "q0013", kExpand, {"sessionId"})),
      logged(envelope("GetAddJiGouMessage", "q0014", kExpand, {"sessionId", "jgid"})),
      logged(envelope("UserLogoutMessage", "q0015", kExpand, {"sessionId"})),

      // Catalogue, orders, addresses, photo upload and payment address.
      envelope("ProductsMessage", "qm0010", kExpand,
               {"filter", "phoneBrand", "searchKey", "moduleId", "developerId", "sortType", "pageIndex",
                "pageCount", "needType", "speciseId", "requestType"}),
      envelope("ProductDetail", "qm0011", kExpand, {"id", "modelId", "developerId"}),
      envelope("InsuranceMessage", "qm0020", kExpand,
               {"custName", "custPhoneNum", "custCertNum", "phoneBrand", "phoneModel", "phoneImeiNum"}),
      envelope("SearchOrderMessage", "qm0021", kExpand,
               {"orderCode", "receiverPhoneNum", "certNum", "orderStatus", "pageIndex", "pageCount"}),
      envelope("ChoosePackageMessage", "qm0024", kExpand,
               {"skuId", "productId", "moduleId", "lowCost", "pkgId"}),
      envelope("ChooseNumMessage", "qm0025", kExpand,
               {"phoneNum", "pageIndex", "pageCount", "productId", "numType", "cardType", "areaId",
                "requestType", "initSearch"}),
      envelope("CreateOrderMessage", "qm0026", kExpand,
               {"addrInfo", "deliveryType", "payInfo", "productInfo"},
               {"orderCode", "postData", "postUrl", "expand"}),
      envelope("filterAddressMessage", "qm0029", kExpand, {"addrInfo", "city", "maxRows", "vixRhflag"}),
      envelope("GetEvaluateMessage", "qm0030", kExpand,
               {"productId", "productType", "pageIndex", "pageCount"}),
      envelope("ProductEvaluateMessage", "qm0031", kExpand,
               {"productId", "evaluateContent", "evaluatesStar"}),
      envelope("ChooseAreaMessage", "qm0034", kNoExpand, {"provinceCode", "cityCode", "countryCode"},
               {"areas"}),
      envelope("FilterAddressPackageMessage", "qm0035", kExpand,
               {"addrId", "bandAddress", "cityCode", "moduleId", "version", "vixRhflag"}),
      envelope("GetSearchInfoMessage", "qm0036", kExpand, {}),
      envelope("GetBackPwdMessage", "qm0037", kExpand,
               {"phoneNumber", "passWord", "serverPhone", "serverCode", "identifyCode"}),
      envelope("GetMsgCenterData", "qm0038", kExpand, {"msgType", "msgId", "page", "size"}),
      rawText("UploadPhotoMessage", "qm_upload_photo", "photoStr"),
      rawText("PaymentUrlMessage", "qm_payment_url", "order_code"),

      // Real-name filing, on-site opening, campus broadband and payment.
      logged(envelope("RealFangDangMessage", "qm0039", kExpand,
                      {"sessionId", "phoneNum", "custName", "custNo", "custAddr", "remark"}),
             {"phoneNum"}),
      logged(envelope("RealNameYesOrNoMessage", "qm0040", kExpand, {"sessionId", "menuName"})),
      envelope("SearchOpenAccountOrderMessage", "qm0041", kNoExpand,
               {"orderCode", "phone", "certNum", "developCode", "enterWorker", "orderResult",
                "telePhoneOrderId", "orderTypeResult", "count", "start"}),
      logged(envelope("IndentifyMessage", "qm0042", kExpand, {"svcNum", "methodType"})),
      logged(envelope("GetIndentifyCodeMessage", "qm0042", kExpand, {"svcNum", "methodType"})),
      logged(envelope("ComfirmIndentifyMessage", "qm0042", kExpand, {"svcNum", "yzCode", "methodType"})),
      logged(envelope("OpenNetworkUserMessage", "qm0042", kExpand, {"svcNum", "cDCardId", "methodType"})),
      envelope("CommitOpenUserMessage", "qm0043", kNoExpand,
               {"orderCode", {"iccid", "ICCID"}, "custName", "custNo", "custAddr"}),
      envelope("SueccOpenUserMessage", "qm0044", kNoExpand, {"iccid", "status"}),
      logged(envelope("GetRHKDcodeMessage", "qm0046", kExpand,
                      {"netEssPkgId", "net_type", "phoneEssPkgId", "vixRhflag", "userType", "tablepkgId"})),
      envelope("CheckFLowMessage", "qm0047", kNoExpand, {"orderCode"}),
      envelope("OrderCodeMessage", "qm0048", kNoExpand, {"orderCode"}),
      envelope("BankPayMessage", "qm0049", kNoExpand, {"orderId", "accNo", "phoneNo"}),
      envelope("ComfirmBankPayMessage", "qm0050", kNoExpand, {"type", "phoneNo", "code"}),
      envelope("WeChatPayMessage", "qm0051", kNoExpand, {"orderCode", "openId"}),
      envelope("SchoolBandMessage", "qm0052", kNoExpand, {"orderCode", "cardNo", "phoneNum", "deviceCode"}),
      envelope("AliPayMessage", "qm0053", kNoExpand, {"orderCode"}),
      envelope("WxPayRequestMessage", "qm0053", kNoExpand, {"orderCode", "type"}),
  };
}

}  // namespace

// The list is built on first use by a function-local static, whose set-up C++ makes thread-safe.
// EnvelopeMessage and RawTextMessage hold a const reference to a row, which stays valid because
// the list is never changed and lives until the program ends.
const QList<RequestRow> &RequestTable::rows() {
  static const QList<RequestRow> table = makeRows();
  return table;
}

const RequestRow &RequestTable::row(const QString &className) {
  // Built on the first call from rows(), mapping each className to its position in the list; later
  // calls only look names up.
  static const QHash<QString, qsizetype> index = [] {
    QHash<QString, qsizetype> byName;
    for (qsizetype i = 0; i < rows().size(); ++i) byName.insert(rows().at(i).className, i);
    return byName;
  }();
  const auto it = index.constFind(className);
  // An unknown name stops the program through qFatal instead of returning a default row, so any
  // name passed here needs a row in makeRows.
  if (it == index.constEnd()) qFatal("no request row for class %s", qPrintable(className));
  // Returns a reference into the static list, not a copy.
  return rows().at(*it);
}
