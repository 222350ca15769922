/*
 * Tests Timer against Clock. In virtual mode Clock::advance moves time forward and fires timers
 * that come due, so tests check firing order, invalidation, destroyed targets and fire() without
 * waiting. The fixture turns virtual time on in SetUp and records the start, and TearDown delivers
 * pending deferred deletes before it returns to real time. The last test runs timers on real time
 * and waits for them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <memory>

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "tests/support/DeferredDeletes.h"

namespace {

// Virtual time starting at 0 for each test.
class VirtualTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::setVirtual(true);
    start_ = Clock::elapsedMs();
  }
  void TearDown() override {
    // Deletes any timers still waiting for deferred deletion before the mode changes, so none
    // outlive this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clock::setVirtual(false);
  }
  // Virtual milliseconds since start_, which each case may reset.
  qint64 at() const { return Clock::elapsedMs() - start_; }

  qint64 start_ = 0;
};

}  // namespace

TEST_F(VirtualTimerTest, AdvancingFiresTimersInTimeOrderWhateverTheSteps) {
  struct Case {
    const char *name;
    std::vector<qint64> steps;
  };
  const Case cases[] = {
      {"one step", {3000}},
      {"small steps", {400, 400, 400, 400, 400, 400, 400, 200}},
      {"steps landing on the due times", {50, 950, 1500, 500}},
  };
  // Equal times fire in the order they were scheduled: the banner's first
  // firing was scheduled before the poll's third.
  const QStringList expected = {"open@50", "poll@1000", "poll@2000", "read@2500", "banner@3000", "poll@3000"};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QObject screen;
    QStringList log;
    // Makes a selector that logs its name with the virtual time of the firing.
    auto record = [&](const char *name) {
      return [&log, name, this](Timer &) { log << QStringLiteral("%1@%2").arg(name).arg(at()); };
    };
    // Restarts the count for each case, since earlier cases already moved the clock.
    start_ = Clock::elapsedMs();
    QPointer<Timer> open = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
        0.05, &screen, record("open"), {}, false);
    QPointer<Timer> poll = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
        1.0, &screen, record("poll"), {}, true);
    Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(2.5, &screen, record("read"), {},
                                                                           false);
    Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(3.0, &screen, record("banner"), {},
                                                                           true);
    // Every step list adds up to 3000 ms (seven steps of 400 plus 200, or 50 + 950 + 1500 + 500),
    // so only how time is split differs.
    for (qint64 step : c.steps) Clock::advance(step);
    EXPECT_EQ(log, expected);
    EXPECT_EQ(at(), 3000);
    ASSERT_TRUE(poll);
    EXPECT_TRUE(poll->isValid());
    // The one-shot has fired, so it is either invalid or already deleted.
    EXPECT_TRUE(open.isNull() || !open->isValid());
  }
}

TEST_F(VirtualTimerTest, NothingReachesAGoneTargetOrAnInvalidatedTimer) {
  struct Case {
    const char *name;
    // Stops the timer after its first firing; the timer's own selector may do it.
    std::function<void(std::unique_ptr<QObject> &screen, Timer &timer)> stop;
    bool fromSelector;
  };
  const Case cases[] = {
      {"target destroyed", [](auto &screen, Timer &) { screen.reset(); }, false},
      {"invalidated", [](auto &, Timer &timer) { timer.invalidate(); }, false},
      {"invalidated from its selector", [](auto &, Timer &timer) { timer.invalidate(); }, true},
      {"selector destroys the target", [](auto &screen, Timer &) { screen.reset(); }, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = std::make_unique<QObject>();
    int ticks = 0;
    QPointer<Timer> timer = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
        1.0, screen.get(),
        [&](Timer &self) {
          ++ticks;
          // The selector captures screen by reference, so resetting it here destroys the target
          // while the timer is firing.
          if (c.fromSelector) c.stop(screen, self);
        },
        {}, true);
    Clock::advance(1000);
    ASSERT_EQ(ticks, 1);
    if (!c.fromSelector) c.stop(screen, *timer);
    // Once stopped, the timer is invalid or already gone; 5000 more milliseconds then bring no
    // tick.
    EXPECT_TRUE(timer.isNull() || !timer->isValid());
    Clock::advance(5000);
    EXPECT_EQ(ticks, 1);
    deliverDeferredDeletes();
    // A stopped timer is deleted only once deferred deletes are delivered.
    EXPECT_TRUE(timer.isNull());
  }
}

TEST_F(VirtualTimerTest, FireCallsAtOnceAndOnlyAOneShotTimerIsThenDone) {
  QObject screen;
  int repeatingTicks = 0;
  int oneShotTicks = 0;
  QVariant heard;
  Timer *repeating = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      3.0, &screen,
      [&](Timer &timer) {
        ++repeatingTicks;
        heard = timer.userInfo();
      },
      QVariantMap{{"Count", 4}}, true);
  QPointer<Timer> oneShot = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      0.05, &screen, [&](Timer &) { ++oneShotTicks; }, {}, false);
  EXPECT_DOUBLE_EQ(repeating->timeInterval(), 3.0);

  // fire() calls the selector at once; the repeating timer passes its userInfo map through.
  repeating->fire();
  oneShot->fire();
  EXPECT_EQ(repeatingTicks, 1);
  EXPECT_EQ(heard.toMap().value("Count").toInt(), 4);
  EXPECT_EQ(oneShotTicks, 1);
  EXPECT_FALSE(oneShot->isValid());

  // Calling fire() early does not move the schedule: the next tick still comes at the original
  // 3000 ms.
  Clock::advance(3000);  // the repeating timer keeps its schedule
  EXPECT_EQ(repeatingTicks, 2);
  EXPECT_EQ(oneShotTicks, 1);
  EXPECT_TRUE(repeating->isValid());
}

// Without virtual mode the timers run on the event loop. The repeating one invalidates itself on
// its third tick, and the wait succeeds once the one-shot has fired and the repeating timer has
// been deleted.
TEST(TimerTest, RunsOnRealTimeOutsideVirtualMode) {
  QObject screen;
  int oneShotTicks = 0;
  int repeatingTicks = 0;
  Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      0.01, &screen, [&](Timer &) { ++oneShotTicks; }, {}, false);
  QPointer<Timer> repeating = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      0.005, &screen,
      [&](Timer &timer) {
        if (++repeatingTicks == 3) timer.invalidate();
      },
      {}, true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return oneShotTicks == 1 && repeating.isNull(); }, 5000));
  EXPECT_EQ(repeatingTicks, 3);
}
