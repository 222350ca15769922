#pragma once

#include <QList>
#include <QString>

#include "platform/services/PushService.h"

// The push service of this build: it remembers what it was given and
// records every call in OutsideServiceLog. Like the real service it takes
// its application key from its own configuration ("push/app_key") when it is
// set up. No notification arrives through it by itself.
class PushServiceStandIn : public PushService {
 public:
  void registerForRemoteNotificationTypes(int types) override;
  void setupWithOption(const QVariantMap &launchOptions) override;
  void registerDeviceToken(const QByteArray &deviceToken) override;
  void setTags_alias(const QStringList &tags, const QString &alias) override;
  void handleRemoteNotification(const QVariantMap &payload) override;

  int registeredTypes() const { return types_; }
  bool isSetUp() const { return setUp_; }
  QString appKey() const { return appKey_; }
  QVariantMap launchOptions() const { return launchOptions_; }
  QByteArray deviceToken() const { return deviceToken_; }
  QStringList tags() const { return tags_; }
  QString alias() const { return alias_; }
  // Kept only while OutsideServiceLog records.
  QList<QVariantMap> notifications() const { return notifications_; }

 private:
  int types_ = 0;
  bool setUp_ = false;
  QString appKey_;
  QVariantMap launchOptions_;
  QByteArray deviceToken_;
  QStringList tags_;
  QString alias_;
  QList<QVariantMap> notifications_;
};
