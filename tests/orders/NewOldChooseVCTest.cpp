#include <gtest/gtest.h>

#include <QDateTime>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

#include "orders/NewOldChooseVC.h"
#include "orders/OrderScreens.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "shell/AppDelegate.h"
#include "shell/ChildNavigationController.h"
#include "shell/ChildTabBarController.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellScreens.h"
#include "shell/ShowWebVC.h"
#include "shell/UrlParser.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestHome.h"
#include "tests/support/WebPageScripts.h"
#include "tests/support/shell/StandInServerTest.h"
#include "tools/TitleBar.h"

namespace {

// The first tab of a two-tab frame, its root a plain screen, with the in-app
// browser and the order screens made by name as the application makes them,
// the two web pages on the stand-in server (shown full screen), and a day
// after the date rule's switch day.
class NewOldChooseVCTest : public StandInServerTest {
 protected:
  void SetUp() override {
    useFreshAppDataDir();
    Clock::setVirtual(true);
    Clock::setNow(QDateTime(QDate(2016, 3, 1), QTime(10, 0)));
    ASSERT_NO_FATAL_FAILURE(startServer());
    Config &config = Config::shared();
    config.set("server/main_production", server.baseUrl());
    config.set("web/shop_base_url", server.baseUrl() + "wap");
    config.set("web/national_shop_url", server.baseUrl());  // a trailing "/" is dropped
    config.set("web/fullscreen_pages", oldPage() + " " + newPage());
    registerShellScreens();
    registerOrderScreens();
    ApplicationWindow::shared().show();
    makeTabs();
  }

  void TearDown() override {
    clearWindow();
    Config::shared().reload();
    Clock::setNow(std::nullopt);
    Clock::setVirtual(false);
    resetWindow();
  }

  QString oldPage() const { return server.baseUrl() + "wap/emalloldorder/choicemobile.do"; }
  QString newPage() const { return server.baseUrl() + "mobilegoodsdetail/591509115054.html"; }

  void makeTabs() {
    tabs = new TabBarController();
    home = new ViewController();
    nav = new NavigationController(home);
    nav->setNavigationBarHidden(true);
    tabs->setViewControllers({nav, new NavigationController(new ViewController())});
    ViewController::setRootViewController(tabs);
    ASSERT_TRUE(QTest::qWaitFor([this] { return tabs->tabBar()->isVisible(); }));
  }

  bool tabBarShows() const { return tabs->tabBar()->isVisible(); }

  // The page on top of the stack, once it shows.
  NewOldChooseVC *shownPage() {
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
          auto *page = qobject_cast<NewOldChooseVC *>(nav->topViewController());
          return page != nullptr && page->view()->isVisible();
        },
        kWaitMs));
    return qobject_cast<NewOldChooseVC *>(nav->topViewController());
  }

  // As a link of the home page opens it.
  NewOldChooseVC *openFromRouter() {
    UrlParser::gotoNewVCWithUrl_VC(server.baseUrl() + "wap/act.do?from=home&iphone6sISAppShow=1", home);
    return shownPage();
  }

  // As the marker link of an activity page in the in-app browser opens it.
  NewOldChooseVC *openFromBrowser() {
    auto *browser = qobject_cast<ShowWebVC *>(ScreenRegistry::create(
        "ShowWebVC", {{ScreenRegistry::kUrlStrArgument, server.baseUrl() + "wap/markers.html"}}));
    EXPECT_NE(browser, nullptr);
    if (browser == nullptr) return nullptr;
    nav->pushViewController(browser, false);
    if (!waitForPath(browser, "/wap/markers.html")) return nullptr;
    browser->webView()->evaluateJavaScript("document.getElementById('iphone6s').click()");
    return shownPage();
  }

  // Until the browser shows the document of that path.
  static bool waitForPath(ShowWebVC *browser, const QString &path) {
    return waitForPageAnswer(
        browser->webView(), "location.pathname", [&](const QVariant &shown) { return shown.toString() == path; },
        kWaitMs);
  }

  static View *onKeyWindow(int tag) { return viewWithTag(&ApplicationWindow::keyWindow(), tag); }

  // The application's tab frame, four tabs of one plain screen each, at the window's root.
  static ChildTabBarController *appFrameOfFourTabs() {
    auto *frame = new ChildTabBarController();
    QList<ViewController *> stacks;
    for (int i = 0; i < 4; ++i) stacks << new ChildNavigationController(new ViewController());
    frame->setViewControllers(stacks);
    AppDelegate::shareMyApplication().setTabBarVC(frame);
    ViewController::setRootViewController(frame);
    return frame;
  }

  TabBarController *tabs = nullptr;
  ViewController *home = nullptr;
  NavigationController *nav = nullptr;
};

