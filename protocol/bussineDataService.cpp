/*
 * Sends the app's named business operations to the sales server through one HttpConnector per
 * instance, and routes each reply to a handler that reports to the current screen (target_). A
 * static table maps each operation name to a request class, a business code, a flag for checking
 * reachability first, and a callback that reruns the operation when the user retries. Sending
 * builds the request by class name and stores the name and parameters as retry state. It shows the
 * progress overlay unless the request is a background one or its screen shows its own, then hands
 * the request to the connector. Replies arrive at requestDidFinished or requestFailed, which
 * choose a handler by business code or request class. A sender may attach a completion (Done): it
 * waits in pendingDone_ during the send, moves to awaited_ once the request is really out, and is
 * called once on reply, failure, cancel or alert dismissal.
 */
#include "protocol/bussineDataService.h"

#include <QJsonDocument>
#include <QMutex>
#include <QUrl>

#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Keychain.h"
#include "platform/Log.h"
#include "platform/Reachability.h"
#include "platform/SystemServices.h"
#include "platform/UserDefaults.h"
#include "protocol/DateRule.h"
#include "protocol/RequestPresenter.h"
#include "protocol/requests/EnvelopeMessage.h"
#include "protocol/requests/PaymentUrlMessage.h"
#include "protocol/requests/UploadPhotoMessage.h"

namespace {
using HttpStatusKey::kMessageObject;
using HttpStatusKey::kStatusCode;
// Keys of the result maps that handlers hand to the screen: errorCode holds the server's response
// code, bussineCode the request's business code, MSG the server's message.
const QString kErrorCode = QStringLiteral("errorCode");
const QString kBussineCode = QStringLiteral("bussineCode");
const QString kMsg = QStringLiteral("MSG");
// The response codes the handlers test: kSuccess means the call worked, and kSessionExpired leads
// to the re-login alert instead of a report to the screen.
const QString kSuccess = QStringLiteral("0000");
const QString kSessionExpired = QStringLiteral("0001");
// Path appended to every configured server base for envelope requests; serversBase cuts it off
// again.
const QString kEnvelopePath = QStringLiteral("/mapp/json.do");
const QString kPhotoUploadPath = QStringLiteral("/fileUpload/phonePicUpload.do");
// "重试", the first button after "取消".
constexpr int kCancelButtonIndex = 0;
// showAlert treats this button as a resend only when a Done was handed to it.
// alertView_didDismissWithButtonIndex reruns the stored operation for it.
constexpr int kRetryButtonIndex = 1;

// Screens of these codes show their own progress.
bool showsOwnProgress(const QString &code) {
  // These are the codes of the commitOpenUser and suessCommitOpenUser rows of the table. For them
  // the send path shows no progress overlay and the reply path hides none.
  return code == QLatin1String("qm0043") || code == QLatin1String("qm0044");
}

// A bizCode set on the request wins over the class's own business code. A null request gives an
// empty string.
QString codeOf(const MessagePtr &request) {
  if (!request) return QString();
  return request->bizCode.isEmpty() ? request->getBusinessCode() : request->bizCode;
}

// A member that is there and not JSON null, as text.
std::optional<QString> presentText(const QVariantMap &body, const QString &key) {
  // Example: a body of {"version": null} and a body without "version" both give nothing, while
  // {"version": 12} gives "12".
  const auto it = body.constFind(key);
  if (it == body.constEnd() || it->isNull()) return std::nullopt;
  return it->toString();
}

// The parameters as the log shows them. What a request class keeps out of its
// own log line (the key-mode sign-in's "expand", with the device key and the
// partner's session) stays out of this line as well. A value under no secret
// key may still be a number from outside (a shared link's product id).
QString parametersForLog(const MessagePtr &request, const QVariantMap &params) {
  // Only envelope requests carry a row with keys to hide; every other request class passes an
  // empty list to Log::redacted.
  const auto *envelope = dynamic_cast<const EnvelopeMessage *>(request.get());
  const QStringList hidden = envelope != nullptr ? envelope->row().hiddenInLog : QStringList();
  // Redaction works on the map before it becomes compact JSON. maskedNumbers then runs over the
  // whole text, including values under keys that nobody hid.
  return Log::maskedNumbers(QString::fromUtf8(
      QJsonDocument::fromVariant(Log::redacted(params, hidden)).toJson(QJsonDocument::Compact)));
}
}  // namespace

// Logs a handler result without its kMessageObject entry, which holds the request object that
// handleRspInfo put in, not reply data.
QString bussineDataService::resultForLog(const QVariantMap &result) {
  QVariantMap shown = result;
  shown.remove(kMessageObject);
  // The server's message may quote a customer's number.
  return Log::serverText(shown);
}

struct bussineDataService::Operation {
  const char *name;
  const char *className;
  const char *code;
  bool testsNetwork;
  const char *handler;
  std::function<void(bussineDataService &, const QVariantMap &)> resend;
};

