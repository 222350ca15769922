/*
 * Tests the progress and status overlays on a 414 x 736 widget. Fades and delays run on
 * VirtualAnimations or the virtual platform clock, so each test moves time itself rather than
 * waiting. The double-tap action, animation duration and clock mode are class-wide settings, so
 * every test leaves them restored for the next.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "platform/Clock.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/StatusHUD.h"
#include "tests/support/VirtualAnimations.h"

class ProgressHUDTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(414, 736);
    view.show();
  }
  // Restores the shared settings: the double-tap action is cleared, the duration goes back to 300
  // ms and the clock is made real again.
  void TearDown() override {
    ProgressHUD::setDoubleTapAction({});
    ProgressHUD::setAnimationDurationMs(300);
    Clock::setVirtual(false);
  }
  QWidget view;
};

TEST_F(ProgressHUDTest, AnimatedHideLeavesTheViewWithoutOverlay) {
  VirtualAnimations clock;
  ProgressHUD::showHUDAddedTo(&view, true);
  ProgressHUD::showHUDAddedTo(&view, true);
  EXPECT_EQ(ProgressHUD::allHUDsForView(&view).size(), 2);

  EXPECT_TRUE(ProgressHUD::hideHUDForView(&view, true));
  EXPECT_EQ(ProgressHUD::allHUDsForView(&view).size(), 1);
  // Only one overlay is left to hide, because the call above has already started hiding the other.
  EXPECT_EQ(ProgressHUD::hideAllHUDsForView(&view, false), 1);
  EXPECT_EQ(ProgressHUD::HUDForView(&view), nullptr);
  // Returns false when the view has no overlay left to hide.
  EXPECT_FALSE(ProgressHUD::hideHUDForView(&view, true));
  // The faded overlays are gone from the widget tree once the fade is over
  // (it starts at the animation timer's next frame).
  clock.advanceBy(299);
  // The fade starts one frame late, so at 299 ms the hidden overlays are still children of the
  // view. The next two frames cover that frame plus the fade's last millisecond.
  EXPECT_FALSE(view.findChildren<ProgressHUD *>().isEmpty());
  clock.advanceBy(2 * VirtualAnimations::kFrameMs);
  EXPECT_TRUE(view.findChildren<ProgressHUD *>().isEmpty());
}

TEST_F(ProgressHUDTest, TextOverlayHidesItselfAfterTheDelay) {
  VirtualAnimations clock;
  ProgressHUD::setAnimationDurationMs(0);
  ProgressHUD *hud = ProgressHUD::showText(&view, "已复制", 50);
  EXPECT_EQ(hud->mode(), ProgressHUD::Mode::Text);
  EXPECT_EQ(hud->labelText(), "已复制");
  // With a zero fade, the overlay is gone as soon as the 50 ms delay has passed.
  clock.advanceBy(50);
  EXPECT_EQ(ProgressHUD::HUDForView(&view), nullptr);
}

// The delays run on the platform clock: under a virtual clock an overlay
// stays until the test moves time past its delay, however long it watches.
TEST_F(ProgressHUDTest, DelayedHidingRunsOnThePlatformClock) {
  ProgressHUD::setAnimationDurationMs(0);
  Clock::setVirtual(true);
  ProgressHUD::showText(&view, "请先选择城市", 1500);
  StatusHUD::showSuccessWithStatus("成功");
  QCoreApplication::processEvents();
  // At 1499 ms neither overlay has reached its delay. One more millisecond reaches 1500, and both
  // are gone.
  Clock::advance(1499);
  EXPECT_NE(ProgressHUD::HUDForView(&view), nullptr);
  EXPECT_NE(StatusHUD::current(), nullptr);
  Clock::advance(1);
  EXPECT_EQ(ProgressHUD::HUDForView(&view), nullptr);
  EXPECT_EQ(StatusHUD::current(), nullptr);
}

TEST_F(ProgressHUDTest, OnlyADoubleTapInTheTopStripRunsTheAction) {
  int taps = 0;
  ProgressHUD::setDoubleTapAction([&taps](ProgressHUD &) { ++taps; });
  ProgressHUD *hud = ProgressHUD::showHUDAddedTo(&view, false);
  // The strip is 320 x 64 at the top, even on this 414-wide view.
  EXPECT_EQ(hud->cancelStrip()->geometry(), QRect(0, 0, 320, 64));  // whatever the width

  // A single click inside the strip and a double click below it, at y 100, both leave the action
  // unrun.
  QTest::mouseClick(hud, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseDClick(hud, Qt::LeftButton, {}, QPoint(10, 100));
  EXPECT_EQ(taps, 0);
  QTest::mouseDClick(hud->cancelStrip(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(taps, 1);
}

TEST_F(ProgressHUDTest, StatusOverlayShowsOneFormAtATime) {
  VirtualAnimations clock;
  StatusHUD::showWithStatus("加载中");
  ASSERT_NE(StatusHUD::current(), nullptr);
  EXPECT_EQ(StatusHUD::current()->kind(), StatusHUD::Kind::Progress);
  // A new form replaces the current one; it is not stacked on it.
  StatusHUD::showErrorWithStatus("失败");
  EXPECT_EQ(StatusHUD::current()->kind(), StatusHUD::Kind::Error);
  EXPECT_EQ(StatusHUD::current()->status(), "失败");
  StatusHUD::showSuccessWithStatus("成功");
  EXPECT_EQ(StatusHUD::current()->kind(), StatusHUD::Kind::Success);
  // The marks go away by themselves.
  clock.advanceBy(StatusHUD::kMarkShownMs);
  EXPECT_EQ(StatusHUD::current(), nullptr);
  StatusHUD::showWithStatus("加载中");
  StatusHUD::dismiss();
  EXPECT_EQ(StatusHUD::current(), nullptr);
}