TEST_F(NewOldChooseVCTest, OpensFromARouterLinkAndFromTheBrowsersMarker) {
  const struct {
    const char *name;
    std::function<NewOldChooseVC *()> open;
  } openers[] = {
      {"router link", [this] { return openFromRouter(); }},
      {"browser marker", [this] { return openFromBrowser(); }},
  };
  for (const auto &opener : openers) {
    SCOPED_TRACE(opener.name);
    NewOldChooseVC *page = opener.open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(tabBarShows());

    TitleBar *bar = page->titleBar();
    EXPECT_EQ(bar->frame(), QRectF(0, 20, 375, 44));
    EXPECT_EQ(qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag))->text(), "手机预约");
    EXPECT_TRUE(bar->isShowHome());
    EXPECT_FALSE(bar->isShowSearch());
    EXPECT_TRUE(bar->viewWithTag(TitleBar::kReturnTag)->isVisible());

    EXPECT_EQ(page->pictureView()->frame(), QRectF(0, 64, 375, 667 - 64));
    EXPECT_FALSE(page->pictureView()->image().isNull());
    EXPECT_FALSE(page->pictureView()->userInteractionEnabled());
    EXPECT_EQ(page->oldUserButton()->frame(), QRectF(30, 667 - 70, 120, 30));
    EXPECT_EQ(page->oldUserButton()->currentTitle(), "老用户办理");
    EXPECT_EQ(page->newUserButton()->frame(), QRectF(170, 667 - 70, 120, 30));
    EXPECT_EQ(page->newUserButton()->currentTitle(), "新用户办理");

    nav->popToRootViewControllerAnimated(false);
    EXPECT_TRUE(tabBarShows());
  }
}

// Each button opens the in-app browser full screen on its page; back from
// the browser the page shows again without the tab bar, and its return
// button brings the tab bar back on the first screen.
TEST_F(NewOldChooseVCTest, ButtonsOpenTheirPagesInTheBrowser) {
  const struct {
    const char *name;
    std::function<Button *(NewOldChooseVC *)> button;
    QString address;
    QString path;
  } rows[] = {
      {"existing customer", &NewOldChooseVC::oldUserButton, oldPage(), "/wap/emalloldorder/choicemobile.do"},
      {"new customer", &NewOldChooseVC::newUserButton, newPage(), "/mobilegoodsdetail/591509115054.html"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    NewOldChooseVC *page = openFromRouter();
    ASSERT_NE(page, nullptr);
    // A touch-down is enough: the finger is still on the button.
    QTest::mousePress(row.button(page), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<ShowWebVC *>(nav->topViewController()); }, kWaitMs));
    auto *browser = qobject_cast<ShowWebVC *>(nav->topViewController());
    EXPECT_EQ(browser->urlStr(), row.address);
    ASSERT_TRUE(waitForPath(browser, row.path));
    EXPECT_FALSE(tabBarShows());
    QTest::mouseRelease(row.button(page), Qt::LeftButton);

    nav->popViewControllerAnimated(false);
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_FALSE(tabBarShows());

    tap(page->titleBar()->viewWithTag(TitleBar::kReturnTag));
    EXPECT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() == home; }, kWaitMs));
    EXPECT_TRUE(tabBarShows());
  }
}

