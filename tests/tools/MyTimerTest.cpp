#include <gtest/gtest.h>

#include <QObject>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "tools/MyTimer.h"
#include "tools/TimeTreatment.h"

namespace {

// Virtual time, and a target whose calls are written down by time.
class MyTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::setVirtual(true);
    start = Clock::elapsedMs();
  }
  void TearDown() override { Clock::setVirtual(false); }

  MyTimer::Action record(std::vector<qint64> &into) {
    return [this, &into](Timer &) { into.push_back(Clock::elapsedMs() - start); };
  }

  qint64 start = 0;
  QObject target;
  std::vector<qint64> calls;
};

TEST_F(MyTimerTest, TheSecondTimerCallsEveryTenSecondsAndResetOrContinueDecideTheCount) {
  struct Case {
    const char *name;
    // After 5 s: 0 nothing, 1 reset, 2 continue, 3 start again, 4 stop.
    int restart;
    std::vector<qint64> calls;
  };
  const std::vector<Case> cases = {
      {"running on", 0, {10000, 20000, 30000}},
      {"reset", 1, {15000, 25000}},
      {"continue", 2, {10000, 20000, 30000}},
      {"started again: one timer, count kept", 3, {10000, 20000, 30000}},
      {"stopped", 4, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    start = Clock::elapsedMs();
    MyTimer timer;
    EXPECT_EQ(timer.iRefeshTime(), 10);
    timer.setSecondTarget_actionSecondRun(&target, record(calls));
    timer.StartSecondTimer();
    Clock::advance(5000);
    EXPECT_EQ(timer.iSeconds(), 5);
    if (c.restart == 1) timer.ResetSecondTimer();
    if (c.restart == 2) timer.ContinueSecondTimer();
    if (c.restart == 3) timer.StartSecondTimer();
    if (c.restart == 4) timer.StopSecondTimer();
    Clock::advance(25500);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(MyTimerTest, TheIntervalTimerCallsOnEveryTickAndARestartReplacesIt) {
  MyTimer timer;
  timer.setTarget_actionRun(&target, record(calls));
  timer.StartTimer(2.5);
  Clock::advance(5000);
  EXPECT_EQ(calls, (std::vector<qint64>{2500, 5000}));
  timer.StartTimer(1);  // replaces the 2.5-second one
  Clock::advance(3000);
  EXPECT_EQ(calls, (std::vector<qint64>{2500, 5000, 6000, 7000, 8000}));
  timer.StopTimer();
  EXPECT_EQ(timer.iMyTimer(), nullptr);
  Clock::advance(5000);
  EXPECT_EQ(calls.size(), 5u);
}

TEST_F(MyTimerTest, NoCallReachesATargetThatHasGoneNorComesFromATimerObjectGone) {
  auto shortLived = std::make_unique<QObject>();
  MyTimer timer;
  timer.setSecondTarget_actionSecondRun(shortLived.get(), record(calls));
  timer.setTarget_actionRun(shortLived.get(), record(calls));
  timer.StartSecondTimer();
  timer.StartTimer(1);
  shortLived.reset();
  Clock::advance(30000);
  EXPECT_TRUE(calls.empty());

  auto owner = std::make_unique<MyTimer>();
  owner->setTarget_actionRun(&target, record(calls));
  owner->StartTimer(1);
  owner.reset();
  Clock::advance(5000);
  EXPECT_TRUE(calls.empty());
}

TEST_F(MyTimerTest, TheStopwatchAnswersTheSecondsBetweenStartAndEndOnce) {
  TimeTreatment::startTime(QStringLiteral("order"));
  Clock::advance(2500);
  TimeTreatment::endTime(QStringLiteral("order"));
  // Both written to the file at once.
  UserDefaults &defaults = UserDefaults::standard();
  defaults.reload();
  ASSERT_TRUE(defaults.contains(QStringLiteral("order")));
  ASSERT_TRUE(defaults.contains(QStringLiteral("order_end")));
  EXPECT_NEAR(defaults.objectForKey(QStringLiteral("order")).toDouble(), TimeTreatment::absoluteTime() - 2.5,
              1e-3);

  EXPECT_NEAR(TimeTreatment::timeInterval(QStringLiteral("order")), 2.5, 1e-3);
  defaults.reload();
  EXPECT_FALSE(defaults.contains(QStringLiteral("order")));
  EXPECT_FALSE(defaults.contains(QStringLiteral("order_end")));
  EXPECT_EQ(TimeTreatment::timeInterval(QStringLiteral("order")), 0);
}

}  // namespace
