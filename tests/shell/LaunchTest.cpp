#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "devserver/DevServer.h"
#include "platform/Config.h"
#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/UncaughtExceptions.h"
#include "platform/UserDefaults.h"
#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/services/Geocoder.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/services/PushServiceStandIn.h"
#include "platform/services/RemoteNotificationsStandIn.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/StatusBar.h"
#include "protocol/ImageCache.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "shell/GuidePageVC.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/TestHome.h"
#include "tests/support/shell/RequestsOnTheirWay.h"

namespace {

// User-defaults keys that the launch reads and writes; tests use these constants so the keys they
// store and the keys they check stay the same.
const QString kFirstLaunch = QStringLiteral("firstLaunch");
const QString kIsFirst = QStringLiteral("isFirst");
const QString kCurrentCity = QStringLiteral("currentCity");

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NamedScreen::registerTabRoots();
    OutsideServiceLog::clear();
    PushService::setCurrent(&push);
    ShareService::setCurrent(&share);
    ChatAppSDK::setCurrent(&chatApp);
    RemoteNotifications::setCurrent(&notifications);
    ApplicationDelegate::setCurrent(&app());
    clearRoot();
  }
  // clearRoot runs before the request check, so all screens from the launch are gone first.
  void TearDown() override {
    clearRoot();
    // The requests of the launched home pages went to the configured address.
    EXPECT_TRUE(endRequestsAndTheirAlerts());
    ApplicationDelegate::setCurrent(nullptr);
    PushService::setCurrent(nullptr);
    ShareService::setCurrent(nullptr);
    ChatAppSDK::setCurrent(nullptr);
    RemoteNotifications::setCurrent(nullptr);
    // Launch shows the status bar, and the first test checks for that, so it is hidden again here.
    ApplicationWindow::shared().statusBar()->setStatusBarHidden(true);
  }

  // The delegate is process-wide, so its login flag, tab frame and location manager carry over
  // from one case to the next.
  static AppDelegate &app() { return AppDelegate::shareMyApplication(); }

  // The previous test's screens go once the event loop runs.
  static void clearRoot() {
    ViewController::setRootViewController(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return app().tabBarVC() == nullptr; }));
  }

  // An empty map launches without a notification payload.
  static bool launch(const QVariantMap &options = {}) {
    return app().application_didFinishLaunchingWithOptions(options);
  }

  // Until the lookup after launch has run its course: with a fix, until the
  // geocoder has answered; without one, until the manager had its say.
  static void settleLocation(bool withFix = true) {
    // Launch never logs the start call itself, as the location test shows, so this waits for the
    // event loop to reach it.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return OutsideServiceLog::names().contains("location.startUpdatingLocation"); }));
    // Only a lookup with a fix ends with a stop call and the geocoder released; without a fix the
    // start call is the last sign to wait for.
    if (withFix) {
      ASSERT_TRUE(QTest::qWaitFor([] {
        return OutsideServiceLog::names().contains("location.stopUpdatingLocation") &&
               app().geocoder() == nullptr;
      }));
    }
    // Drains work still queued, so it cannot spill into the next case.
    QCoreApplication::processEvents();
  }

  // The notification settings answer asks for the token once more.
  static bool waitForSecondTokenRequest() {
    // Exactly two: one request made during launch and one made after the settings answer.
    return QTest::qWaitFor(
        [] { return OutsideServiceLog::names().count("notifications.registerForRemoteNotifications") == 2; });
  }

  // The image cache folder, which the case table expects only when the first-launch key was
  // absent.
  static QString cacheFolder() { return ImageCache::cacheDirectoryPath(ImageCache::folderName()); }

  PushServiceStandIn push;
  ShareServiceStandIn share;
  ChatAppSDKStandIn chatApp;
  RemoteNotificationsStandIn notifications;
};

