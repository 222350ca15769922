#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "tests/support/VirtualAnimations.h"

namespace {

// Writes down what the scroll view tells it, with the offset at that moment.
class RecordingScrollDelegate : public ScrollViewDelegate {
 public:
  void scrollViewDidScroll(ScrollView &scrollView) override {
    record(QStringLiteral("didScroll"), scrollView);
    if (onScroll) onScroll(scrollView);
  }
  void scrollViewWillBeginDragging(ScrollView &scrollView) override {
    record(QStringLiteral("willBeginDragging"), scrollView);
  }
  void scrollViewDidEndDragging_willDecelerate(ScrollView &scrollView, bool decelerate) override {
    record(decelerate ? QStringLiteral("didEndDragging:decelerate") : QStringLiteral("didEndDragging"),
           scrollView);
    releasedAt = scrollView.contentOffset();
    if (onEndDragging) onEndDragging(scrollView);
  }
  void scrollViewDidEndDecelerating(ScrollView &scrollView) override {
    record(QStringLiteral("didEndDecelerating"), scrollView);
  }
  void scrollViewDidEndScrollingAnimation(ScrollView &scrollView) override {
    record(QStringLiteral("didEndScrollingAnimation"), scrollView);
  }
  void scrollViewDidZoom(ScrollView &scrollView) override { record(QStringLiteral("didZoom"), scrollView); }
  View *viewForZoomingInScrollView(ScrollView &) override { return zoomView; }

  // The calls, a run of didScroll written once.
  QStringList calls() const {
    QStringList collapsed;
    for (const QString &call : log) {
      if (collapsed.isEmpty() || collapsed.last() != call || call != QLatin1String("didScroll")) {
        collapsed.append(call);
      }
    }
    return collapsed;
  }

  QStringList log;
  QList<QPointF> offsets;
  QPointF releasedAt;
  View *zoomView = nullptr;
  std::function<void(ScrollView &)> onScroll;
  std::function<void(ScrollView &)> onEndDragging;

 private:
  void record(const QString &call, ScrollView &scrollView) {
    log.append(call);
    offsets.append(scrollView.contentOffset());
  }
};

// A shown window holding a 320 x 480 scroll view over 2,000 points of
// content; the events go to the window, which picks the widget under the point.
class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScrollView::setAnimationsInstant(true);
    scrollView = new ScrollView(QRectF(0, 0, 320, 480), &root);
    scrollView->setContentSize(QSizeF(320, 2000));
    scrollView->setDelegate(&delegate);
    button = new Button(QRectF(20, 100, 120, 44));
    scrollView->addSubview(button);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  }
  void TearDown() override { ScrollView::setAnimationsInstant(false); }

  QWindow *window() { return root.windowHandle(); }
  void press(QPoint at) { QTest::mousePress(window(), Qt::LeftButton, {}, at); }
  void moveTo(QPoint at, int delayMs) { QTest::mouseMove(window(), at, delayMs); }
  void release(QPoint at, int delayMs) { QTest::mouseRelease(window(), Qt::LeftButton, {}, at, delayMs); }
  // A finger that moves in steps of `stepMs` and rests `restMs` before lifting:
  // slow steps and a rest make no flick.
  void drag(QPoint from, QPoint to, int steps, int stepMs, int restMs) {
    press(from);
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * i / steps, stepMs);
    release(to, restMs);
  }
  void slowDrag(QPoint from, QPoint to) { drag(from, to, 4, 200, 500); }
  // One wheel turn, delivered to the widget at `at` as the window delivers
  // one from the mouse (handed on to the parents while nobody takes it).
  bool wheel(QPoint at, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {}) {
    QWidget *target = root.childAt(at);
    const QPointF local = target->mapFrom(&root, QPointF(at));
    QWheelEvent event(local, root.mapToGlobal(QPointF(at)), QPoint(), angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::instance()->notify(target, &event);
    return event.isAccepted();
  }

  RecordingScrollDelegate delegate;  // outlives the views
  View root{QRectF(0, 0, 320, 480)};
  ScrollView *scrollView = nullptr;
  Button *button = nullptr;
};

