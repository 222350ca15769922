/*
 * Drives the home tab's MainVC inside the whole tab frame in a real window, with the business data
 * services and the store lookup pointed at a local DevServer that records every request. SetUp
 * installs the globals each test needs: screen factories, an in-memory keychain, the share
 * service, a HUD without animation, a fresh data folder and a fixed clock. TearDown closes the
 * frame before putting them back. Each test opens the frame with openHome, waits on outcomes with
 * the wait helpers, taps through tapAt or tapAlertButton and closes with closeFrame, so
 * table-driven tests rebuild the frame once per case. Outcomes are read from recorded business
 * codes, visible alerts, pushed screens and the recording share and system services.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <optional>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "shell/MainVC.h"
#include "shell/MainView.h"
#include "shell/MainViewModelsInit.h"
#include "shell/ScreenRegistry.h"
#include "shell/UrlParser.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingSystemServices.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestHome.h"

namespace {

// The shop base address that freshHome writes into the config. The share and promotion tests
// expect it at the front of every shop address they check.
const QString kShop = QStringLiteral("http://shop.test/wap");
// Ceiling for waits on server round trips and pictures. Waits without it use QTest::qWaitFor's
// default of five seconds.
constexpr int kWaitMs = 20000;

// Builds a reply envelope for a server override: a header with respCode and respMsg, plus the
// given body, which is empty by default.
QVariantMap reply(const QString &code, const QString &msg, const QVariantMap &body = {}) {
  return {{"header", QVariantMap{{"respCode", code}, {"respMsg", msg}}}, {"body", body}};
}

// The home tab's root screen inside the whole tab frame, against the
// stand-in server; the other tabs' screens stand in by name.
class MainVCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before initTabBar runs in openHome, so the frame finds a screen for every tab.
    NamedScreen::registerTabRoots();
    // Each ShowWebVC request records its address argument in webPages and yields a screen named
    // ShowWebVC. Tests read which page opened from webPages and which screen was pushed from
    // objectName.
    ScreenRegistry::registerScreen(QStringLiteral("ShowWebVC"), [this](const QVariantMap &arguments) {
      webPages << arguments.value(ScreenRegistry::kUrlStrArgument).toString();
      return new NamedScreen(QStringLiteral("ShowWebVC"));
    });
    // Keychain items stay in memory across cases, so each case writes or removes the password
    // itself. TearDown switches this store off again.
    Keychain::useMemoryStore(true);
    ShareService::setCurrent(&share);
    // A zero duration keeps the HUD's showing and removal from waiting on an animation.
    ProgressHUD::setAnimationDurationMs(0);
    // A fatal failure in SetUp skips the test body, so no test runs without the server.
    ASSERT_GT(server.start(), 0);
    // Both shared services are repointed. Their previous addresses are saved in this order, which
    // TearDown relies on when it restores index 0 and 1.
    for (bussineDataService *service :
         {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
      savedUrls.append(service->serversUrl());
      service->setServersUrl(server.baseUrl() + "mapp/json.do");
    }
    // Each test starts from its own data folder. Table cases call freshHome again so that one
    // case's user defaults do not reach the next.
    freshHome();
    // The default day lies outside the promotion strip's window, so the frame has no strip unless
    // a test sets its own day.
    today(QDate(2016, 3, 1));
    ApplicationWindow::shared().show();
  }
  void TearDown() override {
    closeFrame();
    // Restored by index in the order SetUp saved them. QStringList::value yields an empty string
    // if SetUp stopped before saving.
    bussineDataService::sharedDataService().setServersUrl(savedUrls.value(0));
    bussineDataService::sharedDataServicee().setServersUrl(savedUrls.value(1));
    ScreenRegistry::unregisterScreen(QStringLiteral("ShowWebVC"));
    ShareService::setCurrent(nullptr);
    Keychain::useMemoryStore(false);
    // Drops the fixed time set by today.
    Clock::setNow(std::nullopt);
    QCoreApplication::setApplicationVersion(QString());
    // Back to the 375 by 667 screen that the layout numbers in the other tests assume.
    ApplicationWindow::setScreenSize({375, 667});
  }

  // A data folder of its own, with the store and the shop on the stand-ins.
  void freshHome() {
    useFreshAppDataDir();
    // The store lookup goes to the local server, whose store release each version case sets
    // through setStoreRelease.
    Config::shared().set(QStringLiteral("appstore/lookup_url"), server.baseUrl());
    Config::shared().set(QStringLiteral("web/shop_base_url"), kShop);
  }
  // Fixes the clock at ten in the morning of the given day. The date cases call it before
  // openHome.
  static void today(const QDate &day) { Clock::setNow(QDateTime(day, QTime(10, 0))); }

  static AppDelegate &app() { return AppDelegate::shareMyApplication(); }
  static NavigationController *navOfTab(int index) {
    // Tab 0 is the home tab. A tab controller that is not a NavigationController yields null.
    return qobject_cast<NavigationController *>(app().tabBarVC()->viewControllers().at(index));
  }

  // Builds the tab frame; its home screen loads at once, laid out in the window.
  MainVC *openHome() {
    // Requests from earlier cases are dropped, so businessCodes and storeLookups see only this
    // frame's requests.
    server.clearRequests();
    app().initTabBar();
    auto *home = qobject_cast<MainVC *>(navOfTab(0)->viewControllers().first());
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_NE(home, nullptr);
    ApplicationWindow &window = ApplicationWindow::shared();
    // Waits, for the default five seconds, until the window holds content laid out at full screen
    // size, so later frame checks and taps use the final geometry.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return window.content() != nullptr && window.content()->size() == ApplicationWindow::screenSize();
    }));
    return home;
  }
  // Once the requests under way have come back (the overlay goes with the
  // last), so that none ends against a server that is gone.
  static void closeFrame() {
    // The HUD wait uses kWaitMs because the last request may still be on its way.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return ProgressHUD::HUDForView(&ApplicationWindow::shared()) == nullptr; }, kWaitMs));
    // Alerts are deleted outright so none carries over into the next case's visibleAlerts checks.
    qDeleteAll(AlertView::visibleAlerts());
    ViewController::setRootViewController(nullptr);
    // The frame counts as gone once the delegate has no tab bar controller. The next openHome then
    // builds a new one.
    EXPECT_TRUE(QTest::qWaitFor([] { return app().tabBarVC() == nullptr; }));
  }

  // The modules of the home reply are stacked.
  static bool waitForModules(MainVC *home) {
    // Returns false after kWaitMs if no module child has appeared.
    return QTest::qWaitFor(
        [home] { return !home->mainView()->findChildren<MainViewModelsInit *>().isEmpty(); }, kWaitMs);
  }
  // Every item that shows has its picture from the server.
  static bool waitForPictures(MainVC *home) {
    QList<Button *> items;
    for (Button *button : home->mainView()->findChildren<Button *>()) {
      // Only buttons that carry a module link and have a non-empty frame count, so hidden or
      // unplaced items do not hold up the wait.
      if (!MainViewModelsInit::linkOfButton(button).isEmpty() && !button->frame().isEmpty()) items << button;
    }
    // With no such button it returns false at once, so a page without linked items fails instead
    // of passing with nothing checked.
    return !items.isEmpty() && QTest::qWaitFor(
                                   [&] {
                                     return std::all_of(items.begin(), items.end(), [](Button *b) {
                                       return !b->currentImage().isNull();
                                     });
                                   },
                                   kWaitMs);
  }
  QStringList businessCodes() const {
    QStringList codes;
    // In arrival order, with duplicates kept. Tests compare whole lists, so both the order and the
    // count of requests matter.
    for (const devserver::RecordedRequest &request : server.requests()) codes << request.bizCode;
    return codes;
  }
  // The store lookups among the GET requests.
  QList<devserver::RecordedRequest> storeLookups() const {
    QList<devserver::RecordedRequest> lookups;
    for (const devserver::RecordedRequest &request : server.getRequests()) {
      // Only this path counts. Other GET requests are ignored.
      if (request.path == "/cn/lookup") lookups << request;
    }
    return lookups;
  }

  // A finger on the window at a point of the screen.
  static void tapAt(QPointF point) {
    QWindow *window = ApplicationWindow::shared().windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, point.toPoint());
    // The release follows 50 ms later at the same point as the press, as one tap.
    QTest::mouseRelease(window, Qt::LeftButton, {}, point.toPoint(), 50);
  }
  static void tapAlertButton(AlertView *alert, const QString &title) {
    for (int i = 0; i < alert->numberOfButtons(); ++i) {
      // Clicks each button whose title matches. With no match, nothing is clicked and the alert
      // stays open.
      if (alert->buttonTitleAtIndex(i) == title) QTest::mouseClick(alert->buttonAtIndex(i), Qt::LeftButton);
    }
  }

  // Started in SetUp. Its recorded requests and overrides persist across cases until clearRequests
  // or clearOverrides is called.
  devserver::DevServer server;
  // Service addresses from before SetUp: index 0 for sharedDataService, 1 for sharedDataServicee.
  QStringList savedUrls;
  // Installed as the current share service. The share test reads the sheet it was asked to open
  // and answers it.
  ShareServiceStandIn share;
  // Its opened and exitStatuses lists are cleared and read by the version and upgrade cases.
  RecordingSystemServices system;
  // Addresses passed to the ShowWebVC factory, in order.
  QStringList webPages;
};

// Sign-in is sent before the home request only when user name, user id, user type and password are
// all kept. Empty texts count as kept.
TEST_F(MainVCTest, AutomaticSignInNeedsNameIdTypeAndPasswordKept) {
  struct Case {
    const char *name;
    QVariant userName;  // invalid: absent
    QVariant userId;
    QVariant userType;
    std::optional<QString> password;
    bool signsIn;
  };
  const std::vector<Case> cases = {
      {"all kept", "gz_zhangxm", "10023", "1", "pw-123", true},
      {"all kept as empty texts, as a logout leaves them", "", "", "", "", true},
      {"no user type", "gz_zhangxm", "10023", {}, "pw-123", false},
      {"no user name", {}, "10023", "1", "pw-123", false},
      {"no user id", "gz_zhangxm", {}, "1", "pw-123", false},
      {"no password", "gz_zhangxm", "10023", "1", std::nullopt, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    freshHome();
    UserDefaults &defaults = UserDefaults::standard();
    if (c.userName.isValid()) defaults.setObject(c.userName, "UserName");
    if (c.userId.isValid()) defaults.setObject(c.userId, "userId");
    if (c.userType.isValid()) defaults.setObject(c.userType, "userType");
    // The in-memory keychain outlives freshHome, so a case without a password must remove the one
    // an earlier case wrote.
    if (c.password) {
      Keychain::writeItem("PassWord", *c.password);
    } else {
      Keychain::removeItem("PassWord");
    }

    MainVC *home = openHome();
    ASSERT_TRUE(waitForModules(home));
    if (c.signsIn) {
      // c0003 carries the sign-in and c0004 the home request, in that order.
      ASSERT_EQ(businessCodes(), QStringList({"c0003", "c0004"}));
      // The first recorded request is the sign-in, since the assert above fixed the order.
      const QVariantMap body = server.requests().first().envelope.value("body").toMap();
      EXPECT_EQ(body.value("passWd").toString(), *c.password);
      EXPECT_EQ(body.value("userCode").toString(), c.userName.toString());
      EXPECT_EQ(body.value("type").toString(), c.userType.toString());
      // The user id is kept in the defaults but never appears in the sign-in body.
      EXPECT_FALSE(body.contains("userId"));
    } else {
      EXPECT_EQ(businessCodes(), QStringList({"c0004"}));
    }
    closeFrame();
  }
}

// Whether sign-in succeeds, is refused or returns non-JSON text, the home request follows exactly
// once and no network error alert shows.
TEST_F(MainVCTest, AnySignInReplyLeadsToOneHomeRequest) {
  struct Case {
    const char *name;
    devserver::ReplyOverride login;
  };
  const std::vector<Case> cases = {
      {"signed in", {.reply = reply("0000", "登录成功", {{"userId", "10023"}})}},
      {"refused", {.reply = reply("0002", "密码错误")}},
      {"not JSON", {.rawBody = QByteArray("<html>busy</html>")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    freshHome();
    UserDefaults::standard().setObject("gz_zhangxm", "UserName");
    UserDefaults::standard().setObject("10023", "userId");
    UserDefaults::standard().setObject("1", "userType");
    Keychain::writeItem("PassWord", "pw-123");
    // Drops the previous case's sign-in override before setting this one.
    server.clearOverrides();
    server.setOverride("c0003", c.login);

    MainVC *home = openHome();
    ASSERT_TRUE(waitForModules(home));
    EXPECT_EQ(businessCodes(), QStringList({"c0003", "c0004"}));
    EXPECT_EQ(AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag), nullptr);
    closeFrame();
  }
}

// A sign-in answered with HTTP 404 shows the network error alert. The first case's button sends
// the sign-in again and then the home request. The second case's button sends nothing more.
TEST_F(MainVCTest, ABrokenSignInIsRetriedOrLeavesTheListToThePullDown) {
  struct Case {
    const char *button;
    QStringList sent;
  };
  const std::vector<Case> cases = {{"重试", {"c0003", "c0003", "c0004"}}, {"取消", {"c0003"}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.button);
    freshHome();
    UserDefaults::standard().setObject("gz_zhangxm", "UserName");
    UserDefaults::standard().setObject("10023", "userId");
    UserDefaults::standard().setObject("1", "userType");
    Keychain::writeItem("PassWord", "pw-123");
    server.setOverride("c0003", {.httpStatus = 404});

    MainVC *home = openHome();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag) != nullptr; },
        kWaitMs));
    AlertView *alert = AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag);
    EXPECT_EQ(alert->message(), "网络连接错误");
    // Overrides are cleared before the tap, so a repeated sign-in gets an ordinary reply and the
    // home request follows.
    server.clearOverrides();
    tapAlertButton(alert, c.button);

    if (c.sent.contains("c0004")) {
      ASSERT_TRUE(waitForModules(home));
    } else {
      // The cancel ends the list's refresh and sends nothing more: the home
      // modules wait for a pull-down.
      EXPECT_EQ(bussineDataService::sharedDataService().sendMessageSelector(), "login");
    }
    EXPECT_EQ(businessCodes(), c.sent);
    closeFrame();
  }
}

// The store version is compared with the installed one, and only a strictly newer one shows the
// offer. 1.2 counts as newer than 1.10, and 2.1.3 as equal to 2.1, so the parts are not compared
// one by one as integers. A version without a number, or a failed lookup, shows no offer.
TEST_F(MainVCTest, TheStoreOffersANewerVersionAndOpensOnlyAWebPage) {
  struct Case {
    const char *name;
    QString storeVersion;
    QString installed;
    QString page;
    std::optional<devserver::ReplyOverride> lookup;
    bool offered;
    const char *button;  // tapped on the offer
    bool opened;
  };
  const QString page = QStringLiteral("https://store.test/app/id100000000");
  const std::vector<Case> cases = {
      {"1.2 reads above 1.10", "1.2", "1.10", page, {}, true, "确定升级", true},
      {"offer declined", "1.2", "1.10", page, {}, true, "取消", false},
      {"2.1.3 reads as 2.1", "2.1.3", "2.1", page, {}, false, nullptr, false},
      {"same version", "2.0", "2.0", page, {}, false, nullptr, false},
      {"older in the store", "1.9", "2.0", page, {}, false, nullptr, false},
      {"store version without a number", "beta", "0.5", page, {}, false, nullptr, false},
      {"a page that is no web page", "3.0", "2.0", "file:///etc/passwd", {}, true, "确定升级", false},
      {"no results", "3.0", "2.0", page,
       devserver::ReplyOverride{.rawBody = QByteArray(R"({"resultCount":0,"results":[]})")}, false, nullptr,
       false},
      {"not JSON", "3.0", "2.0", page, devserver::ReplyOverride{.rawBody = QByteArray("<html>store</html>")},
       false, nullptr, false},
      {"no answer", "3.0", "2.0", page, devserver::ReplyOverride{.httpStatus = 503}, false, nullptr, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    freshHome();
    system.opened.clear();
    QCoreApplication::setApplicationVersion(c.installed);
    // The store's reply for this case. In the lookup failure cases an override replaces it.
    server.setStoreRelease(c.storeVersion, c.page);
    server.clearOverrides();
    if (c.lookup) server.setOverride("/cn/lookup", *c.lookup);

    MainVC *home = openHome();
    // Created after openHome returns. The test relies on the check ending later, and exactly once.
    QSignalSpy ended(home, &MainVC::versionCheckEnded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, kWaitMs));
    const QList<devserver::RecordedRequest> lookups = storeLookups();
    ASSERT_EQ(lookups.size(), 1);
    // One lookup per frame, carrying a fixed id as its only query.
    EXPECT_EQ(lookups.first().query, "id=100000000");

    AlertView *offer = AlertView::visibleAlertWithTag(MainVC::kNewVersionAlertTag);
    ASSERT_EQ(offer != nullptr, c.offered);
    // The store page is kept whenever the lookup gives a result, even with no offer or a non-web
    // page. Failed lookups leave it empty.
    EXPECT_EQ(home->appstoreUrl(), c.lookup ? QString() : c.page);
    if (offer != nullptr) {
      EXPECT_EQ(offer->title(), QStringLiteral("有新版本V%1发布，是否升级？").arg(c.storeVersion));
      EXPECT_EQ(offer->message(), "");
      ASSERT_EQ(offer->numberOfButtons(), 2);
      EXPECT_EQ(offer->buttonTitleAtIndex(offer->cancelButtonIndex()), "取消");
      EXPECT_EQ(offer->buttonTitleAtIndex(1), "确定升级");
      tapAlertButton(offer, c.button);
      // Either button closes the offer.
      EXPECT_EQ(AlertView::visibleAlertWithTag(MainVC::kNewVersionAlertTag), nullptr);
    }
    // Something is opened only when the offer is accepted and the page is a web address. The file
    // address is not opened even though the offer shows.
    EXPECT_EQ(system.opened, c.opened ? QList<QUrl>{QUrl(c.page)} : QList<QUrl>{});
    closeFrame();
  }
}

// The strip shows on the first and last days of its window and not on the day on either side. Its
// toggle slides it away and back.
TEST_F(MainVCTest, PromotionStripShowsFromTheSixteenthToTheEndOfJuneAndSlidesAway) {
  struct Case {
    QDate day;
    bool strip;
  };
  const std::vector<Case> cases = {{QDate(2015, 6, 15), false},
                                   {QDate(2015, 6, 16), true},
                                   {QDate(2015, 6, 30), true},
                                   {QDate(2015, 7, 1), false}};
  const double w = 375;
  const double h = 667;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
    today(c.day);
    MainVC *home = openHome();
    ScrollView *list = home->mainView()->allScrollView();
    // On the 667-high screen: 667 − 20 − 44 − 49 = 554 without the strip and 494 with it. The list
    // sits just below the 64-point top.
    const double listHeight = h - 20 - 44 - 49 - (c.strip ? 60 : 0);
    EXPECT_EQ(home->mainView()->frame(), QRectF(0, 64, w, listHeight));
    EXPECT_EQ(list->frame(), QRectF(0, 0, w, listHeight));
    ASSERT_EQ(home->promotionStrip() != nullptr, c.strip);
    ASSERT_EQ(home->promotionButton() != nullptr, c.strip);
    if (c.strip) {
      View *strip = home->promotionStrip();
      Button *toggle = home->promotionButton();
      // The strip sits at y 557 and is 62 high, so it ends at 619. The toggle lies over its right
      // end at x 322.5, y 564.
      EXPECT_EQ(strip->frame(), QRectF(0, h - 110, w, 62));
      EXPECT_EQ(strip->backgroundColor(), QColor(Qt::white));
      EXPECT_EQ(toggle->frame(), QRectF(w - 52.5, h - 103, 50, 44));
      EXPECT_EQ(toggle->parentWidget(), home->view());
      EXPECT_EQ(toggle->tag(), 0);

      // Out to the right and back; the list's scroll view takes the room.
      const QPointF onToggle(w - 52.5 + 25, h - 103 + 22);
      // The toggle's centre: 347.5 by 586.
      tapAt(onToggle);
      // The first tap sets tag 1, slides the strip fully past the right edge and gives its 60
      // points to the list, so 494 becomes 554. The toggle itself stays put.
      EXPECT_EQ(toggle->tag(), 1);
      EXPECT_EQ(strip->frame(), QRectF(w, h - 110, w, 62));
      EXPECT_EQ(list->frame(), QRectF(0, 0, w, listHeight + 60));
      EXPECT_EQ(toggle->frame(), QRectF(w - 52.5, h - 103, 50, 44));
      tapAt(onToggle);
      // The second tap reverses all three.
      EXPECT_EQ(toggle->tag(), 0);
      EXPECT_EQ(strip->frame(), QRectF(0, h - 110, w, 62));
      EXPECT_EQ(list->frame(), QRectF(0, 0, w, listHeight));
      EXPECT_TRUE(webPages.isEmpty());  // the button is not the strip
    }
    closeFrame();
  }
}

// Taps the strip at y 587, inside its 557 to 619 band, once modules and pictures have loaded and
// the window has matched its reference picture.
TEST_F(MainVCTest, TappingTheStripOpensThePromotionPageOnTheHomeTab) {
  today(QDate(2015, 6, 18));
  MainVC *home = openHome();
  ASSERT_TRUE(waitForModules(home));
  ASSERT_TRUE(waitForPictures(home));
  ASSERT_TRUE(windowMatchesReferencePicture(QStringLiteral("home-promotion-375")));
  tapAt(QPointF(100, 667 - 110 + 30));
  // The promotion address is built on the configured shop base.
  EXPECT_EQ(webPages, QStringList({kShop + "/zt/ad618/site/index"}));
  ViewController *top = navOfTab(0)->topViewController();
  ASSERT_NE(top, home);
  EXPECT_EQ(top->objectName(), "ShowWebVC");
  // The pushed page hides the tab bar.
  EXPECT_TRUE(top->hidesBottomBarWhenPushed());
}

// UrlParser pushes onto the home tab's stack even while tab 2 is selected, and leaves both the
// selection and tab 2's stack alone.
TEST_F(MainVCTest, ARoutedScreenGoesOnTheHomeTabWhileAnotherTabShows) {
  MainVC *home = openHome();
  ChildTabBarController *tabs = app().tabBarVC();
  tabs->setSelectedIndex(2);

  UrlParser::gotoNewVCWithUrl("http://shop.test/wap/news.html");

  EXPECT_EQ(tabs->selectedIndex(), 2);
  ViewController *pushed = navOfTab(0)->topViewController();
  ASSERT_NE(pushed, home);
  EXPECT_EQ(pushed->objectName(), "ShowWebVC");
  EXPECT_TRUE(pushed->hidesBottomBarWhenPushed());
  EXPECT_EQ(navOfTab(2)->viewControllers().size(), 1);

  // Back on the home tab the agent finds it on top, without the tab bar.
  tabs->setSelectedIndex(0);
  // Only after home is selected again does the pushed screen become visible, and the tab bar stays
  // hidden as that screen asks.
  EXPECT_TRUE(QTest::qWaitFor([&] { return pushed->isShownInWindow() && pushed->view()->isVisible(); }));
  EXPECT_FALSE(tabs->tabBar()->isVisible());
}

// Before the switch day, tapping the search box selects tab 1 and leaves MainVC on top of the home
// stack. From the switch day on, it stays on tab 0 and pushes NewMainSearchVC.
TEST_F(MainVCTest, TheSearchBoxOpensTheSearchPageOnlyAfterTheFeaturedTabHadIt) {
  struct Case {
    QDate day;
    int selectedTab;
    const char *homeTop;
  };
  const std::vector<Case> cases = {{QDate(2015, 9, 30), 1, "MainVC"},
                                   {QDate(2015, 10, 1), 0, "NewMainSearchVC"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
    today(c.day);
    MainVC *home = openHome();
    tapAt(QPointF(100 + 90, 20 + 7 + 15));  // the middle of the search box
    EXPECT_EQ(app().tabBarVC()->selectedIndex(), c.selectedTab);
    ViewController *top = navOfTab(0)->topViewController();
    EXPECT_EQ(top == home ? QString("MainVC") : top->objectName(), c.homeTop);
    // The menu stays hidden either way.
    EXPECT_TRUE(home->menu()->hidden());
    closeFrame();
  }
}

// The share button sends the shop address with the kept qq channel appended and puts the same text
// in three content fields. It shows an alert only for success or failure.
TEST_F(MainVCTest, TheShareButtonSharesTheShopAddressAndShowsTheOutcome) {
  struct Case {
    const char *name;
    QVariant channel;  // the user default "qq"; invalid: absent
    QString address;
    ShareResponseState state;
    QString error;
    QString alert;  // empty: none
  };
  const std::vector<Case> cases = {
      {"shared", "QD4401060023", kShop + "/QD4401060023", ShareResponseState::Success, "", "分享成功"},
      {"failed, no channel", {}, kShop + "/", ShareResponseState::Fail, "网络不给力", "网络不给力"},
      {"cancelled, empty channel", "", kShop + "/", ShareResponseState::Cancel, "", ""},
      {"begun", "QD4401060023", kShop + "/QD4401060023", ShareResponseState::Begin, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    freshHome();
    // An absent channel and an empty one both give the shop base followed by a bare slash.
    if (c.channel.isValid()) UserDefaults::standard().setObject(c.channel, "qq");
    MainVC *home = openHome();
    // The share button's centre: 355 by 42 on the 375-wide screen.
    tapAt(QPointF(375 - 42 + 22, 20 + 22));

    ASSERT_TRUE(share.isShareSheetOpen());
    const ShareSheetRequest sheet = *share.lastShareSheet();
    const QString text =
        "700分钟通话时长+2G流量的逆天套餐每月只需41元，更有高速宽带免费送，还不快快来抢！\n" + c.address;
    EXPECT_EQ(sheet.content.content, text);
    EXPECT_EQ(sheet.content.defaultContent, text);
    EXPECT_EQ(sheet.content.description, text);
    EXPECT_EQ(sheet.content.title, "奔跑吧！Vix4G！爽翻小鲜肉!");
    EXPECT_EQ(sheet.content.url, c.address);
    EXPECT_EQ(sheet.content.mediaType, 2);
    EXPECT_FALSE(QImage::fromData(sheet.content.pngImage, "PNG").isNull());
    EXPECT_EQ(sheet.shareTypes, QList<int>({22, 23, 24, 6, 2, 1, 19}));
    EXPECT_EQ(sheet.anchorView, home->view());
    EXPECT_EQ(sheet.arrowDirections, 15);
    EXPECT_TRUE(sheet.statusBarTips);
    EXPECT_TRUE(home->menu()->hidden());

    // Answers the open sheet with the case's state and error text.
    share.answerShare(kShareTypeChatAppSession, c.state, c.error);
    const QList<AlertView *> alerts = AlertView::visibleAlerts();
    // Cancel and Begin leave no alert. Success shows a fixed message, and failure shows the error
    // text given with the answer.
    if (c.alert.isEmpty()) {
      EXPECT_TRUE(alerts.isEmpty());
    } else {
      ASSERT_EQ(alerts.size(), 1);
      EXPECT_EQ(alerts.first()->title(), "");
      EXPECT_EQ(alerts.first()->message(), c.alert);
      EXPECT_EQ(alerts.first()->tag(), 0);
      ASSERT_EQ(alerts.first()->numberOfButtons(), 1);
      EXPECT_EQ(alerts.first()->buttonTitleAtIndex(0), "OK");
    }
    // No share report goes to the server.
    EXPECT_FALSE(businessCodes().contains("q0005"));
    closeFrame();
  }
}

// For each of three screen sizes, checks the bar's geometry and colours, waits for the filled
// page, and compares a grab of the window with the reference picture for that width.
TEST_F(MainVCTest, ScreenshotsOfTheFilledHomePage) {
  for (const QSize screen : {QSize(320, 568), QSize(375, 667), QSize(414, 736)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    MainVC *home = openHome();
    const double w = screen.width();

    // The bar: orange, the name, the white search box, the share button.
    const QList<Label *> labels = home->view()->findChildren<Label *>();
    const auto name =
        std::find_if(labels.begin(), labels.end(), [](Label *l) { return l->text() == "Quelmara"; });
    ASSERT_NE(name, labels.end());
    EXPECT_EQ((*name)->frame(), QRectF(45, 0, 60, 44));
    EXPECT_EQ((*name)->textColor(), QColor(Qt::white));
    auto *bar = qobject_cast<View *>((*name)->parentWidget());
    EXPECT_EQ(bar->frame(), QRectF(0, 20, w, 44));
    EXPECT_EQ(bar->backgroundColor(), QColor(255, 128, 0));
    EXPECT_TRUE(navOfTab(0)->isNavigationBarHidden());
    EXPECT_TRUE(home->menu()->hidden());
    // The menu starts 130 points in from the right edge and is 135 wide, so on the 320 screen it
    // spans 190 to 325.
    EXPECT_EQ(home->menu()->frame(), QRectF(w - 130, 64, 135, 95));

    // Filled: every module with its pictures from the server.
    ASSERT_TRUE(waitForModules(home));
    EXPECT_TRUE(waitForPictures(home));
    EXPECT_TRUE(
        QTest::qWaitFor([] { return ProgressHUD::HUDForView(&ApplicationWindow::shared()) == nullptr; }));

    const QImage shot = ApplicationWindow::shared().grab().toImage();
    EXPECT_TRUE(matchesReferencePicture(shot, QStringLiteral("home-%1").arg(screen.width())));
    // Grab pixels per point. With a grab twice as wide as the screen, the scale is 2 and the bar
    // sample at 187.5 by 22 points lands on pixel 375 by 44.
    const double scale = shot.width() / w;
    EXPECT_EQ(shot.pixelColor(int(w / 2 * scale), int(22 * scale)),
              QColor(255, 128, 0));  // the bar, above the box
    EXPECT_EQ(shot.pixelColor(int(200 * scale), int(50 * scale)), QColor(Qt::white));  // in the search box
    EXPECT_EQ(shot.pixelColor(int(2 * scale), shot.height() - 3), QColor(Qt::white));  // the tab bar
    closeFrame();
  }
}

// A version check started by hand, once the page is filled and its HUD is gone, sends c0001, then
// the sign-in only if credentials are kept, then the home request, whether the version reply is
// newer, current or refused.
TEST_F(MainVCTest, TheVersionCheckIsFollowedByTheSignInOrTheHomeModules) {
  const QVariantMap newer = {{"requiredVersion", "0.9.0"},
                             {"version", "1.2.0"},
                             {"download", "https://download.test/salesapp.html"},
                             {"remark", ""}};
  const QVariantMap current = {
      {"requiredVersion", "0.9.0"}, {"version", "1.0.0"}, {"download", ""}, {"remark", ""}};
  struct Case {
    const char *name;
    devserver::ReplyOverride version;
    bool credentialsKept;
    QStringList sent;
  };
  const std::vector<Case> cases = {
      {"newer version, signed in",
       {.reply = reply("0000", "成功", newer)},
       true,
       {"c0001", "c0003", "c0004"}},
      {"current version, no credentials",
       {.reply = reply("0000", "成功", current)},
       false,
       {"c0001", "c0004"}},
      {"refused, signed in", {.reply = reply("0005", "系统维护中")}, true, {"c0001", "c0003", "c0004"}},
      {"refused, no credentials", {.reply = reply("0005", "系统维护中")}, false, {"c0001", "c0004"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    freshHome();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    MainVC *home = openHome();
    ASSERT_TRUE(waitForModules(home));
    ASSERT_TRUE(
        QTest::qWaitFor([] { return ProgressHUD::HUDForView(&ApplicationWindow::shared()) == nullptr; }));
    // Credentials are written only after the first frame has loaded, so that frame sends no
    // sign-in of its own.
    if (c.credentialsKept) {
      UserDefaults::standard().setObject("gz_zhangxm", "UserName");
      UserDefaults::standard().setObject("10023", "userId");
      UserDefaults::standard().setObject("1", "userType");
      Keychain::writeItem("PassWord", "pw-123");
    }
    server.clearRequests();
    server.clearOverrides();
    server.setOverride("c0001", c.version);

    home->checkVersion();
    EXPECT_EQ(bussineDataService::sharedDataService().target(), home);
    // Waits for the count, then checks the exact list. Checking again after closeFrame confirms no
    // request was added while the frame closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return businessCodes().size() == c.sent.size(); }, kWaitMs));
    EXPECT_EQ(businessCodes(), c.sent);
    closeFrame();
    EXPECT_EQ(businessCodes(), c.sent);
  }
}

TEST_F(MainVCTest, TheHiddenMenuTogglesAndADoubleTapIsOnlyLogged) {
  MainVC *home = openHome();
  ASSERT_TRUE(home->menu()->hidden());
  // Each popMenu call flips the menu between shown and hidden.
  home->popMenu();
  EXPECT_FALSE(home->menu()->hidden());
  home->popMenu();
  EXPECT_TRUE(home->menu()->hidden());

  LogCapture log;
  // A recognizer with an empty action, used only as the argument to DoubleTap.
  TapGestureRecognizer doubleTap([](GestureRecognizer &) {});
  home->DoubleTap(doubleTap);
  EXPECT_EQ(log.lines, QStringList({"DoubleTap"}));
  EXPECT_TRUE(home->menu()->hidden());
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  // DoubleTap only writes its log line: the menu, the alerts and the home stack are unchanged.
  EXPECT_EQ(home->navigationController()->viewControllers().size(), 1);
  closeFrame();
}

// Accepting the upgrade alert opens the server's download page if it is a web address, and ends
// the application with status 0 in both cases. Declining does neither.
TEST_F(MainVCTest, TheUpgradeOfferOpensTheServersDownloadPageAndEndsTheApplication) {
  struct Case {
    const char *name;
    QString download;
    const char *button;
    QList<QUrl> opened;
    // A plain vector: Qt compares two empty lists through memcmp with a null pointer.
    std::vector<int> exits;
  };
  const QString page = QStringLiteral("https://download.test/salesapp.html");
  const std::vector<Case> cases = {
      {"upgrade", page, "确定", {QUrl(page)}, {0}},
      {"declined, not forced", page, "取消", {}, {}},
      {"an address that is no web page", "file:///etc/passwd", "确定", {}, {0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    freshHome();
    system.opened.clear();
    system.exitStatuses.clear();
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    MainVC *home = openHome();
    ASSERT_TRUE(waitForModules(home));
    // The version check keeps the server's download address.
    server.setOverride("c0001", {.reply = reply("0000", "成功",
                                                {{"requiredVersion", "0.9.0"},
                                                 {"version", "1.2.0"},
                                                 {"download", c.download},
                                                 {"remark", ""}})});
    home->checkVersion();
    // The check is done once the service holds this case's download address.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return bussineDataService::sharedDataService().updateUrl() == c.download; }, kWaitMs));
    // This reply does not force the upgrade, so declining is allowed.
    EXPECT_FALSE(home->isForceToUpdata());

    // Shown directly with home as the delegate, so the button tap reaches home's handling.
    home->showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
        "有新版本发布，是否升级？", "修复了问题", home, MainVC::kUpgradeAlertTag, "取消", {"确定"});
    // The expected summary fixes the alert's title, message and button titles in order.
    EXPECT_EQ(visibleAlertSummaries(MainVC::kUpgradeAlertTag),
              QStringList({"10106|有新版本发布，是否升级？|修复了问题|取消,确定"}));
    tapAlertButton(AlertView::visibleAlertWithTag(MainVC::kUpgradeAlertTag), c.button);
    EXPECT_EQ(AlertView::visibleAlertWithTag(MainVC::kUpgradeAlertTag), nullptr);
    EXPECT_EQ(system.opened, c.opened);
    EXPECT_EQ(std::vector<int>(system.exitStatuses.begin(), system.exitStatuses.end()), c.exits);
    closeFrame();
  }
}

}  // namespace