// A push notification with "opentype" "1" opens the page on the tools tab
// of the application's tab frame; its return button goes back to that
// tab's first screen with the tab bar.
TEST_F(NewOldChooseVCTest, PushNotificationOpensItOnTheToolsTab) {
  ChildTabBarController *frame = appFrameOfFourTabs();
  AppDelegate &app = AppDelegate::shareMyApplication();
  auto *tools = qobject_cast<NavigationController *>(frame->viewControllers().last());

  app.application_didReceiveRemoteNotification({{"opentype", "1"}});
  EXPECT_EQ(frame->selectedIndex(), 3);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        auto *page = qobject_cast<NewOldChooseVC *>(tools->topViewController());
        return page != nullptr && page->view()->isVisible();
      },
      kWaitMs));
  auto *page = qobject_cast<NewOldChooseVC *>(tools->topViewController());
  EXPECT_FALSE(frame->tabBar()->isVisible());
  EXPECT_EQ(page->titleBar()->frame(), QRectF(0, 20, 375, 44));

  tap(page->titleBar()->viewWithTag(TitleBar::kReturnTag));
  EXPECT_TRUE(QTest::qWaitFor([&] { return tools->viewControllers().size() == 1; }, kWaitMs));
  EXPECT_TRUE(frame->tabBar()->isVisible());
}

// Opened by a push, either button's page leads back to the reservation page
// with the browser's return button, the tab bar still hidden; the page's own
// return button then reaches the tools tab's first screen.
TEST_F(NewOldChooseVCTest, BrowsersReturnButtonComesBackToThePageOpenedByAPush) {
  ChildTabBarController *frame = appFrameOfFourTabs();
  AppDelegate &app = AppDelegate::shareMyApplication();
  auto *tools = qobject_cast<NavigationController *>(frame->viewControllers().last());

  const struct {
    const char *name;
    Button *(NewOldChooseVC::*button)() const;
    QString path;
  } rows[] = {
      {"existing customer", &NewOldChooseVC::oldUserButton, "/wap/emalloldorder/choicemobile.do"},
      {"new customer", &NewOldChooseVC::newUserButton, "/mobilegoodsdetail/591509115054.html"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    app.application_didReceiveRemoteNotification({{"opentype", "1"}});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          auto *shown = qobject_cast<NewOldChooseVC *>(tools->topViewController());
          return shown != nullptr && shown->view()->isVisible();
        },
        kWaitMs));
    QPointer<NewOldChooseVC> page = qobject_cast<NewOldChooseVC *>(tools->topViewController());
    QTest::mousePress((page->*row.button)(), Qt::LeftButton);
    QTest::mouseRelease((page->*row.button)(), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<ShowWebVC *>(tools->topViewController()); }, kWaitMs));
    auto *browser = qobject_cast<ShowWebVC *>(tools->topViewController());
    ASSERT_TRUE(waitForPath(browser, row.path));
    EXPECT_FALSE(frame->tabBar()->isVisible());

    tap(browser->titleBar()->viewWithTag(TitleBar::kReturnTag));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools->topViewController() == page.data(); }, kWaitMs));
    EXPECT_EQ(tools->viewControllers().size(), 2);
    EXPECT_TRUE(page->view()->isVisible());
    EXPECT_FALSE(frame->tabBar()->isVisible());

    tap(page->titleBar()->viewWithTag(TitleBar::kReturnTag));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tools->viewControllers().size() == 1; }, kWaitMs));
    EXPECT_TRUE(frame->tabBar()->isVisible());
  }
}

TEST_F(NewOldChooseVCTest, AddressesFollowTheSettings) {
  Config &config = Config::shared();
  // As delivered, both pages are shown full screen.
  config.reload();
  EXPECT_TRUE(ShowWebVC::isFullScreenPage(NewOldChooseVC::oldUserAddress()));
  EXPECT_TRUE(ShowWebVC::isFullScreenPage(NewOldChooseVC::newUserAddress()));

  config.set("web/shop_base_url", "http://mall.test/branch");
  config.set("web/national_shop_url", "https://shop.test//");
  EXPECT_EQ(NewOldChooseVC::oldUserAddress(), "http://mall.test/branch/emalloldorder/choicemobile.do");
  EXPECT_EQ(NewOldChooseVC::newUserAddress(), "https://shop.test/mobilegoodsdetail/591509115054.html");
}

