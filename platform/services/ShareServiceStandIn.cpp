#include "platform/services/ShareServiceStandIn.h"

#include "platform/services/OutsideServiceLog.h"

namespace {
const QString kShareService = QStringLiteral("share");
}

void ShareServiceStandIn::registerApp(const QString &appKey) {
  appKey_ = appKey;
  OutsideServiceLog::record(kShareService, QStringLiteral("registerApp"), {appKey});
}

void ShareServiceStandIn::connectPlatform(const ShareConnector &connector) {
  connectors_.append(connector);
  OutsideServiceLog::record(kShareService, QStringLiteral("connectPlatform"),
                            {static_cast<int>(connector.platform), connector.appKey, connector.appSecret,
                             connector.redirectUri, connector.handedOver});
}

void ShareServiceStandIn::setInterfaceOrientationMask(int mask) {
  orientationMask_ = mask;
  OutsideServiceLog::record(kShareService, QStringLiteral("setInterfaceOrientationMask"), {mask});
}
