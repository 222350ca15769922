#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "platform/Clock.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/StatusHUD.h"

class ProgressHUDTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(414, 736);
    view.show();
  }
  void TearDown() override {
    ProgressHUD::setDoubleTapAction({});
    ProgressHUD::setAnimationDurationMs(300);
    Clock::setVirtual(false);
  }
  QWidget view;
};

TEST_F(ProgressHUDTest, AnimatedHideLeavesTheViewWithoutOverlay) {
  ProgressHUD::showHUDAddedTo(&view, true);
  ProgressHUD::showHUDAddedTo(&view, true);
  EXPECT_EQ(ProgressHUD::allHUDsForView(&view).size(), 2);

  EXPECT_TRUE(ProgressHUD::hideHUDForView(&view, true));
  EXPECT_EQ(ProgressHUD::allHUDsForView(&view).size(), 1);
  EXPECT_EQ(ProgressHUD::hideAllHUDsForView(&view, false), 1);
  EXPECT_EQ(ProgressHUD::HUDForView(&view), nullptr);
  EXPECT_FALSE(ProgressHUD::hideHUDForView(&view, true));
  // The faded overlays are gone from the widget tree in the end.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.findChildren<ProgressHUD *>().isEmpty(); }, 5000));
}

TEST_F(ProgressHUDTest, TextOverlayHidesItselfAfterTheDelay) {
  ProgressHUD::setAnimationDurationMs(0);
  ProgressHUD *hud = ProgressHUD::showText(&view, "已复制", 50);
  EXPECT_EQ(hud->mode(), ProgressHUD::Mode::Text);
  EXPECT_EQ(hud->labelText(), "已复制");
  EXPECT_TRUE(QTest::qWaitFor([&] { return ProgressHUD::HUDForView(&view) == nullptr; }, 5000));
}

// The delays run on the platform clock: under a virtual clock an overlay
// stays until the test moves time past its delay, however long it watches.
TEST_F(ProgressHUDTest, DelayedHidingRunsOnThePlatformClock) {
  ProgressHUD::setAnimationDurationMs(0);
  Clock::setVirtual(true);
  ProgressHUD::showText(&view, "请先选择城市", 1500);
  StatusHUD::showSuccessWithStatus("成功");
  QCoreApplication::processEvents();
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
  EXPECT_EQ(hud->cancelStrip()->geometry(), QRect(0, 0, 320, 64));  // whatever the width

  QTest::mouseClick(hud, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseDClick(hud, Qt::LeftButton, {}, QPoint(10, 100));
  EXPECT_EQ(taps, 0);
  QTest::mouseDClick(hud->cancelStrip(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(taps, 1);
}

TEST_F(ProgressHUDTest, StatusOverlayShowsOneFormAtATime) {
  StatusHUD::showWithStatus("加载中");
  ASSERT_NE(StatusHUD::current(), nullptr);
  EXPECT_EQ(StatusHUD::current()->kind(), StatusHUD::Kind::Progress);
  StatusHUD::showErrorWithStatus("失败");
  EXPECT_EQ(StatusHUD::current()->kind(), StatusHUD::Kind::Error);
  EXPECT_EQ(StatusHUD::current()->status(), "失败");
  StatusHUD::showSuccessWithStatus("成功");
  EXPECT_EQ(StatusHUD::current()->kind(), StatusHUD::Kind::Success);
  // The marks go away by themselves.
  EXPECT_TRUE(QTest::qWaitFor([] { return StatusHUD::current() == nullptr; }, 5000));
  StatusHUD::showWithStatus("加载中");
  StatusHUD::dismiss();
  EXPECT_EQ(StatusHUD::current(), nullptr);
}
