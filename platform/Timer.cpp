#include "platform/Timer.h"

#include <QPointer>
#include <cmath>

Timer *Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(double seconds, QObject *target,
                                                                              Selector selector,
                                                                              QVariant userInfo,
                                                                              bool repeats) {
  // As on the phone, a repeating timer of no interval would spin: one millisecond at least.
  const qint64 intervalMs = std::max<qint64>(std::llround(std::max(seconds, 0.0) * 1000.0), repeats ? 1 : 0);
  auto *timer = new Timer(intervalMs, target, std::move(selector), std::move(userInfo), repeats);
  timer->schedule(Clock::elapsedMs() + intervalMs);
  return timer;
}

Timer::Timer(qint64 intervalMs, QObject *target, Selector selector, QVariant userInfo, bool repeats)
    : QObject(target),
      intervalMs_(intervalMs),
      selector_(std::move(selector)),
      userInfo_(std::move(userInfo)),
      repeats_(repeats) {}

Timer::~Timer() { Clock::removeAlarm(alarm_); }

void Timer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  Clock::removeAlarm(alarm_);
  alarm_ = 0;
  deleteLater();
}

void Timer::fire() {
  if (!valid_) return;
  // The selector may invalidate the timer or destroy its target, and with it this timer.
  QPointer<Timer> self(this);
  const Selector selector = selector_;
  if (selector) selector(*this);
  if (self && !repeats_) invalidate();
}

void Timer::schedule(qint64 dueMs) {
  alarm_ = Clock::addAlarm(dueMs, [self = QPointer<Timer>(this), dueMs] {
    if (self) self->tick(dueMs);
  });
}

void Timer::tick(qint64 dueMs) {
  alarm_ = 0;
  if (!valid_) return;
  // The next firing is set before the call so that the selector can invalidate it.
  if (repeats_) schedule(std::max(dueMs + intervalMs_, Clock::elapsedMs()));
  fire();
}
