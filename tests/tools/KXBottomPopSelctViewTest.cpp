#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLooks.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/VirtualAnimations.h"
#include "tools/KXBottomPopSelctView.h"
#include "tools/KXDIVView.h"

namespace {

const QStringList kPayTitles = {QStringLiteral("微信支付"), QStringLiteral("网银支付")};
// As the forms pass them: one look name more than titles.
const QStringList kFormStyles = {QStringLiteral("successStyle"), QStringLiteral("defaultStyle"),
                                 QStringLiteral("cancelStyle")};
const QString kCountWarning = QStringLiteral("######注意:标题个数必须要和样式个数相同!");

// The normal-state box a look gives; null for a plain button.
QImage lookOf(const Button &button) { return button.backgroundImageForState(Button::Normal).bitmap(); }
QImage lookOf(ButtonLooks::Look look) {
  Button reference;
  ButtonLooks::apply(reference, look);
  return lookOf(reference);
}

struct RecordingDelegate : KXBottomPopSelctViewDeledge {
  void whenSelectViewTouchUpInside(int index) override { pressed.push_back(index); }
  std::vector<int> pressed;
};

// A shown window, instant animations, and the callback's numbers written
// down.
class KXBottomPopSelctViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    View::setAnimationsInstant(true);
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  }

  void TearDown() override {
    // The sheet and the overlay live on; leave them off the window.
    if (onWindow()) {
      KXBottomPoper::disMissPopSelectView(window());
      EXPECT_TRUE(QTest::qWaitFor([] { return !onWindow(); }));
    }
    sheet()->setDeldge(nullptr);
    sheet()->setWhenSelectViewTouchUpInside(nullptr);
    setScreen({375, 667});
    View::setAnimationsInstant(false);
  }

  static ApplicationWindow &window() { return ApplicationWindow::shared(); }
  static KXBottomPopSelctView *sheet() { return KXBottomPopSelctView::share(); }
  static KXDarkGlassView *glass() { return KXDarkGlassView::share(); }

  static void setScreen(QSize size) {
    ApplicationWindow::setScreenSize(size);
    ASSERT_TRUE(QTest::qWaitFor([size] { return window().size() == size; }));
  }

  void show(const QStringList &titles = kPayTitles, const QStringList &styles = kFormStyles) {
    KXBottomPoper::showPopWithButtonTitles_styles_whenButtonTouchUpInSideCallBack(
        window(), titles, styles, [this](int index) { pressed.push_back(index); });
  }

  static bool onWindow() {
    return sheet()->parentWidget() == &window() || glass()->parentWidget() == &window();
  }
  // Both leave the window once the slide down has ended.
  static bool hidden() {
    return QTest::qWaitFor([] { return !onWindow(); });
  }

  static void tap(QWidget *widget) { tapIn(widget, QRectF(widget->rect()).center()); }

  std::vector<int> pressed;
};

TEST_F(KXBottomPopSelctViewTest, StacksTheTitlesAndCancelAtTheBottomOfEveryScreenWidth) {
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    setScreen(screen);
    LogCapture log;
    show();
    // The forms' extra look name is reported, and the sheet shows anyway.
    EXPECT_EQ(log.lines, QStringList{kCountWarning});

    const double w = screen.width();
    EXPECT_EQ(sheet()->yTitles(), kPayTitles + QStringList{QStringLiteral("取消")});
    EXPECT_EQ(sheet()->frame(), QRectF(0, screen.height() - 215, w, 215));
    EXPECT_EQ(sheet()->yMainDivView()->frame(), QRectF(20, 20, w - 40, 175));
    EXPECT_EQ(glass()->frame(), QRectF(0, 0, w, screen.height()));
    EXPECT_DOUBLE_EQ(glass()->alpha(), 0.3);
    // Overlay under the sheet, both over whatever the window shows.
    EXPECT_EQ(sheet()->parentWidget(), &window());
    EXPECT_EQ(glass()->parentWidget(), &window());
    const QObjectList onTop = window().children();
    EXPECT_EQ(onTop.last(), sheet());
    EXPECT_LT(onTop.indexOf(glass()), onTop.indexOf(sheet()));

    const QList<Button *> buttons = sheet()->buttons();
    ASSERT_EQ(buttons.size(), 3);
    const QImage looks[] = {lookOf(ButtonLooks::Look::Success), lookOf(ButtonLooks::Look::Default),
                            lookOf(ButtonLooks::Look::Cancel)};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(buttons.at(i)->tag(), 1994 + i);
      EXPECT_EQ(buttons.at(i)->currentTitle(), sheet()->yTitles().at(i));
      EXPECT_EQ(buttons.at(i)->frame(), QRectF(0, 65 * i, w - 40, 45));
      EXPECT_EQ(buttons.at(i)->mapTo(&window(), QPoint(0, 0)).x(), 20);
      EXPECT_EQ(lookOf(*buttons.at(i)), looks[i]);
    }
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("bottom_pop_sheet_%1").arg(w)));
    KXBottomPoper::disMissPopSelectView(window());
    ASSERT_TRUE(hidden());
  }
}

