#pragma once

#include <QObject>
#include <QVariant>
#include <functional>

#include "platform/Clock.h"

// A timer on the main run loop, shaped like the phone's: an interval in
// seconds, a callback given the timer, repeating or once, invalidate and fire.
//
// The timer is a child of its target (the screen it works for): it stops and
// goes with the target, so its callback never reaches a destroyed screen. An
// invalidated timer deletes itself later; keep it in a QPointer.
// Main thread only. It runs on Clock, so virtual time drives it too.
class Timer : public QObject {
 public:
  using Selector = std::function<void(Timer &)>;

  // Starts a timer that first fires `seconds` from now; a repeating one then
  // fires every `seconds` (at least one millisecond) until invalidated.
  static Timer *scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      double seconds, QObject *target, Selector selector, QVariant userInfo, bool repeats);
  ~Timer() override;

  // Stops the timer for good.
  void invalidate();
  bool isValid() const { return valid_; }
  // Calls the selector now; a one-shot timer is then done, a repeating one
  // keeps its schedule.
  void fire();

  double timeInterval() const { return intervalMs_ / 1000.0; }
  const QVariant &userInfo() const { return userInfo_; }

 private:
  Timer(qint64 intervalMs, QObject *target, Selector selector, QVariant userInfo, bool repeats);
  void schedule(qint64 dueMs);
  void tick(qint64 dueMs);

  qint64 intervalMs_;
  Selector selector_;
  QVariant userInfo_;
  bool repeats_;
  bool valid_ = true;
  Clock::AlarmId alarm_ = 0;
};
