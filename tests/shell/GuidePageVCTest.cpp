/*
 * Checks the first-run guide, whose five full-screen picture pages are laid side by side in a
 * paging scroll view, with the picture series chosen by screen height. The tests cover paging
 * through scrollToPage, mouse swipes and a wheel notch, and the begin button on the last page.
 * That button builds the tab frame, stores isFirst as "NO" and lets the guide be destroyed. Before
 * each test the fixture registers the tab roots and shows the shared window. Afterwards it clears
 * the root controller, checks the requests the tab frame's home page made, and restores the screen
 * size. Screens are compared with stored reference pictures for each size.
 */
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include "platform/UserDefaults.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "shell/GuidePageVC.h"
#include "shell/MainVC.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/RequestsOnTheirWay.h"

namespace {

class GuidePageVCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered up front because several tests here build the tab frame, whose roots come from
    // this registration.
    NamedScreen::registerTabRoots();
    ApplicationWindow::shared().show();
  }
  void TearDown() override {
    ViewController::setRootViewController(nullptr);
    // The requests of the tab frame's home page went to the configured address.
    EXPECT_TRUE(endRequestsAndTheirAlerts());
    // Tests here change the screen size, and the other files start from 375×667.
    ApplicationWindow::setScreenSize({375, 667});
  }
};

TEST_F(GuidePageVCTest, ImageSeriesFollowsTheScreenHeight) {
  struct Case {
    QSize screen;
    QString firstPage;
  };
  // Among these heights only 568 picks the plain series; 480, 667 and 736 all use the 4s series.
  const std::vector<Case> cases = {{{320, 568}, "GuidePage1@2x.png"},
                                   {{320, 480}, "GuidePage4s_1@2x.png"},
                                   {{375, 667}, "GuidePage4s_1@2x.png"},
                                   {{414, 736}, "GuidePage4s_1@2x.png"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.screen.height());
    ApplicationWindow::setScreenSize(c.screen);
    EXPECT_EQ(GuidePageVC::imageFileForPage(1, c.screen.height()), c.firstPage);
    auto *guide = new GuidePageVC();
    // The view is owned here, so each round's view is destroyed when the round ends.
    std::unique_ptr<View> view(guide->view());
    EXPECT_EQ(view->frame(), QRectF(QPointF(0, 0), c.screen));
    for (int page = 1; page <= GuidePageVC::kPageCount; ++page) {
      auto *image = qobject_cast<ImageView *>(guide->scrollView()->viewWithTag(page));
      ASSERT_NE(image, nullptr);
      // Page p (counted from 1) starts at x = (p−1)×width; on a 375-wide screen page 3 starts at
      // 750.
      EXPECT_EQ(image->frame(),
                QRectF((page - 1) * c.screen.width(), 0, c.screen.width(), c.screen.height()));
      EXPECT_FALSE(image->image().isNull())
          << GuidePageVC::imageFileForPage(page, c.screen.height()).toStdString();
    }
    auto *button = guide->view()->viewWithTag(GuidePageVC::kBeginButtonTag);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->frame().size(), QSizeF(120, 44));
    // The button's centre sits at half the width and 86% of the height; on 375×667 that is (187.5,
    // 573.62).
    EXPECT_EQ(button->center(), QPointF(c.screen.width() / 2.0, c.screen.height() * 0.86));
  }
}

TEST_F(GuidePageVCTest, PagesStopAtTheFifth) {
  auto *guide = new GuidePageVC();
  ViewController::setRootViewController(guide);
  // Pages count from 0, so 4 is the fifth and last. Requests for 5 and −1 are clamped to 4 and 0.
  guide->scrollToPage(4);
  EXPECT_EQ(guide->currentPage(), 4);
  guide->scrollToPage(5);
  EXPECT_EQ(guide->currentPage(), 4);
  guide->scrollToPage(-1);
  EXPECT_EQ(guide->currentPage(), 0);

  // A swipe to the left turns one page, a swipe to the right turns back;
  // the window picks the view under the finger.
  ScrollView::setAnimationsInstant(true);
  ApplicationWindow &window = ApplicationWindow::shared();
  // The window must be shown before its handle and the view's position in it can be used.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.content() != nullptr && window.content()->isVisible(); }));
  QWindow *screen = guide->view()->window()->windowHandle();
  ASSERT_NE(screen, nullptr);
  // Points are given relative to the guide's view and mapped into the window, so every swipe runs
  // along y 300 inside the guide.
  const QPoint origin = guide->view()->mapTo(guide->view()->window(), QPoint(0, 0));
  const auto swipe = [&](int fromX, int toX) {
    QTest::mousePress(screen, Qt::LeftButton, {}, origin + QPoint(fromX, 300));
    // The move goes through a midpoint with 10 ms pauses, so the scroll view sees a drag rather
    // than a jump.
    QTest::mouseMove(screen, origin + QPoint((fromX + toX) / 2, 300), 10);
    QTest::mouseMove(screen, origin + QPoint(toX, 300), 10);
    QTest::mouseRelease(screen, Qt::LeftButton, {}, origin + QPoint(toX, 300), 10);
  };
  swipe(300, 100);
  EXPECT_EQ(guide->currentPage(), 1);
  swipe(100, 300);
  EXPECT_EQ(guide->currentPage(), 0);

  // A mouse wheel notch turns a page too.
  View *firstPage = guide->scrollView()->viewWithTag(1);
  QWheelEvent notch(QPointF(100, 100), firstPage->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, {}, Qt::NoScrollPhase, false);
  // The event is marked spontaneous, as if it came from the system, and is sent to the first
  // page's picture rather than the scroll view; the page turns only if the picture passes it on. A
  // delta of −120 is one notch, and it turns the page forward to 1.
  QSpontaneKeyEvent::setSpontaneous(&notch);
  QCoreApplication::instance()->notify(firstPage, &notch);
  EXPECT_EQ(guide->currentPage(), 1);
  // Instant animation is a process-wide switch, so it is turned off again.
  ScrollView::setAnimationsInstant(false);
}