// Each way out calls the block once with the button's number and slides the
// sheet out of the window; "取消" and the overlay both give the number of the
// caller's titles.
TEST_F(KXBottomPopSelctViewTest, EveryWayOutReportsItsNumberAndHides) {
  struct Case {
    const char *name;
    QStringList titles;
    int tapped;  // a button's number, or -1 for the overlay
    int expected;
  };
  const Case cases[] = {
      {"first title", kPayTitles, 0, 0}, {"second title", kPayTitles, 1, 1},
      {"cancel", kPayTitles, 2, 2},      {"overlay", kPayTitles, -1, 2},
      {"cancel alone", {}, 0, 0},        {"overlay, one title", {QStringLiteral("刷身份证")}, -1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    pressed.clear();
    show(c.titles, kFormStyles.mid(0, c.titles.size()));
    if (c.tapped < 0) {
      // Above the sheet, where only the overlay lies.
      tapIn(&window(), QPointF(100, 100));
    } else {
      tap(sheet()->buttons().at(c.tapped));
    }
    EXPECT_EQ(pressed, std::vector<int>{c.expected});
    // On its way down to just below the screen.
    EXPECT_EQ(sheet()->frame().top(), window().height());
    EXPECT_DOUBLE_EQ(glass()->alpha(), 0);
    EXPECT_TRUE(hidden());
  }
}

// The sheet and the overlay stay on the window while the sheet slides out; a
// second tap then, on a button or on the overlay, is not the order step again.
// Both taps come straight to the sheet and the overlay, so the slide-out
// cannot end between them.
TEST_F(KXBottomPopSelctViewTest, OneAnswerPerShowingEvenWhenTappedAgainWhileSlidingOut) {
  struct Case {
    const char *name;
    int first;   // a button's number, or -1 for the overlay
    int second;  // the same, while the sheet slides out
    int expected;
  };
  const Case cases[] = {
      {"a title, then the other title", 0, 1, 0}, {"a title twice", 1, 1, 1},
      {"a title, then the overlay", 0, -1, 0},    {"the overlay, then a title", -1, 0, 2},
      {"the overlay twice", -1, -1, 2},
  };
  const auto touch = [](int number) {
    if (number < 0) {
      const QPointF at(100, 100);
      QMouseEvent press(QEvent::MouseButtonPress, at, glass()->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(glass(), &press);
    } else {
      sheet()->whenButtonTouch(*sheet()->buttons().at(number));
    }
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDelegate delegate;
    sheet()->setDeldge(&delegate);
    pressed.clear();
    show();
    touch(c.first);
    ASSERT_EQ(pressed, std::vector<int>{c.expected});
    ASSERT_TRUE(onWindow());
    touch(c.second);
    EXPECT_EQ(pressed, std::vector<int>{c.expected});
    EXPECT_EQ(delegate.pressed.size(), c.first < 0 ? 0u : 1u);
    EXPECT_TRUE(hidden());
    sheet()->setDeldge(nullptr);
  }

  // The next showing answers again, to a finger's tap.
  pressed.clear();
  show();
  tap(sheet()->buttons().at(1));
  EXPECT_EQ(pressed, std::vector<int>{1});
  EXPECT_TRUE(hidden());
}

TEST_F(KXBottomPopSelctViewTest, SlidesUpAndDownOverAThirdOfASecond) {
  VirtualAnimations clock;
  View::setAnimationsInstant(false);
  show();
  const double h = window().height();
  // Starts below the screen and rises.
  EXPECT_GT(sheet()->presentation().frame.top(), h - 215);
  clock.advanceBy(150);
  EXPECT_GT(sheet()->presentation().frame.top(), h - 215);
  EXPECT_LT(sheet()->presentation().frame.top(), h);
  clock.advanceBy(200);
  EXPECT_EQ(sheet()->presentation().frame.top(), h - 215);
  EXPECT_DOUBLE_EQ(glass()->presentation().alpha, 0.3);

  tap(sheet()->buttons().at(0));
  EXPECT_EQ(pressed, std::vector<int>{0});
  // Still on the window while it slides.
  EXPECT_TRUE(onWindow());
  clock.advanceBy(250);
  EXPECT_TRUE(onWindow());
  clock.advanceBy(100);
  EXPECT_FALSE(onWindow());
}

TEST_F(KXBottomPopSelctViewTest, LookNamesGoByIndexAndUnknownOnesLeaveThePlainButton) {
  LogCapture log;
  show({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
       {QStringLiteral("DangerStyle"), QStringLiteral("cancelStyle"), QStringLiteral("primaryStyle"),
        QStringLiteral("defaultStyle")});
  // Equal counts: nothing to report.
  EXPECT_TRUE(log.lines.isEmpty());
  const QList<Button *> buttons = sheet()->buttons();
  ASSERT_EQ(buttons.size(), 5);
  EXPECT_EQ(lookOf(*buttons.at(0)), lookOf(ButtonLooks::Look::Danger));
  EXPECT_EQ(lookOf(*buttons.at(1)), lookOf(ButtonLooks::Look::Cancel));
  EXPECT_TRUE(lookOf(*buttons.at(2)).isNull());
  EXPECT_EQ(lookOf(*buttons.at(3)), lookOf(ButtonLooks::Look::Default));
  EXPECT_EQ(lookOf(*buttons.at(4)), lookOf(ButtonLooks::Look::Cancel));

  // Fewer look names than titles: the title without one stays plain.
  show(kPayTitles, {QStringLiteral("successStyle")});
  EXPECT_EQ(log.lines, QStringList{kCountWarning});
  ASSERT_EQ(sheet()->buttons().size(), 3);
  EXPECT_EQ(lookOf(*sheet()->buttons().at(0)), lookOf(ButtonLooks::Look::Success));
  EXPECT_TRUE(lookOf(*sheet()->buttons().at(1)).isNull());
  EXPECT_EQ(sheet()->frame().height(), 215);
}

// The delegate hears of buttons only, before the block; the overlay tells the
// block alone.
TEST_F(KXBottomPopSelctViewTest, DelegateHearsOfButtonsButNotOfTheOverlay) {
  RecordingDelegate delegate;
  show();
  KXBottomPoper::showPopWithButtonTitles_styles_deledge(window(), kPayTitles, kFormStyles.mid(0, 2),
                                                        &delegate);
  EXPECT_EQ(sheet()->buttons().size(), 3);
  tap(sheet()->buttons().at(1));
  EXPECT_EQ(delegate.pressed, std::vector<int>{1});
  // The block of the earlier show stays stored and hears it too.
  EXPECT_EQ(pressed, std::vector<int>{1});
  ASSERT_TRUE(hidden());

  KXBottomPoper::showPopWithButtonTitles_styles_deledge(window(), kPayTitles, kFormStyles.mid(0, 2),
                                                        &delegate);
  tapIn(&window(), QPointF(100, 100));
  EXPECT_EQ(delegate.pressed, std::vector<int>{1});
  EXPECT_EQ(pressed, (std::vector<int>{1, 2}));
  ASSERT_TRUE(hidden());

  // Neither block nor delegate: a press only hides the sheet.
  sheet()->setDeldge(nullptr);
  sheet()->setWhenSelectViewTouchUpInside(nullptr);
  KXBottomPoper::showPopWithButtonTitles_styles_deledge(window(), kPayTitles, kFormStyles.mid(0, 2), nullptr);
  tap(sheet()->buttons().at(0));
  EXPECT_TRUE(hidden());
  EXPECT_EQ(pressed.size(), 2u);
}

// The sheet outlives the screens: a delegate gone since an earlier show is
// not told of a later one, which only its own block hears.
TEST_F(KXBottomPopSelctViewTest, ADelegateGoneSinceAnEarlierShowIsNotTold) {
  std::vector<int> heardByTheGone;
  struct TellingDelegate : KXBottomPopSelctViewDeledge {
    explicit TellingDelegate(std::vector<int> &heard) : heard(heard) {}
    void whenSelectViewTouchUpInside(int index) override { heard.push_back(index); }
    std::vector<int> &heard;
  };
  auto delegate = std::make_unique<TellingDelegate>(heardByTheGone);
  KXBottomPoper::showPopWithButtonTitles_styles_deledge(window(), kPayTitles, kFormStyles.mid(0, 2),
                                                        delegate.get());
  tap(sheet()->buttons().at(0));
  ASSERT_EQ(heardByTheGone, std::vector<int>{0});
  ASSERT_TRUE(hidden());

  delegate.reset();
  ASSERT_EQ(sheet()->deldge(), nullptr);
  show();
  tap(sheet()->buttons().at(1));
  EXPECT_EQ(pressed, std::vector<int>{1});
  EXPECT_EQ(heardByTheGone, std::vector<int>{0});
  EXPECT_TRUE(hidden());
}

TEST(KXDIVViewTest, FlowsViewsIntoRowsAndFollowsTheLowest) {
  struct Case {
    const char *name;
    QList<QSizeF> sizes;
    float marginRight, marginTop, paddingLeft;
    QList<QPointF> expected;
    double height;
  };
  const Case cases[] = {
      {"third view breaks the row",
       {{100, 30}, {100, 30}, {100, 30}, {100, 30}},
       10,
       5,
       10,
       {{10, 0}, {120, 0}, {10, 35}, {120, 35}},
       65},
      {"full-width views, one per row",
       {{320, 45}, {320, 45}, {320, 45}},
       0,
       20,
       0,
       {{0, 0}, {0, 65}, {0, 130}},
       175},
      // The break goes below the previous view, not below the row's lowest.
      {"row of mixed heights", {{150, 50}, {150, 20}, {150, 20}}, 10, 5, 0, {{0, 0}, {160, 0}, {0, 25}}, 50},
      {"no views", {}, 10, 5, 10, {}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KXDIVView container(QRectF(0, 0, 320, 999));
    QList<View *> views;
    for (const QSizeF size : c.sizes) views.append(new View(QRectF(QPointF(), size)));
    container.setViews(views, c.marginRight, c.marginTop, c.paddingLeft);
    ASSERT_EQ(container.viewsArray().size(), views.size() + 1);
    EXPECT_EQ(container.viewsArray().first()->frame(), QRectF(c.paddingLeft - c.marginRight, 0, 0, 0));
    for (int i = 0; i < views.size(); ++i) {
      EXPECT_EQ(views.at(i)->parentWidget(), &container);
      EXPECT_EQ(views.at(i)->frame().topLeft(), c.expected.at(i)) << i;
    }
    EXPECT_EQ(container.frame().height(), c.height);
  }
}

TEST(KXDIVViewTest, LayingOutAgainDropsTheEarlierViews) {
  KXDIVView container(QRectF(0, 0, 320, 0));
  QPointer<View> first = new View(QRectF(0, 0, 100, 30));
  container.setViews({first.data()}, 0, 0, 0);
  EXPECT_EQ(container.frame().height(), 30);
  auto *second = new View(QRectF(0, 0, 100, 40));
  container.setViews({second}, 0, 0, 0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(container.viewsArray().size(), 2);
  EXPECT_EQ(container.frame().height(), 40);
  container.clearSubView();
  EXPECT_TRUE(container.viewsArray().isEmpty());
  container.resizeSubViewFrame();
  EXPECT_EQ(container.frame().height(), 0);
}

}  // namespace