TEST_F(ScrollViewTest, DragOnAButtonScrollsAndCancelsItsTap) {
  QSignalSpy down(button, &Button::touchDown);
  QSignalSpy upInside(button, &Button::touchUpInside);
  QSignalSpy upOutside(button, &Button::touchUpOutside);
  press(QPoint(60, 120));
  EXPECT_EQ(down.count(), 1);
  EXPECT_TRUE(button->isHighlighted());
  moveTo(QPoint(60, 70), 200);
  moveTo(QPoint(60, 20), 200);
  EXPECT_TRUE(scrollView->isDragging());
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_FALSE(scrollView->verticalScrollIndicatorRect().isEmpty());
  release(QPoint(60, 20), 500);

  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 100));
  EXPECT_FALSE(scrollView->isDragging());
  EXPECT_TRUE(scrollView->verticalScrollIndicatorRect().isEmpty());
  EXPECT_EQ(upInside.count(), 0);
  EXPECT_EQ(upOutside.count(), 0);
  // The content moved under the finger: the button is 100 points higher.
  EXPECT_EQ(button->mapTo(&root, QPoint(0, 0)), QPoint(20, 0));
  EXPECT_EQ(delegate.calls(), QStringList({"willBeginDragging", "didScroll", "didEndDragging"}));
}

// Whoever adds the child, and through which pointer, it scrolls with the content.
TEST_F(ScrollViewTest, ASubviewAddedThroughAViewPointerGoesIntoTheContent) {
  auto *label = new View(QRectF(0, 300, 100, 20));
  View *asView = scrollView;
  asView->addSubview(label);
  EXPECT_EQ(label->parentWidget(), scrollView->contentView());
  scrollView->setContentOffset_animated(QPointF(0, 200), false);
  EXPECT_EQ(label->mapTo(&root, QPoint(0, 0)), QPoint(0, 100));
}

// What lies above the content (a refresh header at a negative y) shows
// when the content is pulled down, and only then; frames stay as set.
TEST_F(ScrollViewTest, AChildAboveTheContentShowsWhenPulledDown) {
  scrollView->setBackgroundColor(Qt::white);
  auto *above = new View(QRectF(0, -60, 320, 60));
  above->setBackgroundColor(Qt::red);
  scrollView->addSubview(above);
  const auto colorAt = [&](int y) { return QColor(scrollView->renderImage().pixel(10, y)); };

  EXPECT_EQ(colorAt(0), QColor(Qt::white));
  scrollView->setContentOffset(QPointF(0, -60));
  EXPECT_EQ(colorAt(0), QColor(Qt::red));
  EXPECT_EQ(colorAt(59), QColor(Qt::red));
  EXPECT_EQ(colorAt(60), QColor(Qt::white));
  EXPECT_EQ(above->frame(), QRectF(0, -60, 320, 60));
  EXPECT_EQ(button->frame(), QRectF(20, 100, 120, 44));
  EXPECT_EQ(button->mapTo(scrollView, QPoint(0, 0)), QPoint(20, 160));
  // A child added while pulled lands where its frame says.
  auto *added = new View(QRectF(0, -30, 50, 10));
  scrollView->addSubview(added);
  EXPECT_EQ(added->mapTo(scrollView, QPoint(0, 0)), QPoint(0, 30));
  EXPECT_EQ(added->frame(), QRectF(0, -30, 50, 10));

  scrollView->setContentOffset(QPointF(0, 0));
  EXPECT_EQ(colorAt(0), QColor(Qt::white));
  EXPECT_EQ(above->frame(), QRectF(0, -60, 320, 60));

  // A finger pulling the content down shows it too, 80 points pulled.
  press(QPoint(160, 100));
  for (int y : {140, 180, 220, 260}) moveTo(QPoint(160, y), 200);
  EXPECT_EQ(above->mapTo(&root, QPoint(0, 0)), QPoint(0, 20));
  EXPECT_EQ(QColor(root.renderImage().pixel(10, 30)), QColor(Qt::red));
  release(QPoint(160, 260), 500);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
}

