#pragma once

#include <QMutex>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/Clock.h"

// A repeating timer whose handler runs on the global queue, like the phone's
// timer sources: the SMS-code countdowns and the reader's connection poll.
//
// The first firing comes at once on resume, then one every interval. Firings
// run one after another, never overlapping (one that falls due while the last
// still runs is skipped). A resumed source keeps itself alive until cancelled,
// so a countdown runs on after its screen closes. The handler hands changes
// of views to the main thread (Dispatch::async_main) together with a QPointer
// to the view taken on the main thread, and reads it only there: a gone view
// then hears nothing. Cancelling drops the handler, also
// from inside it. Scheduled on Clock, so virtual time drives it too; there a
// firing runs within Clock::advance, which waits for it.
class DispatchTimerSource : public std::enable_shared_from_this<DispatchTimerSource> {
 public:
  static std::shared_ptr<DispatchTimerSource> timerWithInterval(int intervalMs);

  void setEventHandler(std::function<void()> handler);
  void resume();
  void cancel();
  bool isCancelled() const { return cancelled_; }

 private:
  explicit DispatchTimerSource(int intervalMs) : intervalMs_(intervalMs) {}
  void schedule(qint64 dueMs);
  void tick(qint64 dueMs);
  // Starts the handler on the global queue unless the last firing still runs.
  void runHandler(bool waitForIt);

  const int intervalMs_;
  mutable QMutex mutex_;
  std::shared_ptr<std::function<void()>> handler_;
  Clock::AlarmId alarm_ = 0;
  bool resumed_ = false;
  std::atomic<bool> cancelled_ = false;
  std::atomic<bool> running_ = false;
};
