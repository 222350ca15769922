#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// What the application object tells its delegate: the launch, the moves
// between foreground and background, and the system's answers to the
// registration for remote notifications. Every operation but the launch is
// optional.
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
};