// Within the content only the content view moves; the children's widgets
// stay where they are in it.
TEST_F(ScrollViewTest, AScrollWithinTheContentMovesOnlyTheContentView) {
  const QRect buttonGeometry = button->geometry();
  for (double y : {300.0, 1520.0, 0.0}) {
    scrollView->setContentOffset(QPointF(0, y));
    EXPECT_EQ(button->geometry(), buttonGeometry) << y;
    EXPECT_EQ(scrollView->contentView()->boundsOrigin(), QPointF(0, 0)) << y;
  }
  scrollView->setContentOffset(QPointF(0, -40.5));
  EXPECT_EQ(scrollView->contentView()->boundsOrigin(), QPointF(0, -41));
  EXPECT_EQ(button->frame(), QRectF(20, 100, 120, 44));
  scrollView->setContentOffset(QPointF(0, 10));
  EXPECT_EQ(button->geometry(), buttonGeometry);
}

TEST_F(ScrollViewTest, TapOnAButtonStillTaps) {
  QSignalSpy upInside(button, &Button::touchUpInside);
  press(QPoint(60, 120));
  moveTo(QPoint(62, 123), 50);  // a finger trembles less than a drag
  release(QPoint(62, 123), 50);
  EXPECT_EQ(upInside.count(), 1);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
  EXPECT_TRUE(delegate.log.isEmpty());
}

TEST_F(ScrollViewTest, DragOnContentThatFitsIsNoScroll) {
  QSignalSpy upInside(button, &Button::touchUpInside);
  scrollView->setContentSize(QSizeF(320, 480));  // fits: nothing to scroll
  slowDrag(QPoint(60, 120), QPoint(200, 120));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
  EXPECT_TRUE(delegate.log.isEmpty());
  EXPECT_EQ(upInside.count(), 0);  // let go outside the button
}

// Watchers that are not the delegate hear of each moment just before it.
TEST_F(ScrollViewTest, SignalsComeJustBeforeTheDelegatesCalls) {
  QObject::connect(scrollView, &ScrollView::draggingStarted, [&] { delegate.log.append("draggingStarted"); });
  QObject::connect(scrollView, &ScrollView::contentOffsetChanged, [&](QPointF offset) {
    delegate.log.append(QStringLiteral("contentOffsetChanged %1").arg(offset.y()));
  });
  QObject::connect(scrollView, &ScrollView::draggingEnded, [&](bool decelerate) {
    delegate.log.append(QStringLiteral("draggingEnded %1").arg(decelerate));
  });
  QObject::connect(scrollView, &ScrollView::contentSizeChanged, [&](QSizeF size) {
    delegate.log.append(QStringLiteral("contentSizeChanged %1").arg(size.height()));
  });
  slowDrag(QPoint(160, 300), QPoint(160, 100));
  QStringList expected = {"draggingStarted", "willBeginDragging"};
  for (int y : {50, 100, 150, 200})
    expected << QStringLiteral("contentOffsetChanged %1").arg(y) << "didScroll";
  expected << "draggingEnded 0"
           << "didEndDragging";
  EXPECT_EQ(delegate.log, expected);

  delegate.log.clear();
  scrollView->setContentSize(QSizeF(320, 3000));
  EXPECT_EQ(delegate.log, QStringList({"contentSizeChanged 3000"}));
}

TEST_F(ScrollViewTest, FlickDeceleratesToTheEdgeInTimeAndReportsInOrder) {
  ScrollView::setAnimationsInstant(false);
  drag(QPoint(160, 400), QPoint(160, 100), 3, 10, 10);  // 300 points in 30 ms
  EXPECT_TRUE(scrollView->isDecelerating());
  EXPECT_EQ(delegate.releasedAt, QPointF(0, 300));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !scrollView->isDecelerating(); }));
  // The flick carries far past the content's end; it stops there.
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 2000 - 480));
  EXPECT_EQ(delegate.calls(), QStringList({"willBeginDragging", "didScroll", "didEndDragging:decelerate",
                                           "didScroll", "didEndDecelerating"}));
  // It moved in more than one step after the lift.
  EXPECT_GT(delegate.log.count(QStringLiteral("didScroll")), 4);
}

