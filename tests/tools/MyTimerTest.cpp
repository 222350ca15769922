/*
 * Drives MyTimer's every-n-seconds timer and its interval timer on the virtual Clock, so
 * Clock::advance fires them at exact times that each action records relative to the test's start.
 * Cases cover resetting, continuing, restarting and stopping the seconds timer, replacing the
 * interval timer, targets or timer objects destroyed before a tick, and actions that replace or
 * delete their own timer mid-call. A last test checks the TimeTreatment stopwatch, which keeps its
 * start and end marks in UserDefaults until the interval is read.
 */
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
    // Every test here moves time only through Clock::advance; TearDown switches virtual time back
    // off.
    Clock::setVirtual(true);
    start = Clock::elapsedMs();
  }
  void TearDown() override { Clock::setVirtual(false); }

  MyTimer::Action record(std::vector<qint64> &into) {
    // Each call stores the milliseconds since start, so a tick 10 s after start is written as
    // 10000.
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
  // Time runs 5 s, then 25.5 s more, ending at 30.5 s: running on ticks at 10, 20 and 30 s; a
  // reset at 5 s restarts the count, so ticks fall at 15 and 25 s; continue and a second start
  // keep the first count and add no second timer, so their ticks match running on.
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
  // The 1 s timer starts at 5000, so its ticks fall at 6000, 7000 and 8000, and the 2.5 s one
  // fires no more, not even at 7500.
  EXPECT_EQ(calls, (std::vector<qint64>{2500, 5000, 6000, 7000, 8000}));
  timer.StopTimer();
  // Stopping drops the timer object, and no tick follows in the next 5 s.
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
  // Both timers are still running when the target is destroyed, yet 30 s bring no call.
  shortLived.reset();
  Clock::advance(30000);
  EXPECT_TRUE(calls.empty());

  auto owner = std::make_unique<MyTimer>();
  owner->setTarget_actionRun(&target, record(calls));
  owner->StartTimer(1);
  // Destroying the MyTimer itself ends its ticks: a 1 s timer left running would have called five
  // times in these 5 s.
  owner.reset();
  Clock::advance(5000);
  EXPECT_TRUE(calls.empty());
}

// Read by the actions below without capturing: a capture of an action that
// was freed under it could not be read.
struct MyTimerSelfChange {
  // Set per case, and reset or replaced from inside the running action.
  std::unique_ptr<MyTimer> timer;
  // Watches the shared_ptr that only the first action's capture owns, so it expires when that
  // action is destroyed.
  std::weak_ptr<int> held;  // the running action's own state
  std::vector<bool> heldAfterChange;
  int replacementCalls = 0;
};
MyTimerSelfChange myTimerSelfChange;

// An action that drops or replaces its own timer object, or its own action,
// runs on to its end with its state whole; a replacement runs from the next
// call on.
TEST_F(MyTimerTest, AnActionThatReplacesOrDeletesItsTimerRunsOnWithItsOwnState) {
  enum class Change { ReplaceAction, RestartTimer, DeleteTimerObject };
  struct Case {
    const char *name;
    bool secondTimer;  // the every-n-seconds one, or the interval one
    Change change;
  };
  const Case cases[] = {
      {"second timer, action replaced", true, Change::ReplaceAction},
      {"second timer, timer restarted with a new action", true, Change::RestartTimer},
      {"second timer, timer object deleted", true, Change::DeleteTimerObject},
      {"interval timer, action replaced", false, Change::ReplaceAction},
      {"interval timer, timer restarted with a new action", false, Change::RestartTimer},
      {"interval timer, timer object deleted", false, Change::DeleteTimerObject},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    MyTimerSelfChange &probe = myTimerSelfChange;
    probe = {};
    probe.timer = std::make_unique<MyTimer>();
    probe.timer->setiRefeshTime(1);
    auto state = std::make_shared<int>(1);
    probe.held = state;
    QObject *callee = &target;
    const bool second = c.secondTimer;
    const Change change = c.change;
    MyTimer::Action first = [state = std::move(state), callee, second, change](Timer &) {
      (void)state;  // only held, for `held` to watch
      // Copied out first: after the change only what lives outside the action is read.
      QObject *const to = callee;
      const bool onSecond = second;
      const Change what = change;
      MyTimerSelfChange &self = myTimerSelfChange;
      const MyTimer::Action replacement = [](Timer &) { ++myTimerSelfChange.replacementCalls; };
      if (what == Change::DeleteTimerObject) {
        self.timer.reset();
      } else if (onSecond) {
        self.timer->setSecondTarget_actionSecondRun(to, replacement);
        if (what == Change::RestartTimer) self.timer->ResetSecondTimer();
      } else {
        self.timer->setTarget_actionRun(to, replacement);
        if (what == Change::RestartTimer) self.timer->StartTimer(1);
      }
      // true here means the action's captures were still alive after the change it made to its own
      // timer.
      self.heldAfterChange.push_back(!self.held.expired());
    };
    if (second) {
      probe.timer->setSecondTarget_actionSecondRun(&target, std::move(first));
      probe.timer->StartSecondTimer();
    } else {
      probe.timer->setTarget_actionRun(&target, std::move(first));
      probe.timer->StartTimer(1);
    }
    Clock::advance(1000);
    EXPECT_EQ(probe.heldAfterChange, std::vector<bool>{true});
    // Gone with the action it was part of.
    EXPECT_TRUE(probe.held.expired());
    Clock::advance(2000);
    // After the first tick at 1 s, the next 2 s hold two replacement calls, at 2 and 3 s; a
    // deleted timer object makes none.
    EXPECT_EQ(probe.replacementCalls, c.change == Change::DeleteTimerObject ? 0 : 2);
    EXPECT_EQ(probe.heldAfterChange.size(), 1u);
  }
  myTimerSelfChange = {};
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
  // The stored start is absolute time in seconds, 2.5 s before now after the advance of 2500 ms.
  EXPECT_NEAR(defaults.objectForKey(QStringLiteral("order")).toDouble(), TimeTreatment::absoluteTime() - 2.5,
              1e-3);

  // Reading the interval returns 2.5 and removes both keys, so a second read gives 0.
  EXPECT_NEAR(TimeTreatment::timeInterval(QStringLiteral("order")), 2.5, 1e-3);
  defaults.reload();
  EXPECT_FALSE(defaults.contains(QStringLiteral("order")));
  EXPECT_FALSE(defaults.contains(QStringLiteral("order_end")));
  EXPECT_EQ(TimeTreatment::timeInterval(QStringLiteral("order")), 0);
}

}  // namespace
