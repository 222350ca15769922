#include "platform/services/ShareServiceStandIn.h"

#include "platform/services/OutsideServiceLog.h"

namespace {
const QString kService = QStringLiteral("share");
}

void ShareServiceStandIn::registerApp(const QString &appKey) {
  appKey_ = appKey;
  OutsideServiceLog::record(kService, QStringLiteral("registerApp"), {appKey});
}

void ShareServiceStandIn::connectPlatform(const ShareConnector &connector) {
  connectors_.append(connector);
  OutsideServiceLog::record(kService, QStringLiteral("connectPlatform"),
                            {static_cast<int>(connector.platform), connector.appKey, connector.appSecret,
                             connector.redirectUri, connector.handedOver});
}

void ShareServiceStandIn::setInterfaceOrientationMask(int mask) {
  orientationMask_ = mask;
  OutsideServiceLog::record(kService, QStringLiteral("setInterfaceOrientationMask"), {mask});
}
