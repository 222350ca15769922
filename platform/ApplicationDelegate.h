#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <functional>

// What the application object tells its delegate: the launch, the moves
// between foreground and background, and the system's answers to the
// registration for remote notifications, and the links other applications
// open it with. Every operation but the launch is optional.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  // The delegate of the running application (not owned), or nullptr.
  static ApplicationDelegate *current();
  static void setCurrent(ApplicationDelegate *delegate);

  virtual bool application_didFinishLaunchingWithOptions(const QVariantMap &launchOptions) = 0;

  virtual void applicationWillResignActive() {}
  virtual void applicationDidEnterBackground() {}
  virtual void applicationDidBecomeActive() {}
  virtual void applicationWillTerminate() {}

  // Which notification kinds the user allowed (0: none).
  virtual void application_didRegisterUserNotificationSettings(int types) { Q_UNUSED(types); }
  virtual void application_didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken) {
    Q_UNUSED(deviceToken);
  }
  virtual void application_didFailToRegisterForRemoteNotificationsWithError(const QString &error) {
    Q_UNUSED(error);
  }
  // Another application opened this one with `url` (the chat app returning
  // from a payment, for one). Answers whether the link was taken.
  virtual bool application_openURL_sourceApplication_annotation(const QUrl &url,
                                                                const QString &sourceApplication,
                                                                const QVariant &annotation) {
    Q_UNUSED(url);
    Q_UNUSED(sourceApplication);
    Q_UNUSED(annotation);
    return false;
  }
  // The entry older systems use for the same links.
  virtual bool application_handleOpenURL(const QUrl &url) {
    Q_UNUSED(url);
    return false;
  }
  // A remote notification arrived (the payload as the push service sent it).
  virtual void application_didReceiveRemoteNotification(const QVariantMap &payload) { Q_UNUSED(payload); }
  // What a handler of a notification in the background reports back.
  enum BackgroundFetchResult { kBackgroundFetchResultNewData = 0, kBackgroundFetchResultNoData = 1,
                               kBackgroundFetchResultFailed = 2 };
  using FetchCompletionHandler = std::function<void(BackgroundFetchResult)>;
  virtual void application_didReceiveRemoteNotification_fetchCompletionHandler(
      const QVariantMap &payload, const FetchCompletionHandler &completionHandler) {
    Q_UNUSED(payload);
    if (completionHandler) completionHandler(kBackgroundFetchResultNoData);
  }
};
