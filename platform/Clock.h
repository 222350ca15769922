#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>
#include <optional>

// The time as the application sees it, and the one clock that timers, timer
// sources and run-loop waits are scheduled on.
//
// Date rules read now() here so that tests can set "today" without touching
// the machine's clock. Intervals and time-outs count in elapsedMs().
//
// In virtual mode time stands still until Clock::advance moves it: tests run a
// 60-second countdown or a 20-second wait at once and in a fixed order. A wait
// spinning the run loop needs something to advance the clock from inside it:
// the test queues the advance before it waits (Dispatch::async_main), or a
// timer that fires during the wait does.
class Clock {
 public:
  // The current local date and time, or the set one (in virtual mode it moves
  // on with advance()).
  static QDateTime now();
  static QDate today() { return now().date(); }

  // Makes now() answer this moment (nothing: the machine's clock again).
  static void setNow(std::optional<QDateTime> moment);

  // Milliseconds on the clock that timers and waits use; never goes back.
  static qint64 elapsedMs();

  // Virtual mode on or off. Virtual time goes on from the real elapsed time,
  // so deadlines stay in order. An alarm stays on the time it was scheduled
  // on, so tests switch modes around their own timers (in a fixture).
  static void setVirtual(bool on);
  static bool isVirtual();

  // Virtual mode, main thread: moves the time on by that much, firing every
  // alarm that falls due on the way in time order (equal times in the order
  // they were scheduled), each at its own time, and delivering the main-queue
  // work each firing posted before the next one. Alarms scheduled while
  // advancing fire too when they fall due within the step.
  static void advance(qint64 milliseconds);

  // Virtual mode, main thread: moves the time on to the earliest alarm and
  // fires it (and the main-queue work it posted). False when no alarm waits.
  static bool advanceToNextAlarm();

  // Virtual mode: a run-loop wait whose condition does not hold moves the
  // time on by itself, one alarm at a time, once its loop has no other work.
  // Synchronous device commands then run their real schedules (replies,
  // fragment timers, nested waits) in order and at once. Work that arrives
  // from outside the clock (network replies) does not hold the time back, so
  // tests of such waits leave it off.
  static void setAutoAdvance(bool on);
  static bool autoAdvances();

  // The scheduling beneath Timer, DispatchTimerSource and RunLoop: `fire`
  // runs once on the main thread at `dueMs` on elapsedMs(), unless removed
  // first. Both may be called from any thread.
  using AlarmId = quint64;
  static AlarmId addAlarm(qint64 dueMs, std::function<void()> fire);
  static void removeAlarm(AlarmId id);
};
