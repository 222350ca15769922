#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <vector>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"

namespace {

// Writes every lifecycle call into a shared journal as "name:call"; its view
// is white with a text field near the top.
class ModalJournalScreen : public ViewController {
 public:
  ModalJournalScreen(QString name, QStringList *journal) : name_(std::move(name)), journal_(journal) {}

  TextField *field = nullptr;

 protected:
  void viewDidLoad() override {
    note("load");
    view()->setBackgroundColor(Qt::white);
    field = new TextField(QRectF(20, 120, 200, 30), view());
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
  }
  void viewWillAppear(bool) override { note("willAppear"); }
  void viewDidAppear(bool) override { note("didAppear"); }
  void viewWillDisappear(bool) override { note("willDisappear"); }
  void viewDidDisappear(bool) override { note("didDisappear"); }

 private:
  void note(const char *call) { journal_->append(name_ + ":" + call); }
  QString name_;
  QStringList *journal_;
};

// A navigation stack with one screen as the window's root, laid out and
// ready for clicks through the window.
class ModalAndNavigationBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window().show();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    root = new ModalJournalScreen("root", &journal);
    root->setTitle(QStringLiteral("商品"));
    nav = new NavigationController(root);
    ViewController::setRootViewController(nav);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->view()->geometry() == window().rect(); }));
    journal.clear();
  }
  void TearDown() override {
    ViewController::setRootViewController(nullptr);
    ScrollView::setAnimationsInstant(false);
    ApplicationWindow::setScreenSize({375, 667});
  }

  static ApplicationWindow &window() { return ApplicationWindow::shared(); }
  static void click(QWidget *widget) {
    const QPoint at = widget->mapTo(&window(), widget->rect().center());
    QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {}, at);
  }

  QStringList journal;
  ModalJournalScreen *root = nullptr;
  NavigationController *nav = nullptr;
};

TEST_F(ModalAndNavigationBarTest, PresentAndDismissKeepThePresentersStateInThePhonesOrder) {
  click(root->field);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hello"));
  ASSERT_EQ(root->field->text(), QStringLiteral("hello"));

  QPointer<ModalJournalScreen> modal = new ModalJournalScreen("modal", &journal);
  int presented = 0;
  root->presentViewController_animated_completion(modal, true, [&] { ++presented; });
  // It starts below the window and has not arrived yet.
  EXPECT_EQ(modal->view()->frame(), QRectF(QPointF(0, window().height()), QSizeF(window().size())));
  EXPECT_EQ(journal, QStringList({"modal:load", "root:willDisappear", "modal:willAppear"}));
  EXPECT_EQ(presented, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return presented > 0; }));
  EXPECT_EQ(journal, QStringList({"modal:load", "root:willDisappear", "modal:willAppear", "modal:didAppear",
                                  "root:didDisappear"}));
  EXPECT_EQ(modal->view()->frame(), QRectF(window().rect()));
  EXPECT_TRUE(modal->view()->isVisible());
  EXPECT_FALSE(root->view()->isVisible());
  // Children ask through their outermost container.
  EXPECT_EQ(root->presentedViewController(), modal);
  EXPECT_EQ(nav->presentedViewController(), modal);
  EXPECT_EQ(modal->presentingViewController(), nav);
  EXPECT_EQ(modal->presentedViewController(), nullptr);

  journal.clear();
  int dismissed = 0;
  modal->dismissViewControllerAnimated_completion(true, [&] { ++dismissed; });
  EXPECT_EQ(journal, QStringList({"modal:willDisappear", "root:willAppear"}));
  EXPECT_TRUE(root->view()->isVisible());  // beneath the one sliding away
  ASSERT_TRUE(QTest::qWaitFor([&] { return dismissed > 0; }));
  EXPECT_EQ(journal,
            QStringList({"modal:willDisappear", "root:willAppear", "root:didAppear", "modal:didDisappear"}));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return modal.isNull(); }));
  EXPECT_EQ(root->field->text(), QStringLiteral("hello"));
  EXPECT_EQ(presented, 1);
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(journal.count("root:load"), 0);  // the same view, not a new one
}

TEST_F(ModalAndNavigationBarTest, EitherSideMayDismiss) {
  ScrollView::setAnimationsInstant(true);
  struct Case {
    const char *who;
    std::function<ViewController *(ViewController *modal)> caller;
  };
  const std::vector<Case> cases = {
      {"the presented screen", [](ViewController *modal) { return modal; }},
      {"the screen that presented", [this](ViewController *) { return root; }},
      {"the stack around it", [this](ViewController *) { return nav; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.who);
    QPointer<ModalJournalScreen> modal = new ModalJournalScreen("modal", &journal);
    int presented = 0;
    root->presentViewController_animated_completion(modal, true, [&] { ++presented; });
    EXPECT_EQ(presented, 1);  // animations off: done before the call returns
    journal.clear();
    int dismissed = 0;
    c.caller(modal)->dismissViewControllerAnimated_completion(true, [&] { ++dismissed; });
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(journal, QStringList({"modal:willDisappear", "root:willAppear", "root:didAppear",
                                    "modal:didDisappear"}));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return modal.isNull(); }));
  }

  // Nothing presented: nothing happens.
  journal.clear();
  int dismissed = 0;
  root->dismissViewControllerAnimated_completion(false, [&] { ++dismissed; });
  EXPECT_EQ(dismissed, 0);
  EXPECT_TRUE(journal.isEmpty());
}