TEST_F(LaunchTest, FirstScreenAndFirstLaunchStepFollowTheStoredKeys) {
  struct Case {
    const char *name;
    // A row "guide passed, first-launch key lost" leaves firstLaunch invalid but sets isFirst to
    // "NO", so the launch makes the cache folder and still shows the tab frame.
    QVariant firstLaunch;  // invalid: absent
    QVariant isFirst;
    bool folderMade;
    bool tabFrame;
  };
  // The rows show the rules: the cache folder is made only when firstLaunch is absent, and the tab
  // frame follows from isFirst being present with any text, even an empty one, while an absent
  // isFirst gives the guide page.
  const std::vector<Case> cases = {
      {"first launch", {}, {}, true, false},
      {"guide passed", true, QStringLiteral("NO"), false, true},
      {"guide passed, empty text", true, QString(""), false, true},
      {"guide passed, any text", true, QStringLiteral("yes"), false, true},
      {"guide never finished", true, {}, false, false},
      {"guide passed, first-launch key lost", {}, QStringLiteral("NO"), true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh directory per case keeps one case's stored keys and cache folder out of the next.
    useFreshAppDataDir();
    clearRoot();
    UserDefaults &defaults = UserDefaults::standard();
    if (c.firstLaunch.isValid()) defaults.setObject(c.firstLaunch, kFirstLaunch);
    if (c.isFirst.isValid()) defaults.setObject(c.isFirst, kIsFirst);
    defaults.synchronize();
    // Set to true so the check after launch proves that the launch reset it to false.
    app().setIsLogin(true);

    EXPECT_TRUE(launch());

    EXPECT_EQ(QDir(cacheFolder()).exists(), c.folderMade);
    // Every row ends with firstLaunch stored as true, whatever it held before.
    EXPECT_EQ(defaults.objectForKey(kFirstLaunch), QVariant(true));
    EXPECT_FALSE(app().isLogin());
    ViewController *root = ViewController::rootViewController();
    if (c.tabFrame) {
      ASSERT_NE(app().tabBarVC(), nullptr);
      EXPECT_EQ(root, app().tabBarVC());
      EXPECT_EQ(app().tabBarVC()->selectedIndex(), 0);
    } else {
      EXPECT_NE(qobject_cast<GuidePageVC *>(root), nullptr);
      EXPECT_EQ(app().tabBarVC(), nullptr);
    }
    // The stored key says the same after a relaunch reads it back.
    defaults.reload();
    EXPECT_EQ(defaults.objectForKey(kFirstLaunch), QVariant(true));
    EXPECT_TRUE(ApplicationWindow::shared().isVisible());
    EXPECT_FALSE(ApplicationWindow::shared().statusBar()->isStatusBarHidden());
    EXPECT_EQ(ApplicationWindow::shared().statusBar()->style(), StatusBar::kBlackOpaque);
    // Lets this case's lookup finish before the next case clears the root.
    settleLocation();
  }
}

TEST_F(LaunchTest, OutsideServicesAreRegisteredInOrderWithConfiguredKeys) {
  // Values of this test alone, so they can only have come from the configuration.
  const QMap<QString, QString> keys = {
      {"push/app_key", "feedc0de0123456789abcdef"},
      {"share/app_key", "a1b2c3d4e5f6"},
      {"share/redirect_uri", "http://share.invalid/cb"},
      {"share/sina_weibo_app_key", "123456789"},
      {"share/sina_weibo_app_secret", "0123456789abcdef0123456789abcde1"},
      {"share/tencent_weibo_app_key", "987654321"},
      {"share/tencent_weibo_app_secret", "0123456789abcdef0123456789abcde2"},
      {"share/qq_app_id", "1104567890"},
      {"share/qq_app_key", "Qq0123456789Abcd"},
      {"chatapp/app_id", "wx00112233445566aa"},
  };
  // Values come from Config, not from the code, so each expectation below ties a registration to
  // its configuration key.
  for (auto it = keys.begin(); it != keys.end(); ++it) Config::shared().set(it.key(), it.value());
  QStringList logged;
  // Captures every log line, so the test can later check that no configured key value was logged.
  Log::setSink([&logged](const QString &line) { logged << line; });
  const QVariantMap options = {{"remoteNotification", QVariantMap{{"opentype", "1"}}}};

  EXPECT_TRUE(launch(options));

  // Everything but the location start happens within the launch.
  const QStringList expected = {"push.registerForRemoteNotificationTypes",
                                "push.setupWithOption",
                                "share.registerApp",
                                "share.connectPlatform",
                                "share.connectPlatform",
                                "share.connectPlatform",
                                "share.connectPlatform",
                                "share.connectPlatform",
                                "share.connectPlatform",
                                "share.connectPlatform",
                                "share.setInterfaceOrientationMask",
                                "chatapp.registerApp_withDescription",
                                "notifications.registerUserNotificationSettings",
                                "notifications.registerForRemoteNotifications"};
  // Exact order matters; the seven connect calls match the seven connectors compared below.
  EXPECT_EQ(OutsideServiceLog::names(), expected);

  EXPECT_EQ(push.registeredTypes(), 7);
  EXPECT_EQ(push.launchOptions(), options);
  EXPECT_EQ(push.appKey(), keys["push/app_key"]);
  EXPECT_EQ(share.appKey(), keys["share/app_key"]);
  EXPECT_EQ(share.interfaceOrientationMask(), 2);
  EXPECT_EQ(chatApp.appId(), keys["chatapp/app_id"]);
  EXPECT_EQ(chatApp.description(), "QLMPayTest");
  EXPECT_EQ(OutsideServiceLog::calls().at(12).arguments, QVariantList{7});

  const QString redirect = keys["share/redirect_uri"];
  const QString sinaKey = keys["share/sina_weibo_app_key"];
  const QString sinaSecret = keys["share/sina_weibo_app_secret"];
  const QStringList qqSdk = {"qq-api", "qq-authorisation"};
  // Compared as an ordered list, so the connect order and each connector's key, secret, redirect
  // and SDK names must all match.
  const QList<ShareConnector> connectors = {
      {ShareConnector::SinaWeibo, sinaKey, sinaSecret, redirect, {}},
      {ShareConnector::SinaWeibo, sinaKey, sinaSecret, redirect, {"sina-weibo-sdk"}},
      {ShareConnector::TencentWeibo,
       keys["share/tencent_weibo_app_key"],
       keys["share/tencent_weibo_app_secret"],
       redirect,
       {"tencent-weibo-sdk"}},
      {ShareConnector::SMS, {}, {}, {}, {}},
      {ShareConnector::QZone, keys["share/qq_app_id"], keys["share/qq_app_key"], {}, qqSdk},
      {ShareConnector::ChatApp, keys["chatapp/app_id"], {}, {}, {"chat-app-sdk"}},
      {ShareConnector::QQ, keys["share/qq_app_id"], {}, {}, qqSdk},
  };
  EXPECT_EQ(share.connectors(), connectors);

  // Both waits happen before the sink is reset, so lines logged after launch are captured too.
  EXPECT_TRUE(waitForSecondTokenRequest());
  settleLocation();
  Log::setSink({});

  // The launch logs a fixed banner line.
  EXPECT_TRUE(logged.contains("\n\n\n企业下载\n\n\n"));
  for (const QString &line : logged) {
    for (const QString &value : keys) EXPECT_FALSE(line.contains(value)) << line.toStdString();
  }
}

TEST_F(LaunchTest, LocationLookupRunsAfterTheLaunchAndStoresTheCity) {
  struct Case {
    const char *name;
    QString authorization;
    bool fix;
    std::optional<QString> locality;  // nullopt: no placemark at all
    std::optional<QString> city;      // what "currentCity" holds afterwards
  };
  // Stored before each launch, so cases that never reach the geocoder are expected to leave it in
  // place.
  const QString earlier = QStringLiteral("广州市");
  const std::vector<Case> cases = {
      {"located", "always", true, QStringLiteral("杭州市"), QStringLiteral("杭州市")},
      {"refused", "denied", true, QStringLiteral("杭州市"), earlier},
      {"no fix", "always", false, QStringLiteral("杭州市"), earlier},
      {"no placemark", "always", true, std::nullopt, std::nullopt},
      {"placemark without locality", "always", true, QString(""), std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    OutsideServiceLog::clear();
    Config &config = Config::shared();
    config.set("location/authorization", c.authorization);
    if (!c.fix) config.remove("location/latitude");
    if (c.locality) {
      config.set("location/locality", *c.locality);
    } else {
      // No locality means the geocoder answers with no placemark; an empty one gives a placemark
      // without a city, and both clear the stored city.
      config.remove("location/locality");
    }
    UserDefaults::standard().setObject(earlier, kCurrentCity);
    // A manager that never had its fix is kept and started again.
    const bool managerKept = app().locationManager() != nullptr;

    launch();
    // The lookup is deferred: right after launch returns, the manager has not been started yet.
    EXPECT_FALSE(OutsideServiceLog::names().contains("location.startUpdatingLocation"));
    // A geocode happens only with "always" authorization and a fix; "denied" starts updates but
    // never geocodes.
    const bool located = c.authorization == "always" && c.fix;
    settleLocation(located);

    const QStringList names = OutsideServiceLog::names();
    EXPECT_EQ(names.count("location.requestAlwaysAuthorization"), managerKept ? 0 : 1);
    EXPECT_EQ(names.count("location.startUpdatingLocation"), 1);
    EXPECT_EQ(names.count("geocoder.reverseGeocodeLocation"), located ? 1 : 0);
    // The manager goes after its one fix.
    EXPECT_EQ(app().locationManager() == nullptr, located);

    // Reads the city back from storage, not from memory.
    UserDefaults::standard().reload();
    const QVariant stored = UserDefaults::standard().objectForKey(kCurrentCity);
    EXPECT_EQ(stored.isValid() ? std::optional<QString>(stored.toString()) : std::nullopt, c.city);
    // The next launch starts a lookup of its own.
    app().setIsLogin(false);
  }
}

TEST_F(LaunchTest, NothingIsSentToTheSalesServer) {
  devserver::DevServer server;
  // Any positive result means the local server is listening.
  ASSERT_GT(server.start(), 0);
  bussineDataService &main = bussineDataService::sharedDataService();
  bussineDataService &second = bussineDataService::sharedDataServicee();
  // Both shared services are pointed at the local server and restored at the end, so later tests
  // keep their own addresses.
  const QString mainUrl = main.serversUrl();
  const QString secondUrl = second.serversUrl();
  main.setServersUrl(server.baseUrl() + "mapp/json.do");
  second.setServersUrl(server.baseUrl() + "mapp/json.do");

  launch();
  settleLocation();
  EXPECT_TRUE(waitForSecondTokenRequest());
  QCoreApplication::processEvents();
  // Even after the location lookup and the second token request, the server has received no
  // request.
  EXPECT_TRUE(server.requests().isEmpty());

  main.setServersUrl(mainUrl);
  second.setServersUrl(secondUrl);
}

// Fails the launch at its first outside registration, and says whether the
// crash guard was in place by then.
class FailingPushService : public PushServiceStandIn {
 public:
  // Throwing in the first outside registration ends the launch early; the message records whether
  // an uncaught-exception handler was set by then.
  void registerForRemoteNotificationTypes(int) override {
    throw std::runtime_error(UncaughtExceptions::handler() ? "push refused under the guard"
                                                           : "push refused without the guard");
  }
};

using LaunchDeathTest = LaunchTest;

TEST_F(LaunchDeathTest, TheGuardComesFirstAndAFailedLaunchStillReachesTheEventLoop) {
  // The threadsafe style runs the test again in a child process, so the child launches the app
  // from a clean state.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Any code other than 1 would do; it only has to differ from the failure code used below.
  constexpr int kLoopRanWithAScreen = 42;
  // Passing needs both the exit code, meaning the loop ran with the tab frame as root, and the
  // stderr line showing the handler was in place before push registration.
  EXPECT_EXIT(
      {
        FailingPushService failing;
        PushService::setCurrent(&failing);
        UserDefaults::standard().setObject(QStringLiteral("NO"), kIsFirst);
        // Queued before the launch: it runs only inside the event loop.
        Dispatch::async_main(nullptr, [] {
          const bool framed =
              app().tabBarVC() != nullptr && ViewController::rootViewController() == app().tabBarVC();
          Application::exit(framed ? kLoopRanWithAScreen : 1);
        });
        // The loop's code is the verdict: no teardown or leak report may change it.
        std::_Exit(Application::runWithDelegate(app()));
      },
      ::testing::ExitedWithCode(kLoopRanWithAScreen), "uncaught exception: push refused under the guard");
}

}  // namespace
