#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>

class ChatAppDelegate;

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

// The platforms of a share sheet, numbered as the share service numbers them.
enum ShareType {
  kShareTypeSinaWeibo = 1,
  kShareTypeTencentWeibo = 2,
  kShareTypeQQSpace = 6,
  kShareTypeSMS = 19,
  kShareTypeChatAppSession = 22,
  kShareTypeChatAppTimeline = 23,
  kShareTypeQQ = 24
};

// What a share posts.
struct ShareContent {
  QString content;
  QString defaultContent;
  QByteArray pngImage;  // the picture, as PNG bytes
  QString title;
  QString url;
  QString description;
  int mediaType = 0;
};

// The share sheet a screen asks for: the content, the platforms offered in
// order, and where the sheet is anchored on a tablet.
struct ShareSheetRequest {
  ShareContent content;
  QList<int> shareTypes;
  QPointer<QObject> anchorView;
  int arrowDirections = 0;
  bool statusBarTips = false;
};

// How a share went, as the service reports it.
enum class ShareResponseState { Begin, Success, Fail, Cancel };
using ShareResult =
    std::function<void(int shareType, ShareResponseState state, const QString &errorDescription)>;

// The share service's SDK: registered with the application's key, then told
// which platforms to connect; its own screens can be limited in orientation.
// Its share sheet reports each step of the share the user picks, on the main
// thread.
class ShareService {
 public:
  virtual ~ShareService() = default;

  virtual void registerApp(const QString &appKey) = 0;
  virtual void connectPlatform(const ShareConnector &connector) = 0;
  virtual void setInterfaceOrientationMask(int mask) = 0;
  virtual void showShareActionSheet(const ShareSheetRequest &request, ShareResult result) = 0;
  // Forgets the authorisation the user gave the platform (a ShareType), so
  // the next share there asks again.
  virtual void cancelAuthWithType(int shareType) = 0;
  // A link a platform opened this application with after a share (or any
  // link handed to the service): the chat app's answers go to
  // `chatAppDelegate` (not owned). Answers whether the service took it.
  virtual bool handleOpenURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation,
                             ChatAppDelegate *chatAppDelegate) = 0;

  static ShareService &current();
  static void setCurrent(ShareService *service);
};
