/*
 * Checks every request class against a hand-written table of the protocol: its business code, the
 * type message::createByName builds, and the envelope getRequest writes. The envelope body holds
 * an "@class" naming the server request type, an optional "expand", and the listed fields, each
 * null when no parameter is given. Further tests cover the background flag, how parseResponse
 * trims replies, raw-text requests and replies, JSON that cannot be written, and log redaction.
 * Helpers create a message by class name, set requestInfo, and read the sent JSON back. The last
 * test walks RequestTable::rows, so every field of a new row is checked for hiding in the log.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSet>
#include <QStringList>
#include <QVariantHash>
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "protocol/message.h"
#include "protocol/requests/AliPayMessage.h"
#include "protocol/requests/BankPayMessage.h"
#include "protocol/requests/BaoCuoMessage.h"
#include "protocol/requests/CheckFLowMessage.h"
#include "protocol/requests/CheckNumMessage.h"
#include "protocol/requests/ChooseAreaMessage.h"
#include "protocol/requests/ChooseNumMessage.h"
#include "protocol/requests/ChoosePackageMessage.h"
#include "protocol/requests/ComfirmBankPayMessage.h"
#include "protocol/requests/ComfirmIndentifyMessage.h"
#include "protocol/requests/CommitOpenUserMessage.h"
#include "protocol/requests/CreateOrderMessage.h"
#include "protocol/requests/FilterAddressPackageMessage.h"
#include "protocol/requests/GetAddJiGouMessage.h"
#include "protocol/requests/GetBackPwdMessage.h"
#include "protocol/requests/GetEvaluateMessage.h"
#include "protocol/requests/GetIndentifyCodeMessage.h"
#include "protocol/requests/GetMsgCenterData.h"
#include "protocol/requests/GetRHKDcodeMessage.h"
#include "protocol/requests/GetSearchInfoMessage.h"
#include "protocol/requests/GetSelectJiGouMessage.h"
#include "protocol/requests/IndentifyMessage.h"
#include "protocol/requests/InfoMessage.h"
#include "protocol/requests/InsuranceMessage.h"
#include "protocol/requests/LoginMessage.h"
#include "protocol/requests/MainPageMessage.h"
#include "protocol/requests/OpenNetworkUserMessage.h"
#include "protocol/requests/OrderCodeMessage.h"
#include "protocol/requests/PaymentUrlMessage.h"
#include "protocol/requests/ProductDetail.h"
#include "protocol/requests/ProductEvaluateMessage.h"
#include "protocol/requests/ProductsMessage.h"
#include "protocol/requests/RealFangDangMessage.h"
#include "protocol/requests/RealNameYesOrNoMessage.h"
#include "protocol/requests/RequestTable.h"
#include "protocol/requests/SchoolBandMessage.h"
#include "protocol/requests/SearchOpenAccountOrderMessage.h"
#include "protocol/requests/SearchOrderMessage.h"
#include "protocol/requests/ShareMessage.h"
#include "protocol/requests/SueccOpenUserMessage.h"
#include "protocol/requests/UploadPhotoMessage.h"
#include "protocol/requests/UserLogoutMessage.h"
#include "protocol/requests/VersionUpdataMessage.h"
#include "protocol/requests/WeChatPayMessage.h"
#include "protocol/requests/WealthMessage.h"
#include "protocol/requests/WxPayRequestMessage.h"
#include "protocol/requests/ZhuYeMessage.h"
#include "protocol/requests/ZorVikLoginMessage.h"
#include "protocol/requests/filterAddressMessage.h"
#include "protocol/requests/registerMessage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/JsonNull.h"

namespace {

// Prefix of the single log line written by classes whose logs flag is set; the envelope JSON
// follows it.
const QString kLogPrefix = QStringLiteral("检查选择页面报文:");

// Envelope: header plus a body map. NullBody: the body is JSON null. RawText: no envelope;
// getRequest returns the text of one parameter.
enum class Form { Envelope, NullBody, RawText };

// One request class as the protocol's tables describe it, written out by hand.
struct ExpectedClass {
  const char *className;
  // Static getBizCode of the class, checked against code so the class and the table agree.
  QString (*classBizCode)();  // the class-level code, taken from the C++ type
  const std::type_info &type;
  // Lower-case business code expected in the header's bizCode.
  const char *code;
  const char *serverStem;  // what fills "com.tkrz.app.mapp.model.req.%@Request"
  // Whether the body carries an "expand" member, null when no parameter is given.
  bool expand;
  QStringList fields;  // body members besides "@class" and "expand"; the posted parameter for raw text
  // True when getRequest logs its envelope with kLogPrefix.
  bool logs;
  Form form = Form::Envelope;
};

// Expands to the first three initializers (name text, getBizCode pointer, typeid), so all three
// come from one type name and cannot drift apart.
#define REQUEST_CLASS(Name) #Name, &Name::getBizCode, typeid(Name)

// 49 rows; the first test asserts this count, so adding a class means adding its row here.
const std::vector<ExpectedClass> &expectedClasses() {
  static const std::vector<ExpectedClass> rows = {
      {REQUEST_CLASS(VersionUpdataMessage), "c0001", "C0001", true, {"userCode", "appKey", "version"}, false},
      {REQUEST_CLASS(ZhuYeMessage), "c0002", "C0002", true, {"userCode", "queryType"}, false},
      {REQUEST_CLASS(LoginMessage), "c0003", "C0003", true, {"userCode", "passWd", "type"}, false},
      {REQUEST_CLASS(MainPageMessage), "c0004", "C0004", false, {}, false, Form::NullBody},
      {REQUEST_CLASS(InfoMessage), "c0005", "C0005", true, {"userCode", "userType"}, false},
      {REQUEST_CLASS(registerMessage),
       "c0006",
       "C0006",
       true,
       {"serverPhone", "phoneNumber", "passWord", "serverCode", "identifyCode", "recommendCode", "userType"},
       false},
      {REQUEST_CLASS(CheckNumMessage), "c0007", "C0007", true, {"requestType", "phoneNumber"}, false},
      {REQUEST_CLASS(WealthMessage), "c0008", "C0008", true, {"userId"}, false},
      {REQUEST_CLASS(BaoCuoMessage), "qzerror", "QZerror", true, {"device_info", "error_Content"}, false},
      {REQUEST_CLASS(ShareMessage),
       "q0005",
       "Q0005",
       false,
       {"authKey", "useId", "clientKey", "productId", "sharedStatus", "sharePlat"},
       true},
      {REQUEST_CLASS(ZorVikLoginMessage), "q0011", "Q0011", true, {"userCode", "passWd"}, true},
      {REQUEST_CLASS(GetSelectJiGouMessage), "q0013", "Q0013", true, {"sessionId"}, true},
      {REQUEST_CLASS(GetAddJiGouMessage), "q0014", "Q0014", true, {"sessionId", "jgid"}, true},
      {REQUEST_CLASS(UserLogoutMessage), "q0015", "Q0015", true, {"sessionId"}, true},
      {REQUEST_CLASS(ProductsMessage),
       "qm0010",
       "QM0010",
       true,
       {"filter", "phoneBrand", "searchKey", "moduleId", "developerId", "sortType", "pageIndex", "pageCount",
        "needType", "speciseId", "requestType"},
       false},
      {REQUEST_CLASS(ProductDetail), "qm0011", "QM0011", true, {"id", "modelId", "developerId"}, false},
      {REQUEST_CLASS(InsuranceMessage),
       "qm0020",
       "QM0020",
       true,
       {"custName", "custPhoneNum", "custCertNum", "phoneBrand", "phoneModel", "phoneImeiNum"},
       false},
      {REQUEST_CLASS(SearchOrderMessage),
       "qm0021",
       "QM0021",
       true,
       {"orderCode", "receiverPhoneNum", "certNum", "orderStatus", "pageIndex", "pageCount"},
       false},
      {REQUEST_CLASS(ChoosePackageMessage),
       "qm0024",
       "QM0024",
       true,
       {"skuId", "productId", "moduleId", "lowCost", "pkgId"},
       false},
      {REQUEST_CLASS(ChooseNumMessage),
       "qm0025",
       "QM0025",
       true,
       {"phoneNum", "pageIndex", "pageCount", "productId", "numType", "cardType", "areaId", "requestType",
        "initSearch"},
       false},
      {REQUEST_CLASS(CreateOrderMessage),
       "qm0026",
       "QM0026",
       true,
       {"addrInfo", "deliveryType", "payInfo", "productInfo"},
       false},
      {REQUEST_CLASS(filterAddressMessage),
       "qm0029",
       "QM0029",
       true,
       {"addrInfo", "city", "maxRows", "vixRhflag"},
       false},
      {REQUEST_CLASS(GetEvaluateMessage),
       "qm0030",
       "QM0030",
       true,
       {"productId", "productType", "pageIndex", "pageCount"},
       false},
      {REQUEST_CLASS(ProductEvaluateMessage),
       "qm0031",
       "QM0031",
       true,
       {"productId", "evaluateContent", "evaluatesStar"},
       false},
      {REQUEST_CLASS(ChooseAreaMessage),
       "qm0034",
       "QM0034",
       false,
       {"provinceCode", "cityCode", "countryCode"},
       false},
      {REQUEST_CLASS(FilterAddressPackageMessage),
       "qm0035",
       "QM0035",
       true,
       {"addrId", "bandAddress", "cityCode", "moduleId", "version", "vixRhflag"},
       false},
      {REQUEST_CLASS(GetSearchInfoMessage), "qm0036", "QM0036", true, {}, false},
      {REQUEST_CLASS(GetBackPwdMessage),
       "qm0037",
       "QM0037",
       true,
       {"phoneNumber", "passWord", "serverPhone", "serverCode", "identifyCode"},
       false},
      {REQUEST_CLASS(GetMsgCenterData),
       "qm0038",
       "QM0038",
       true,
       {"msgType", "msgId", "page", "size"},
       false},
      {REQUEST_CLASS(UploadPhotoMessage), "qm_upload_photo", "", false, {"photoStr"}, false, Form::RawText},
      {REQUEST_CLASS(PaymentUrlMessage), "qm_payment_url", "", false, {"order_code"}, false, Form::RawText},
      {REQUEST_CLASS(RealFangDangMessage),
       "qm0039",
       "QM0039",
       true,
       {"sessionId", "phoneNum", "custName", "custNo", "custAddr", "remark"},
       true},
      {REQUEST_CLASS(RealNameYesOrNoMessage), "qm0040", "QM0040", true, {"sessionId", "menuName"}, true},
      {REQUEST_CLASS(SearchOpenAccountOrderMessage),
       "qm0041",
       "QM0041",
       false,
       {"orderCode", "phone", "certNum", "developCode", "enterWorker", "orderResult", "telePhoneOrderId",
        "orderTypeResult", "count", "start"},
       false},
      {REQUEST_CLASS(IndentifyMessage), "qm0042", "QM0042", true, {"svcNum", "methodType"}, true},
      {REQUEST_CLASS(GetIndentifyCodeMessage), "qm0042", "QM0042", true, {"svcNum", "methodType"}, true},
      {REQUEST_CLASS(ComfirmIndentifyMessage),
       "qm0042",
       "QM0042",
       true,
       {"svcNum", "yzCode", "methodType"},
       true},
      {REQUEST_CLASS(OpenNetworkUserMessage),
       "qm0042",
       "QM0042",
       true,
       {"svcNum", "cDCardId", "methodType"},
       true},
      {REQUEST_CLASS(CommitOpenUserMessage),
       "qm0043",
       "QM0043",
       false,
       {"orderCode", "iccid", "custName", "custNo", "custAddr"},
       false},
      {REQUEST_CLASS(SueccOpenUserMessage), "qm0044", "QM0044", false, {"iccid", "status"}, false},
      {REQUEST_CLASS(GetRHKDcodeMessage),
       "qm0046",
       "QM0046",
       true,
       {"netEssPkgId", "net_type", "phoneEssPkgId", "vixRhflag", "userType", "tablepkgId"},
       true},
      {REQUEST_CLASS(CheckFLowMessage), "qm0047", "QM0047", false, {"orderCode"}, false},
      {REQUEST_CLASS(OrderCodeMessage), "qm0048", "QM0048", false, {"orderCode"}, false},
      {REQUEST_CLASS(BankPayMessage), "qm0049", "QM0049", false, {"orderId", "accNo", "phoneNo"}, false},
      {REQUEST_CLASS(ComfirmBankPayMessage), "qm0050", "QM0050", false, {"type", "phoneNo", "code"}, false},
      {REQUEST_CLASS(WeChatPayMessage), "qm0051", "QM0051", false, {"orderCode", "openId"}, false},
      {REQUEST_CLASS(SchoolBandMessage),
       "qm0052",
       "QM0052",
       false,
       {"orderCode", "cardNo", "phoneNum", "deviceCode"},
       false},
      {REQUEST_CLASS(AliPayMessage), "qm0053", "QM0053", false, {"orderCode"}, false},
      {REQUEST_CLASS(WxPayRequestMessage), "qm0053", "QM0053", false, {"orderCode", "type"}, false},
  };
  return rows;
}

#undef REQUEST_CLASS

// A parse error fails the current test but still returns a map (empty on failure), so later checks
// report rather than crash.
QVariantMap readJson(const QString &text) {
  QJsonParseError error{};
  const QVariant value = QJsonDocument::fromJson(text.toUtf8(), &error).toVariant();
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
  return value.toMap();
}

// createByName gives null for an unknown name; parameters are set only on a real object.
MessagePtr create(const QString &className, const QVariantMap &params = {}) {
  MessagePtr request = message::createByName(className);
  if (request) request->requestInfo = params;
  return request;
}

// The body the request sends, read back from its envelope.
QVariant sentBody(const QString &className, const QVariantMap &params) {
  // Swallows the envelope log of classes that write one.
  LogCapture quiet;
  const MessagePtr request = create(className, params);
  // An invalid QVariant marks an unknown class, unlike a JSON-null body.
  if (!request) return QVariant();
  return readJson(request->getRequest()).value(QStringLiteral("body"));
}

// Builds a successful reply with respCode "0000". The body is omitted when invalid, so a reply
// without "body" can be tested.
QString replyText(const QVariant &body) {
  QVariantMap reply{{"header", QVariantMap{{"respCode", "0000"}, {"respMsg", "ok"}}}};
  if (body.isValid()) reply.insert("body", body);
  return QString::fromUtf8(QJsonDocument::fromVariant(reply).toJson(QJsonDocument::Compact));
}

QVariant parsedRspInfo(const QString &className, const QVariant &body) {
  const MessagePtr request = create(className);
  // A text result makes a missing class fail the comparison instead of dereferencing null.
  if (!request) return QStringLiteral("no such class");
  request->parseResponse(replyText(body));
  return request->rspInfo;
}

QVariant json(const char *text) { return QJsonDocument::fromJson(text).toVariant(); }

// Checks every row against its class: codes, type, logging, and the exact body members sent with
// no parameters.
TEST(RequestClassesTest, EveryClassMatchesTheProtocolTables) {
  ASSERT_EQ(expectedClasses().size(), 49u);
  QSet<QString> codes;
  for (const ExpectedClass &expected : expectedClasses()) {
    SCOPED_TRACE(expected.className);
    const QString code = QString::fromLatin1(expected.code);
    // Codes are collected to count distinct ones at the end.
    codes.insert(code);
    EXPECT_EQ(expected.classBizCode(), code);

    const MessagePtr request = create(expected.className);
    ASSERT_TRUE(request);
    const message &made = *request;
    // Compares the type of the object created, so a factory returning another class for this name
    // fails here.
    EXPECT_TRUE(typeid(made) == expected.type);
    EXPECT_EQ(request->getBusinessCode(), code);

    LogCapture log;
    const QString sent = request->getRequest();
    // Only the first line is checked: a logging class must start it with kLogPrefix, and any other
    // class must log nothing or something else.
    EXPECT_EQ(!log.lines.isEmpty() && log.lines.first().startsWith(kLogPrefix), expected.logs);

    if (expected.form == Form::RawText) {
      // With no parameters a raw-text request has nothing to post and returns a null QString.
      EXPECT_TRUE(sent.isNull());
      // "expand" is set to show it is ignored: exactly the named parameter's text is posted.
      request->requestInfo = {{expected.fields.first(), "posted as it is"}, {"expand", "x"}};
      EXPECT_EQ(request->getRequest(), "posted as it is");
      continue;
    }

    const QVariantMap envelope = readJson(sent);
    EXPECT_EQ(envelope.value("header").toMap().value("bizCode").toString(), code);
    const QVariant body = envelope.value("body");
    if (expected.form == Form::NullBody) {
      // A JSON null body reads back with type Nullptr.
      EXPECT_EQ(body.typeId(), QMetaType::Nullptr);
      continue;
    }

    // With no parameters every listed member is there, as null.
    QVariantMap expectedBody{
        {"@class", QStringLiteral("com.tkrz.app.mapp.model.req.%1Request").arg(expected.serverStem)}};
    // jsonNull() is the QVariant a JSON null reads back as, so the map comparison matches missing
    // parameters.
    if (expected.expand) expectedBody.insert("expand", jsonNull());
    for (const QString &field : expected.fields) expectedBody.insert(field, jsonNull());
    // The version check always sends these values, whatever the parameters; see the c0001 case
    // below.
    if (code == "c0001") {
      expectedBody.insert("userCode", "");
      expectedBody.insert("appKey", "qlmr_ios");
      expectedBody.insert("version", AppInfo::buildVersion());
    }
    // Whole-map equality, so an extra member in the body fails as well.
    EXPECT_EQ(body.toMap(), expectedBody);
  }
  // 49 rows share 45 codes: qm0042 serves four classes and qm0053 two, so 49 - 3 - 1 = 45.
  EXPECT_EQ(codes.size(), 45);
}

// Missing, "0", "", "no" and 0 mean foreground; "1", " +007", "yes", "True", true and 2 mean
// background.
TEST(RequestClassesTest, BackgroundFlagFollowsTheParameter) {
  struct Case {
    QVariant value;  // invalid: parameter missing
    bool background;
  };
  const std::vector<Case> cases = {
      {QVariant(), false}, {"0", false},   {"", false},  {"no", false}, {"1", true}, {" +007", true},
      {"yes", true},       {"True", true}, {true, true}, {0, false},    {2, true},
  };
  // Every class is checked, so each one must read isHouTai the same way.
  for (const ExpectedClass &expected : expectedClasses()) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(expected.className) + " isHouTai=" + c.value.toString().toStdString());
      QVariantMap params;
      // An invalid value means the key is left out entirely, rather than stored as an invalid
      // variant.
      if (c.value.isValid()) params.insert("isHouTai", c.value);
      const MessagePtr request = create(expected.className, params);
      ASSERT_TRUE(request);
      EXPECT_EQ(request->isHouTai(), c.background);
    }
  }
}

TEST(RequestClassesTest, BodyTakesListedParametersUnchanged) {
  const QVariantMap nestedExpand{
      {"params", QVariantMap{{"keyMode", "1"}, {"list", QVariantList{1, "two", jsonNull()}}}}};
  const QVariantMap payInfo{{"@class", "com.example.PayInfo"}, {"payType", "2"}};
  struct Case {
    const char *name;
    const char *className;
    QVariantMap params;
    QVariantMap expectedMembers;  // members whose values are checked
    QStringList absentMembers;
  };
  // The cases show that only listed fields are sent and that a class can skip "expand". qm0043
  // fills its iccid member from the ICCID parameter. The c0001 fixed values override parameters
  // but leave "expand" as given.
  const std::vector<Case> cases = {
      {"missing parameter is null, unlisted dropped",
       "LoginMessage",
       {{"passWd", "pw"}, {"type", "1"}, {"unlisted", "x"}},
       {{"userCode", jsonNull()}, {"passWd", "pw"}, {"type", "1"}, {"expand", jsonNull()}},
       {"unlisted"}},
      {"JSON null parameter stays null", "LoginMessage", {{"userCode", jsonNull()}}, {{"userCode", jsonNull()}}, {}},
      {"nested expand passed unchanged",
       "ZorVikLoginMessage",
       {{"expand", nestedExpand}},
       {{"expand", nestedExpand}, {"userCode", jsonNull()}, {"passWd", jsonNull()}},
       {}},
      {"nested order objects passed unchanged",
       "CreateOrderMessage",
       {{"payInfo", payInfo}, {"deliveryType", "1"}},
       {{"payInfo", payInfo}, {"deliveryType", "1"}, {"addrInfo", jsonNull()}},
       {}},
      {"qm0034 never sends expand",
       "ChooseAreaMessage",
       {{"expand", nestedExpand}, {"cityCode", "0591"}},
       {{"cityCode", "0591"}, {"provinceCode", jsonNull()}},
       {"expand"}},
      {"q0005 never sends expand",
       "ShareMessage",
       {{"expand", "e"}, {"sharePlat", "qq"}},
       {{"sharePlat", "qq"}},
       {"expand"}},
      {"qm0035 sends its version parameter",
       "FilterAddressPackageMessage",
       {{"version", "2"}},
       {{"version", "2"}},
       {}},
      {"qm0043 reads ICCID, not iccid",
       "CommitOpenUserMessage",
       {{"ICCID", "8986"}, {"iccid", "wrong"}},
       {{"iccid", "8986"}},
       {"ICCID"}},
      {"qm0043 without ICCID sends null",
       "CommitOpenUserMessage",
       {{"iccid", "wrong"}},
       {{"iccid", jsonNull()}},
       {}},
      {"c0001 fixed values win over parameters",
       "VersionUpdataMessage",
       {{"userCode", "u1"}, {"appKey", "android"}, {"version", "0.1"}, {"expand", "e"}},
       {{"userCode", ""},
        {"appKey", "qlmr_ios"},
        {"version", QStringLiteral(SALESAPP_BUILD_VERSION)},
        {"expand", "e"}},
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QVariantMap body = sentBody(c.className, c.params).toMap();
    for (auto it = c.expectedMembers.constBegin(); it != c.expectedMembers.constEnd(); ++it) {
      // ASSERT stops the case at the first missing member, before comparing values.
      ASSERT_TRUE(body.contains(it.key())) << it.key().toStdString();
      EXPECT_EQ(body.value(it.key()), *it) << it.key().toStdString();
    }
    // Members listed as absent must not appear even as null.
    for (const QString &absent : c.absentMembers) EXPECT_FALSE(body.contains(absent)) << absent.toStdString();
  }
}

// Nested maps, hashes and lists are sent whole. Invalid entries inside them become JSON null and
// hashes become objects, without any log line.
TEST(RequestClassesTest, NestedParametersWithMissingValuesOrHashesAreSentWhole) {
  struct Case {
    const char *name;
    QVariantMap params;
    QVariantMap expectedMembers;
  };
  const std::vector<Case> cases = {
      {"missing value in expand",
       {{"expand", QVariantMap{{"keyMode", "1"}, {"gone", QVariant()}}}},
       {{"expand", json(R"({"keyMode":"1","gone":null})")}}},
      {"missing value in payInfo",
       {{"payInfo", QVariantMap{{"payType", "2"}, {"bankNo", QVariant()}}}},
       {{"payInfo", json(R"({"payType":"2","bankNo":null})")}}},
      {"missing value in addrInfo",
       {{"addrInfo", QVariantMap{{"city", "0591"}, {"street", QVariant()}}}},
       {{"addrInfo", json(R"({"city":"0591","street":null})")}}},
      {"missing value deep in productInfo",
       {{"productInfo", QVariantMap{{"product", QVariantMap{{"id", "P1"}, {"color", QVariant()}}}}}},
       {{"productInfo", json(R"({"product":{"id":"P1","color":null}})")}}},
      {"hash parameter",
       {{"payInfo", QVariantHash{{"payType", "2"}}}},
       {{"payInfo", json(R"({"payType":"2"})")}}},
      {"hash inside a map",
       {{"addrInfo", QVariantMap{{"area", QVariantHash{{"city", "0591"}, {"street", QVariant()}}}}}},
       {{"addrInfo", json(R"({"area":{"city":"0591","street":null}})")}}},
      {"list with a missing entry",
       {{"productInfo", QVariantList{QVariantMap{{"id", "P1"}}, QVariant()}}},
       {{"productInfo", json(R"([{"id":"P1"},null])")}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const MessagePtr request = create("CreateOrderMessage", c.params);
    ASSERT_TRUE(request);
    const QVariantMap body = readJson(request->getRequest()).value("body").toMap();
    // The member not given stays null, showing the rest of the body is still built.
    EXPECT_EQ(body.value("deliveryType").typeId(), QMetaType::Nullptr);
    for (auto it = c.expectedMembers.constBegin(); it != c.expectedMembers.constEnd(); ++it)
      EXPECT_EQ(body.value(it.key()), *it) << it.key().toStdString();
    // CreateOrderMessage does not log its envelope, and the conversion adds no warning.
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join('\n').toStdString();
  }
}

// A NaN or infinity anywhere in the body makes the whole body go out as null. Exactly one warning
// names the business code, and no parameter value appears in the log.
TEST(RequestClassesTest, BodyJsonCannotHoldGoesOutAsNullWithOneWarning) {
  struct Case {
    const char *name;
    const char *className;
    QVariantMap params;
    QString warning;
  };
  const std::vector<Case> cases = {
      {"not a number in payInfo",
       "CreateOrderMessage",
       {{"payInfo", QVariantMap{{"payType", "VALUE-pay"}, {"amount", std::nan("")}}}},
       "request body for qm0026 cannot be written as JSON; sent as null"},
      {"infinity in a hash in a logged request",
       "GetRHKDcodeMessage",
       {{"expand", QVariantHash{{"keyMode", "VALUE-key"}, {"x", std::numeric_limits<double>::infinity()}}},
        {"net_type", "VALUE-net"}},
       "request body for qm0046 cannot be written as JSON; sent as null"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const MessagePtr request = create(c.className, c.params);
    ASSERT_TRUE(request);
    // The envelope is still written; only its body becomes null.
    EXPECT_EQ(readJson(request->getRequest()).value("body").typeId(), QMetaType::Nullptr);
    EXPECT_EQ(log.lines.count(c.warning), 1) << log.lines.join('\n').toStdString();
    // The VALUE- markers catch any parameter text copied into the log, even for
    // GetRHKDcodeMessage, which logs its envelope.
    EXPECT_FALSE(log.lines.join('\n').contains("VALUE-")) << "parameter values stay out of the log";
  }
}

// A set application version takes the place of the build version in the version check.
TEST(RequestClassesTest, VersionCheckSendsTheApplicationVersionWhenSet) {
  const QString before = QCoreApplication::applicationVersion();
  QCoreApplication::setApplicationVersion("3.2.1");
  const QVariantMap body = sentBody("VersionUpdataMessage", {}).toMap();
  // Restored before the assertion, so a failing check cannot carry the changed version into later
  // tests.
  QCoreApplication::setApplicationVersion(before);
  EXPECT_EQ(body.value("version"), "3.2.1");
}

TEST(RequestClassesTest, HomeModulesSendNullBodyWhateverTheParameters) {
  // MainPageMessage sends a null body even when "expand" and other parameters are given.
  EXPECT_EQ(sentBody("MainPageMessage", {{"expand", "e"}, {"datas", "x"}}).typeId(), QMetaType::Nullptr);
}

// For some classes parseResponse keeps only known keys of a map body, and only when at least one
// is present. Non-map bodies, classes without a key list and replies without a body are kept as
// they come.
TEST(RequestClassesTest, ReplyIsTrimmedToTheKeptKeys) {
  struct Case {
    const char *name;
    const char *className;
    QVariant body;  // invalid: reply without "body"
    QVariant expected;
  };
  const std::vector<Case> cases = {
      {"qm0026 keeps orderCode", "CreateOrderMessage", json(R"({"orderCode":"A1","state":"0"})"),
       json(R"({"orderCode":"A1"})")},
      {"qm0026 keeps all four", "CreateOrderMessage",
       json(R"({"orderCode":"A1","postData":"k=A1","postUrl":"http://pay","expand":{"a":1},"state":"0"})"),
       json(R"({"orderCode":"A1","postData":"k=A1","postUrl":"http://pay","expand":{"a":1}})")},
      {"qm0026 without kept keys stays whole", "CreateOrderMessage", json(R"({"state":"0"})"),
       json(R"({"state":"0"})")},
      {"c0004 keeps datas", "MainPageMessage", json(R"({"datas":[{"type":"1"}],"other":2})"),
       json(R"({"datas":[{"type":"1"}]})")},
      {"c0004 without datas stays whole", "MainPageMessage", json(R"({"other":2})"), json(R"({"other":2})")},
      {"qm0034 keeps areas", "ChooseAreaMessage", json(R"({"areas":[1],"x":"y"})"), json(R"({"areas":[1]})")},
      {"qm0034 array stays array", "ChooseAreaMessage", json(R"([{"areas":1}])"), json(R"([{"areas":1}])")},
      {"empty key list keeps whole body", "LoginMessage", json(R"({"a":"1","b":"2"})"),
       json(R"({"a":"1","b":"2"})")},
      {"class without trimming keeps whole body", "CommitOpenUserMessage",
       json(R"({"imsi":"4600","areas":1})"), json(R"({"imsi":"4600","areas":1})")},
      {"text body kept", "CreateOrderMessage", QVariant("plain"), QVariant("plain")},
      {"null body kept", "MainPageMessage", jsonNull(), jsonNull()},
      {"missing body stays absent", "CreateOrderMessage", QVariant(), QVariant()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // rspInfo is compared whole, so extra kept keys would fail.
    EXPECT_EQ(parsedRspInfo(c.className, c.body), c.expected);
  }
}

// respDesc text is split into lines. A line with "OK" gives value "Y", "error" gives "N", and six
// dots give "W". The key is the text before the marker, so "开户OK" becomes key "开户" with "Y". When
// respDesc is text, other members are dropped. Lines without a marker give no entry, including
// lower-case "ok", an empty line and five dots.
TEST(RequestClassesTest, CheckFlowTurnsProgressTextIntoLines) {
  struct Case {
    const char *name;
    QVariant body;
    QVariant expected;
  };
  const std::vector<Case> cases = {
      {"one line per marker", json(R"({"respDesc":"开户OK\n写卡error\n激活......"})"),
       json(
           R"({"respDesc":[{"key":"开户","value":"Y"},{"key":"写卡","value":"N"},{"key":"激活","value":"W"}]})")},
      {"OK wins over an earlier error", json(R"({"respDesc":"a error b OK"})"),
       json(R"({"respDesc":[{"key":"a error b ","value":"Y"}]})")},
      {"error wins over earlier dots", json(R"({"respDesc":"a...... b error"})"),
       json(R"({"respDesc":[{"key":"a...... b ","value":"N"}]})")},
      {"marker at the start gives empty key", json(R"({"respDesc":"OK done"})"),
       json(R"({"respDesc":[{"key":"","value":"Y"}]})")},
      {"lower-case ok and unmarked lines give no entry, other members dropped",
       json(R"({"respDesc":"ok\nplain\n\nfive.....","state":"1"})"), json(R"({"respDesc":[]})")},
      {"no respDesc stays whole", json(R"({"state":"1"})"), json(R"({"state":"1"})")},
      {"null respDesc stays whole", json(R"({"respDesc":null,"state":"1"})"),
       json(R"({"respDesc":null,"state":"1"})")},
      {"non-text respDesc stays whole", json(R"({"respDesc":["OK"]})"), json(R"({"respDesc":["OK"]})")},
      {"non-dictionary body stays", json(R"(["OK"])"), json(R"(["OK"])")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Every case goes through the same class, so these rules belong to CheckFLowMessage alone.
    EXPECT_EQ(parsedRspInfo("CheckFLowMessage", c.body), c.expected);
  }
}

// Raw-text replies are stored verbatim, surrounding blanks and line breaks included, and rspInfo
// and jsonRspData stay invalid.
TEST(RequestClassesTest, RawTextRepliesAreKeptAsTheyCome) {
  LogCapture log;
  UploadPhotoMessage upload;
  upload.parseResponse("  file-17 not json ");
  EXPECT_EQ(upload.saveId, "  file-17 not json ");
  EXPECT_FALSE(upload.rspInfo.isValid());
  EXPECT_FALSE(upload.jsonRspData.isValid());

  PaymentUrlMessage payment;
  payment.parseResponse(" http://pay.example/p?o=1 \n");
  EXPECT_EQ(payment.paymentUrl, " http://pay.example/p?o=1 \n");
  EXPECT_FALSE(payment.rspInfo.isValid());

  // The reply is kept whole, but logged as any server's text: a line break
  // cannot start a forged line, and a number in it is masked.
  const QString forging = QStringLiteral("file-18\nresponseMessage=ok 139-1234-5678");
  UploadPhotoMessage forged;
  // The text contains a line break followed by something that looks like a second log line.
  forged.parseResponse(forging);
  EXPECT_EQ(forged.saveId, forging);

  // The log writes a line break as the two characters backslash and n, and replaces a long number
  // such as 139-1234-5678 with "***".
  EXPECT_EQ(log.lines, QStringList({"responseMessage=  file-17 not json ",
                                    "responseMessage= http://pay.example/p?o=1 \\n",
                                    "responseMessage=file-18\\nresponseMessage=ok ***"}));
}

// Each logging class writes one line in which sensitive members are masked at any depth, including
// inside lists. Other values stay readable, and the request sent to the server is unchanged.
TEST(RequestClassesTest, LoggedEnvelopesLeaveSecretsOut) {
  const QVariantMap nestedSecrets{
      {"params", QVariantMap{{"passWord", "SECRET-passWord"},
                             {"sessionid", "SECRET-sessionid"},
                             {"code", "SECRET-code"},
                             {"phoneCode", "SECRET-phoneCode"},
                             {"identifyCode", "SECRET-identifyCode"},
                             {"serverCode", "SECRET-serverCode"},
                             {"accNo", "SECRET-accNo"},
                             {"custCertNum", "SECRET-custCertNum"},
                             {"certNum", "SECRET-certNum"},
                             {"list", QVariantList{QVariantMap{{"idNum", "SECRET-idNum"},
                                                               {"name", "SECRET-name"},
                                                               {"address", "SECRET-address"}}}},
                             {"menuName", "shown-menu"}}}};
  struct Case {
    const char *className;
    QVariantMap params;
    QStringList shown;  // values that must still be in the log
  };
  const std::vector<Case> cases = {
      {"ShareMessage", {{"authKey", "SECRET-authKey"}, {"productId", "shown-p1"}}, {"shown-p1"}},
      // The product id comes from a shared link: a number in it is masked.
      {"ShareMessage", {{"authKey", "SECRET-authKey"}, {"productId", "P139-1234-5678"}}, {"\"P***\""}},
      // The account is often the agent's phone number.
      {"ZorVikLoginMessage",
       {{"userCode", "SECRET-userCode"},
        {"passWd", "SECRET-passWd"},
        {"expand", QVariantMap{{"key", "SECRET-expand"}}}},
       {}},
      {"GetSelectJiGouMessage",
       {{"sessionId", "SECRET-sessionId"}, {"expand", nestedSecrets}},
       {"shown-menu"}},
      {"GetAddJiGouMessage", {{"sessionId", "SECRET-sessionId"}, {"jgid", "shown-jg"}}, {"shown-jg"}},
      {"UserLogoutMessage", {{"sessionId", "SECRET-sessionId"}}, {}},
      {"RealFangDangMessage",
       {{"sessionId", "SECRET-sessionId"},
        {"custName", "SECRET-custName"},
        {"custNo", "SECRET-custNo"},
        {"custAddr", "SECRET-custAddr"},
        {"phoneNum", "SECRET-phoneNum"},
        {"remark", "SECRET-remark"}},
       {}},
      {"RealNameYesOrNoMessage",
       {{"sessionId", "SECRET-sessionId"}, {"menuName", "shown-open"}},
       {"shown-open"}},
      {"ComfirmIndentifyMessage",
       {{"yzCode", "SECRET-yzCode"}, {"svcNum", "SECRET-svcNum"}, {"methodType", "shown-3"}},
       {"shown-3"}},
      {"OpenNetworkUserMessage", {{"cDCardId", "SECRET-cDCardId"}, {"methodType", "shown-4"}}, {"shown-4"}},
      {"GetRHKDcodeMessage", {{"expand", nestedSecrets}, {"net_type", "shown-net"}}, {"shown-net"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.className);
    LogCapture log;
    const MessagePtr request = create(c.className, c.params);
    ASSERT_TRUE(request);
    const QString sent = request->getRequest();
    // Exactly one line, so no unmasked copy is logged elsewhere.
    ASSERT_EQ(log.lines.size(), 1);
    const QString logged = log.lines.first();
    EXPECT_TRUE(logged.startsWith(kLogPrefix));
    EXPECT_FALSE(logged.contains("SECRET")) << logged.toStdString();
    // Masked members still appear, carrying Log::mask() as their value.
    EXPECT_TRUE(logged.contains(Log::mask()));
    for (const QString &value : c.shown) EXPECT_TRUE(logged.contains(value)) << value.toStdString();
    // Only the log is redacted: the server gets the real values.
    EXPECT_TRUE(sent.contains("SECRET"));
    // The logged envelope keeps its shape: the same members, secrets masked.
    const QVariantMap loggedBody = readJson(logged.mid(kLogPrefix.size())).value("body").toMap();
    // Masking replaces values and never removes members, so the logged body has the same keys as
    // the sent one.
    EXPECT_EQ(loggedBody.keys(), readJson(sent).value("body").toMap().keys());
  }
}

// The dispatcher logs every request's parameters, and some classes their
// envelope too. A field a new row brings is hidden there unless it is known
// to say nothing of a person.
TEST(RequestClassesTest, EveryBodyFieldIsHiddenFromTheLogUnlessItIsNotPersonal) {
  // "error_Content" is a crash report, masked where it is made; "developerId"
  // the channel id that shared links carry openly; "payInfo" and
  // "productInfo" are nested: their members count by their own names.
  const QStringList notPersonal =
      QStringLiteral(
          "appKey version queryType type userType requestType device_info error_Content clientKey "
          "productId sharedStatus sharePlat jgid filter phoneBrand moduleId developerId sortType "
          "pageIndex pageCount needType speciseId id modelId phoneModel orderCode orderStatus skuId "
          "lowCost pkgId numType cardType areaId initSearch deliveryType payInfo productInfo city "
          "maxRows vixRhflag productType evaluatesStar provinceCode cityCode countryCode addrId "
          "msgType msgId page size menuName orderResult orderTypeResult count start methodType "
          "status netEssPkgId net_type phoneEssPkgId tablepkgId orderId")
          .split(u' ');
  // Typed text: whatever number it holds goes.
  const QStringList freeText = {"searchKey", "evaluateContent"};
  // The long digit run makes this value test both hiding rules: shown whole only for fields in
  // notPersonal, and cut to "v***" for free text.
  const QString value = QStringLiteral("v13800138000");
  // Maps a field name to how the parameter log must show this value.
  const auto expectedShown = [&](const QString &field) -> std::string {
    if (notPersonal.contains(field)) return value.toStdString();
    if (freeText.contains(field)) return "v***";
    return Log::mask().toStdString();
  };
  // Walks the real request table rather than expectedClasses, so a new row is checked without
  // editing this test.
  for (const RequestRow &row : RequestTable::rows()) {
    // Raw-text rows have no body fields to check.
    if (row.form != RequestForm::Envelope) continue;
    SCOPED_TRACE(row.className.toStdString());
    QVariantMap params;
    // Parameters are keyed by field.parameter(), while the body uses field.name; qm0043 shows the
    // two can differ.
    for (const RequestField &field : row.fields) params.insert(field.parameter(), value);
    // As the dispatcher writes the parameters.
    const QVariantMap shownParams = Log::redacted(params, row.hiddenInLog).toMap();
    for (const RequestField &field : row.fields) {
      SCOPED_TRACE(field.name.toStdString());
      EXPECT_EQ(shownParams.value(field.parameter()).toString().toStdString(), expectedShown(field.name));
    }
    // Only rows that log their envelope get the second check.
    if (!row.logsEnvelope) continue;
    LogCapture log;
    const MessagePtr request = create(row.className, params);
    ASSERT_TRUE(request);
    request->getRequest();
    ASSERT_EQ(log.lines.size(), 1);
    // The envelope masks every long number besides.
    const QVariantMap loggedBody = readJson(log.lines.first().mid(kLogPrefix.size())).value("body").toMap();
    for (const RequestField &field : row.fields) {
      SCOPED_TRACE(field.name.toStdString());
      // Even a field shown whole in the parameter log has its number masked here, through
      // Log::maskedNumbers.
      EXPECT_EQ(loggedBody.value(field.name).toString().toStdString(),
                Log::maskedNumbers(QString::fromStdString(expectedShown(field.name))).toStdString());
    }
  }
}

TEST(RequestClassesTest, UnknownClassNameCreatesNothing) {
  // An unregistered name gives a null pointer instead of a default message.
  EXPECT_EQ(message::createByName("NoSuchMessage"), nullptr);
  // isRegistered answers for names the factory knows, such as a class from the table.
  EXPECT_TRUE(message::isRegistered("CheckFLowMessage"));
}

}  // namespace