TEST_F(ScrollViewTest, PullPastTheTopShowsNegativeOffsetsAndBouncesBack) {
  slowDrag(QPoint(160, 100), QPoint(160, 260));
  // Past the edge the content follows at half the distance.
  EXPECT_EQ(delegate.releasedAt, QPointF(0, -80));
  EXPECT_TRUE(delegate.log.contains(QStringLiteral("didEndDragging:decelerate")));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
  EXPECT_EQ(delegate.calls().last(), QStringLiteral("didEndDecelerating"));
  // Every step of the pull was reported, all above the content.
  int pulled = 0;
  for (int i = 0; i < delegate.log.size(); ++i) {
    if (delegate.log[i] == QLatin1String("didScroll") && delegate.offsets[i].y() < 0) ++pulled;
  }
  EXPECT_EQ(pulled, 4);
}

TEST_F(ScrollViewTest, TopInsetSetOnReleaseKeepsTheAreaAboveInView) {
  // As a refresh header does: a pull of 65 points or more keeps 60 in view.
  delegate.onEndDragging = [](ScrollView &scrollView) {
    if (scrollView.contentOffset().y() <= -65) scrollView.setContentInset(EdgeInsets{60, 0, 0, 0});
  };
  slowDrag(QPoint(160, 100), QPoint(160, 260));
  EXPECT_EQ(delegate.releasedAt, QPointF(0, -80));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, -60));
  EXPECT_EQ(scrollView->minimumContentOffset(), QPointF(0, -60));

  // The load ends: the inset goes and the content comes back to the top.
  scrollView->setContentInset(EdgeInsets{});
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
}

// As a refresh header letting go: the content glides back into the
// smaller range, and the delegate hears of the scrolling only.
TEST_F(ScrollViewTest, AnAnimatedInsetChangeGlidesAndTellsOnlyOfScrolling) {
  VirtualAnimations clock;
  ScrollView::setAnimationsInstant(false);
  scrollView->setContentInset(EdgeInsets{60, 0, 0, 0});
  scrollView->setContentOffset(QPointF(0, -60));
  delegate.log.clear();
  scrollView->setContentInset_animated(EdgeInsets{}, true);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, -60));
  clock.advanceBy(2000);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
  EXPECT_EQ(delegate.calls(), QStringList({"didScroll"}));
  EXPECT_GT(delegate.log.size(), 2);
  EXPECT_FALSE(scrollView->isDecelerating());
}

TEST_F(ScrollViewTest, WithoutBouncesThePullStopsAtTheEdge) {
  scrollView->setBounces(false);
  slowDrag(QPoint(160, 100), QPoint(160, 260));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));

  // Short content bounces only when asked to.
  scrollView->setBounces(true);
  scrollView->setContentSize(QSizeF(320, 300));
  delegate.log.clear();
  slowDrag(QPoint(160, 100), QPoint(160, 260));
  EXPECT_TRUE(delegate.log.isEmpty());
  scrollView->setAlwaysBounceVertical(true);
  slowDrag(QPoint(160, 100), QPoint(160, 260));
  EXPECT_EQ(delegate.releasedAt, QPointF(0, -80));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
}

TEST_F(ScrollViewTest, PagingSettlesOnAPage) {
  struct Case {
    const char *name;
    int dragX;  // finger travel to the left
    bool flick;
    double restX;
  };
  const Case cases[] = {
      {"short slow drag stays", 100, false, 0},
      {"past half a page turns", 200, false, 320},
      {"short flick turns", 60, true, 320},
  };
  scrollView->setContentSize(QSizeF(320 * 3, 480));
  scrollView->setPagingEnabled(true);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    scrollView->setContentOffset(QPointF(0, 0));
    delegate.log.clear();
    if (c.flick) {
      drag(QPoint(300, 240), QPoint(300 - c.dragX, 240), 2, 10, 10);
    } else {
      slowDrag(QPoint(300, 240), QPoint(300 - c.dragX, 240));
    }
    EXPECT_EQ(scrollView->contentOffset(), QPointF(c.restX, 0));
    EXPECT_EQ(delegate.calls().first(), QStringLiteral("willBeginDragging"));
    EXPECT_EQ(delegate.calls().last(), QStringLiteral("didEndDecelerating"));
  }
  // A flick turns one page at most, and none past the last.
  scrollView->setContentOffset(QPointF(320, 0));
  drag(QPoint(310, 240), QPoint(10, 240), 2, 10, 10);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(640, 0));
  drag(QPoint(310, 240), QPoint(10, 240), 2, 10, 10);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(640, 0));
}

