/*
 * Tests for RunLoop::waitUntil and Clock. waitUntil keeps handling events until a bool flag
 * becomes true or a time-out passes, and returns whether the flag was set. Each test queues work
 * with QTimer, Timer or Dispatch::async_main, then blocks in waitUntil, so the queued work sets
 * flags, advances the clock or starts a nested wait from inside that wait. The VirtualRunLoopTest
 * fixture makes Clock virtual before each test and afterwards turns off auto-advance, clears the
 * pinned time and leaves virtual mode.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/Dispatch.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"

TEST(RunLoopTest, WaitsUntilTheFlagIsSetByAnEventAndNests) {
  bool outer = false;
  bool inner = false;
  bool innerResult = false;
  // The outer callback runs inside the wait below and starts its own wait on inner, so one wait
  // nests in the other. outer is set only after the inner wait returns.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(10, [&] { inner = true; });
    innerResult = RunLoop::waitUntil(inner, 5000);
    outer = true;
  });
  EXPECT_TRUE(RunLoop::waitUntil(outer, 5000));
  EXPECT_TRUE(innerResult);
}

TEST(RunLoopTest, TimesOutWhenTheFlagStaysClear) {
  // The flag is const and never set, so only the 20 ms time-out can end the wait.
  const bool never = false;
  EXPECT_FALSE(RunLoop::waitUntil(never, 20));
}

TEST(ClockTest, TodayCanBeSetAndReset) {
  Clock::setNow(QDateTime(QDate(2015, 9, 29), QTime(23, 59)));
  EXPECT_EQ(Clock::today(), QDate(2015, 9, 29));
  // nullopt clears the pinned time, after which today follows the system date.
  Clock::setNow(std::nullopt);
  EXPECT_EQ(Clock::today(), QDate::currentDate());
}

namespace {
class VirtualRunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::setVirtual(true); }
  // Auto-advance is switched off before leaving virtual mode, so later tests run on the real
  // clock.
  void TearDown() override {
    Clock::setAutoAdvance(false);
    Clock::setNow(std::nullopt);
    Clock::setVirtual(false);
  }
};
}  // namespace

// A reader command: a 20-second wait for a reply, while a one-second poll ticks.
TEST_F(VirtualRunLoopTest, AWaitEndsAtTheReplyOrAtItsTimeOutWhileTheClockAdvancesInsideIt) {
  struct Case {
    const char *name;
    std::optional<double> replyAfterSeconds;
    // Each step is queued to run inside the wait once the one before has run.
    std::vector<qint64> steps;
    bool replied;
    int polls;
  };
  // Worked case: a 2.5 s reply and a 1 s repeating poll under a 2500 ms advance give polls at 1 s
  // and 2 s, then the reply, so two polls. At 20 s the reply and the time-out fall together and
  // the reply still counts. The last case expects 19999 ms not to end the wait and the next 1 ms
  // to end it.
  const Case cases[] = {
      {"reply before the time-out", 2.5, {2500}, true, 2},
      {"reply due with the time-out", 20.0, {20000}, true, 20},
      {"no reply", std::nullopt, {20000}, false, 20},
      {"the clock stops short of the time-out, then passes it", std::nullopt, {19999, 1}, false, 20},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so each case starts with its own reader, flag and poll count.
    QObject reader;
    bool reply = false;
    int polls = 0;
    if (c.replyAfterSeconds) {
      Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
          *c.replyAfterSeconds, &reader, [&](Timer &) { reply = true; }, {}, false);
    }
    Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
        1.0, &reader, [&](Timer &) { ++polls; }, {}, true);
    // step advances the clock, then queues the next step instead of calling it. Each further
    // advance therefore runs on a later turn of the event loop inside the same wait.
    std::function<void(size_t)> step = [&](size_t index) {
      Clock::advance(c.steps[index]);
      if (index + 1 < c.steps.size()) Dispatch::async_main(nullptr, [&step, index] { step(index + 1); });
    };
    // Queued before the wait starts, so every advance happens while waitUntil is running.
    Dispatch::async_main(nullptr, [&step] { step(0); });
    EXPECT_EQ(RunLoop::waitUntil(reply, 20000), c.replied);
    EXPECT_EQ(polls, c.polls);
  }
}

TEST_F(VirtualRunLoopTest, NestedWaitsEndInTheOrderOfTheirTimeOuts) {
  QStringList ended;
  QObject driver;
  // Inside the outer 20-second wait the handshake waits 5 seconds; the clock
  // then passes both time-outs at once.
  Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      1.0, &driver,
      [&](Timer &) {
        // Queued before the inner wait begins. The single 30 s jump passes the inner 5 s time-out
        // and the outer 20 s one together, and the expected list requires the inner wait to return
        // first.
        Dispatch::async_main(nullptr, [] { Clock::advance(30000); });
        const bool never = false;
        ended << QStringLiteral("inner %1").arg(RunLoop::waitUntil(never, 5000) ? "true" : "false");
      },
      {}, false);
  // The 1 s advance fires the one-shot driver timer inside the outer wait, which then starts the
  // nested wait.
  Dispatch::async_main(nullptr, [] { Clock::advance(1000); });
  const bool never = false;
  ended << QStringLiteral("outer %1").arg(RunLoop::waitUntil(never, 20000) ? "true" : "false");
  EXPECT_EQ(ended, QStringList({"inner false", "outer false"}));
}

TEST_F(VirtualRunLoopTest, NowMovesWithTheClockAndElapsedTimeNeverGoesBack) {
  // Thirty seconds before midnight, so a 60 s advance crosses into the next day at 00:00:30.
  Clock::setNow(QDateTime(QDate(2015, 9, 29), QTime(23, 59, 30)));
  const qint64 before = Clock::elapsedMs();
  Clock::advance(60000);
  EXPECT_EQ(Clock::today(), QDate(2015, 9, 30));
  EXPECT_EQ(Clock::now().time(), QTime(0, 0, 30));
  EXPECT_EQ(Clock::elapsedMs() - before, 60000);
  // Leaving and re-entering virtual mode must not move elapsedMs back. The check uses >= because
  // real time may also have passed.
  Clock::setVirtual(false);
  Clock::setVirtual(true);
  EXPECT_GE(Clock::elapsedMs(), before + 60000);
}

// A device command under a clock that moves by itself: the handshake's wait
// nests inside the connection's, each ends at its own reply or time-out, and
// the time spent is the schedule's, not the machine's.
TEST_F(VirtualRunLoopTest, AClockThatMovesByItselfRunsNestedWaitsToTheirRepliesOrTimeOuts) {
  Clock::setAutoAdvance(true);
  struct Case {
    const char *name;
    std::optional<qint64> innerReplyMs;  // after the inner wait starts
    bool innerReplied;
    qint64 outerEndsAfterMs;
  };
  // Worked numbers: the driver fires at 500 ms and the reply 300 ms later, so 800 ms in all.
  // Without a reply the inner 4500 ms wait ends at 5000 ms with false, outerDone stays clear, and
  // the outer wait runs to its full 12000 ms.
  const Case cases[] = {
      {"the reply comes", 300, true, 800},
      {"no reply", std::nullopt, false, 12000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QObject driver;
    bool outerDone = false;
    std::optional<bool> innerResult;
    const qint64 start = Clock::elapsedMs();
    Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
        0.5, &driver,
        [&](Timer &) {
          bool reply = false;
          if (c.innerReplyMs) {
            Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
                *c.innerReplyMs / 1000.0, &driver, [&](Timer &) { reply = true; }, {}, false);
          }
          innerResult = RunLoop::waitUntil(reply, 4500);
          // The outer wait ends early only when the inner wait got its reply.
          outerDone = *innerResult;
        },
        {}, false);
    EXPECT_EQ(RunLoop::waitUntil(outerDone, 12000), c.innerReplied);
    EXPECT_EQ(innerResult, c.innerReplied);
    EXPECT_EQ(Clock::elapsedMs() - start, c.outerEndsAfterMs);
  }
  Clock::setAutoAdvance(false);
}
