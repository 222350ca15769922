#pragma once

#include <QList>

#include "platform/services/ShareService.h"

// The share service of this build: it keeps its registration and the
// connected platforms in order, and records every call in OutsideServiceLog.
class ShareServiceStandIn : public ShareService {
 public:
  void registerApp(const QString &appKey) override;
  void connectPlatform(const ShareConnector &connector) override;
  void setInterfaceOrientationMask(int mask) override;

  QString appKey() const { return appKey_; }
  QList<ShareConnector> connectors() const { return connectors_; }
  int interfaceOrientationMask() const { return orientationMask_; }

 private:
  QString appKey_;
  QList<ShareConnector> connectors_;
  int orientationMask_ = 0;
};
