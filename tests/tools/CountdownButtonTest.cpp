/*
 * Tests the UIButtonTimer countdown on buttons placed on a root screen, with the clock switched to
 * virtual time. The fixture records every value passed to the tick and finish blocks, and touch()
 * taps a button and advances zero time so the first tick is delivered. One configuration serves
 * every button: the newest blocks receive the ticks of all running countdowns, while each button
 * keeps its own remaining seconds. TearDown runs out any countdown and replaces the shared blocks
 * before it restores the real clock and the screen size.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <vector>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "tests/support/FingerOnWindow.h"
#include "tools/UIButton+UIButtonTimer.h"

namespace {

// Code buttons on a plain root screen; the countdowns run on virtual time.
class CountdownButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::setVirtual(true);
    ApplicationWindow::setScreenSize({320, 568});
    ApplicationWindow::shared().show();
    screen_ = new ViewController();
    ViewController::setRootViewController(screen_);
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen_->view()->isVisible(); }));
  }
  void TearDown() override {
    // No countdown of one test runs into the next.
    Clock::advance(120000);
    // The configuration outlives the test: leave it without blocks that reach this fixture.
    Button spare;
    // The spare button only carries the reset, and it is destroyed at the end of this scope.
    UIButtonTimer::setAsTimeButton_finishTimeTitle_onTimingTitle_OnTimingBlock_FinishBlock(
        spare, 35, QString(), QString(), {}, {});
    ViewController::setRootViewController(nullptr);
    Clock::setVirtual(false);
    ApplicationWindow::setScreenSize({375, 667});
  }

  // A button made a code button as the forms do: 35 seconds, no titles.
  Button *addCodeButton(double y, int seconds = 35) {
    auto *button = new Button(QRectF(100, y, 120, 40));
    button->setTitleColor(Qt::black);
    screen_->view()->addSubview(button);
    configure(*button, seconds);
    return button;
  }
  void configure(Button &button, int seconds) {
    // The tick block records the seconds left on each tick, and the finish block records its
    // argument.
    UIButtonTimer::setAsTimeButton_finishTimeTitle_onTimingTitle_OnTimingBlock_FinishBlock(
        button, seconds, QString(), QString(), [this](int s) { ticks_.push_back(s); },
        [this](int f) { finishes_.push_back(f); });
  }
  static void touch(Button *button) {
    tapIn(button, button->rect().center());
    Clock::advance(0);  // the first tick comes at once
  }

  ViewController *screen_ = nullptr;
  // Seconds passed to the tick block, in the order of the calls, across every button.
  std::vector<int> ticks_;
  // Values passed to the finish block.
  std::vector<int> finishes_;
};

TEST_F(CountdownButtonTest, TheTitleShowsTheSecondsModuloAMinuteInTwoDigits) {
  struct Case {
    int seconds;
    QString title;
  };
  // The title shows the seconds modulo 60, padded to two digits, so 0 shows as 00.
  const std::vector<Case> cases = {
      {35, "重新获取(35s)"}, {1, "重新获取(01s)"}, {0, "重新获取(00s)"}, {59, "重新获取(59s)"}};
  for (const Case &c : cases) EXPECT_EQ(UIButtonTimer::countingTitle(c.seconds), c.title);
}

TEST_F(CountdownButtonTest, ATouchCountsDownThirtyFiveSecondsThenOffersTheCodeAgain) {
  Button *button = addCodeButton(100);
  EXPECT_EQ(button->titleForState(Button::Normal), "获取验证码");
  EXPECT_TRUE(button->userInteractionEnabled());

  touch(button);
  EXPECT_EQ(button->titleForState(Button::Normal), "重新获取(35s)");
  EXPECT_FALSE(button->userInteractionEnabled());
  // Each second of virtual time lowers the count by one. ASSERT stops at the first wrong title,
  // which keeps a broken countdown from flooding the output.
  for (int left = 34; left >= 1; --left) {
    Clock::advance(1000);
    ASSERT_EQ(button->titleForState(Button::Normal), UIButtonTimer::countingTitle(left));
    ASSERT_FALSE(button->userInteractionEnabled());
  }
  EXPECT_EQ(button->titleForState(Button::Normal), "重新获取(01s)");
  EXPECT_TRUE(finishes_.empty());

  // The 35th tick was 1, and this second ends the countdown: the normal title comes back in white,
  // the button takes touches again and the finish block gets 1.
  Clock::advance(1000);  // 35 seconds after the touch
  EXPECT_EQ(button->titleForState(Button::Normal), "获取验证码");
  EXPECT_EQ(button->titleColorForState(Button::Normal), QColor(Qt::white));
  EXPECT_TRUE(button->userInteractionEnabled());
  std::vector<int> expected;
  for (int s = 35; s >= 1; --s) expected.push_back(s);
  EXPECT_EQ(ticks_, expected);
  EXPECT_EQ(finishes_, std::vector<int>{1});

  // Nothing more comes, and the button counts again when touched.
  Clock::advance(5000);
  // The 35 ticks were 35 down to 1, and no extra tick was added after the end.
  EXPECT_EQ(ticks_.size(), 35u);
  touch(button);
  EXPECT_EQ(button->titleForState(Button::Normal), "重新获取(35s)");
}

TEST_F(CountdownButtonTest, ALongCountdownShowsItsSecondsWithinTheMinute) {
  Button *button = addCodeButton(100, 75);
  touch(button);
  // 75 % 60 = 15. After 15 s, 60 seconds are left and the title shows 00; one second later 59 are
  // left and it shows 59.
  EXPECT_EQ(button->titleForState(Button::Normal), "重新获取(15s)");
  Clock::advance(15000);
  EXPECT_EQ(button->titleForState(Button::Normal), "重新获取(00s)");
  Clock::advance(1000);
  EXPECT_EQ(button->titleForState(Button::Normal), "重新获取(59s)");
}

TEST_F(CountdownButtonTest, EachButtonKeepsItsOwnSecondsUnderTheNewestBlocks) {
  Button *first = addCodeButton(100);
  touch(first);
  Clock::advance(10000);
  Button *second = addCodeButton(200);  // the new configuration serves both
  std::vector<int> newTicks;
  UIButtonTimer::setAsTimeButton_finishTimeTitle_onTimingTitle_OnTimingBlock_FinishBlock(
      *second, 35, QString(), QString(), [&newTicks](int s) { newTicks.push_back(s); }, {});
  // Drops the first button's eleven ticks (35 to 25), so an empty list below shows that the old
  // block is no longer called.
  ticks_.clear();
  touch(second);
  EXPECT_EQ(first->titleForState(Button::Normal), "重新获取(25s)");
  EXPECT_EQ(second->titleForState(Button::Normal), "重新获取(35s)");
  Clock::advance(1000);
  EXPECT_EQ(first->titleForState(Button::Normal), "重新获取(24s)");
  EXPECT_EQ(second->titleForState(Button::Normal), "重新获取(34s)");
  EXPECT_TRUE(ticks_.empty());
  // 35 comes from the second button's touch. The next second then ticks the first button (24)
  // before the second (34), and both go to the newest block.
  EXPECT_EQ(newTicks, (std::vector<int>{35, 24, 34}));
  // Without a finish block the end still gives the button back.
  Clock::advance(35000);
  EXPECT_EQ(first->titleForState(Button::Normal), "获取验证码");
  EXPECT_EQ(second->titleForState(Button::Normal), "获取验证码");
  EXPECT_TRUE(finishes_.empty());
}

TEST_F(CountdownButtonTest, ConfiguringAButtonAgainStartsOneCountdownPerTouch) {
  Button *button = addCodeButton(100);
  // A second configuration of the same button does not add a second handler, so one touch gives
  // one tick.
  configure(*button, 35);
  touch(button);
  EXPECT_EQ(ticks_, std::vector<int>{35});
}

TEST_F(CountdownButtonTest, AButtonGoneMidCountdownStopsIt) {
  QPointer<Button> button = addCodeButton(100);
  touch(button);
  Clock::advance(5000);
  // Six ticks: the immediate 35, then 34 to 30 over the five seconds.
  ASSERT_EQ(ticks_.size(), 6u);
  delete button.data();
  // A minute later the deleted button has added no ticks and no finish call.
  Clock::advance(60000);
  EXPECT_EQ(ticks_.size(), 6u);
  EXPECT_TRUE(finishes_.empty());
}

TEST_F(CountdownButtonTest, StoppingReportsTheEndAndShowsTheGivenTitle) {
  Button *button = addCodeButton(100);
  // Stopping without any touch still calls the finish block with 1 and sets the given title.
  UIButtonTimer::stopTiming(*button, QStringLiteral("再试一次"));
  EXPECT_EQ(button->titleForState(Button::Normal), "再试一次");
  EXPECT_EQ(finishes_, std::vector<int>{1});
}

}  // namespace
