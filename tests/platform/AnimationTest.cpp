/*
 * Tests View animation against a VirtualAnimations clock. Inside an animation block, setters
 * change the model values at once, so getters answer the end values, while presentation() moves
 * from the old values to the new ones and widget geometry follows the shown frame. Completions run
 * once, never inside the animating call. They report finished false when a later animation takes a
 * property over or a view in the block is deleted. Other cases check that ScrollView shares the
 * instant switch, that touches follow a translation but not a scale, and how scale, rotation and
 * alpha paint; a six-card screenshot is compared at width 375.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Transform.h"
#include "platform/ui/View.h"
#include "tests/support/FinishedCalls.h"
#include "tests/support/Screenshots.h"
#include "tests/support/VirtualAnimations.h"

namespace {

// Used for rotation angles in radians; kPi itself is a half turn.
constexpr double kPi = std::numbers::pi;

// A shown 320 x 480 window with a white page; the events go to the window,
// which picks the widget under the point, as the mouse does. Animations move
// as the test moves the virtual clock.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.setBackgroundColor(Qt::white);
    root.show();
    // Waits for exposure so that grabs and window clicks land on a drawn page.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  }
  // The instant switch is global, so it is reset here or the next test would inherit it.
  void TearDown() override { View::setAnimationsInstant(false); }

  QWindow *window() { return root.windowHandle(); }

  // Declared before root, so the clock is constructed first and destroyed last.
  VirtualAnimations clock;
  View root{QRectF(0, 0, 320, 480)};
};

TEST_F(AnimationTest, WithoutTimeNestedBlocksEndAtTheirValuesAndCompleteOnceOnTheNextTurn) {
  struct Case {
    const char *name;
    bool instant;
    double seconds;  // of the outer block; the inner one takes half a second
  };
  // Both the instant switch and a zero duration must end at once, whatever duration the block
  // names.
  const Case cases[] = {
      {"animations instant", true, 0.3},
      {"no duration", false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    View::setAnimationsInstant(c.instant);
    auto *sheet = new View(QRectF(0, 280, 320, 200), &root);
    auto *dimming = new View(root.bounds(), &root);
    auto *list = new View(QRectF(0, 480, 320, 100), dimming);
    FinishedCalls outer;
    FinishedCalls inner;
    // Start values are set outside the block, so that the block sees a real change.
    sheet->setTransform(Transform::makeScale(1, 0));
    sheet->setAlpha(0);
    View::animateWithDuration_animations_completion(
        c.seconds,
        [&] {
          sheet->setTransform(Transform::identity());
          sheet->setAlpha(1);
          View::animateWithDuration_animations_completion(
              c.instant ? 0.5 : 0,
              [&] {
                dimming->setBackgroundColor(QColor(0, 0, 0, 128));
                list->setTransform(Transform::makeTranslation(0, -100));
                list->setCenter(QPointF(160, 400));
              },
              inner.callback());
        },
        outer.callback());

    for (View *view : {sheet, dimming, list}) {
      const View::Presentation &shown = view->presentation();
      EXPECT_EQ(shown.frame, view->frame());
      EXPECT_EQ(shown.alpha, view->alpha());
      EXPECT_EQ(shown.backgroundColor, view->backgroundColor());
      EXPECT_EQ(shown.transform, view->transform());
    }
    EXPECT_EQ(sheet->alpha(), 1.0);
    EXPECT_TRUE(sheet->transform().isIdentity());
    // setCenter(160, 400) on a 100-high view puts the frame's top at 350, and the frame ignores
    // the transform.
    EXPECT_EQ(list->frame(), QRectF(0, 350, 320, 100));
    // The widget shows the frame moved by the translation.
    EXPECT_EQ(list->geometry(), QRect(0, 250, 320, 100));
    EXPECT_EQ(dimming->backgroundColor(), QColor(0, 0, 0, 128));
    EXPECT_EQ(outer.calls + inner.calls, 0);  // not inside the call

    // The completions come on the next event-loop turn, each exactly once.
    runNextTurn();
    EXPECT_EQ(outer.calls, 1);
    EXPECT_EQ(inner.calls, 1);
    EXPECT_TRUE(outer.finished);
    EXPECT_TRUE(inner.finished);
    // More clock time does not call them again.
    clock.advanceBy(1000);
    EXPECT_EQ(outer.calls + inner.calls, 2);
    delete sheet;
    // list is a child of dimming and goes with it.
    delete dimming;
  }
}

TEST_F(AnimationTest, TheScrollViewsSwitchIsTheSameOne) {
  ScrollView::setAnimationsInstant(true);
  EXPECT_TRUE(View::animationsInstant());
  View::setAnimationsInstant(false);
  EXPECT_FALSE(ScrollView::animationsInstant());
}

TEST_F(AnimationTest, MidwayEveryPropertyShowsBetweenItsValuesWhileTheGettersAnswerTheEnd) {
  struct Case {
    const char *name;
    std::function<void(View &)> start;
    std::function<void(View &)> end;
    std::function<double(const View::Presentation &)> measure;
    double from;
    double to;
  };
  // start runs before the block and end runs inside it. measure reads one number from a
  // presentation, which must lie strictly between from and to midway and equal to at the end.
  const Case cases[] = {
      {"frame", [](View &view) { view.setFrame(QRectF(0, 0, 100, 100)); },
       [](View &view) { view.setFrame(QRectF(200, 0, 100, 60)); },
       [](const View::Presentation &shown) { return shown.frame.x(); }, 0, 200},
      {"alpha", [](View &view) { view.setAlpha(0); }, [](View &view) { view.setAlpha(1); },
       [](const View::Presentation &shown) { return shown.alpha; }, 0, 1},
      {"background colour from none", [](View &) {},
       [](View &view) { view.setBackgroundColor(QColor(0, 0, 0, 128)); },
       [](const View::Presentation &shown) { return shown.backgroundColor.alpha() / 255.0; }, 0, 128 / 255.0},
      {"translation", [](View &) {},
       [](View &view) { view.setTransform(Transform::makeTranslation(0, -90)); },
       [](const View::Presentation &shown) { return shown.transform.ty(); }, 0, -90},
      // A half turn turns: the matrix stays a rotation all the way.
      {"half turn", [](View &) {}, [](View &view) { view.setTransform(Transform::makeRotation(kPi)); },
       [](const View::Presentation &shown) { return std::atan2(shown.transform.b(), shown.transform.a()); },
       0, kPi},
      {"zoom from a tenth", [](View &view) { view.setTransform(Transform::makeScale(0.1, 0.1)); },
       [](View &view) { view.setTransform(Transform::identity()); },
       [](const View::Presentation &shown) { return shown.transform.d(); }, 0.1, 1},
  };
  std::vector<View *> views;
  for (const Case &c : cases) {
    views.push_back(new View(QRectF(0, 0, 100, 100), &root));
    c.start(*views.back());
  }
  FinishedCalls completion;
  // Linear over 0.5 s: at 160 ms everything is 160 / 500 = 0.32 of the way, so frame x reads 0.32
  // × 200 = 64, well past 20.
  View::animateWithDuration_delay_options_animations_completion(
      0.5, 0, {.curve = AnimationCurve::Linear},
      [&] {
        for (size_t i = 0; i < views.size(); ++i) cases[i].end(*views[i]);
      },
      completion.callback());
  // The getter already answers the end frame while the presentation still shows the start.
  EXPECT_EQ(views[0]->frame(), QRectF(200, 0, 100, 60));
  EXPECT_EQ(views[0]->presentation().frame, QRectF(0, 0, 100, 100));

  // One block, one pace: all are on their way together.
  clock.advanceBy(160);
  ASSERT_GT(views[0]->presentation().frame.x(), 20);
  for (size_t i = 0; i < views.size(); ++i) {
    const Case &c = cases[i];
    SCOPED_TRACE(c.name);
    const double shown = c.measure(views[i]->presentation());
    EXPECT_GT(shown, std::min(c.from, c.to));
    EXPECT_LT(shown, std::max(c.from, c.to));
    // A Presentation built from the getters, to check that the model already holds the end values.
    const View::Presentation set{views[i]->frame(), views[i]->alpha(), views[i]->backgroundColor(),
                                 views[i]->transform()};
    EXPECT_DOUBLE_EQ(c.measure(set), c.to);
  }
  const Transform &turning = views[4]->presentation().transform;
  // The determinant stays 1 because the angle is interpolated. Blending the matrix entries of
  // identity and rotation(π) would give a = d = 0 halfway, and so a zero determinant.
  EXPECT_NEAR(turning.a() * turning.d() - turning.b() * turning.c(), 1.0, 1e-9);
  // The widget follows the shown frame.
  EXPECT_EQ(views[0]->geometry().x(), std::lround(views[0]->presentation().frame.x()));
  EXPECT_EQ(completion.calls, 0);

  // 160 + 400 = 560 ms is past the 500 ms duration.
  clock.advanceBy(400);
  ASSERT_GT(completion.calls, 0);
  EXPECT_TRUE(completion.finished);
  for (size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_DOUBLE_EQ(cases[i].measure(views[i]->presentation()), cases[i].to);
  }
  EXPECT_EQ(views[0]->geometry(), QRect(200, 0, 100, 60));
  clock.advanceBy(1000);
  EXPECT_EQ(completion.calls, 1);
}

TEST_F(AnimationTest, ALaterAnimationOfTheSamePropertyTakesOverFromWhatShows) {
  auto *menu = new View(QRectF(0, 0, 320, 480), &root);
  FinishedCalls opening;
  FinishedCalls closing;
  View::animateWithDuration_delay_options_animations_completion(
      0.4, 0, {.curve = AnimationCurve::Linear},
      [&] {
        menu->setTransform(Transform::makeTranslation(260, 0));
        menu->setAlpha(0.5);  // no later animation of it: it goes on
      },
      opening.callback());
  // 128 of 400 ms linear gives tx = 0.32 × 260 = 83.2.
  clock.advanceBy(128);
  ASSERT_GT(menu->presentation().transform.tx(), 50);

  const double shownBefore = menu->presentation().transform.tx();
  // The default curve over 0.3 s starts from the shown tx, so there is no jump, while the getter
  // is already at identity.
  View::animateWithDuration_animations_completion(
      0.3, [&] { menu->setTransform(Transform::identity()); }, closing.callback());
  EXPECT_DOUBLE_EQ(menu->presentation().transform.tx(), shownBefore);
  EXPECT_TRUE(menu->transform().isIdentity());
  // Told once the animations it still has ended.
  EXPECT_EQ(opening.calls, 0);
  clock.advanceBy(400);
  ASSERT_TRUE(opening.calls > 0 && closing.calls > 0);
  // opening reports unfinished because its transform was taken over, yet its alpha still reached
  // 0.5.
  EXPECT_FALSE(opening.finished);
  EXPECT_TRUE(closing.finished);
  EXPECT_TRUE(menu->presentation().transform.isIdentity());
  EXPECT_EQ(menu->presentation().alpha, 0.5);
  EXPECT_EQ(menu->geometry(), QRect(0, 0, 320, 480));

  // Changed twice in one block: the second value wins, and the block finishes.
  FinishedCalls twice;
  View::animateWithDuration_animations_completion(
      0.1,
      [&] {
        menu->setFrame(QRectF(0, 100, 320, 380));
        menu->setFrame(QRectF(0, 200, 320, 280));
      },
      twice.callback());
  clock.advanceBy(200);
  ASSERT_GT(twice.calls, 0);
  EXPECT_TRUE(twice.finished);
  EXPECT_EQ(menu->geometry(), QRect(0, 200, 320, 280));

  // A change outside any block while the frame moves: it heads there instead.
  FinishedCalls retargeted;
  View::animateWithDuration_animations_completion(
      0.3, [&] { menu->setFrame(QRectF(0, 0, 320, 480)); }, retargeted.callback());
  menu->setFrame(QRectF(0, 40, 320, 440));
  clock.advanceBy(400);
  ASSERT_GT(retargeted.calls, 0);
  EXPECT_TRUE(retargeted.finished);
  EXPECT_EQ(menu->geometry(), QRect(0, 40, 320, 440));
}

TEST_F(AnimationTest, AViewDeletedWhileAnimatingEndsItsBlockUnfinished) {
  QPointer<View> panel = new View(QRectF(20, 100, 280, 270), &root);
  auto *dimming = new View(root.bounds(), &root);
  dimming->setBackgroundColor(QColor(0, 0, 0, 100));
  FinishedCalls completion;
  bool dimmingGoneToo = false;
  View::animateWithDuration_animations_completion(
      0.3,
      [&] {
        panel->setTransform(Transform::makeScale(1.0 / 300, 1.0 / 270));
        dimming->setAlpha(0);
      },
      [&, completion = completion.callback()](bool finished) {
        // The deleted view is not there for the completion.
        dimmingGoneToo = panel.isNull();
        completion(finished);
      });
  // 64 ms into 300, so the dimming is midway.
  clock.advanceBy(64);
  ASSERT_GT(dimming->presentation().alpha, 0.0);  // midway
  delete panel;
  clock.advanceBy(300);
  ASSERT_GT(completion.calls, 0);
  // A view deleted mid-block makes the whole block report unfinished.
  EXPECT_FALSE(completion.finished);
  EXPECT_TRUE(dimmingGoneToo);
  EXPECT_EQ(dimming->presentation().alpha, 0.0);  // the rest went on to its end
  clock.advanceBy(1000);
  EXPECT_EQ(completion.calls, 1);
}

TEST_F(AnimationTest, ABlockThatChangesNothingCompletesAfterItsDelayAndDuration) {
  auto *view = new View(QRectF(0, 0, 100, 100), &root);
  FinishedCalls completion;
  // setAlpha(1) changes nothing, yet the completion waits for the delay plus the duration: 100 +
  // 100 = 200 ms, so 199 is one short.
  View::animateWithDuration_delay_options_animations_completion(
      0.1, 0.1, {}, [&] { view->setAlpha(1); }, completion.callback());
  runNextTurn();
  EXPECT_EQ(completion.calls, 0);
  clock.advanceBy(199);
  EXPECT_EQ(completion.calls, 0);
  clock.advanceBy(1);
  EXPECT_EQ(completion.calls, 1);
  EXPECT_TRUE(completion.finished);
}

TEST_F(AnimationTest, ATranslationMovesWhereTheViewIsTouchedAScaleDoesNot) {
  auto *button = new Button(QRectF(20, 20, 100, 40), &root);
  QSignalSpy taps(button, &Button::touchUpInside);
  struct Case {
    const char *name;
    Transform transform;
    QPoint hits;
    QPoint misses;
  };
  // Translated by (150, 200), the 20..120 by 20..60 rectangle moves to 170..270 by 220..260; (220,
  // 240) lands inside it and the old spot (70, 40) misses.
  const Case cases[] = {
      {"moved right and down", Transform::makeTranslation(150, 200), QPoint(220, 240), QPoint(70, 40)},
      // Shown at half size about its centre, touched at its full rectangle.
      {"half size", Transform::makeScale(0.5, 0.5), QPoint(24, 24), QPoint(130, 40)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    button->setTransform(c.transform);
    EXPECT_EQ(button->frame(), QRectF(20, 20, 100, 40));  // without the transform
    taps.clear();
    QTest::mouseClick(window(), Qt::LeftButton, {}, c.misses);
    EXPECT_EQ(taps.count(), 0);
    QTest::mouseClick(window(), Qt::LeftButton, {}, c.hits);
    EXPECT_EQ(taps.count(), 1);
  }
}

TEST_F(AnimationTest, ScaleAndRotationPaintTheViewWithItsSubviewsAboutTheCentre) {
  // A 100-point blue box at (50, 50) with a red corner of 20, on white.
  auto *box = new View(QRectF(50, 50, 100, 100), &root);
  box->setBackgroundColor(Qt::blue);
  auto *corner = new View(QRectF(0, 0, 20, 20), box);
  corner->setBackgroundColor(Qt::red);
  struct Case {
    const char *name;
    Transform transform;
    double alpha;
    std::vector<std::pair<QPoint, QColor>> pixels;
  };
  const QColor white(Qt::white);
  const QColor blue(Qt::blue);
  const QColor red(Qt::red);
  // Scaling is about the centre (100, 100). At half size the box covers 75..125 and the corner
  // covers 75..85, so (78, 78) is red. At 1.3 the box covers 35..165 and the corner covers 35..61,
  // so (38, 38) is red. Half blue over white gives (127, 127, 255).
  const Case cases[] = {
      {"identity", Transform(), 1, {{{55, 55}, red}, {{100, 100}, blue}, {{45, 45}, white}}},
      {"half size",
       Transform::makeScale(0.5, 0.5),
       1,
       {{{60, 60}, white}, {{78, 78}, red}, {{110, 110}, blue}}},
      {"larger than its rectangle", Transform::makeScale(1.3, 1.3), 1, {{{40, 100}, blue}, {{38, 38}, red}}},
      {"flat", Transform::makeScale(1, 0), 1, {{{100, 100}, white}, {{55, 55}, white}}},
      // Its top-left corner turns up to the top.
      {"an eighth turn",
       Transform::makeRotation(kPi / 4),
       1,
       {{{55, 55}, white}, {{100, 40}, red}, {{100, 80}, blue}, {{135, 100}, blue}}},
      {"half size, half faded",
       Transform::makeScale(0.5, 0.5),
       0.5,
       {{{60, 60}, white}, {{110, 110}, QColor(127, 127, 255)}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    box->setTransform(c.transform);
    box->setAlpha(c.alpha);
    const QImage shot = root.grab().toImage();
    for (const auto &[point, color] : c.pixels) {
      const QColor shown = shot.pixelColor(point);
      // A tolerance of 3 per channel absorbs smoothing and rounding at the edges.
      EXPECT_NEAR(shown.red(), color.red(), 3) << point.x() << "," << point.y();
      EXPECT_NEAR(shown.green(), color.green(), 3) << point.x() << "," << point.y();
      EXPECT_NEAR(shown.blue(), color.blue(), 3) << point.x() << "," << point.y();
    }
  }
}

TEST(AnimationScreenshotTest, TransformsAt375) {
  View page(QRectF(0, 0, 375, 420));
  page.setBackgroundColor(QColor(0xF2, 0xF2, 0xF2));
  struct Shown {
    const char *title;
    Transform transform;
    double alpha;
  };
  const Shown shown[] = {
      {"原样", Transform(), 1},
      {"缩小 0.6", Transform::makeScale(0.6, 0.6), 1},
      {"旋转 30°", Transform::makeRotation(kPi / 6), 1},
      {"半透明", Transform(), 0.5},
      {"放大 1.2 旋转 -15° 半透明", Transform::makeScale(1.2, 1.2).rotatedBy(-kPi / 12), 0.6},
      {"压扁 (1, 0.3) 右移 20", Transform::makeScale(1, 0.3).concat(Transform::makeTranslation(20, 0)), 1},
  };
  for (int i = 0; i < 6; ++i) {
    // Two columns 180 apart and three rows 135 apart: i = 5 gives a cell at (195, 290). Each card
    // sits 32 right of and 30 below its title's corner.
    const QRectF cell(15 + (i % 2) * 180, 20 + (i / 2) * 135, 165, 120);
    auto *title = new Label(QRectF(cell.x(), cell.y(), cell.width(), 18), &page);
    title->setText(QString::fromUtf8(shown[i].title));
    title->setFont(Font::systemFont(12));
    auto *card = new View(QRectF(cell.x() + 32, cell.y() + 30, 100, 80), &page);
    card->setBackgroundColor(QColor(0x2E, 0x86, 0xDE));
    card->setCornerRadius(8);
    auto *text = new Label(QRectF(8, 8, 84, 20), card);
    text->setText(QStringLiteral("商品卡片"));
    text->setTextColor(Qt::white);
    auto *stripe = new View(QRectF(0, 60, 100, 20), card);
    stripe->setBackgroundColor(QColor(0xF3, 0x9C, 0x12));
    card->setTransform(shown[i].transform);
    card->setAlpha(shown[i].alpha);
  }
  EXPECT_TRUE(matchesReferencePicture(page.grab().toImage(), QStringLiteral("transforms-375")));
}

}  // namespace
