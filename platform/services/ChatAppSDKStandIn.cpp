#include "platform/services/ChatAppSDKStandIn.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "platform/ApplicationDelegate.h"
#include "platform/Config.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/services/OutsideServiceLog.h"

namespace {
const QString kChatApp = QStringLiteral("chatapp");
// The person waits on the chat app while it reports: a silent server holds
// them no longer than this.
constexpr int kPaymentReportSeconds = 10;

ChatAppSDKStandIn::PayShower &payShower() {
  static ChatAppSDKStandIn::PayShower shower;
  return shower;
}

// Tells the seller's server how the person answered `request`; `then` runs
// once the report has ended, or at once when there is nowhere to report to.
void reportPayAnswer(const ChatAppPayRequest &request, bool paid, std::function<void()> then) {
  const QUrl address(Config::shared().value(QStringLiteral("chatapp/payment_report_url")).trimmed());
  const QString scheme = address.scheme().toLower();
  if (address.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    if (!address.isEmpty())
      Log::info(QStringLiteral("chatapp: the payment report address is not a web address"));
    then();
    return;
  }
  auto report = HttpRequest::formRequest(address);
  report->addPostValue(QStringLiteral("prepayid"), request.prepayId);
  report->addPostValue(QStringLiteral("outcome"),
                       paid ? QStringLiteral("paid") : QStringLiteral("cancelled"));
  report->setTimeOutSeconds(kPaymentReportSeconds);
  HttpRequest *raw = report.get();
  QObject::connect(raw, &HttpRequest::ended, raw, [raw, then = std::move(then)] {
    if (raw->failureKind() != HttpFailureKind::None || raw->responseStatusCode() != 200) {
      Log::info(QStringLiteral("chatapp: the payment report was not taken (HTTP %1)")
                    .arg(raw->responseStatusCode()));
    }
    then();
  });
  report->startAsynchronous();
}
}  // namespace

void ChatAppSDKStandIn::fetchPayDetails(const ChatAppPayRequest &request,
                                        std::function<void(const std::optional<PayDetails> &)> done) {
  QUrl address(Config::shared().value(QStringLiteral("chatapp/pay_details_url")).trimmed());
  const QString scheme = address.scheme().toLower();
  if (address.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    done(std::nullopt);
    return;
  }
  QUrlQuery query(address);
  query.addQueryItem(QStringLiteral("prepayid"), request.prepayId);
  address.setQuery(query);
  auto fetch = HttpRequest::getRequest(address);
  fetch->setTimeOutSeconds(kPaymentReportSeconds);
  HttpRequest *raw = fetch.get();
  QObject::connect(raw, &HttpRequest::ended, raw, [raw, done = std::move(done)] {
    const QJsonObject answer = QJsonDocument::fromJson(raw->responseData()).object();
    const auto text = [&answer](const char *key) { return answer.value(QLatin1String(key)).toString(); };
    if (raw->failureKind() != HttpFailureKind::None || raw->responseStatusCode() != 200 ||
        text("orderCode").isEmpty()) {
      Log::info(
          QStringLiteral("chatapp: no details of the pay request (HTTP %1)").arg(raw->responseStatusCode()));
      done(std::nullopt);
      return;
    }
    done(PayDetails{text("orderCode"), text("productName"), text("price"), text("payee")});
  });
  fetch->startAsynchronous();
}

void ChatAppSDKStandIn::setPayShower(PayShower shower) { payShower() = std::move(shower); }

bool ChatAppSDKStandIn::registerApp_withDescription(const QString &appId, const QString &description) {
  appId_ = appId;
  description_ = description;
  OutsideServiceLog::record(kChatApp, QStringLiteral("registerApp_withDescription"), {appId, description});
  return true;
}

bool ChatAppSDKStandIn::isInstalled() {
  const bool installed = Config::shared().value(QStringLiteral("chatapp/installed")) == QLatin1String("yes");
  OutsideServiceLog::record(kChatApp, QStringLiteral("isInstalled"), {installed});
  return installed;
}

bool ChatAppSDKStandIn::sendPayRequest(const ChatAppPayRequest &request) {
  OutsideServiceLog::record(kChatApp, QStringLiteral("sendPayRequest"),
                            {request.appId, request.partnerId, request.prepayId, request.package,
                             request.nonceStr, request.timeStamp, request.sign});
  lastPayRequest_ = request;
  if (Config::shared().value(QStringLiteral("chatapp/installed")) != QLatin1String("yes")) return false;
  pendingPay_ = std::make_shared<int>(0);
  if (payShower()) {
    payShower()(request, [this, request, pending = std::weak_ptr<int>(pendingPay_)](bool paid) {
      if (pending.expired()) return;
      reportPayAnswer(request, paid, [this, pending, paid] {
        if (!pending.expired()) answerPay(paid);
      });
    });
  }
  return true;
}

void ChatAppSDKStandIn::answerPay(bool paid) {
  if (!pendingPay_) return;
  pendingPay_.reset();
  const QUrl link = responseLink(paid ? ChatAppResponse::kSuccess : ChatAppResponse::kUserCancel);
  if (ApplicationDelegate *delegate = ApplicationDelegate::current())
    delegate->application_openURL_sourceApplication_annotation(link, kChatApp, {});
}

QUrl ChatAppSDKStandIn::responseLink(int errCode) const {
  QUrl link;
  link.setScheme(appId_.isEmpty() ? kChatApp : appId_);
  link.setHost(QStringLiteral("pay"));
  link.setPath(QStringLiteral("/"));
  link.setQuery(QStringLiteral("returnKey=&ret=%1").arg(errCode));
  return link;
}

bool ChatAppSDKStandIn::handleOpenURL(const QUrl &url, ChatAppDelegate *delegate) {
  OutsideServiceLog::record(kChatApp, QStringLiteral("handleOpenURL"), {url.toString()});
  if (url.host() != QLatin1String("pay")) return false;
  bool read = false;
  const int errCode = QUrlQuery(url).queryItemValue(QStringLiteral("ret")).toInt(&read);
  // A link without a readable code counts as a failure.
  ChatAppResponse response{read ? errCode : -1};
  if (delegate != nullptr) delegate->onResp(response);
  return true;
}
