#pragma once

#include <QString>
#include <QStringList>

// One social platform that the share service can post to, with the keys the
// platform gave the application and the platform SDKs handed to the service.
struct ShareConnector {
  enum Platform { SinaWeibo, TencentWeibo, SMS, QZone, ChatApp, QQ };

  Platform platform = SMS;
  QString appKey;  // the QQ and chat-app identifiers for those platforms
  QString appSecret;
  QString redirectUri;
  QStringList handedOver;  // names of the platform SDK parts given to the service

  bool operator==(const ShareConnector &) const = default;
};

// The share service's SDK: registered with the application's key, then told
// which platforms to connect; its own screens can be limited in orientation.
class ShareService {
 public:
  virtual ~ShareService() = default;

  virtual void registerApp(const QString &appKey) = 0;
  virtual void connectPlatform(const ShareConnector &connector) = 0;
  virtual void setInterfaceOrientationMask(int mask) = 0;

  static ShareService &current();
  static void setCurrent(ShareService *service);
};
