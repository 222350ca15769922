#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>
#include <QTest>

#include "platform/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace {

// Writes every lifecycle call into a shared journal as "name:call".
class JournalScreen : public ViewController {
 public:
  JournalScreen(QString name, QStringList *journal) : name_(std::move(name)), journal_(journal) {}

 protected:
  void viewDidLoad() override { note("load"); }
  void viewWillAppear(bool) override { note("willAppear"); }
  void viewDidAppear(bool) override { note("didAppear"); }
  void viewWillDisappear(bool) override { note("willDisappear"); }
  void viewDidDisappear(bool) override { note("didDisappear"); }

 private:
  void note(const char *call) { journal_->append(name_ + ":" + call); }
  QString name_;
  QStringList *journal_;
};

class ControllersTest : public ::testing::Test {
 protected:
  void SetUp() override { ApplicationWindow::shared().show(); }
  void TearDown() override {
    ViewController::setRootViewController(nullptr);
    ApplicationWindow::setScreenSize({375, 667});
  }
  QStringList journal;
};

TEST_F(ControllersTest, NavigationPushAndPopTellTheScreensInOrder) {
  auto *root = new JournalScreen("root", &journal);
  auto *nav = new NavigationController(root);
  ViewController::setRootViewController(nav);
  EXPECT_EQ(journal, QStringList({"root:load", "root:willAppear", "root:didAppear"}));
  EXPECT_TRUE(nav->isNavigationBarHidden());

  journal.clear();
  auto *second = new JournalScreen("second", &journal);
  nav->pushViewController(second, true);
  EXPECT_EQ(journal, QStringList({"second:load", "root:willDisappear", "second:willAppear",
                                  "root:didDisappear", "second:didAppear"}));
  EXPECT_EQ(nav->topViewController(), second);
  EXPECT_EQ(second->navigationController(), nav);
  EXPECT_TRUE(second->view()->isVisible());
  EXPECT_FALSE(root->view()->isVisible());

  journal.clear();
  QPointer<ViewController> popped = nav->popViewControllerAnimated(true);
  EXPECT_EQ(popped, second);
  EXPECT_EQ(journal, QStringList({"second:willDisappear", "root:willAppear", "second:didDisappear",
                                  "root:didAppear"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return popped.isNull(); }));

  journal.clear();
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

  JournalScreen stranger("stranger", &journal);
  EXPECT_TRUE(nav->popToViewController(&stranger, false).isEmpty());
  EXPECT_EQ(nav->viewControllers().size(), 4);

  journal.clear();
  EXPECT_EQ(nav->popToViewController(a, false), QList<ViewController *>({b, c}));
  EXPECT_EQ(nav->topViewController(), a);
  EXPECT_EQ(journal, QStringList({"c:willDisappear", "a:willAppear", "c:didDisappear", "a:didAppear"}));

  nav->pushViewController(new JournalScreen("d", &journal), false);
  EXPECT_EQ(nav->popToRootViewControllerAnimated(false).size(), 2);
  EXPECT_EQ(nav->viewControllers(), QList<ViewController *>({root}));
}

TEST_F(ControllersTest, NoAppearanceCallsWhileTheStackIsOffScreen) {
  auto *nav = new NavigationController(new JournalScreen("root", &journal));
  nav->pushViewController(new JournalScreen("second", &journal), false);
  EXPECT_EQ(journal, QStringList({"root:load", "second:load"}));
  ViewController::setRootViewController(nav);
  EXPECT_EQ(journal.mid(2), QStringList({"second:willAppear", "second:didAppear"}));
}

TEST_F(ControllersTest, TabsSelectByIndexAndShowTheirItems) {
  auto *tabs = new TabBarController();
  QList<ViewController *> roots;
  for (const QString name : {"home", "featured", "mine", "tools"}) {
    auto *screen = new JournalScreen(name, &journal);
    screen->tabBarItem().title = name;
    roots.append(new NavigationController(screen));
  }
  tabs->setViewControllers(roots);
  ViewController::setRootViewController(tabs);
  EXPECT_EQ(tabs->selectedIndex(), 0);
  EXPECT_EQ(tabs->tabBar()->items().size(), 4);
  EXPECT_EQ(tabs->tabBar()->items()[2].title, "mine");

  journal.clear();
  tabs->setSelectedIndex(2);
  EXPECT_EQ(journal,
            QStringList({"home:willDisappear", "mine:willAppear", "home:didDisappear", "mine:didAppear"}));
  EXPECT_EQ(tabs->tabBar()->selectedIndex(), 2);
  EXPECT_TRUE(roots[2]->view()->isVisible());
  EXPECT_FALSE(roots[0]->view()->isVisible());

  journal.clear();
  tabs->setSelectedIndex(7);
  tabs->setSelectedIndex(-1);
  EXPECT_EQ(tabs->selectedIndex(), 2);
  EXPECT_TRUE(journal.isEmpty());

  // A tap on the bar selects too.
  TabBar *bar = tabs->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->itemRect(1).center().toPoint());
  EXPECT_EQ(tabs->selectedIndex(), 1);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->view()->height() == screen.height(); }));

    EXPECT_EQ(tabs->tabBar()->geometry(), QRect(0, screen.height() - 49, screen.width(), 49));
    EXPECT_EQ(nav->view()->height(), screen.height() - 49);

    auto *plain = new JournalScreen("plain", &journal);
    nav->pushViewController(plain, false);
    EXPECT_TRUE(tabs->tabBar()->isVisible());

    auto *full = new JournalScreen("full", &journal);
    full->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(full, false);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_EQ(nav->view()->height(), screen.height());

    nav->popViewControllerAnimated(false);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    EXPECT_EQ(nav->view()->height(), screen.height() - 49);
  }
}

TEST_F(ControllersTest, ReplacingTheWindowRootRetiresTheOldOne) {
  auto *first = new JournalScreen("first", &journal);
  ViewController::setRootViewController(first);
  QPointer<ViewController> watch = first;
  auto *second = new JournalScreen("second", &journal);
  ViewController::setRootViewController(second);
  EXPECT_EQ(ViewController::rootViewController(), second);
  EXPECT_TRUE(journal.contains("first:didDisappear"));
  EXPECT_TRUE(journal.endsWith("second:didAppear"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }));
}

}  // namespace