const QList<bussineDataService::Operation> &bussineDataService::operations() {
  // Built on first use; the initialisation of a function-local static is thread-safe in C++11 and
  // later. Names are unique, but codes are not (qm0042 appears four times, qm0053 twice), so
  // lookups go by name. The paymentUrl_url_key row resends through resendPaymentUrl, because its
  // public method needs a url and a key that the table cannot hold.
  static const QList<Operation> table = {
      {"updateVersion", "VersionUpdataMessage", "c0001", false, "updateVersionFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.updateVersion(p); }},
      {"login", "LoginMessage", "c0003", false, "loginFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.login(p); }},
      {"zorvikShare", "ShareMessage", "q0005", false, "zorvikShareFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.zorvikShare(p); }},
      {"zorvikLogin", "ZorVikLoginMessage", "q0011", false, "zorvikLoginFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.zorvikLogin(p); }},
      {"zhuye", "ZhuYeMessage", "c0002", false, "zhuyeFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.zhuye(p); }},
      {"BaoCuoback", "BaoCuoMessage", "qzerror", true, "BaoCuoFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.BaoCuoback(p); }},
      {"mainPage", "MainPageMessage", "c0004", true, "mainPageFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.mainPage(p); }},
      {"createOrder", "CreateOrderMessage", "qm0026", true, "createOrderFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.createOrder(p); }},
      {"package", "ChoosePackageMessage", "qm0024", false, "packageFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.package(p); }},
      {"creatInsurance", "InsuranceMessage", "qm0020", false, "creatInsuranceFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.creatInsurance(p); }},
      {"number", "ChooseNumMessage", "qm0025", true, "numberFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.number(p); }},
      {"checkNum", "CheckNumMessage", "c0007", false, "checkNumFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.checkNum(p); }},
      {"getWealth", "WealthMessage", "c0008", false, "getWealthFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.getWealth(p); }},
      {"getInfo", "InfoMessage", "c0005", false, "getInfoFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.getInfo(p); }},
      {"regist", "registerMessage", "c0006", false, "registFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.regist(p); }},
      {"order", "SearchOrderMessage", "qm0021", false, "orderFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.order(p); }},
      {"uploadPhoto", "UploadPhotoMessage", "qm_upload_photo", false, "uploadPhotoFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.uploadPhoto(p); }},
      {"paymentUrl_url_key", "PaymentUrlMessage", "qm_payment_url", false, "paymentUrlFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.resendPaymentUrl(p); }},
      {"getProducts", "ProductsMessage", "qm0010", true, "getProductsFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.getProducts(p); }},
      {"getProductDetail", "ProductDetail", "qm0011", true, "getProductDetailFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.getProductDetail(p); }},
      {"ProductEvaluate", "ProductEvaluateMessage", "qm0031", true, "ProductEvaluateFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.ProductEvaluate(p); }},
      {"getEvaluate", "GetEvaluateMessage", "qm0030", true, "getEvaluateFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.getEvaluate(p); }},
      {"chooseArea", "ChooseAreaMessage", "qm0034", true, "chooseAreaFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.chooseArea(p); }},
      {"filterAddress", "filterAddressMessage", "qm0029", true, "filterAddressFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.filterAddress(p); }},
      {"filterAddressPackage", "FilterAddressPackageMessage", "qm0035", true, "filterAddressPackageFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.filterAddressPackage(p); }},
      {"getBackPwd", "GetBackPwdMessage", "qm0037", true, "getBackPwdFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.getBackPwd(p); }},
      {"getSearchInfo", "GetSearchInfoMessage", "qm0036", true, "getSearchInfoFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.getSearchInfo(p); }},
      {"getMsgCenterData", "GetMsgCenterData", "qm0038", true, "getMsgCenterDataFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.getMsgCenterData(p); }},
      {"addJigou", "GetAddJiGouMessage", "q0014", true, "getAddJiGouFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.addJigou(p); }},
      {"selectJigou", "GetSelectJiGouMessage", "q0013", true, "getSelectJiGouFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.selectJigou(p); }},
      {"usrtLogout", "UserLogoutMessage", "q0015", true, "userLogoutFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.usrtLogout(p); }},
      {"isRootPush", "RealNameYesOrNoMessage", "qm0040", true, "realNameYesOrNoFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.isRootPush(p); }},
      {"sureGuiDang", "RealFangDangMessage", "qm0039", true, "realFangDangFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.sureGuiDang(p); }},
      {"identifyManeger", "IndentifyMessage", "qm0042", true, "identifyManegerFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.identifyManeger(p); }},
      {"getIndentifyCode", "GetIndentifyCodeMessage", "qm0042", true, "getIndentifyCodeFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.getIndentifyCode(p); }},
      {"comfirmIndentifyCode", "ComfirmIndentifyMessage", "qm0042", true, "comfirmIndentifyFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.comfirmIndentifyCode(p); }},
      {"sureSFZandIphoneNum", "OpenNetworkUserMessage", "qm0042", true, "OpenNetworkUserFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.sureSFZandIphoneNum(p); }},
      {"getRHKDInfo", "GetRHKDcodeMessage", "qm0046", true, "getRHKDcodeFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.getRHKDInfo(p); }},
      {"getOrderCodeInfo", "OrderCodeMessage", "qm0048", true, "getOrderCodeInfoFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.getOrderCodeInfo(p); }},
      {"searchAccountOrder", "SearchOpenAccountOrderMessage", "qm0041", true, "searchAccountOrderFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.searchAccountOrder(p); }},
      {"commitOpenUser", "CommitOpenUserMessage", "qm0043", true, "commitOpenUserFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.commitOpenUser(p); }},
      {"suessCommitOpenUser", "SueccOpenUserMessage", "qm0044", true, "suessCommitOpenUserFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.suessCommitOpenUser(p); }},
      {"checkFlow", "CheckFLowMessage", "qm0047", true, "checkFlowFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.checkFlow(p); }},
      {"commitBankPay", "BankPayMessage", "qm0049", true, "commitBankPayFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.commitBankPay(p); }},
      {"comfirmBankPayIdentify", "ComfirmBankPayMessage", "qm0050", true, "comfirmBankPayIdentifyFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.comfirmBankPayIdentify(p); }},
      {"commitWeChatPay", "WeChatPayMessage", "qm0051", true, "commitWeChatPayFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.commitWeChatPay(p); }},
      {"schoolOrderSearch", "SchoolBandMessage", "qm0052", true, "schoolOrderSearchFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.schoolOrderSearch(p); }},
      {"comfirmAliPay", "AliPayMessage", "qm0053", true, "comfirmAliPayFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.comfirmAliPay(p); }},
      {"wxPayRequest", "WxPayRequestMessage", "qm0053", true, "wxPayRequestFinished",
       [](bussineDataService &s, const QVariantMap &p) { s.wxPayRequest(p); }},
  };
  return table;
}

// Linear search by exact name. It returns a pointer into the static table, which stays valid for
// the life of the program. An unknown name gives null, which every caller here treats as nothing
// to do.
const bussineDataService::Operation *bussineDataService::operationNamed(const QString &name) {
  for (const Operation &operation : operations()) {
    if (name == QLatin1String(operation.name)) return &operation;
  }
  return nullptr;
}

bool bussineDataService::hasOperation(const QString &name) { return operationNamed(name) != nullptr; }

// An unknown name counts as not testing the network.
bool bussineDataService::operationTestsNetwork(const QString &name) {
  const Operation *operation = operationNamed(name);
  return operation != nullptr && operation->testsNetwork;
}

// Names in table order.
QStringList bussineDataService::operationNames() {
  QStringList names;
  for (const Operation &operation : operations()) names.append(QString::fromLatin1(operation.name));
  return names;
}

// This is the retry path: the stored name is looked up again and its resend callback calls the
// public method once more with the stored parameters. An unknown name does nothing.
void bussineDataService::performOperation(const QString &name, const QVariantMap &params) {
  if (const Operation *operation = operationNamed(name)) operation->resend(*this, params);
}

// Called once, when the main shared instance is created. The overlay's cancel button always acts
// on sharedDataService(), never on the second instance.
void bussineDataService::installOverlayCancel() {
  RequestPresenter::setProgressCancelAction([] {
    sharedDataService().cancelRequestInFlight();
    RequestPresenter::current().hideProgress(true);
  });
}

void bussineDataService::cancelRequestInFlight() {
  // The current request is kept before cancelRequest, so its Done can still be found afterwards
  // through the message object stored in its userInfo.
  const std::shared_ptr<HttpRequest> current = httpCnctor_->httpRequest;
  httpCnctor_->cancelRequest();
  if (!current) return;
  // No report follows a cancel: its sender hears now that it is over.
  std::optional<Done> done = takeDone(messageFromVariant(current->userInfo().value(kMessageObject)));
  finish(done);
}

// ---- senders waiting for their request ----

void bussineDataService::sendTracked(QObject *owner, const std::function<void()> &send,
                                     std::function<void()> done) {
  // finish calls done only while the owner kept in Done still tests true, so a sender that is gone
  // gets no callback.
  sendAwaiting({owner, std::move(done)}, send);
}

// Parks done in pendingDone_ for the length of send(). awaitRequest moves it to awaited_ if a
// request actually went out. The outer pending value is put back afterwards, so a nested send
// keeps its own Done. If send() sent nothing, the Done is still pending here and is called at
// once.
void bussineDataService::sendAwaiting(Done done, const std::function<void()> &send) {
  std::optional<Done> outer = std::exchange(pendingDone_, std::move(done));
  send();
  // Still here: no request went out.
  std::optional<Done> unsent = std::exchange(pendingDone_, std::move(outer));
  finish(unsent);
}

void bussineDataService::awaitRequest(const MessagePtr &request) {
  // A send that did not go through sendTracked or sendAwaiting has no Done to attach.
  if (!pendingDone_) return;
  const std::shared_ptr<HttpRequest> &sent = httpCnctor_->httpRequest;
  // The connector refuses a request without text: then it stays unsent.
  if (!sent || messageFromVariant(sent->userInfo().value(kMessageObject)) != request) return;
  // awaited_ pairs each request with its Done until a reply, a failure or a cancel takes it out
  // with takeDone.
  awaited_.append({request, std::move(*pendingDone_)});
  pendingDone_.reset();
}

// Removes and returns the first Done registered for this exact request object. A null request, or
// one sent without a Done, gives nothing, so a second report for the same request finishes
// nothing.
std::optional<bussineDataService::Done> bussineDataService::takeDone(const MessagePtr &request) {
  if (!request) return std::nullopt;
  for (qsizetype i = 0; i < awaited_.size(); ++i) {
    if (awaited_.at(i).first == request) return awaited_.takeAt(i).second;
  }
  return std::nullopt;
}

void bussineDataService::finish(std::optional<Done> &done) {
  if (!done) return;
  // The optional is cleared before the call, so the callback runs at most once even if finish is
  // reached again with the same optional.
  const Done taken = *std::exchange(done, std::nullopt);
  if (taken.owner && taken.call) taken.call();
}

// ---- instances ----

bussineDataService &bussineDataService::sharedDataService() {
  // The mutex makes concurrent first calls wait for a single construction, and
  // installOverlayCancel runs exactly once, together with the main instance. The instance is
  // allocated once and returned on every later call.
  static QMutex lock;
  QMutexLocker locker(&lock);
  static bussineDataService *instance = [] {
    installOverlayCancel();
    return new bussineDataService(Server::Main);
  }();
  return *instance;
}

// The second shared instance talks to the second production server. It installs no overlay cancel
// action, so that button keeps acting on the main instance.
bussineDataService &bussineDataService::sharedDataServicee() {
  static QMutex lock;
  QMutexLocker locker(&lock);
  static bussineDataService *instance = new bussineDataService(Server::Second);
  return *instance;
}

// The main URL depends on today's local date at construction; the second depends on configuration
// only. serversUrl_ is kept so that each envelope send can restore it in the connector.
bussineDataService::bussineDataService(Server server) : httpCnctor_(std::make_unique<HttpConnector>()) {
  if (server == Server::Main) {
    // getLoctionTime gives yyyyMMdd text, which becomes an eight-digit int for DateRule to compare
    // with its switch day.
    serversUrl_ = mainEndpointForDate(getLoctionTime().toInt());
  } else {
    serversUrl_ = secondProductionUrl();
  }
  httpCnctor_->serviceUrl = serversUrl_;
  httpCnctor_->isPostXML = false;
  httpCnctor_->setStatusDelegate(this);
  httpCnctor_->timeout = 20;
  hasLogIn_ = false;
}

bussineDataService::~bussineDataService() = default;

// Also logs the date text it returns.
QString bussineDataService::getLoctionTime() const {
  const QString text = Clock::today().toString(QStringLiteral("yyyyMMdd"));
  Log::info(QStringLiteral("locationString:%1").arg(text));
  return text;
}

// The same rule as the constructor uses, for callers that need the URL without an instance.
QString bussineDataService::mainEndpointForToday() {
  return mainEndpointForDate(Clock::today().toString(QStringLiteral("yyyyMMdd")).toInt());
}

QString bussineDataService::mainEndpointForDate(int yyyymmdd) {
  // The main instance talks to the production server from the switch day on.
  return DateRule::isOnOrAfterSwitchDay(yyyymmdd) ? mainProductionUrl() : mainTestUrl();
}

// Example: a serversUrl_ of a base followed by "/mapp/json.do" gives the base back. The cut starts
// at the first occurrence of the path, and a URL without that path is returned whole.
QString bussineDataService::serversBase() const {
  QString base = serversUrl_;
  const qsizetype envelope = base.indexOf(kEnvelopePath);
  if (envelope >= 0) base.truncate(envelope);
  return base;
}

QString bussineDataService::mainProductionUrl() {
  return Config::shared().value(QStringLiteral("server/main_production")) + kEnvelopePath;
}
QString bussineDataService::mainTestUrl() {
  return Config::shared().value(QStringLiteral("server/main_test")) + kEnvelopePath;
}
QString bussineDataService::secondProductionUrl() {
  return Config::shared().value(QStringLiteral("server/second_production")) + kEnvelopePath;
}
// Photo uploads always go to the main production base, whichever server the instance was built
// for.
QString bussineDataService::photoUploadUrl() {
  return Config::shared().value(QStringLiteral("server/main_production")) + kPhotoUploadPath;
}

// ---- business operations ----

void bussineDataService::updateVersion(const QVariantMap &params) { sendOperation("updateVersion", params); }
// Each of these wrappers sends through the table row of the same name, so the request class and
// the reachability check come from operations().
void bussineDataService::login(const QVariantMap &params) { sendOperation("login", params); }
void bussineDataService::zorvikShare(const QVariantMap &params) { sendOperation("zorvikShare", params); }
void bussineDataService::zorvikLogin(const QVariantMap &params) { sendOperation("zorvikLogin", params); }
void bussineDataService::zhuye(const QVariantMap &params) { sendOperation("zhuye", params); }
void bussineDataService::BaoCuoback(const QVariantMap &params) { sendOperation("BaoCuoback", params); }
void bussineDataService::mainPage(const QVariantMap &params) { sendOperation("mainPage", params); }
void bussineDataService::createOrder(const QVariantMap &params) { sendOperation("createOrder", params); }
void bussineDataService::package(const QVariantMap &params) { sendOperation("package", params); }
void bussineDataService::creatInsurance(const QVariantMap &params) {
  sendOperation("creatInsurance", params);
}
void bussineDataService::number(const QVariantMap &params) { sendOperation("number", params); }
void bussineDataService::checkNum(const QVariantMap &params) { sendOperation("checkNum", params); }
void bussineDataService::getWealth(const QVariantMap &params) { sendOperation("getWealth", params); }
void bussineDataService::getInfo(const QVariantMap &params) { sendOperation("getInfo", params); }
void bussineDataService::regist(const QVariantMap &params) { sendOperation("regist", params); }
void bussineDataService::order(const QVariantMap &params) { sendOperation("order", params); }
void bussineDataService::getProducts(const QVariantMap &params) { sendOperation("getProducts", params); }
void bussineDataService::getProductDetail(const QVariantMap &params) {
  sendOperation("getProductDetail", params);
}
void bussineDataService::ProductEvaluate(const QVariantMap &params) {
  sendOperation("ProductEvaluate", params);
}
void bussineDataService::getEvaluate(const QVariantMap &params) { sendOperation("getEvaluate", params); }
void bussineDataService::chooseArea(const QVariantMap &params) { sendOperation("chooseArea", params); }
void bussineDataService::filterAddress(const QVariantMap &params) { sendOperation("filterAddress", params); }
void bussineDataService::filterAddressPackage(const QVariantMap &params) {
  sendOperation("filterAddressPackage", params);
}
void bussineDataService::getBackPwd(const QVariantMap &params) { sendOperation("getBackPwd", params); }
void bussineDataService::getSearchInfo(const QVariantMap &params) { sendOperation("getSearchInfo", params); }
void bussineDataService::getMsgCenterData(const QVariantMap &params) {
  sendOperation("getMsgCenterData", params);
}
void bussineDataService::addJigou(const QVariantMap &params) { sendOperation("addJigou", params); }
void bussineDataService::selectJigou(const QVariantMap &params) { sendOperation("selectJigou", params); }
void bussineDataService::usrtLogout(const QVariantMap &params) { sendOperation("usrtLogout", params); }
void bussineDataService::isRootPush(const QVariantMap &params) { sendOperation("isRootPush", params); }
void bussineDataService::sureGuiDang(const QVariantMap &params) { sendOperation("sureGuiDang", params); }
void bussineDataService::identifyManeger(const QVariantMap &params) {
  sendOperation("identifyManeger", params);
}
void bussineDataService::getIndentifyCode(const QVariantMap &params) {
  sendOperation("getIndentifyCode", params);
}
void bussineDataService::comfirmIndentifyCode(const QVariantMap &params) {
  sendOperation("comfirmIndentifyCode", params);
}
void bussineDataService::sureSFZandIphoneNum(const QVariantMap &params) {
  sendOperation("sureSFZandIphoneNum", params);
}
void bussineDataService::getRHKDInfo(const QVariantMap &params) { sendOperation("getRHKDInfo", params); }
void bussineDataService::getOrderCodeInfo(const QVariantMap &params) {
  sendOperation("getOrderCodeInfo", params);
}
void bussineDataService::searchAccountOrder(const QVariantMap &params) {
  sendOperation("searchAccountOrder", params);
}
void bussineDataService::commitOpenUser(const QVariantMap &params) {
  sendOperation("commitOpenUser", params);
}
void bussineDataService::suessCommitOpenUser(const QVariantMap &params) {
  sendOperation("suessCommitOpenUser", params);
}
void bussineDataService::checkFlow(const QVariantMap &params) { sendOperation("checkFlow", params); }
void bussineDataService::commitBankPay(const QVariantMap &params) { sendOperation("commitBankPay", params); }
void bussineDataService::comfirmBankPayIdentify(const QVariantMap &params) {
  sendOperation("comfirmBankPayIdentify", params);
}
void bussineDataService::commitWeChatPay(const QVariantMap &params) {
  sendOperation("commitWeChatPay", params);
}
void bussineDataService::schoolOrderSearch(const QVariantMap &params) {
  sendOperation("schoolOrderSearch", params);
}
void bussineDataService::comfirmAliPay(const QVariantMap &params) { sendOperation("comfirmAliPay", params); }
void bussineDataService::wxPayRequest(const QVariantMap &params) { sendOperation("wxPayRequest", params); }

// Bypasses sendOperation: there is no reachability check and no progress overlay. The image is
// posted to photoUploadUrl as the form field imgBase64.
void bussineDataService::uploadPhoto(const QVariantMap &params) {
  readyUploadPhotoMessage_param_funName_synchronously_url_postKey(
      QStringLiteral("UploadPhotoMessage"), params, QStringLiteral("uploadPhoto"), false, photoUploadUrl(),
      QStringLiteral("imgBase64"));
}

void bussineDataService::paymentUrl_url_key(const QVariantMap &params, const QString &url,
                                            const QString &key) {
  // The url and key are stored so that a retry through the table's resendPaymentUrl repeats the
  // same post.
  lastBareUrl_ = url;
  lastBareKey_ = key;
  readyUploadPhotoMessage_param_funName_synchronously_url_postKey(
      QStringLiteral("PaymentUrlMessage"), params, QStringLiteral("paymentUrl_url_key"), false, url, key);
}

void bussineDataService::resendPaymentUrl(const QVariantMap &params) {
  paymentUrl_url_key(params, lastBareUrl_, lastBareKey_);
}

// ---- send path ----

void bussineDataService::sendOperation(const QString &name, const QVariantMap &params) {
  // An unknown name, or an unreachable network for a row that tests it, returns silently with no
  // overlay and no report. Under sendAwaiting the pending Done is then called at once, because
  // nothing was sent.
  const Operation *operation = operationNamed(name);
  if (operation == nullptr) return;
  if (operation->testsNetwork && !Reachability::isReachable()) return;
  readySharedSendMessage_param_funName_synchronously(QString::fromLatin1(operation->className), params, name,
                                                     false);
}

void bussineDataService::readySharedSendMessage_param_funName_synchronously(const QString &className,
                                                                            const QVariantMap &params,
                                                                            const QString &funName,
                                                                            bool synchronously) {
  // A class name with no registered request class is logged and dropped.
  const MessagePtr request = message::createByName(className);
  if (!request) {
    Log::info(QStringLiteral("no request class %1").arg(className));
    return;
  }
  request->requestInfo = params;
  // The name and parameters are the retry state that alertView_didDismissWithButtonIndex resends.
  // Each new send overwrites them, so a retry repeats the most recent send.
  sendMessageSelector_ = funName;
  sendDataDic_ = params;
  Log::info(parametersForLog(request, params));
  sharedSendMessage_synchronously(request, synchronously);
}

void bussineDataService::sharedSendMessage_synchronously(const MessagePtr &request, bool /*synchronously*/) {
  // The upload path changes the connector's serviceUrl and allowCompressed, so both are set again
  // before every envelope send.
  httpCnctor_->serviceUrl = serversUrl_;
  httpCnctor_->allowCompressed = true;
  QString cookie = UserDefaults::standard().stringForKey(QStringLiteral("sessionId"));
  // A missing sessionId is sent as an empty cookie, not a null string.
  if (cookie.isNull()) cookie = QString("");
  // Background (isHouTai) requests show no overlay and do not log the address.
  if (!request->isHouTai()) {
    if (!showsOwnProgress(request->getBusinessCode())) {
      RequestPresenter::current().showProgress();
    }
    Log::info(QStringLiteral("请求的地址：%1").arg(httpCnctor_->serviceUrl));
  }
  // Always asynchronous: a synchronous send would stall the interface.
  httpCnctor_->sendMessage_synchronously_SessionId(request, false, cookie);
  // This call must come after the send, because awaitRequest recognises a request only once the
  // connector holds it.
  awaitRequest(request);
}

void bussineDataService::readyUploadPhotoMessage_param_funName_synchronously_url_postKey(
    const QString &className, const QVariantMap &params, const QString &funName, bool /*synchronously*/,
    const QString &url, const QString &postKey) {
  // Points the connector at the given URL and turns compression off for this send; the next
  // envelope send restores both.
  httpCnctor_->serviceUrl = url;
  httpCnctor_->allowCompressed = false;
  const MessagePtr request = message::createByName(className);
  if (!request) return;
  request->requestInfo = params;
  sendMessageSelector_ = funName;
  sendDataDic_ = params;
  // Sent with an empty session id, and with postKey as the name of the form field.
  httpCnctor_->uploadPhotoMessage_synchronously_SessionId_PostKey(request, false, QString(""), postKey);
  awaitRequest(request);
}

// ---- reply side ----

void bussineDataService::requestDidFinished(const MessagePtr &request) {
  if (!request) return;
  // The Done is taken first and finished last, after the handler has reported, so the screen hears
  // the result before the sender does.
  std::optional<Done> done = takeDone(request);
  const QString code = codeOf(request);
  // The overlay is hidden for every foreground request except those whose screens manage their
  // own.
  if (!request->isHouTai() && !showsOwnProgress(code)) hideOverlay(true);

  if (code == QLatin1String("c0001")) {
    updateVersionFinished(request);
  } else if (code == QLatin1String("c0003")) {
    loginFinished(request);
  } else if (auto *photo = dynamic_cast<UploadPhotoMessage *>(request.get())) {
    bareFormFinished(request, QStringLiteral("saveId"), photo->saveId);
  } else if (auto *payment = dynamic_cast<PaymentUrlMessage *>(request.get())) {
    bareFormFinished(request, QStringLiteral("paymentUrl"), payment->paymentUrl);
  } else {
    // Every other code of the table goes to a generic handler; those of
    // codes shared by several operations all behave alike.
    bool known = false;
    for (const Operation &operation : operations()) known = known || code == QLatin1String(operation.code);
    // A code that is not in the table gets no handler call; only its Done is finished.
    if (known) genericFinished(request);
  }
  finish(done);
}

std::optional<QVariantMap> bussineDataService::handleRspInfo(const MessagePtr &request) {
  // The result map for the screen holds the request object, the server's response code as
  // errorCode, the business code, and MSG when the reply had one. A session-expired code shows the
  // re-login alert and returns nothing, which noticeUI ignores, so the screen gets no report.
  QVariantMap result;
  result.insert(kMessageObject, messageVariant(request));
  const QString code = request->getRspcode();
  result.insert(kErrorCode, code);
  result.insert(kBussineCode, codeOf(request));
  const QVariant msg = request->getMSG();
  if (msg.isValid()) result.insert(kMsg, msg);  // JSON null stays null
  if (code == kSessionExpired) {
    hideOverlay(true);
    showAlert(kSessionExpiredTag, QStringLiteral("提示"), QStringLiteral("登录超时，请重新登录！"),
              QStringLiteral("确定"));
    return std::nullopt;
  }
  return result;
}

// Success goes to the screen's finished callback and any other code to its failed callback. The
// exception is a background request, whose failure only shows the check-failed alert.
void bussineDataService::noticeUI(const std::optional<QVariantMap> &result) {
  if (!result) return;
  Log::info(resultForLog(*result));
  const QString code = result->value(kErrorCode).toString();
  if (code == kSuccess) {
    callFinished(*result);
    return;
  }
  const MessagePtr request = messageFromVariant(result->value(kMessageObject));
  if (request && request->isHouTai()) {
    showAlert(kCheckFailedTag, QStringLiteral("提示:"), QStringLiteral("信息检验异常，请重新登录"),
              QStringLiteral("确定"));
    return;
  }
  callFailed(*result);
}

void bussineDataService::genericFinished(const MessagePtr &request) {
  const auto result = handleRspInfo(request);
  // rspInfo_ keeps the body of the last successful reply; a failed reply leaves the previous one
  // in place.
  if (request->getRspcode() == kSuccess) rspInfo_ = request->rspInfo;
  noticeUI(result);
}

void bussineDataService::loginFinished(const MessagePtr &request) {
  const auto result = handleRspInfo(request);
  if (request->getRspcode() == kSuccess) {
    rspInfo_ = request->rspInfo;
    // A body that is not a map leaves loginInfo_ as an empty map.
    loginInfo_ = request->rspInfo.toMap();
  }
  noticeUI(result);
}

// Upload replies carry no response code, so they always count as success. The map holds only the
// reply text under resultKey and the business code, and it replaces rspInfo_.
void bussineDataService::bareFormFinished(const MessagePtr &request, const QString &resultKey,
                                          const QString &replyText) {
  const QVariantMap result = {{resultKey, replyText}, {kBussineCode, codeOf(request)}};
  rspInfo_ = result;
  callFinished(result);
}

void bussineDataService::updateVersionFinished(const MessagePtr &request) {
  // Outcomes of the version check: a forced upgrade shows a one-button alert and reports nothing,
  // and a newer optional version reports 7777. Otherwise a background check signs in silently and
  // a foreground one reports 4444. Code 0006 is reported as finished, and any other code as
  // failed, or as the check-failed alert for background checks.
  const QString code = request->getRspcode();
  if (code == kSessionExpired) {
    hideOverlay(true);
    showAlert(kSessionExpiredTag, QStringLiteral("提示"), QStringLiteral("Session 过期，请重新登陆！"),
              QStringLiteral("确定"));
    return;
  }
  QVariantMap result = {{kErrorCode, code}, {kBussineCode, codeOf(request)}};
  const QVariant msg = request->getMSG();
  if (msg.isValid()) result.insert(kMsg, msg);
  rspInfo_ = request->rspInfo;

  if (code == kSuccess) {
    const QVariantMap body = request->rspInfo.toMap();
    const auto required = presentText(body, QStringLiteral("requiredVersion"));
    const auto latest = presentText(body, QStringLiteral("version"));
    const QString local = AppInfo::buildVersion();
    // Both versions must be present and not null; if either is missing, no upgrade is offered.
    if (required && latest) {
      // Compared as texts, character by character, as the server expects.
      if (local < *required) {
        hideOverlay(true);
        // updateUrl_ is the address that the alert's dismissal opens before the process exits.
        updateUrl_ = body.value(QStringLiteral("download")).toString();
        showAlert(kForcedUpgradeTag, QStringLiteral("系统需要强制升级！"),
                  body.value(QStringLiteral("remark")).toString(), QString(), {QStringLiteral("确定")});
        return;
      }
      // Example: a local "1.10" is less than "1.9", since '1' comes before '9' at the third
      // character, so it counts as older.
      if (local < *latest) {
        updateUrl_ = body.value(QStringLiteral("download")).toString();
        result.insert(kErrorCode, QStringLiteral("7777"));
        callFinished(result);
        return;
      }
    }
    if (request->isHouTai()) {
      silentSignIn();
      return;
    }
    result.insert(kErrorCode, QStringLiteral("4444"));
    callFinished(result);
    return;
  }
  if (code == QLatin1String("0006")) {
    callFinished(result);
    return;
  }
  if (request->isHouTai()) {
    showAlert(kCheckFailedTag, QStringLiteral("提示:"), QStringLiteral("信息检验异常，请重新登录"),
              QStringLiteral("确定"));
    return;
  }
  callFailed(result);
}

// Logs in again in the background with the stored user name and the keychain password. An empty
// user name or password shows an alert instead.
void bussineDataService::silentSignIn() {
  const QString userName = UserDefaults::standard().stringForKey(QStringLiteral("UserName"));
  if (userName.isEmpty()) {
    showAlert(kCheckFailedTag, QStringLiteral("提示"), QStringLiteral("信息检验异常，请重新登录"),
              QStringLiteral("确定"));
    return;
  }
  // Read without a nested event loop: this runs inside a reply handler, and
  // other replies must not re-enter the dispatcher meanwhile.
  Keychain::readItemLater(QStringLiteral("PassWord"), this, [this, userName](std::optional<QString> stored) {
    const QString password = stored.value_or(QString());
    if (password.isEmpty()) {
      showAlert(kNoPasswordTag, QStringLiteral("提示"), QStringLiteral("信息检验异常，请重新登录"),
                QStringLiteral("确定"));
      return;
    }
    QString userCode = userName;
    // Example: "QA_agent" becomes "agent". Every occurrence of QA_ is removed, not only a prefix.
    userCode.remove(QStringLiteral("QA_"));
    // Goes through sharedDataService() even when called on the second instance, so the login runs
    // on the main instance. isHouTai marks it as a background request, with no overlay.
    sharedDataService().login({{QStringLiteral("userCode"), userCode},
                               {QStringLiteral("passWd"), password},
                               {QStringLiteral("isHouTai"), true}});
  });
}

// Background failures report nothing and only finish their Done. Foreground link and timeout
// errors hide every overlay and show a retry alert, which takes over the Done. Any other error
// goes to the screen's failed callback with the code's description, and then the Done is called.
void bussineDataService::requestFailed(const QVariantMap &status) {
  const MessagePtr request = messageFromVariant(status.value(kMessageObject));
  std::optional<Done> done = takeDone(request);
  if (request && request->isHouTai()) {
    finish(done);
    return;
  }
  hideOverlay(true);
  const QString code = status.value(kStatusCode).toString();
  const QVariantMap result = {{kErrorCode, code},
                              {kBussineCode, request ? request->getBusinessCode() : QString()},
                              {kMsg, message::getRespondDescription(code)}};
  if (code == message::getNetLinkErrorCode() || code == message::getTimeOutErrorCode()) {
    RequestPresenter::current().hideAllOverlays();
    const bool network = code == message::getNetLinkErrorCode();
    showAlert(network ? kNetworkErrorTag : kTimeOutTag, QStringLiteral("提示"),
              network ? QStringLiteral("网络连接错误") : QStringLiteral("连接超时"), QStringLiteral("取消"),
              {QStringLiteral("重试")}, std::move(done));
    return;
  }
  callFailed(result);
  finish(done);
}

void bussineDataService::alertView_didDismissWithButtonIndex(int alertTag, int buttonIndex) {
  switch (alertTag) {
    case kForcedUpgradeTag: {
      // The process exits whichever button closed the forced-upgrade alert; the download URL opens
      // first, if the system can open it.
      SystemServices &system = SystemServices::current();
      const QUrl url(updateUrl_);
      if (system.canOpenURL(url)) system.openURL(url);
      system.exitProcess(0);
      break;
    }
    case kNetworkErrorTag:
    case kTimeOutTag:
      // Cancel tells the screen to stop waiting. Retry reruns the last stored operation through
      // performOperation.
      if (buttonIndex == kCancelButtonIndex) {
        if (HttpBackDelegate *screen = target_.get()) screen->cancelTimeOutAndLinkError();
      } else if (buttonIndex == kRetryButtonIndex) {
        performOperation(sendMessageSelector_, sendDataDic_);
      }
      break;
    default:
      break;
  }
}

// ---- helpers ----

void bussineDataService::showAlert(int tag, const QString &title, const QString &text, const QString &cancel,
                                   const QStringList &others, std::optional<Done> done) {
  // The QPointer guards the callback: if this service is gone when the alert closes, the callback
  // does nothing, and its Done is never called.
  QPointer<bussineDataService> self(this);
  RequestPresenter::current().showAlert(
      {tag, title, text, cancel, others}, [self, tag, done](int buttonIndex) mutable {
        if (!self) return;
        // A retry that holds a Done resends under sendAwaiting, so the new request inherits the
        // Done. If the retry sends nothing, sendAwaiting calls the Done at once.
        if (done && buttonIndex == kRetryButtonIndex) {
          // The resent request is the same request to its sender.
          self->sendAwaiting(*std::exchange(done, std::nullopt),
                             [&] { self->alertView_didDismissWithButtonIndex(tag, buttonIndex); });
          return;
        }
        self->alertView_didDismissWithButtonIndex(tag, buttonIndex);
        // Any other button, or a retry without a Done, runs the normal dismissal and then ends the
        // Done.
        finish(done);
      });
}

void bussineDataService::hideOverlay(bool animated) { RequestPresenter::current().hideProgress(animated); }

void bussineDataService::callFinished(const QVariantMap &result) {
  // target_ may be empty; with no screen attached, the result is dropped.
  if (HttpBackDelegate *screen = target_.get()) screen->requestDidFinished(result);
}

void bussineDataService::callFailed(const QVariantMap &result) {
  if (HttpBackDelegate *screen = target_.get()) screen->requestFailed(result);
}