TEST_F(ScrollViewTest, WheelScrollsAStepOrTurnsAPage) {
  // A notch down, over the button, scrolls the content by a step.
  EXPECT_TRUE(wheel(QPoint(60, 120), QPoint(0, -120)));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 60));
  EXPECT_EQ(delegate.calls(), QStringList({"willBeginDragging", "didScroll", "didEndDragging"}));
  // Up again and past the top: the wheel stops at the edge, then passes on.
  EXPECT_TRUE(wheel(QPoint(200, 300), QPoint(0, 240)));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
  EXPECT_FALSE(wheel(QPoint(200, 300), QPoint(0, 120)));

  // With paging a notch turns a page; content that only moves sideways takes
  // the wheel sideways.
  scrollView->setContentSize(QSizeF(320 * 3, 0));
  scrollView->setPagingEnabled(true);
  delegate.log.clear();
  EXPECT_TRUE(wheel(QPoint(200, 300), QPoint(0, -120)));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(320, 0));
  EXPECT_EQ(delegate.calls(), QStringList({"willBeginDragging", "didEndDragging:decelerate", "didScroll",
                                           "didEndDecelerating"}));
  EXPECT_TRUE(wheel(QPoint(200, 300), QPoint(0, -120)));
  EXPECT_FALSE(wheel(QPoint(200, 300), QPoint(0, -120)));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(640, 0));
}

TEST_F(ScrollViewTest, NestedScrollViewsShareTheFingerByDirection) {
  // A sideways pager of two pages inside the vertical list.
  auto *pager = new ScrollView(QRectF(0, 200, 320, 100));
  pager->setContentSize(QSizeF(640, 100));
  pager->setPagingEnabled(true);
  scrollView->addSubview(pager);
  slowDrag(QPoint(300, 250), QPoint(60, 250));
  EXPECT_EQ(pager->contentOffset(), QPointF(320, 0));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
  slowDrag(QPoint(160, 250), QPoint(160, 150));
  EXPECT_EQ(pager->contentOffset(), QPointF(320, 0));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 100));
}

TEST_F(ScrollViewTest, ZoomStaysWithinItsLimits) {
  auto *picture = new ImageView(QRectF(0, 0, 320, 480));
  scrollView->addSubview(picture);
  scrollView->setContentSize(QSizeF(320, 480));
  scrollView->setZoomScale(2);
  EXPECT_EQ(scrollView->zoomScale(), 1.0) << "no zoom view yet";

  delegate.zoomView = picture;
  scrollView->setMinimumZoomScale(0.5);
  scrollView->setMaximumZoomScale(2);
  struct Case {
    double asked;
    double scale;
  };
  for (const Case c : {Case{1.5, 1.5}, Case{3, 2}, Case{0.1, 0.5}, Case{1, 1}}) {
    SCOPED_TRACE(c.asked);
    scrollView->setZoomScale(c.asked);
    EXPECT_EQ(scrollView->zoomScale(), c.scale);
    EXPECT_EQ(picture->frame(), QRectF(0, 0, 320 * c.scale, 480 * c.scale));
    EXPECT_EQ(scrollView->contentSize(), QSizeF(320 * c.scale, 480 * c.scale));
  }
  EXPECT_EQ(delegate.log.count(QStringLiteral("didZoom")), 4);

  // Ctrl and the wheel zoom about the pointer: the top-left stays put there.
  EXPECT_TRUE(wheel(QPoint(0, 0), QPoint(0, 120), Qt::ControlModifier));
  EXPECT_DOUBLE_EQ(scrollView->zoomScale(), 1.25);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
}

