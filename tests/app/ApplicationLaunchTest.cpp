#include <gtest/gtest.h>

#include <QDateTime>
#include <QTest>

#include "account/AccountScreens.h"
#include "account/MyQlmrVC.h"
#include "account/SettingVC.h"
#include "app/NamedScreenLaunch.h"
#include "catalog/CatalogScreens.h"
#include "catalog/NewMainSearchVC.h"
#include "devserver/DevServer.h"
#include "orders/OrderScreens.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/services/ChatAppSDKStandIn.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/services/PushServiceStandIn.h"
#include "platform/services/RemoteNotificationsStandIn.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "shell/MainVC.h"
#include "shell/ScreenRegistry.h"
#include "shell/TextDeclareViewController.h"
#include "tests/support/shell/RequestsOnTheirWay.h"

namespace {

// The launch of an agent who has passed the guide pages, with the screens
// main() registers, against the stand-in sales server.
class ApplicationLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAccountScreens();
    registerCatalogScreens();
    registerOrderScreens();
    PushService::setCurrent(&push);
    ShareService::setCurrent(&share);
    ChatAppSDK::setCurrent(&chatApp);
    RemoteNotifications::setCurrent(&notifications);
    ApplicationDelegate::setCurrent(&app());
    ASSERT_GT(server.start(), 0);
    for (bussineDataService *service :
         {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
      savedUrls.append(service->serversUrl());
      service->setServersUrl(server.baseUrl() + "mapp/json.do");
    }
  }
  void TearDown() override {
    ViewController::setRootViewController(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return app().tabBarVC() == nullptr; }));
    // The home page's requests end while the stand-in still answers.
    EXPECT_TRUE(endRequestsAndTheirAlerts());
    bussineDataService::sharedDataService().setServersUrl(savedUrls.value(0));
    bussineDataService::sharedDataServicee().setServersUrl(savedUrls.value(1));
    Clock::setNow(std::nullopt);
    ApplicationDelegate::setCurrent(nullptr);
    PushService::setCurrent(nullptr);
    ShareService::setCurrent(nullptr);
    ChatAppSDK::setCurrent(nullptr);
    RemoteNotifications::setCurrent(nullptr);
  }

  static AppDelegate &app() { return AppDelegate::shareMyApplication(); }

  static ViewController *rootOfTab(int index) {
    auto *nav = qobject_cast<NavigationController *>(app().tabBarVC()->viewControllers().at(index));
    return nav->viewControllers().first();
  }

  // Until the last steps after the launch (the location lookup and the
  // second token request) have run.
  static bool launchSettled() {
    return QTest::qWaitFor([] {
      const QStringList names = OutsideServiceLog::names();
      return names.contains("geocoder.reverseGeocodeLocation") && app().geocoder() == nullptr &&
             names.count("notifications.registerForRemoteNotifications") == 2;
    });
  }

  devserver::DevServer server;
  QStringList savedUrls;
  PushServiceStandIn push;
  ShareServiceStandIn share;
  ChatAppSDKStandIn chatApp;
  RemoteNotificationsStandIn notifications;
};

TEST_F(ApplicationLaunchTest, OnlyTheHomeTabLoadsAndOnlyItAsksTheServer) {
  struct Case {
    const char *name;
    QDate day;
    const char *featuredClass;
  };
  const Case cases[] = {{"search page", QDate(2015, 9, 29), "NewMainSearchVC"},
                        {"featured page", QDate(2016, 3, 1), "TextDeclareViewController"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OutsideServiceLog::clear();
    server.clearRequests();
    Clock::setNow(QDateTime(c.day, QTime(10, 0)));
    UserDefaults::standard().setObject(QStringLiteral("NO"), QStringLiteral("isFirst"));

    ASSERT_TRUE(app().application_didFinishLaunchingWithOptions({}));
    ASSERT_NE(app().tabBarVC(), nullptr);
    EXPECT_STREQ(rootOfTab(1)->metaObject()->className(), c.featuredClass);
    EXPECT_NE(qobject_cast<MyQlmrVC *>(rootOfTab(2)), nullptr);
    EXPECT_NE(qobject_cast<SettingVC *>(rootOfTab(3)), nullptr);

    ASSERT_NE(qobject_cast<MainVC *>(rootOfTab(0)), nullptr);
    EXPECT_TRUE(rootOfTab(0)->isViewLoaded());
    for (int i = 1; i < 4; ++i) {
      EXPECT_FALSE(rootOfTab(i)->isViewLoaded()) << i;
      EXPECT_FALSE(app().tabBarVC()->viewControllers().at(i)->isViewLoaded()) << i;
    }

    EXPECT_TRUE(launchSettled());
    QCoreApplication::processEvents();
    // The web engine waits for the first web view: the launch starts none.
    EXPECT_FALSE(WebView::engineStarted());
    // The launch sends nothing; the home tab, once loaded, asks for its
    // modules (no credentials are kept here, so there is no sign-in first).
    ASSERT_TRUE(server.waitForRequests(1, 20000));
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return ProgressHUD::HUDForView(&ApplicationWindow::shared()) == nullptr; }, 20000));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().bizCode, "c0004");
    // Still nothing else loaded once the events have run.
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(rootOfTab(i)->isViewLoaded()) << i;

    // A tab's screen loads on its first selection, in its place.
    app().tabBarVC()->setSelectedIndex(3);
    ViewController *tools = rootOfTab(3);
    ASSERT_TRUE(tools->isViewLoaded());
    EXPECT_TRUE(tools->view()->isVisible());
    EXPECT_EQ(tools->view()->frame(),
              QRectF(0, 0, AppDelegate::sharePhoneWidth(), AppDelegate::sharePhoneHeight() - 49));
    EXPECT_FALSE(rootOfTab(2)->isViewLoaded());
  }
}