TEST_F(ModalAndNavigationBarTest, PresentingWhereThePhoneRefusesDoesNothingButWarn) {
  ScrollView::setAnimationsInstant(true);
  auto *modal = new ModalJournalScreen("modal", &journal);
  root->presentViewController_animated_completion(modal, false, {});
  ModalJournalScreen detached("detached", &journal);
  auto *stranger = new ModalJournalScreen("stranger", &journal);

  struct Case {
    const char *what;
    ViewController *from;
    ViewController *shown;
    const char *warning;
  };
  const std::vector<Case> cases = {
      {"while presenting", root, stranger, "which is already presenting"},
      {"from outside the window", &detached, stranger, "not in the window hierarchy"},
      {"a screen shown already", modal, root, "which is shown already"},
      {"the window's root", modal, nav, "which is shown already"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    journal.clear();
    int completions = 0;
    c.from->presentViewController_animated_completion(c.shown, false, [&] { ++completions; });
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains(QLatin1String(c.warning))) << log.lines[0].toStdString();
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(nav->presentedViewController(), modal);
    EXPECT_EQ(modal->presentedViewController(), nullptr);
  }
  EXPECT_FALSE(stranger->isViewLoaded());
  delete stranger;
}

TEST_F(ModalAndNavigationBarTest, APresentedStackPushesAndPresentsInTurn) {
  ScrollView::setAnimationsInstant(true);
  // A stack of its own, as a picker brings.
  auto *pickerRoot = new ModalJournalScreen("picker", &journal);
  QPointer<NavigationController> picker = new NavigationController(pickerRoot);
  root->presentViewController_animated_completion(picker, true, {});
  auto *album = new ModalJournalScreen("album", &journal);
  picker->pushViewController(album, false);
  EXPECT_TRUE(album->view()->isVisible());
  EXPECT_TRUE(journal.endsWith("album:didAppear"));

  // Over it, one more; the root takes both away, the one between quietly.
  QPointer<ModalJournalScreen> sheet = new ModalJournalScreen("sheet", &journal);
  album->presentViewController_animated_completion(sheet, true, {});
  EXPECT_EQ(album->presentedViewController(), sheet);
  EXPECT_EQ(sheet->presentingViewController(), picker);
  journal.clear();
  int dismissed = 0;
  root->dismissViewControllerAnimated_completion(true, [&] { ++dismissed; });
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(journal,
            QStringList({"sheet:willDisappear", "root:willAppear", "root:didAppear", "sheet:didDisappear"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return picker.isNull() && sheet.isNull(); }));
  EXPECT_TRUE(root->view()->isVisible());
}

TEST_F(ModalAndNavigationBarTest, ADismissalCalledMidArrivalWaitsForNothing) {
  QPointer<ModalJournalScreen> modal = new ModalJournalScreen("modal", &journal);
  QStringList order;
  root->presentViewController_animated_completion(modal, true, [&] { order << "presented"; });
  modal->dismissViewControllerAnimated_completion(true, [&] { order << "dismissed"; });
  // The arrival ends at once, so the journal stays balanced.
  EXPECT_EQ(order, QStringList({"presented"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }));
  EXPECT_EQ(order, QStringList({"presented", "dismissed"}));
  EXPECT_EQ(journal.count("root:didAppear"), 1);
  EXPECT_EQ(journal.count("modal:didDisappear"), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return modal.isNull(); }));
}

TEST_F(ModalAndNavigationBarTest, ReplacingTheWindowRootTakesAwayWhatItPresents) {
  ScrollView::setAnimationsInstant(true);
  QPointer<ModalJournalScreen> modal = new ModalJournalScreen("modal", &journal);
  root->presentViewController_animated_completion(modal, false, {});
  journal.clear();
  ViewController::setRootViewController(new ModalJournalScreen("next", &journal));
  // Only what was on screen disappears.
  EXPECT_EQ(journal.filter("Disappear"), QStringList({"modal:willDisappear", "modal:didDisappear"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return modal.isNull(); }));
}

