#pragma once

#include "platform/services/PushService.h"

// The push service of this build: it remembers what it was given and
// records every call in OutsideServiceLog. No notification arrives through
// it by itself.
class PushServiceStandIn : public PushService {
 public:
  void registerForRemoteNotificationTypes(int types) override;
  void setupWithOption(const QVariantMap &launchOptions) override;
  void registerDeviceToken(const QByteArray &deviceToken) override;

  int registeredTypes() const { return types_; }
  bool isSetUp() const { return setUp_; }
  QVariantMap launchOptions() const { return launchOptions_; }
  QByteArray deviceToken() const { return deviceToken_; }

 private:
  int types_ = 0;
  bool setUp_ = false;
  QVariantMap launchOptions_;
  QByteArray deviceToken_;
};
