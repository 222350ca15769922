#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The push-notification service's SDK: it learns which kinds of notification
// the application shows, starts with the launch options and is given the
// device token that the system hands the application.
class PushService {
 public:
  // Notification kinds, as a bit mask.
  enum NotificationType { kBadge = 1, kSound = 2, kAlert = 4 };

  virtual ~PushService() = default;

  virtual void registerForRemoteNotificationTypes(int types) = 0;
  virtual void setupWithOption(const QVariantMap &launchOptions) = 0;
  virtual void registerDeviceToken(const QByteArray &deviceToken) = 0;
  // Names this device for notifications aimed at one agent; no answer is
  // awaited.
  virtual void setTags_alias(const QStringList &tags, const QString &alias) = 0;
  // A remote notification the system delivered, handed over as it came.
  virtual void handleRemoteNotification(const QVariantMap &payload) = 0;

  // The stand-in unless something was put in its place.
  static PushService &current();
  static void setCurrent(PushService *service);
};