// --screen with --screen-params: the registered screen is made with the pairs
// as its params and comes on top of the selected tab, hiding the tab bar;
// before the tab frame stands nothing is made.
TEST_F(ApplicationLaunchTest, ANamedScreenComesOnTheSelectedTabWithItsParams) {
  QList<QVariantMap> made;
  ScreenRegistry::registerScreen("ParamsProbeVC", [&made](const QVariantMap &arguments) {
    made.append(arguments);
    return new ViewController();
  });
  const QVariantMap arguments{{ScreenRegistry::kParamsArgument,
                               NamedScreenLaunch::paramsOf("productId=10245&title=%E6%89%8B%E6%9C%BA")}};

  EXPECT_EQ(NamedScreenLaunch::push("ParamsProbeVC", arguments), nullptr);
  EXPECT_TRUE(made.isEmpty());

  OutsideServiceLog::clear();
  Clock::setNow(QDateTime(QDate(2016, 3, 1), QTime(10, 0)));
  UserDefaults::standard().setObject(QStringLiteral("NO"), QStringLiteral("isFirst"));
  ASSERT_TRUE(app().application_didFinishLaunchingWithOptions({}));
  app().tabBarVC()->setSelectedIndex(3);
  ViewController *screen = NamedScreenLaunch::push("ParamsProbeVC", arguments);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(made.size(), 1);
  EXPECT_EQ(made.first(), (QVariantMap{{"params", QVariantMap{{"productId", "10245"}, {"title", "手机"}}}}));
  auto *tab = qobject_cast<NavigationController *>(app().tabBarVC()->selectedViewController());
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->topViewController(), screen);
  EXPECT_EQ(tab->viewControllers().size(), 2);
  EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
  EXPECT_TRUE(launchSettled());
  ScreenRegistry::unregisterScreen("ParamsProbeVC");
}

}  // namespace

namespace {

TEST_F(ApplicationLaunchTest, TheSideMenuNameOpensTheMineTabsMenuWithItsFourRows) {
  EXPECT_FALSE(NamedScreenLaunch::openSideBar());  // no tab frame yet

  OutsideServiceLog::clear();
  Clock::setNow(QDateTime(QDate(2016, 3, 1), QTime(10, 0)));
  UserDefaults::standard().setObject(QStringLiteral("NO"), QStringLiteral("isFirst"));
  UserDefaults::standard().setObject(QStringLiteral("gz_zhangxm"), QStringLiteral("UserName"));
  ASSERT_TRUE(app().application_didFinishLaunchingWithOptions({}));
  EXPECT_EQ(NamedScreenLaunch::push(NamedScreenLaunch::kSideBarName, {}), nullptr);

  EXPECT_EQ(app().tabBarVC()->selectedIndex(), 2);
  auto *mine = qobject_cast<MyQlmrVC *>(rootOfTab(2));
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(mine->sideBar(), nullptr);
  QStringList rows;
  for (const QVariant &row : mine->sideBar()->dataSources()) rows << row.toMap().value("menuName").toString();
  EXPECT_EQ(rows, (QStringList{"我的信息", "我的财富", "返回首页", "我的特权"}));
  EXPECT_EQ(mine->sideBar()->customName(), "gz_zhangxm");
  EXPECT_TRUE(QTest::qWaitFor([mine] { return mine->sideBarShowing(); }));
  EXPECT_TRUE(launchSettled());
}

}  // namespace
