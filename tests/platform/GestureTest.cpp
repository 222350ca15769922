/*
 * Drives the gesture recognisers through mouse events sent by QTest to a real shown window, and
 * checks what their actions are called with. The fixture's recorder turns each action call into a
 * state word in `states`, so most tests compare lists of words. VirtualGestureTest puts the Clock
 * on virtual time, so long presses are timed by Clock::advance rather than by waiting. Other tests
 * cover recognisers competing with each other and with buttons and text views beneath them, a
 * delegate that filters touches, and views owning and deleting their recognisers.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <vector>

#include "platform/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/View.h"
#include "tests/support/DeferredDeletes.h"

namespace {

using State = GestureRecognizer::State;

// Gives each State the lower-case word the expected lists use; "?" is reached only for a value
// outside the enumerators.
const char *stateName(State state) {
  switch (state) {
    case State::Possible:
      return "possible";
    case State::Began:
      return "began";
    case State::Changed:
      return "changed";
    case State::Ended:
      return "ended";
    case State::Cancelled:
      return "cancelled";
    case State::Failed:
      return "failed";
  }
  return "?";
}

// A shown 320 x 480 window; the events go to the window, which picks the
// widget under the point, as the mouse does.
class GestureTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE stops the test in SetUp if the window is never exposed, so no events go to a
  // window that is not on screen.
  void SetUp() override {
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  }

  QWindow *window() { return root.windowHandle(); }
  // QTest waits delayMs before sending each event, so these delays are the real time between
  // events that speed-based checks (pan velocity, swipe) measure.
  void press(QPoint at, int delayMs = 20) { QTest::mousePress(window(), Qt::LeftButton, {}, at, delayMs); }
  void moveTo(QPoint at, int delayMs = 20) { QTest::mouseMove(window(), at, delayMs); }
  void release(QPoint at, int delayMs = 20) {
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at, delayMs);
  }
  void click(QPoint at, int delayMs = 20) {
    // delayMs is the gap before the press, which keeps this click apart from whatever came before
    // it; the release always follows 20 ms later.
    press(at, delayMs);
    release(at, 20);
  }
  // The finger goes down, moves to `to` in `steps` equal moves of `stepMs`
  // each, and lifts there after `restMs`.
  void drag(QPoint from, QPoint to, int steps, int stepMs, int restMs = 20) {
    press(from);
    // Multiplying before dividing puts step i exactly i/steps of the way: from (150, 200) to (210,
    // 230) in 3 steps the finger goes to (170, 210), (190, 220) and (210, 230).
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * i / steps, stepMs);
    release(to, restMs);
  }

  // Writes down the state of each call of the recogniser's action.
  GestureRecognizer::Action recorder() {
    // Each action call appends one word to the fixture's `states`, in call order.
    return [this](GestureRecognizer &recognizer) { states.append(stateName(recognizer.state())); };
  }

  // All points the tests send are in this view's coordinates, which are the window's since it sits
  // at the origin.
  View root{QRectF(0, 0, 320, 480)};
  QStringList states;
};

// Virtual time from the start of each test, for the long press.
class VirtualGestureTest : public GestureTest {
 protected:
  void SetUp() override {
    // The clock turns virtual before the base SetUp, so the whole test, showing the window
    // included, runs on virtual time.
    Clock::setVirtual(true);
    GestureTest::SetUp();
  }
  void TearDown() override {
    // Objects scheduled for deletion during the test are destroyed while the clock is still
    // virtual; the clock then returns to real time for the next test.
    deliverDeferredDeletes();
    Clock::setVirtual(false);
  }
};

// The test mouse keeps separate clicks a double-click time apart: only its
// double click is quick.
TEST_F(GestureTest, ADoubleTapFiresOnTheSecondQuickClickOnly) {
  struct Case {
    const char *name;
    QStringList clicks;  // "click" or "double", in turn
    QStringList expected;
  };
  // Slow clicks never pair up, whatever comes before them, and each quick pair ends the gesture
  // once.
  const Case cases[] = {
      {"one click", {"click"}, {}},
      {"a double click", {"double"}, {"ended"}},
      {"two slow clicks", {"click", "click"}, {}},
      {"a slow click, then a double click", {"click", "double"}, {"ended"}},
      {"two double clicks", {"double", "double"}, {"ended", "ended"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recogniser for each case, removed at the end of the case, so taps counted in one
    // case cannot carry into the next.
    auto *tap = new TapGestureRecognizer(recorder());
    tap->setNumberOfTapsRequired(2);
    root.addGestureRecognizer(tap);
    states.clear();
    for (const QString &kind : c.clicks) {
      if (kind == QLatin1String("double")) {
        // mouseDClick is the only input here that puts two clicks within the double-click time.
        QTest::mouseDClick(window(), Qt::LeftButton, {}, QPoint(100, 100), 100);
      } else {
        click(QPoint(100, 100), 100);
      }
    }
    EXPECT_EQ(states, c.expected);
    // After ending, the recogniser is back in Possible, ready for the next gesture.
    EXPECT_EQ(tap->state(), State::Possible);
    root.removeGestureRecognizer(tap);
  }
}

TEST_F(GestureTest, ASingleTapFiresOnAClickAndNotOnADrag) {
  auto *target = new View(QRectF(40, 60, 200, 200), &root);
  target->setBoundsOrigin(QPointF(0, -10));
  QPointF location;
  auto *tap = new TapGestureRecognizer([&](GestureRecognizer &recognizer) {
    states.append(stateName(recognizer.state()));
    // The location is taken during the action call, in target's own coordinates, so it reflects
    // the bounds origin set above.
    location = recognizer.locationInView(target);
  });
  target->addGestureRecognizer(tap);
  struct Case {
    const char *name;
    QPoint to;  // where the finger lifts, from (100, 100)
    QStringList expected;
  };
  const Case cases[] = {
      {"a click", QPoint(100, 100), {"ended"}},
      {"a wobble", QPoint(104, 103), {"ended"}},
      {"a drag", QPoint(140, 100), {}},
  };
  // `location` keeps the last case that fired, the wobble lifting at (104, 103): minus the frame
  // origin (40, 60) that is (64, 43), plus the bounds origin (0, -10) it becomes (64, 33).
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    states.clear();
    drag(QPoint(100, 100), c.to, 2, 30);
    EXPECT_EQ(states, c.expected);
  }
  // In the view's own coordinates: its bounds start 10 points up.
  EXPECT_EQ(location, QPointF(64, 33));
}

TEST_F(VirtualGestureTest, ALongPressBeginsAfterHalfASecondHeld) {
  auto *label = new View(QRectF(20, 20, 200, 40), &root);
  auto *press = new LongPressGestureRecognizer(recorder());
  label->addGestureRecognizer(press);
  // 0.5 s: 499 ms of virtual time is not enough, and one more millisecond begins it.
  EXPECT_DOUBLE_EQ(press->minimumPressDuration(), 0.5);

  this->press(QPoint(50, 40));
  Clock::advance(499);
  EXPECT_TRUE(states.isEmpty());
  Clock::advance(1);
  EXPECT_EQ(states, QStringList({"began"}));
  // Once began, a move is reported as changed instead of failing the press, and the lift ends it.
  moveTo(QPoint(120, 40));
  release(QPoint(120, 40));
  EXPECT_EQ(states, QStringList({"began", "changed", "ended"}));
  EXPECT_EQ(press->state(), State::Possible);
}

TEST_F(VirtualGestureTest, ALongPressFailsWhenLiftedOrMovedEarly) {
  auto *label = new View(QRectF(20, 20, 200, 40), &root);
  label->addGestureRecognizer(new LongPressGestureRecognizer(recorder()));
  struct Case {
    const char *name;
    std::function<void()> early;
  };
  const Case cases[] = {
      {"lifted", [&] { release(QPoint(50, 40)); }},
      {"moved away", [&] { moveTo(QPoint(80, 40)); }},
  };
  // `states` is not cleared between cases; both expect it empty, so a firing in either case fails
  // the test.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    press(QPoint(50, 40));
    // The gesture is broken at 300 ms, then 500 ms more passes the threshold, showing that the
    // earlier failure stands.
    Clock::advance(300);
    c.early();
    Clock::advance(500);
    release(QPoint(80, 40));
    EXPECT_TRUE(states.isEmpty());
  }
}

// The action moves `menu` by each reported translation and then sets it back to zero, so every
// call reports only the movement since the previous call.
TEST_F(GestureTest, APanReportsItsTranslationAndMovesAView) {
  auto *menu = new View(QRectF(0, 0, 100, 480), &root);
  auto *pan = new PanGestureRecognizer;
  QList<QPointF> translations;
  QList<QPointF> velocities;
  pan->addTarget([&](GestureRecognizer &recognizer) {
    auto &panning = static_cast<PanGestureRecognizer &>(recognizer);
    states.append(stateName(panning.state()));
    translations.append(panning.translationInView(&root));
    velocities.append(panning.velocityInView(&root));
    // Follows the finger by what it moved since the last call.
    menu->setCenter(menu->center() + QPointF(panning.translationInView(&root).x(), 0));
    // Without this reset the translations would add up, (20, 10) then (40, 20) and so on, and the
    // menu would move much further than the finger.
    panning.setTranslation_inView(QPointF(), &root);
  });
  root.addGestureRecognizer(pan);

  // Three moves of (20, 10) at 50 ms each, then a 500 ms rest before the lift.
  drag(QPoint(150, 200), QPoint(210, 230), 3, 50, 500);
  EXPECT_EQ(states, QStringList({"began", "changed", "changed", "ended"}));
  // The lift adds no movement since the last reset, hence (0, 0) in the ended call.
  EXPECT_EQ(translations, QList<QPointF>({{20, 10}, {20, 10}, {20, 10}, {0, 0}}));
  // 20 points in 50 ms; the finger rested before it lifted.
  EXPECT_EQ(velocities, QList<QPointF>({{400, 200}, {400, 200}, {400, 200}, {0, 0}}));
  // Three changes of 20 points each move the menu's x from 0 to 60.
  EXPECT_EQ(menu->frame(), QRectF(60, 0, 100, 480));

  // Less than the start distance is no pan.
  states.clear();
  // A lift 5 points from the press gets no action call at all, and the recogniser stays Possible.
  drag(QPoint(150, 200), QPoint(154, 203), 2, 50);
  EXPECT_TRUE(states.isEmpty());
  EXPECT_EQ(pan->state(), State::Possible);
}

TEST_F(GestureTest, ASwipeIsAQuickStrokeInAnAllowedDirection) {
  struct Case {
    const char *name;
    int directions;
    QPoint to;  // from (200, 200), in three moves
    int stepMs;
    bool fires;
  };
  // Each case moves the finger in three moves of stepMs each; slow uses 300 ms moves, short covers
  // only 30 points, diagonal goes as far down as left.
  const Case cases[] = {
      {"quick left", SwipeGestureRecognizer::Left, QPoint(100, 200), 30, true},
      {"quick right, left wanted", SwipeGestureRecognizer::Left, QPoint(300, 200), 30, false},
      {"quick right, either wanted", SwipeGestureRecognizer::Left | SwipeGestureRecognizer::Right,
       QPoint(300, 200), 30, true},
      {"slow left", SwipeGestureRecognizer::Left, QPoint(100, 200), 300, false},
      {"short left", SwipeGestureRecognizer::Left, QPoint(170, 200), 30, false},
      {"diagonal", SwipeGestureRecognizer::Left, QPoint(100, 300), 30, false},
      {"quick up", SwipeGestureRecognizer::Up, QPoint(200, 100), 30, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recogniser per case, removed afterwards, so each direction mask is tried on its own.
    auto *swipe = new SwipeGestureRecognizer(recorder());
    swipe->setDirection(c.directions);
    root.addGestureRecognizer(swipe);
    states.clear();
    drag(QPoint(200, 200), c.to, 3, c.stepMs);
    EXPECT_EQ(states, c.fires ? QStringList({"ended"}) : QStringList());
    root.removeGestureRecognizer(swipe);
  }
}

// A backdrop's tap that takes only touches on the backdrop itself, not on
// the list over it nor on what the list holds.
TEST_F(GestureTest, TheDelegateChoosesTouchesByTheViewUnderTheFinger) {
  class BackdropOnly : public GestureRecognizerDelegate {
   public:
    // Records every touch it is asked about, and accepts only when the view under the finger is
    // the recogniser's own view.
    bool gestureRecognizer_shouldReceiveTouch(GestureRecognizer &recognizer, const Touch &touch) override {
      touchedViews.append(touch.view());
      touchedWidgets.append(touch.widget());
      locations.append(touch.locationInView(recognizer.view()));
      return touch.view() == recognizer.view();
    }
    QList<View *> touchedViews;
    QList<QWidget *> touchedWidgets;
    QList<QPointF> locations;
  };
  BackdropOnly delegate;
  auto *backdrop = new View(QRectF(0, 0, 320, 480), &root);
  auto *list = new View(QRectF(0, 200, 320, 280), backdrop);
  auto *row = new QWidget(list);
  row->setGeometry(0, 0, 320, 44);
  row->show();
  auto *tap = new TapGestureRecognizer(recorder());
  tap->setDelegate(&delegate);
  backdrop->addGestureRecognizer(tap);

  // The row is a plain QWidget, so touch.view() gives the list while touch.widget() gives the row,
  // as the expectations below show.
  click(QPoint(50, 220));  // on the row, a plain widget in the list
  click(QPoint(50, 300));  // on the list
  EXPECT_TRUE(states.isEmpty());
  click(QPoint(50, 100));  // on the backdrop
  EXPECT_EQ(states, QStringList({"ended"}));
  // The delegate is asked about each click's touch, accepted or not.
  EXPECT_EQ(delegate.touchedViews, QList<View *>({list, list, backdrop}));
  EXPECT_EQ(delegate.touchedWidgets, QList<QWidget *>({row, list, backdrop}));
  // The backdrop sits at the root's origin, so locations in it equal the window points.
  EXPECT_EQ(delegate.locations, QList<QPointF>({{50, 220}, {50, 300}, {50, 100}}));
}

// With cancelsTouchesInView the recognised 30-point pan takes the highlight off the button and its
// tap never comes; without it the button keeps its highlight and gets its tap as well as the pan.
TEST_F(GestureTest, ARecognisedPanCancelsTheTapOfTheButtonBeneath) {
  struct Case {
    const char *name;
    bool cancels;
    int taps;
  };
  const Case cases[] = {{"cancelling", true, 0}, {"not cancelling", false, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto *button = new Button(QRectF(20, 100, 200, 100), &root);
    QSignalSpy taps(button, &Button::touchUpInside);
    auto *pan = new PanGestureRecognizer(recorder());
    pan->setCancelsTouchesInView(c.cancels);
    root.addGestureRecognizer(pan);
    states.clear();
    press(QPoint(50, 150));
    moveTo(QPoint(80, 150));
    EXPECT_EQ(button->isHighlighted(), !c.cancels);
    release(QPoint(80, 150));
    EXPECT_EQ(states, QStringList({"began", "ended"}));
    EXPECT_EQ(taps.count(), c.taps);
    root.removeGestureRecognizer(pan);
    // Deleted each case, so the cases do not stack buttons at the same point.
    delete button;
  }
}

// Recognised at 500 ms, the long press takes the highlight off the button, and lifting then gives
// the press its end and the button no tap.
TEST_F(VirtualGestureTest, ARecognisedLongPressCancelsTheTapOfTheButtonBeneath) {
  auto *button = new Button(QRectF(20, 100, 200, 100), &root);
  QSignalSpy taps(button, &Button::touchUpInside);
  root.addGestureRecognizer(new LongPressGestureRecognizer(recorder()));
  press(QPoint(50, 150));
  Clock::advance(500);
  EXPECT_FALSE(button->isHighlighted());
  release(QPoint(50, 150));
  EXPECT_EQ(states, QStringList({"began", "ended"}));
  EXPECT_EQ(taps.count(), 0);
}

// A single tap on a backdrop leaves the buttons on it their own taps.
TEST_F(GestureTest, ASingleTapLeavesAButtonItsTap) {
  auto *button = new Button(QRectF(20, 100, 200, 100), &root);
  QSignalSpy taps(button, &Button::touchUpInside);
  // Over the button the button's tap wins and the root's tap is not called; on empty space at (50,
  // 300) the root's tap ends.
  root.addGestureRecognizer(new TapGestureRecognizer(recorder()));
  click(QPoint(50, 150));
  EXPECT_EQ(taps.count(), 1);
  EXPECT_TRUE(states.isEmpty());
  click(QPoint(50, 300));
  EXPECT_EQ(states, QStringList({"ended"}));
}

// A text view begins editing on the press: a tap recogniser around it, such
// as a form's "a tap on the background ends editing", leaves it editing.
TEST_F(GestureTest, ASingleTapLeavesATextViewItsEditing) {
  auto *text = new TextView(QRectF(20, 100, 200, 100), &root);
  // The root's tap ends editing, so the first click shows it does not fire over the text view, and
  // the second, outside, shows it does.
  root.addGestureRecognizer(new TapGestureRecognizer([&](GestureRecognizer &) { root.endEditing(true); }));
  click(QPoint(50, 150));
  EXPECT_TRUE(text->isEditing());
  click(QPoint(50, 300));
  EXPECT_FALSE(text->isEditing());
}

TEST_F(GestureTest, AnActionWhoseContextIsGoneIsNotCalled) {
  auto context = std::make_unique<QObject>();
  int withContext = 0;
  int withoutContext = 0;
  // The first action is tied to `context`; the target added after it has no context.
  auto *tap = new TapGestureRecognizer([&](GestureRecognizer &) { ++withContext; }, context.get());
  tap->addTarget([&](GestureRecognizer &) { ++withoutContext; });
  root.addGestureRecognizer(tap);
  click(QPoint(50, 50));
  // Destroying the context stops its action from being called, while the other target is still
  // called for the second click.
  context.reset();
  click(QPoint(50, 50), 1000);
  EXPECT_EQ(withContext, 1);
  EXPECT_EQ(withoutContext, 2);
}

// Adding moves a recogniser between views, removing deletes it only later, and deleting a view
// deletes the recognisers it still holds.
TEST_F(GestureTest, TheViewOwnsItsRecognisers) {
  auto *view = new View(QRectF(0, 0, 100, 100), &root);
  QPointer<GestureRecognizer> tap = new TapGestureRecognizer;
  QPointer<GestureRecognizer> pan = new PanGestureRecognizer;
  view->addGestureRecognizer(tap);
  view->addGestureRecognizer(pan);
  EXPECT_EQ(view->gestureRecognizers(), QList<GestureRecognizer *>({tap, pan}));
  EXPECT_EQ(tap->view(), view);

  // Moving one to another view takes it from the first.
  root.addGestureRecognizer(tap);
  EXPECT_EQ(view->gestureRecognizers(), QList<GestureRecognizer *>({pan}));
  EXPECT_EQ(root.gestureRecognizers(), QList<GestureRecognizer *>({tap}));

  root.removeGestureRecognizer(tap);
  EXPECT_TRUE(root.gestureRecognizers().isEmpty());
  deliverDeferredDeletes();
  // The removed recogniser is gone only once deferred deletes are delivered, not at removal.
  EXPECT_TRUE(tap.isNull());

  delete view;
  EXPECT_TRUE(pan.isNull());
}

TEST_F(GestureTest, ADisabledRecogniserCancelsItsGestureAndTakesNoTouch) {
  auto *pan = new PanGestureRecognizer(recorder());
  root.addGestureRecognizer(pan);
  press(QPoint(100, 100));
  moveTo(QPoint(130, 100));
  // Disabling mid-gesture reports cancelled at once; the later move and release report nothing.
  pan->setEnabled(false);
  moveTo(QPoint(160, 100));
  release(QPoint(160, 100));
  EXPECT_EQ(states, QStringList({"began", "cancelled"}));

  // While disabled, a whole drag calls nothing.
  drag(QPoint(100, 100), QPoint(160, 100), 2, 30);
  EXPECT_EQ(states, QStringList({"began", "cancelled"}));
  pan->setEnabled(true);
  drag(QPoint(100, 100), QPoint(160, 100), 2, 30);
  EXPECT_EQ(states, QStringList({"began", "cancelled", "began", "changed", "ended"}));
}

// The first recogniser to recognise the touch has it: the others fail.
TEST_F(VirtualGestureTest, OneRecogniserTakesATouch) {
  // The long press on `inner` and the pan on root both see the same touch.
  QStringList order;
  auto *pan = new PanGestureRecognizer([&](GestureRecognizer &) { order.append("pan"); });
  auto *press = new LongPressGestureRecognizer([&](GestureRecognizer &) { order.append("press"); });
  auto *inner = new View(QRectF(0, 0, 200, 200), &root);
  root.addGestureRecognizer(pan);
  inner->addGestureRecognizer(press);
  this->press(QPoint(50, 50));
  // The press is recognised first at 500 ms, so the 50-point move that follows goes to it as
  // changed and the pan never leaves Possible.
  Clock::advance(500);
  moveTo(QPoint(100, 50));
  release(QPoint(100, 50));
  EXPECT_EQ(order, QStringList({"press", "press", "press"}));
  EXPECT_EQ(pan->state(), State::Possible);

  order.clear();
  // Without the hold the press does not fire, and the pan gets began on the one move and ended on
  // the lift.
  drag(QPoint(50, 50), QPoint(100, 50), 1, 30);
  EXPECT_EQ(order, QStringList({"pan", "pan"}));
}

}  // namespace
