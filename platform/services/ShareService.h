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
  kShareTypeDouban = 5,
  kShareTypeQQSpace = 6,
  kShareTypeSMS = 19,
  kShareTypeChatAppSession = 22,
  kShareTypeChatAppTimeline = 23,
  kShareTypeQQ = 24,
  kShareTypeChatAppFavorite = 37
};

// What a share posts.
struct ShareContent {
  QString content;
  QString defaultContent;
  QByteArray pngImage;  // the picture, as PNG bytes
  QUrl imageUrl;        // or the address the service loads the picture from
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

// How a share to one platform went, as the service numbers the states: 1
// success, 2 failure (with the platform's error code and description); the
// others (begun, cancelled) carry no outcome.
enum ShareState { kShareStateBegin = 0, kShareStateSuccess = 1, kShareStateFail = 2, kShareStateCancel = 3 };
struct ShareOutcome {
  int shareType = 0;
  int state = kShareStateBegin;
  long errorCode = 0;
  QString errorDescription;
};
using ShareOutcomeResult = std::function<void(const ShareOutcome &outcome)>;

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
  // The service's own share view for one platform (a ShareType): the user
  // edits and sends `content` there; `result` hears each step, on the main
  // thread.
  virtual void showShareViewWithType(int shareType, const ShareContent &content, bool statusBarTips,
                                     ShareOutcomeResult result) = 0;
  // Shares `content` to one platform straight away, without a view of the
  // service's own.
  virtual void shareContent(const ShareContent &content, int shareType, bool statusBarTips,
                            ShareOutcomeResult result) = 0;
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
