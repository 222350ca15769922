#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/ApplicationDelegate.h"
#include "platform/services/ChatAppSDK.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/AlertViewDelegate.h"

class ApplicationWindow;
class ChildTabBarController;
class Geocoder;

// The object every screen can reach: the window that hosts the progress
// overlay, the screen geometry and the flags through which the login, tools,
// mine, featured and share screens tell each other what happened. The flags
// live in memory only. It also runs the launch: the crash guard, the one
// location lookup, the first screen and the outside services' registrations.
class AppDelegate : public QObject,
                    public ApplicationDelegate,
                    public LocationManagerDelegate,
                    public ChatAppDelegate,
                    public AlertViewDelegate {
  Q_OBJECT
 public:
  // The one delegate of this process.
  static AppDelegate &shareMyApplication();

  // Geometry in points.
  static double sharePhoneWidth();
  static double sharePhoneHeight();
  static double sharePhoneBarHeight();
  static double sharePhoneContentHeight();

  ApplicationWindow *window() const;

  // The tab frame; nullptr while the guide pages are shown. Not owned.
  ChildTabBarController *tabBarVC() const;
  void setTabBarVC(ChildTabBarController *tabBar);

  // Builds the four-tab frame, makes it the window's root and selects tab 0.
  // The featured tab holds the search page before its start date.
  void initTabBar();

  bool isLogin() const { return isLogin_; }
  void setIsLogin(bool value) { isLogin_ = value; }
  bool isSeleat() const { return isSeleat_; }
  void setIsSeleat(bool value) { isSeleat_ = value; }
  qint64 selectInteger() const { return selectInteger_; }
  void setSelectInteger(qint64 value) { selectInteger_ = value; }
  bool isFailToLogin() const { return isFailToLogin_; }
  void setIsFailToLogin(bool value) { isFailToLogin_ = value; }
  bool isShare() const { return isShare_; }
  void setIsShare(bool value) { isShare_ = value; }

  // An alert "提示信息" with the text and the one button "确定".
  void showSimpleAlertView(const QString &text);
  // An alert with the title, the message and the one button "OK".
  void alert_msg(const QString &title, const QString &message);
  // "查看" on an alert of tag 20205 opens the store's page of the
  // application the last push names under "loadurl".
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;
  static constexpr int kStorePageAlertTag = 20205;

  // Console output, from now on, goes to "dr.log" in Documents, which starts
  // empty: the standard output and error streams are reopened on it.
  void redirectNSlogToDocumentFolder();

  // The launch, in its fixed order; nothing is sent to the sales server.
  bool application_didFinishLaunchingWithOptions(const QVariantMap &launchOptions) override;
  // Leaving, returning and ending keep and refresh nothing.
  void applicationWillResignActive() override {}
  void applicationDidEnterBackground() override {}
  void applicationDidBecomeActive() override {}
  void applicationWillTerminate() override {}
  // No orientation of its own: the tab frame decides, and it stays portrait.
  int application_supportedInterfaceOrientationsForWindow() const { return 0; }

  // The one lookup of the current city after launch.
  void startLocation();
  void locationManager_didUpdateToLocation_fromLocation(LocationManager *manager, const Location &newLocation,
                                                        const std::optional<Location> &oldLocation) override;
  // Present only while the lookup runs.
  LocationManager *locationManager() const { return locationManager_.get(); }
  Geocoder *geocoder() const { return geocoder_.get(); }

  // Connects the share service's platforms, in their fixed order.
  void addShared();
  // Asks the system for remote notifications.
  void registerRemoteNotification();
  void application_didRegisterUserNotificationSettings(int types) override;

  // A link another application opened this one with, tested in a fixed
  // order on its text with the percent escapes decoded: while a share is in
  // progress, and for the share platforms' callbacks, the share service takes
  // it and its answer is ours. Otherwise the partner pages' links open their
  // screens on the selected tab (a product share, else the key-mode login;
  // then the fans page), "qlmmallopenapp" selects the mine tab and ends it,
  // and a link whose host is "pay" goes to the chat app's SDK, which answers
  // through onResp. Those links are all taken. Without the tab frame as the
  // window's root (the guide pages, the key-mode home page) no screen opens
  // and no tab is selected; the hand-overs still happen.
  bool application_openURL_sourceApplication_annotation(const QUrl &url, const QString &sourceApplication,
                                                        const QVariant &annotation) override;
  // The older entry: "pay" links to the chat app's SDK, every other link to
  // the share service; the service's answer is ours.
  bool application_handleOpenURL(const QUrl &url) override;

  // The token goes to the push service, and to the console.
  void application_didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken) override;
  void application_didFailToRegisterForRemoteNotificationsWithError(const QString &error) override;
  // The push service gets the payload; then, with the tab frame shown, the
  // tools tab is selected and shows the customer choice ("opentype" "1", or
  // the number 1) or the message centre. A notification that comes while
  // the application is in front switches tabs too.
  void application_didReceiveRemoteNotification(const QVariantMap &payload) override;
  // The same; the handler hears "no new data" at once.
  void application_didReceiveRemoteNotification_fetchCompletionHandler(
      const QVariantMap &payload, const FetchCompletionHandler &completionHandler) override;
  // The chat app is back from a payment, whatever its outcome: the screen
  // that started it (user default "whichNotification": "1" the order form,
  // anything else the campus order) hears it and asks the server.
  void onResp(const ChatAppResponse &response) override;
  static constexpr const char *kOrderPayNotification = "resultNotification";
  static constexpr const char *kCampusPayNotification = "vixResultNotification";

 private:
  // Let go later: the object may be the one calling us.
  struct DeleteLater {
    void operator()(QObject *object) const;
  };

  AppDelegate() = default;
  ~AppDelegate() override;
  void storeCity(const QList<Placemark> &placemarks);

  // The tab frame while it is the window's root; nullptr otherwise.
  ChildTabBarController *shownTabFrame() const;
  // Makes the screen and pushes it, animated and hiding the bottom bar, on
  // the selected tab's stack; nothing without the tab frame.
  void pushOnSelectedTab(const QString &screenName, const QVariantMap &arguments = {});
  void openProductShare(const QUrl &url);
  void openKeyModeLogin(const QUrl &url, const QString &decodedLink);
  void openFansShare(const QUrl &url);
  void openPushedScreen(const QVariantMap &payload);

  std::unique_ptr<LocationManager, DeleteLater> locationManager_;
  std::unique_ptr<Geocoder, DeleteLater> geocoder_;

  QPointer<ChildTabBarController> tabBarVC_;
  bool isLogin_ = false;
  bool isSeleat_ = false;
  qint64 selectInteger_ = 0;
  bool isFailToLogin_ = false;
  bool isShare_ = false;
};
