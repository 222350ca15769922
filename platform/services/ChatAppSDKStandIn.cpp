#include "platform/services/ChatAppSDKStandIn.h"

#include "platform/services/OutsideServiceLog.h"

bool ChatAppSDKStandIn::registerApp_withDescription(const QString &appId, const QString &description) {
  appId_ = appId;
  description_ = description;
  OutsideServiceLog::record(QStringLiteral("chatapp"), QStringLiteral("registerApp_withDescription"),
                            {appId, description});
  return true;
}