TEST_F(GuidePageVCTest, TheLastButtonBuildsTheTabFrameAndStoresIsFirst) {
  for (const QSize screen : {QSize(375, 667), QSize(320, 568)}) {
    SCOPED_TRACE(screen.height());
    ApplicationWindow::setScreenSize(screen);
    // isFirst is removed so that the "NO" checked later comes from this round's click.
    UserDefaults::standard().removeObjectForKey(QStringLiteral("isFirst"));
    auto *guide = new GuidePageVC();
    // The guarded pointer becomes null once the guide is deleted after the tab frame replaces it.
    QPointer<GuidePageVC> watch = guide;
    ViewController::setRootViewController(guide);
    ApplicationWindow &window = ApplicationWindow::shared();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.content() != nullptr && window.content()->size() == screen; }));
    // Reference pictures are named by page and screen size, e.g. guide-1-375x667.
    ASSERT_TRUE(windowMatchesReferencePicture(
        QStringLiteral("guide-1-%1x%2").arg(screen.width()).arg(screen.height())));
    guide->scrollToPage(4);
    ASSERT_TRUE(windowMatchesReferencePicture(
        QStringLiteral("guide-5-%1x%2").arg(screen.width()).arg(screen.height())));
    // The frame of the previous round goes once the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([] { return AppDelegate::shareMyApplication().tabBarVC() == nullptr; }));

    auto *button = qobject_cast<Button *>(guide->view()->viewWithTag(GuidePageVC::kBeginButtonTag));
    ASSERT_NE(button, nullptr);
    // The click lands at the middle of the 120×44 button.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 22));

    ChildTabBarController *tabs = AppDelegate::shareMyApplication().tabBarVC();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(ViewController::rootViewController(), tabs);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(UserDefaults::standard().objectForKey(QStringLiteral("isFirst")),
              QVariant(QStringLiteral("NO")));
    // The guide is not deleted at once; it goes once the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }));
  }
}

TEST_F(GuidePageVCTest, TheEarlierTabFrameHasHomeSearchLoginAndSettingsTabs) {
  UserDefaults::standard().removeObjectForKey(QStringLiteral("isFirst"));
  auto *guide = new GuidePageVC();
  QPointer<GuidePageVC> watch = guide;
  ViewController::setRootViewController(guide);
  // initTabBar is called directly, without the button. It makes a plain TabBarController the root,
  // separate from the delegate's tabBarVC.
  guide->initTabBar();

  auto *tabs = qobject_cast<TabBarController *>(ViewController::rootViewController());
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->selectedIndex(), 0);
  EXPECT_EQ(UserDefaults::standard().objectForKey(QStringLiteral("isFirst")), QVariant(QStringLiteral("NO")));
  // The application's own frame is not this one.
  EXPECT_NE(AppDelegate::shareMyApplication().tabBarVC(), tabs);
  EXPECT_EQ(tabs->tabBar()->tintColor(), QColor(255, 128, 0));
  EXPECT_EQ(tabs->tabBar()->barTintColor(), QColor(0x2b, 0x2c, 0x2d));

  struct Tab {
    QString title;
    QString image;
    QString screen;
  };
  const std::vector<Tab> expected = {{"商城", "icon_navbar_home.png", "MainVC"},
                                     {"搜索", "icon_navbar_search.png", "NewMainSearchVC"},
                                     {"登陆", "icon_navbar_Diamond.png", "MyQlmrVC"},
                                     {"设置", "icon_navbar_set.png", "SettingVC"}};
  ASSERT_EQ(tabs->viewControllers().size(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto *nav = qobject_cast<NavigationController *>(tabs->viewControllers()[i]);
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->navigationBarTintColor(), QColor(0xF6, 0xF6, 0xF6));
    ViewController *root = nav->viewControllers().first();
    EXPECT_EQ(root->tabBarItem().title, expected[i].title);
    EXPECT_EQ(root->tabBarItem().imageName, expected[i].image);
    EXPECT_EQ(root->tabBarItem().tag, 0);
    // The home root is matched by type; the other roots are identified by object name.
    const QString screen =
        qobject_cast<MainVC *>(root) != nullptr ? QStringLiteral("MainVC") : root->objectName();
    EXPECT_EQ(screen, expected[i].screen);
    EXPECT_EQ(tabs->tabBar()->items()[i].title, expected[i].title);
  }
  // The guide goes with its old view.
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }));
}

}  // namespace
