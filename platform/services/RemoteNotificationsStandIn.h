#pragma once

#include <QByteArray>

#include "platform/services/RemoteNotifications.h"

// Remote notifications of this build. Whether the user allows notifications
// is the configuration value "notifications/allowed" ("no" refuses; anything
// else, or nothing, allows). A device token is always handed out: 32 random
// bytes, the same for the life of the process. Calls are recorded in
// OutsideServiceLog.
class RemoteNotificationsStandIn : public RemoteNotifications {
 public:
  RemoteNotificationsStandIn();

  void registerUserNotificationSettings(int types) override;
  void registerForRemoteNotifications() override;

  QByteArray deviceToken() const { return deviceToken_; }

 private:
  QByteArray deviceToken_;
};
