#include "platform/services/ChatAppSDKStandIn.h"

#include <QUrlQuery>

#include "platform/ApplicationDelegate.h"
#include "platform/Config.h"
#include "platform/services/OutsideServiceLog.h"

namespace {
const QString kChatApp = QStringLiteral("chatapp");

ChatAppSDKStandIn::PayShower &payShower() {
  static ChatAppSDKStandIn::PayShower shower;
  return shower;
}
}  // namespace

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
    payShower()(request, [this, pending = std::weak_ptr<int>(pendingPay_)](bool paid) {
      if (!pending.expired()) answerPay(paid);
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
