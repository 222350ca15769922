#include "platform/services/PushServiceStandIn.h"

#include "platform/Config.h"
#include "platform/services/OutsideServiceLog.h"

namespace {
const QString kPushService = QStringLiteral("push");
}

void PushServiceStandIn::registerForRemoteNotificationTypes(int types) {
  types_ = types;
  OutsideServiceLog::record(kPushService, QStringLiteral("registerForRemoteNotificationTypes"), {types});
}

void PushServiceStandIn::setupWithOption(const QVariantMap &launchOptions) {
  setUp_ = true;
  appKey_ = Config::shared().value(QStringLiteral("push/app_key"));
  launchOptions_ = launchOptions;
  OutsideServiceLog::record(kPushService, QStringLiteral("setupWithOption"), {launchOptions});
}

void PushServiceStandIn::registerDeviceToken(const QByteArray &deviceToken) {
  deviceToken_ = deviceToken;
  OutsideServiceLog::record(kPushService, QStringLiteral("registerDeviceToken"), {deviceToken});
}

void PushServiceStandIn::setTags_alias(const QStringList &tags, const QString &alias) {
  tags_ = tags;
  alias_ = alias;
  OutsideServiceLog::record(kPushService, QStringLiteral("setTags_alias"), {tags, alias});
}

void PushServiceStandIn::handleRemoteNotification(const QVariantMap &payload) {
  if (OutsideServiceLog::isRecording()) notifications_.append(payload);
  OutsideServiceLog::record(kPushService, QStringLiteral("handleRemoteNotification"), {payload});
}