TEST_F(NewOldChooseVCTest, NewCustomerPageIsPushedWithoutHidingTheBottomBar) {
  NewOldChooseVC *page = openFromRouter();
  ASSERT_NE(page, nullptr);
  page->setHidesBottomBarWhenPushed(true);
  page->newClick();
  EXPECT_FALSE(page->hidesBottomBarWhenPushed());
  EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<ShowWebVC *>(nav->topViewController()); }, kWaitMs));
}

// The title bar's two buttons, a screen away from the first one: both go
// back to the first screen; only the return button shows the tab bar itself.
TEST_F(NewOldChooseVCTest, TitleBarGoesBackToTheFirstScreen) {
  const struct {
    const char *name;
    void (NewOldChooseVC::*action)();
  } rows[] = {{"return", &NewOldChooseVC::backAction}, {"home", &NewOldChooseVC::homeAction}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    auto *between = new ViewController();
    nav->pushViewController(between, false);
    UrlParser::gotoNewVCWithUrl_VC("http://h/?iphone6sISAppShow=1", between);
    QPointer<NewOldChooseVC> page = shownPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(tabBarShows());
    (page->*row.action)();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }, kWaitMs));
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_TRUE(tabBarShows());
  }
}

// The phone-number pop-up comes on the key window, growing to full size,
// and either of its buttons takes it away once it has shrunk.
TEST_F(NewOldChooseVCTest, PhoneNumberPopUpComesAndGoes) {
  NewOldChooseVC *page = openFromRouter();
  ASSERT_NE(page, nullptr);
  for (const QString &title : {QStringLiteral("确定"), QStringLiteral("取消")}) {
    SCOPED_TRACE(title.toStdString());
    page->showPop();
    QPointer<View> dim = onKeyWindow(NewOldChooseVC::kPopDimTag);
    QPointer<View> panel = onKeyWindow(NewOldChooseVC::kPopPanelTag);
    ASSERT_NE(dim, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(dim->frame(), QRectF(0, 0, 375, 667));
    EXPECT_DOUBLE_EQ(dim->alpha(), 0.5);
    EXPECT_EQ(dim->backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(panel->frame(), QRectF(40, 200, 375 - 80, 100));
    EXPECT_DOUBLE_EQ(panel->cornerRadius(), 5);
    EXPECT_TRUE(panel->transform().isIdentity());  // grown, animations being instant

    auto *field = panel->findChild<TextField *>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->frame(), QRectF(10, 5, 375 - 80 - 20, 44));
    EXPECT_EQ(field->placeholder(), "请输入手机号码");
    Button *chosen = nullptr;
    QStringList titles;
    for (Button *button : panel->findChildren<Button *>(Qt::FindDirectChildrenOnly)) {
      titles << button->currentTitle();
      EXPECT_EQ(button->frame().size(), QSizeF(100, 33));
      EXPECT_EQ(button->frame().y(), 60);
      if (button->currentTitle() == title) chosen = button;
    }
    EXPECT_EQ(titles, (QStringList{"确定", "取消"}));
    ASSERT_NE(chosen, nullptr);
    field->setText("13800000000");

    QTest::mousePress(chosen, Qt::LeftButton);
    // The views stay until the shrinking has ended.
    EXPECT_FALSE(dim.isNull());
    EXPECT_FALSE(panel.isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return dim.isNull() && panel.isNull(); }, kWaitMs));
    EXPECT_EQ(onKeyWindow(NewOldChooseVC::kPopDimTag), nullptr);
  }
  page->hidePop();  // nothing shown: nothing to take away
  EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(NewOldChooseVCTest, Screenshots) {
  for (const QSize size : {QSize(320, 480), QSize(375, 667)}) {
    SCOPED_TRACE(size.width());
    ApplicationWindow::setScreenSize(size);
    makeTabs();
    NewOldChooseVC *page = openFromRouter();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->newUserButton()->frame(), QRectF(170, size.height() - 70, 120, 30));
    const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    EXPECT_TRUE(windowMatchesReferencePicture("phone-reservation-" + suffix));
    page->showPop();
    EXPECT_TRUE(windowMatchesReferencePicture("phone-reservation-pop-" + suffix));
    page->hidePop();
    EXPECT_TRUE(QTest::qWaitFor([] { return onKeyWindow(NewOldChooseVC::kPopPanelTag) == nullptr; }));
  }
}

}  // namespace