TEST_F(ScrollViewTest, ProgrammaticOffsetsWithAndWithoutAnimation) {
  scrollView->setContentOffset_animated(QPointF(0, 300), false);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 300));
  EXPECT_EQ(delegate.calls(), QStringList({"didScroll"}));
  EXPECT_EQ(button->mapTo(&root, QPoint(0, 0)), QPoint(20, -200));

  // Code may place the content anywhere, past the edges too.
  scrollView->setContentOffset(QPointF(0, -40));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, -40));

  ScrollView::setAnimationsInstant(false);
  delegate.log.clear();
  scrollView->setContentOffset_animated(QPointF(0, 500), true);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, -40));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return delegate.log.contains(QStringLiteral("didEndScrollingAnimation")); }));
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 500));
  EXPECT_EQ(delegate.calls(), QStringList({"didScroll", "didEndScrollingAnimation"}));
  EXPECT_GT(delegate.log.count(QStringLiteral("didScroll")), 1);
}

TEST_F(ScrollViewTest, ScrollRectToVisibleMovesTheLeastNeeded) {
  struct Case {
    QRectF rect;
    QPointF offset;
  };
  const Case cases[] = {
      {{0, 100, 320, 44}, {0, 0}},       // already visible
      {{0, 900, 320, 100}, {0, 520}},    // below: its bottom at the bottom edge
      {{0, 400, 320, 44}, {0, 400}},     // above: its top at the top edge
      {{0, 1990, 320, 100}, {0, 1520}},  // past the content: not beyond its end
  };
  for (const Case &c : cases) {
    scrollView->scrollRectToVisible_animated(c.rect, false);
    EXPECT_EQ(scrollView->contentOffset(), c.offset) << c.rect.y();
  }
  delegate.log.clear();
  scrollView->scrollRectToVisible_animated(QRectF(0, 0, 10, 10), true);
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 0));
  EXPECT_EQ(delegate.calls(), QStringList({"didScroll", "didEndScrollingAnimation"}));
}

TEST_F(ScrollViewTest, ATouchStopsMovingContentWithoutTappingIt) {
  VirtualAnimations clock;
  ScrollView::setAnimationsInstant(false);
  QSignalSpy upInside(button, &Button::touchUpInside);
  scrollView->setContentOffset_animated(QPointF(0, 40), true);
  clock.advanceBy(48);
  ASSERT_TRUE(delegate.log.contains(QStringLiteral("didScroll")));
  // The finger lands on the button where it is now.
  const QPoint onButton = button->mapTo(&root, QPoint(60, 22));
  press(onButton);
  const QPointF stoppedAt = scrollView->contentOffset();
  release(onButton, 10);
  clock.advanceBy(1000);
  EXPECT_EQ(scrollView->contentOffset(), stoppedAt);
  EXPECT_FALSE(delegate.log.contains(QStringLiteral("didEndScrollingAnimation")));
  EXPECT_EQ(upInside.count(), 0);
  // The next tap is the button's.
  press(onButton);
  release(onButton, 10);
  EXPECT_EQ(upInside.count(), 1);
}

TEST_F(ScrollViewTest, ScrollDisabledAndHiddenIndicators) {
  scrollView->setShowsVerticalScrollIndicator(false);
  press(QPoint(160, 300));
  moveTo(QPoint(160, 200), 200);
  EXPECT_TRUE(scrollView->isDragging());
  EXPECT_TRUE(scrollView->verticalScrollIndicatorRect().isEmpty());
  release(QPoint(160, 200), 500);

  scrollView->setScrollEnabled(false);
  delegate.log.clear();
  slowDrag(QPoint(160, 300), QPoint(160, 100));
  EXPECT_FALSE(wheel(QPoint(160, 300), QPoint(0, -120)));
  EXPECT_TRUE(delegate.log.isEmpty());
  EXPECT_EQ(scrollView->contentOffset(), QPointF(0, 100));
}

}  // namespace
