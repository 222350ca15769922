/*
 * Drives the navigation and tab containers and checks what their screens are told, using a screen
 * that writes each lifecycle call into the fixture's journal. Each test builds its controller
 * tree, hands it to the window as root, and then checks the journal's order, which views are
 * loaded or visible, and their frames. Deletion is watched through QPointer and polled with
 * qWaitFor, because the tests expect retired controllers to go away after the call that retires
 * them returns. Clearing the window root in TearDown retires whatever tree a test left. Two tests
 * change the screen size, so TearDown also resets it.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>
#include <QTest>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace {

// Writes every lifecycle call into a shared journal as "name:call".
class JournalScreen : public ViewController {
 public:
  // The journal is not owned. Every test passes the fixture's list, so entries from all screens
  // land in one shared order.
  JournalScreen(QString name, QStringList *journal) : name_(std::move(name)), journal_(journal) {}

 protected:
  void viewDidLoad() override { note("load"); }
  void viewWillAppear(bool) override { note("willAppear"); }
  void viewDidAppear(bool) override { note("didAppear"); }
  void viewWillDisappear(bool) override { note("willDisappear"); }
  void viewDidDisappear(bool) override { note("didDisappear"); }

 private:
  // Entries read like "root:load", so the tests can compare whole call orders as string lists.
  void note(const char *call) { journal_->append(name_ + ":" + call); }
  QString name_;
  QStringList *journal_;
};

class ControllersTest : public ::testing::Test {
 protected:
  // The window is shown before each test, so a root's views can really become visible and
  // isVisible checks mean something.
  void SetUp() override { ApplicationWindow::shared().show(); }
  void TearDown() override {
    // Clearing the root retires the test's controllers. The size is reset because some tests
    // switch to 320x568.
    ViewController::setRootViewController(nullptr);
    ApplicationWindow::setScreenSize({375, 667});
  }
  QStringList journal;
};

TEST_F(ControllersTest, NavigationPushAndPopTellTheScreensInOrder) {
  auto *root = new JournalScreen("root", &journal);
  auto *nav = new NavigationController(root);
  ViewController::setRootViewController(nav);
  // Becoming the window root loads the stack's top and shows it: load, then willAppear, then
  // didAppear.
  EXPECT_EQ(journal, QStringList({"root:load", "root:willAppear", "root:didAppear"}));
  // No call hides the bar here, so the test expects a fresh stack to start with its navigation bar
  // hidden.
  EXPECT_TRUE(nav->isNavigationBarHidden());

  journal.clear();
  auto *second = new JournalScreen("second", &journal);
  nav->pushViewController(second, true);
  // On a push the new screen loads first. The old screen's willDisappear comes before the new
  // one's willAppear, and the did pair follows in that same order. The calls are already
  // journalled when an animated push returns.
  EXPECT_EQ(journal, QStringList({"second:load", "root:willDisappear", "second:willAppear",
                                  "root:didDisappear", "second:didAppear"}));
  EXPECT_EQ(nav->topViewController(), second);
  EXPECT_EQ(second->navigationController(), nav);
  EXPECT_TRUE(second->view()->isVisible());
  EXPECT_FALSE(root->view()->isVisible());

  journal.clear();
  // A QPointer is used because the popped screen is deleted after the pop. The test polls until
  // the pointer turns null.
  QPointer<ViewController> popped = nav->popViewControllerAnimated(true);
  EXPECT_EQ(popped, second);
  EXPECT_EQ(journal, QStringList({"second:willDisappear", "root:willAppear", "second:didDisappear",
                                  "root:didAppear"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return popped.isNull(); }));

  journal.clear();
  // With only the root left, a pop returns nullptr and sends no lifecycle calls at all.
  EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);  // the root stays
  EXPECT_TRUE(journal.isEmpty());
}

TEST_F(ControllersTest, PopToRootAndToAGivenScreen) {
  auto *root = new JournalScreen("root", &journal);
  auto *nav = new NavigationController(root);
  ViewController::setRootViewController(nav);
  auto *a = new JournalScreen("a", &journal);
  auto *b = new JournalScreen("b", &journal);
  auto *c = new JournalScreen("c", &journal);
  for (ViewController *screen : {static_cast<ViewController *>(a), static_cast<ViewController *>(b),
                                 static_cast<ViewController *>(c)}) {
    nav->pushViewController(screen, false);
  }

  // This screen was never pushed, so popping to it removes nothing: the result is empty and all
  // four stacked screens stay.
  JournalScreen stranger("stranger", &journal);
  EXPECT_TRUE(nav->popToViewController(&stranger, false).isEmpty());
  EXPECT_EQ(nav->viewControllers().size(), 4);

  journal.clear();
  // The removed screens come back bottom to top. Only c, the old top, and a, the new top, get
  // lifecycle calls; b was never shown, so it is told nothing.
  EXPECT_EQ(nav->popToViewController(a, false), QList<ViewController *>({b, c}));
  EXPECT_EQ(nav->topViewController(), a);
  EXPECT_EQ(journal, QStringList({"c:willDisappear", "a:willAppear", "c:didDisappear", "a:didAppear"}));

  nav->pushViewController(new JournalScreen("d", &journal), false);
  // The stack is now root, a, d, so popping to the root removes two screens.
  EXPECT_EQ(nav->popToRootViewControllerAnimated(false).size(), 2);
  EXPECT_EQ(nav->viewControllers(), QList<ViewController *>({root}));
}

TEST_F(ControllersTest, AStackLoadsOnlyItsTopWhenShownAndTheOthersWhenPoppedTo) {
  auto *root = new JournalScreen("root", &journal);
  auto *nav = new NavigationController(root);
  auto *second = new JournalScreen("second", &journal);
  nav->pushViewController(second, false);
  // The stack is not in the window yet, so a push loads nothing and shows nothing.
  EXPECT_TRUE(journal.isEmpty());  // off screen: nothing loads, nothing appears

  ViewController::setRootViewController(nav);
  // Shown at last, the stack loads only its top. The root below stays unloaded until something
  // reveals it.
  EXPECT_EQ(journal, QStringList({"second:load", "second:willAppear", "second:didAppear"}));
  EXPECT_FALSE(root->isViewLoaded());

  journal.clear();
  nav->popViewControllerAnimated(false);
  // Revealed by the pop, the root loads before the disappear and appear pairs run.
  EXPECT_EQ(journal, QStringList({"root:load", "second:willDisappear", "root:willAppear",
                                  "second:didDisappear", "root:didAppear"}));
  EXPECT_TRUE(root->view()->isVisible());
  // The revealed root fills its navigation controller's view from the origin.
  EXPECT_EQ(root->view()->frame(), QRectF(QPointF(0, 0), nav->view()->frame().size()));
}

TEST_F(ControllersTest, TabsSelectByIndexAndShowTheirItems) {
  auto *tabs = new TabBarController();
  QList<ViewController *> roots;
  QList<ViewController *> screens;
  for (const QString name : {"home", "featured", "mine", "tools"}) {
    auto *screen = new JournalScreen(name, &journal);
    // Each title set here becomes the label of that tab's bar item.
    screen->tabBarItem().title = name;
    screens.append(screen);
    roots.append(new NavigationController(screen));
  }
  tabs->setViewControllers(roots);
  // Handing the tabs their controllers loads nothing while the tab controller is off screen.
  EXPECT_TRUE(journal.isEmpty());
  ViewController::setRootViewController(tabs);
  EXPECT_EQ(tabs->selectedIndex(), 0);
  EXPECT_EQ(tabs->tabBar()->items().size(), 4);
  EXPECT_EQ(tabs->tabBar()->items()[2].title, "mine");
  // Only the selected tab loads; the others wait for their first selection.
  EXPECT_EQ(journal, QStringList({"home:load", "home:willAppear", "home:didAppear"}));
  for (int i = 1; i < 4; ++i) {
    EXPECT_FALSE(roots[i]->isViewLoaded()) << i;
    EXPECT_FALSE(screens[i]->isViewLoaded()) << i;
  }

  journal.clear();
  tabs->setSelectedIndex(2);
  // Selecting a tab works like a push. The new tab's screen loads first, then home's and mine's
  // calls interleave: willDisappear, willAppear, didDisappear, didAppear.
  EXPECT_EQ(journal, QStringList({"mine:load", "home:willDisappear", "mine:willAppear", "home:didDisappear",
                                  "mine:didAppear"}));
  EXPECT_EQ(tabs->tabBar()->selectedIndex(), 2);
  EXPECT_TRUE(roots[2]->view()->isVisible());
  EXPECT_FALSE(roots[0]->view()->isVisible());

  journal.clear();
  // Indices outside 0..3 are ignored. The selection stays at 2 and no screen is told anything.
  tabs->setSelectedIndex(7);
  tabs->setSelectedIndex(-1);
  EXPECT_EQ(tabs->selectedIndex(), 2);
  EXPECT_TRUE(journal.isEmpty());

  // Back to a tab seen before: no second load.
  tabs->setSelectedIndex(0);
  // Home was loaded before, so returning to it only appears; it does not load again.
  EXPECT_FALSE(journal.contains("home:load"));

  // A tap on the bar selects too.
  TabBar *bar = tabs->tabBar();
  // The click lands at the centre of item 1's rect in the bar's own coordinates, so it goes
  // through the bar's hit testing.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->itemRect(1).center().toPoint());
  EXPECT_EQ(tabs->selectedIndex(), 1);
  EXPECT_TRUE(journal.contains("featured:load"));
  EXPECT_TRUE(screens[1]->view()->isVisible());
}

TEST_F(ControllersTest, TheBarIs49PointsAtTheBottomAndHidesForScreensThatAsk) {
  for (const QSize screen : {QSize(375, 667), QSize(320, 568)}) {
    SCOPED_TRACE(screen.height());
    ApplicationWindow::setScreenSize(screen);
    auto *tabs = new TabBarController();
    auto *root = new JournalScreen("root", &journal);
    auto *nav = new NavigationController(root);
    tabs->setViewControllers({nav, new NavigationController(new JournalScreen("other", &journal))});
    ViewController::setRootViewController(tabs);
    // The window's resize can arrive after the root is set, so the test waits until the tab view
    // takes the screen height.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->view()->height() == screen.height(); }));

    // The bar spans the full width and sits on the bottom edge. For 375x667 that is QRect(0, 618,
    // 375, 49), and the stack above it is 618 tall.
    EXPECT_EQ(tabs->tabBar()->geometry(), QRect(0, screen.height() - 49, screen.width(), 49));
    EXPECT_EQ(nav->view()->height(), screen.height() - 49);

    auto *plain = new JournalScreen("plain", &journal);
    // A screen pushed without asking keeps the bar shown.
    nav->pushViewController(plain, false);
    EXPECT_TRUE(tabs->tabBar()->isVisible());

    auto *full = new JournalScreen("full", &journal);
    full->setHidesBottomBarWhenPushed(true);
    // A screen that hides the bottom bar when pushed takes the bar away, and the stack grows to
    // the full screen height.
    nav->pushViewController(full, false);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_EQ(nav->view()->height(), screen.height());

    // Popping back to the plain screen brings the bar back, and the stack shrinks to make room for
    // it.
    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    EXPECT_EQ(nav->view()->height(), screen.height() - 49);

    // A screen that hides the bar itself keeps it hidden across pushes and
    // pops until it shows it again.
    tabs->setTabBarHidden(true);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_EQ(nav->view()->height(), screen.height());
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    tabs->setTabBarHidden(false);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
  }
}

TEST_F(ControllersTest, ScreensLoadedLateGetTheFramesOfTheirPlace) {
  for (const QSize screen : {QSize(375, 667), QSize(320, 568)}) {
    SCOPED_TRACE(screen.height());
    journal.clear();
    ApplicationWindow::setScreenSize(screen);
    auto *tabs = new TabBarController();
    auto *pushedRoot = new JournalScreen("pushedRoot", &journal);
    auto *pushedNav = new NavigationController(pushedRoot);
    auto *askedRoot = new JournalScreen("askedRoot", &journal);
    auto *askedNav = new NavigationController(askedRoot);
    tabs->setViewControllers(
        {new NavigationController(new JournalScreen("home", &journal)), pushedNav, askedNav});
    ViewController::setRootViewController(tabs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->view()->height() == screen.height(); }));
    // Screens kept above the bar get this frame. At 375x667 that is 375x618 from the origin.
    const QRectF content(0, 0, screen.width(), screen.height() - 49);

    // Pushed while its tab was never shown: it loads with the tab, at full
    // height; the root under it stays unloaded.
    auto *full = new JournalScreen("full", &journal);
    full->setHidesBottomBarWhenPushed(true);
    // The pushed screen's tab has never been shown, so the push loads nothing.
    pushedNav->pushViewController(full, false);
    EXPECT_FALSE(full->isViewLoaded());
    // Selecting the tab loads only its top. Because that screen hides the bottom bar, it starts
    // out at full height.
    tabs->setSelectedIndex(1);
    EXPECT_FALSE(pushedRoot->isViewLoaded());
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_TRUE(full->view()->isVisible());
    EXPECT_EQ(full->view()->frame(), QRectF(0, 0, screen.width(), screen.height()));

    // Asked for its view before its tab is shown: the view waits hidden in
    // its place and shows with the tab, loaded once.
    ASSERT_NE(askedRoot->view(), nullptr);
    EXPECT_FALSE(askedRoot->view()->isVisible());
    tabs->setSelectedIndex(2);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    EXPECT_TRUE(askedRoot->view()->isVisible());
    EXPECT_EQ(askedNav->view()->frame(), content);
    EXPECT_EQ(askedRoot->view()->frame(), content);
    // The early load through view() and the later showing of the tab make one viewDidLoad between
    // them.
    EXPECT_EQ(journal.count("askedRoot:load"), 1);
  }
}

// A screen lays itself out from its view's height when it loads, and often
// hides the navigation bar first: pushed without the bottom bar, that height
// is already the whole window.
TEST_F(ControllersTest, AScreenPushedWithoutTheBottomBarLoadsAtTheWindowsHeight) {
  // Hides the navigation bar during viewDidLoad and records the view height at that moment, which
  // is what a real screen would lay itself out from.
  class MeasuringScreen : public ViewController {
   public:
    double heightAtLoad = 0;

   protected:
    void viewDidLoad() override {
      if (NavigationController *nav = navigationController()) nav->setNavigationBarHidden(true);
      heightAtLoad = view()->height();
    }
  };
  for (const QSize screen : {QSize(375, 667), QSize(320, 568)}) {
    SCOPED_TRACE(screen.height());
    ApplicationWindow::setScreenSize(screen);
    auto *tabs = new TabBarController();
    auto *nav = new NavigationController(new JournalScreen("root", &journal));
    tabs->setViewControllers({nav, new NavigationController(new JournalScreen("other", &journal))});
    ViewController::setRootViewController(tabs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->view()->height() == screen.height(); }));

    auto *full = new MeasuringScreen();
    full->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(full, false);
    // At 375x667 the screen reads 667 while loading, because it is already sized for no bottom
    // bar.
    EXPECT_EQ(full->heightAtLoad, screen.height());
    EXPECT_EQ(full->view()->frame(), QRectF(0, 0, screen.width(), screen.height()));

    // One that keeps the bar loads above it.
    auto *plain = new MeasuringScreen();
    // The full-screen one is popped first, so the plain one is pushed onto the root with the bar
    // shown. At 375x667 it measures 618.
    nav->popViewControllerAnimated(false);
    nav->pushViewController(plain, false);
    EXPECT_EQ(plain->heightAtLoad, screen.height() - 49);
  }
}

TEST_F(ControllersTest, ScreensNeverShownGoWithTheirContainer) {
  auto *tabs = new TabBarController();
  auto *home = new NavigationController(new JournalScreen("home", &journal));
  // A QPointer is used because this stack is expected to be deleted with the tab controller once
  // the root is cleared.
  QPointer<NavigationController> unshown = new NavigationController(new JournalScreen("unshown", &journal));
  tabs->setViewControllers({home, unshown});
  ViewController::setRootViewController(tabs);

  // Pushed and popped while its tab was never shown.
  QPointer<ViewController> buried = new JournalScreen("buried", &journal);
  unshown->pushViewController(buried, false);
  unshown->pushViewController(new JournalScreen("top", &journal), false);
  // Both pushed screens are popped without ever loading, and the buried one is still expected to
  // be deleted.
  unshown->popToRootViewControllerAnimated(false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return buried.isNull(); }));

  // Dropped from the tabs, and gone with the whole frame.
  QPointer<ViewController> dropped = new NavigationController(new JournalScreen("dropped", &journal));
  tabs->setViewControllers({home, unshown, dropped});
  // Dropping a controller from the tabs deletes it, even though it was never selected.
  tabs->setViewControllers({home, unshown});
  EXPECT_TRUE(QTest::qWaitFor([&] { return dropped.isNull(); }));
  ViewController::setRootViewController(nullptr);
  // Clearing the window root deletes the tab controller along with the stacks it still holds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return unshown.isNull(); }));
  // Of all the screens created in this test, only home was ever shown, so it is the only one that
  // loaded.
  EXPECT_EQ(journal.filter(":load"), QStringList({"home:load"}));
}

TEST_F(ControllersTest, ReplacingTheWindowRootRetiresTheOldOne) {
  auto *first = new JournalScreen("first", &journal);
  ViewController::setRootViewController(first);
  QPointer<ViewController> watch = first;
  auto *second = new JournalScreen("second", &journal);
  // Replacing the root makes the old root disappear before the new one appears, and then deletes
  // the old one.
  ViewController::setRootViewController(second);
  EXPECT_EQ(ViewController::rootViewController(), second);
  EXPECT_TRUE(journal.contains("first:didDisappear"));
  EXPECT_TRUE(journal.endsWith("second:didAppear"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }));
}

TEST_F(ControllersTest, AChildScreenFindsItsParentsContainersAndGoesWithItsView) {
  auto *parent = new JournalScreen("parent", &journal);
  auto *nav = new NavigationController(parent);
  ViewController::setRootViewController(nav);

  // Taken in before its view exists: held by the parent until then.
  QPointer<ViewController> child = new JournalScreen("child", &journal);
  // Until the child's view exists, the parent screen is its QObject parent. The child finds the
  // navigation controller through that parent.
  parent->addChildViewController(child);
  EXPECT_EQ(child->parentViewController(), parent);
  EXPECT_EQ(child->navigationController(), nav);
  EXPECT_EQ(child->parent(), parent);
  parent->view()->addSubview(child->view());
  // Once its view is loaded and placed, the child's QObject parent becomes its own view, so the
  // child goes wherever its view goes.
  EXPECT_EQ(child->parent(), child->view());
  EXPECT_EQ(child->view()->parentWidget(), parent->view());
  // Taken in twice, it stays one child.
  parent->addChildViewController(child);
  EXPECT_EQ(child->parentViewController(), parent);

  // Moving to another parent leaves the first.
  QPointer<ViewController> other = new ViewController();
  // The new parent sits in no stack, so the child no longer reports a navigation controller.
  other->addChildViewController(child);
  EXPECT_EQ(child->parentViewController(), other);
  EXPECT_EQ(child->navigationController(), nullptr);
  child->removeFromParentViewController();
  EXPECT_EQ(child->parentViewController(), nullptr);
  // Without a parent nothing happens; the view stays where it is.
  child->removeFromParentViewController();
  EXPECT_EQ(child->view()->parentWidget(), parent->view());

  // Removed before its view loads, the screen is the caller's again.
  QPointer<ViewController> early = new ViewController();
  // This screen was never loaded, so its QObject parent is the controller that took it in.
  other->addChildViewController(early);
  EXPECT_EQ(early->parent(), other);
  early->removeFromParentViewController();
  // Removing it before it loads clears that QObject parent, so the test must delete it itself.
  EXPECT_EQ(early->parent(), nullptr);
  delete early;

  // A screen's own container is never its child, and a screen of a stack
  // stays in its stack.
  parent->addChildViewController(nav);
  parent->addChildViewController(parent);
  EXPECT_EQ(parent->parentViewController(), nav);
  other->addChildViewController(parent);
  parent->removeFromParentViewController();
  EXPECT_EQ(parent->parentViewController(), nav);
  EXPECT_EQ(nav->parentViewController(), nullptr);
  EXPECT_EQ(nav->viewControllers(), (QList<ViewController *>{parent}));

  // The child's view still sits inside the stack's root view, so clearing the window root should
  // delete the child with it.
  delete other;
  ViewController::setRootViewController(nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return child.isNull(); }));
}

TEST_F(ControllersTest, TheEdgesUnderTheBarsAreKeptAsSet) {
  ViewController screen;
  // A new screen extends under the bars on every edge, and the all value equals the four edges
  // ORed together.
  EXPECT_EQ(screen.edgesForExtendedLayout(), kRectEdgeAll);
  EXPECT_EQ(kRectEdgeAll, kRectEdgeTop | kRectEdgeLeft | kRectEdgeBottom | kRectEdgeRight);
  for (const int edges : {int(kRectEdgeNone), kRectEdgeTop | kRectEdgeBottom, int(kRectEdgeAll)}) {
    screen.setEdgesForExtendedLayout(edges);
    // The setter stores the mask exactly as given, whether it is none, two edges or all.
    EXPECT_EQ(screen.edgesForExtendedLayout(), edges);
  }
}

}  // namespace