TEST_F(ModalAndNavigationBarTest, APresentedScreenCoversTheWindowAtEachSize) {
  ScrollView::setAnimationsInstant(true);
  auto *modal = new ModalJournalScreen("modal", &journal);
  root->presentViewController_animated_completion(modal, true, {});
  for (const QSize screen : {QSize(320, 568), QSize(414, 736)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    EXPECT_EQ(modal->view()->frame(), QRectF(QPointF(0, 0), QSizeF(screen)));
  }
}

TEST_F(ModalAndNavigationBarTest, TheBarIsHiddenByDefaultAndShownCarriesTitleBackAndRightButton) {
  NavigationBar *bar = nav->navigationBar();
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(root->view()->frame(), QRectF(window().rect()));

  nav->setNavigationBarHidden(false);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->frame(), QRectF(0, 0, window().width(), NavigationBar::kHeight));
  EXPECT_EQ(root->view()->frame().top(), NavigationBar::kHeight);
  EXPECT_EQ(bar->title(), QStringLiteral("商品"));
  EXPECT_FALSE(bar->backButton()->isVisible());

  auto *detail = new ModalJournalScreen("detail", &journal);
  detail->setTitle(QStringLiteral("详情"));
  auto *share = new Button();
  share->setTitle(QStringLiteral("分享"));
  int shared = 0;
  share->addTarget(Button::Event::TouchUpInside, [&] { ++shared; });
  detail->navigationItem().setRightBarButtonItem(share);
  nav->pushViewController(detail, true);
  EXPECT_EQ(bar->title(), QStringLiteral("详情"));
  EXPECT_TRUE(bar->backButton()->isVisible());
  EXPECT_EQ(bar->rightButton(), share);
  EXPECT_TRUE(share->isVisible());
  EXPECT_EQ(share->frame().right(), window().width() - 4);
  click(share);
  EXPECT_EQ(shared, 1);

  // A new title shows at once.
  detail->setTitle(QStringLiteral("商品详情"));
  EXPECT_EQ(bar->title(), QStringLiteral("商品详情"));

  QPointer<ViewController> watch = detail;
  QPointer<Button> watchShare = share;
  journal.clear();
  click(bar->backButton());
  EXPECT_EQ(nav->topViewController(), root);
  EXPECT_EQ(journal, QStringList({"detail:willDisappear", "root:willAppear", "detail:didDisappear",
                                  "root:didAppear"}));
  EXPECT_EQ(bar->title(), QStringLiteral("商品"));
  EXPECT_FALSE(bar->backButton()->isVisible());
  EXPECT_EQ(bar->rightButton(), nullptr);
  EXPECT_FALSE(share->isVisible());
  // The button goes with its screen.
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isNull() && watchShare.isNull(); }));
}

TEST_F(ModalAndNavigationBarTest, ReplacingTheRightButtonShowsTheNewOneAndDropsTheOld) {
  nav->setNavigationBarHidden(false);
  QPointer<Button> first = new Button();
  first->setTitle(QStringLiteral("编辑"));
  root->navigationItem().setRightBarButtonItem(first);
  EXPECT_EQ(nav->navigationBar()->rightButton(), first);
  auto *second = new Button();
  second->setTitle(QStringLiteral("完成"));
  root->navigationItem().setRightBarButtonItem(second);
  EXPECT_EQ(nav->navigationBar()->rightButton(), second);
  EXPECT_TRUE(second->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));
  root->navigationItem().setRightBarButtonItem(nullptr);
  EXPECT_EQ(nav->navigationBar()->rightButton(), nullptr);
}

// Pictures of the bar and of a presented screen, against their references.
TEST_F(ModalAndNavigationBarTest, Screenshots) {
  ScrollView::setAnimationsInstant(true);
  window().statusBar()->setStatusBarHidden(false);
  nav->setNavigationBarHidden(false);
  auto *detail = new ModalJournalScreen("detail", &journal);
  detail->setTitle(QStringLiteral("商品详情"));
  auto *done = new Button();
  done->setTitle(QStringLiteral("完成"));
  done->setTitleColor(QColor(0x00, 0x7a, 0xff));
  done->setTitleColor(QColor(0x00, 0x7a, 0xff, 80), Button::Highlighted);
  done->setTitleFont(Font::systemFont(17));
  detail->navigationItem().setRightBarButtonItem(done);
  nav->pushViewController(detail, false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("navigation-bar-375x667")));

  // A picker's shape: a stack of its own, with its bar and a cancel button.
  auto *albums = new ModalJournalScreen("albums", &journal);
  albums->setTitle(QStringLiteral("照片"));
  auto *cancel = new Button();
  cancel->setTitle(QStringLiteral("取消"));
  cancel->setTitleColor(QColor(0x00, 0x7a, 0xff));
  cancel->setTitleFont(Font::systemFont(17));
  albums->navigationItem().setRightBarButtonItem(cancel);
  auto *picker = new NavigationController(albums);
  picker->setNavigationBarHidden(false);
  detail->presentViewController_animated_completion(picker, true, {});
  auto *label = new Label(QRectF(0, 40, window().width(), 30), albums->view());
  label->setText(QStringLiteral("相机胶卷"));
  label->setTextAlignment(Qt::AlignHCenter);
  albums->view()->setBackgroundColor(QColor(0xef, 0xef, 0xf4));
  QCoreApplication::processEvents();
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("presented-screen-375x667")));
  window().statusBar()->setStatusBarHidden(true);
}

}  // namespace
