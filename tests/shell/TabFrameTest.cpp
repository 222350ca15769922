/*
 * Checks the tab frame that the application delegate builds. It covers the four tabs' titles,
 * icons and navigation bars, the screen each tab starts on, portrait-only rotation, rebuilding,
 * and screenshots at two screen sizes. Each test sets the clock through buildOn before initTabBar
 * runs, because the featured tab's first screen depends on the day. TearDown clears the root
 * controller, flushes deferred deletes, checks the home page's requests, and restores the clock
 * and screen size, so no test's frame or settings reach the next one. rootOfTab reaches a tab's
 * first screen through that tab's navigation controller.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QTest>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/View.h"
#include "shell/AppDelegate.h"
#include "shell/ChildNavigationController.h"
#include "shell/ChildTabBarController.h"
#include "shell/MainVC.h"
#include "shell/TextDeclareViewController.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/RequestsOnTheirWay.h"
#include "tools/TitleBar.h"

namespace {

// Looks up the child tagged as the title bar's title in the screen's view. Returns its text, or an
// empty string when no child has the tag or that child is not a Label.
QString titleShownBy(ViewController *screen) {
  auto *label = qobject_cast<Label *>(viewWithTag(screen->view(), TitleBar::kTitleTag));
  return label != nullptr ? label->text() : QString();
}

class TabFrameTest : public ::testing::Test {
 protected:
  // Registers the tab root screens with NamedScreen and shows the shared window before any test
  // builds a frame.
  void SetUp() override {
    NamedScreen::registerTabRoots();
    ApplicationWindow::shared().show();
  }
  void TearDown() override {
    ViewController::setRootViewController(nullptr);
    // The frame goes now, so its home page hears no later test's links.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The home page's requests went to the configured address.
    EXPECT_TRUE(endRequestsAndTheirAlerts());
    // Passing nullopt hands the clock back from the fixed time that buildOn set.
    Clock::setNow(std::nullopt);
    // Returns the window to 375x667, because the screenshot test also switches it to 320x568.
    ApplicationWindow::setScreenSize({375, 667});
  }
  // Sets the clock to 23:59 on the given day and then builds the frame, so every date check made
  // during initTabBar sees that day.
  static void buildOn(const QDate &day) {
    Clock::setNow(QDateTime(day, QTime(23, 59)));
    AppDelegate::shareMyApplication().initTabBar();
  }
  // Each tab holds a navigation controller, and the tab's root screen is the first controller on
  // that controller's stack.
  static ViewController *rootOfTab(int index) {
    auto *nav = qobject_cast<NavigationController *>(
        AppDelegate::shareMyApplication().tabBarVC()->viewControllers().at(index));
    return nav->viewControllers().first();
  }
};

TEST_F(TabFrameTest, FourTabsInOrderWithTheirItemsAndTabZeroSelected) {
  buildOn(QDate(2016, 3, 1));
  ChildTabBarController *tabs = AppDelegate::shareMyApplication().tabBarVC();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(ViewController::rootViewController(), tabs);
  // A newly built frame starts on tab zero.
  EXPECT_EQ(tabs->selectedIndex(), 0);
  // Only the selected tab's screen is loaded; the others load when first shown.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rootOfTab(i)->isViewLoaded(), i == 0) << i;

  struct Tab {
    QString title;
    QString image;
  };
  // Index i of this table is the expected title and icon file name for tab i, left to right.
  const std::vector<Tab> expected = {{"商城", "icon_navbar_home.png"},
                                     {"精选", "icon_navbar_tool_j.png"},
                                     {"我的", "icon_navbar_Diamond.png"},
                                     {"工具", "icon_navbar_tool.png"}};
  // Checks the count first, since the loop below indexes items 0 to 3.
  ASSERT_EQ(tabs->tabBar()->items().size(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tabs->tabBar()->items()[i].title, expected[i].title);
    EXPECT_EQ(tabs->tabBar()->items()[i].imageName, expected[i].image);
    auto *nav = qobject_cast<ChildNavigationController *>(tabs->viewControllers()[i]);
    ASSERT_NE(nav, nullptr);
    // Every tab's navigation bar is hidden, yet its tint is still set to light grey.
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(nav->navigationBarTintColor(), QColor(0xF6, 0xF6, 0xF6));
  }
  EXPECT_NE(qobject_cast<MainVC *>(rootOfTab(0)), nullptr);
  // Tabs 2 and 3 are recognised by object name rather than by class.
  EXPECT_EQ(rootOfTab(2)->objectName(), "MyQlmrVC");
  EXPECT_EQ(rootOfTab(3)->objectName(), "SettingVC");
  // The home screen draws a bar of its own with the application's name.
  const QList<Label *> homeLabels = rootOfTab(0)->view()->findChildren<Label *>();
  // Passes if any label anywhere in the home view carries the application's name, whatever its
  // position.
  EXPECT_TRUE(
      std::any_of(homeLabels.begin(), homeLabels.end(), [](Label *l) { return l->text() == "Quelmara"; }));
  EXPECT_EQ(tabs->tabBar()->barTintColor(), QColor(Qt::white));
  EXPECT_EQ(tabs->tabBar()->tintColor(), QColor(255, 128, 0));
  // The tab bar is 49 points tall.
  EXPECT_EQ(tabs->tabBar()->frame().height(), 49);
}

// Each case builds a new frame on its own day. The featured tab holds the search page, named
// NewMainSearchVC, before the start day. From the start day on, it holds a
// TextDeclareViewController whose title bar shows the tab's title. The table covers the day
// before, the start day itself, the day after, and a much earlier day.
TEST_F(TabFrameTest, FeaturedTabHoldsTheSearchPageBeforeItsStartDate) {
  struct Case {
    QDate day;
    bool featuredPage;
  };
  const std::vector<Case> cases = {{QDate(2015, 9, 29), false},
                                   {QDate(2015, 9, 30), true},
                                   {QDate(2015, 10, 1), true},
                                   {QDate(2014, 12, 31), false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
    buildOn(c.day);
    ViewController *featured = rootOfTab(1);
    // Compares the outcome of the cast with the expected page kind, so a single check covers both
    // directions.
    EXPECT_EQ(qobject_cast<TextDeclareViewController *>(featured) != nullptr, c.featuredPage);
    if (c.featuredPage) {
      EXPECT_EQ(titleShownBy(featured), "精选");
    }
    if (!c.featuredPage) {
      EXPECT_EQ(featured->objectName(), "NewMainSearchVC");
    }
  }
}

TEST_F(TabFrameTest, RotationIsRefusedAndAskedOfTheSelectedTab) {
  buildOn(QDate(2016, 3, 1));
  ChildTabBarController *tabs = AppDelegate::shareMyApplication().tabBarVC();
  auto *nav = qobject_cast<ChildNavigationController *>(tabs->selectedViewController());
  EXPECT_FALSE(nav->shouldAutorotate());
  EXPECT_FALSE(tabs->shouldAutorotate());
  EXPECT_TRUE(nav->shouldAutorotateToInterfaceOrientation(kOrientationPortrait));
  EXPECT_FALSE(nav->shouldAutorotateToInterfaceOrientation(kOrientationLandscapeLeft));
  EXPECT_EQ(tabs->supportedInterfaceOrientations(), kOrientationMaskPortrait);
}

// Selects the last tab and then builds again on the same day. The new frame replaces the old one
// and starts again on tab zero.
TEST_F(TabFrameTest, ABuiltFrameReplacesTheOldOneAndSelectsTabZeroAgain) {
  buildOn(QDate(2016, 3, 1));
  AppDelegate::shareMyApplication().tabBarVC()->setSelectedIndex(3);
  buildOn(QDate(2016, 3, 1));
  EXPECT_EQ(AppDelegate::shareMyApplication().tabBarVC()->selectedIndex(), 0);
}

TEST_F(TabFrameTest, ScreenshotsOfTheFrameShowTheBarAtTheBottom) {
  for (const QSize screen : {QSize(375, 667), QSize(320, 568)}) {
    SCOPED_TRACE(screen.height());
    // The size is set before building, so the frame is laid out for that screen.
    ApplicationWindow::setScreenSize(screen);
    buildOn(QDate(2016, 3, 1));
    ApplicationWindow &window = ApplicationWindow::shared();
    // Waits until the window's content exists and has reached the new size. A grab taken earlier
    // could capture the previous layout.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.content() != nullptr && window.content()->size() == screen; }));
    const QImage shot = window.grab().toImage();
    // Compares against a stored picture named after the size, for example tab-frame-320x568.
    EXPECT_TRUE(matchesReferencePicture(
        shot, QStringLiteral("tab-frame-%1x%2").arg(screen.width()).arg(screen.height())));
    // The dark strip under the status bar, the home page's orange bar below
    // it, the white tab bar at the bottom.
    EXPECT_EQ(shot.pixelColor(2, 10), QColor(Qt::black));
    // Probes the column at x = 2: y = 10 falls in the status strip, y = 30 in the home page's bar,
    // and three pixels above the bottom edge in the tab bar.
    EXPECT_EQ(shot.pixelColor(2, 30), QColor(255, 128, 0));
    EXPECT_EQ(shot.pixelColor(2, shot.height() - 3), QColor(Qt::white));
  }
}

}  // namespace
