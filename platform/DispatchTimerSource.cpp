#include "platform/DispatchTimerSource.h"

#include <QSemaphore>

#include "platform/Dispatch.h"

std::shared_ptr<DispatchTimerSource> DispatchTimerSource::timerWithInterval(int intervalMs) {
  return std::shared_ptr<DispatchTimerSource>(new DispatchTimerSource(std::max(intervalMs, 1)));
}

void DispatchTimerSource::setEventHandler(std::function<void()> handler) {
  QMutexLocker lock(&mutex_);
  if (cancelled_) return;
  handler_ = std::make_shared<std::function<void()>>(std::move(handler));
}

void DispatchTimerSource::resume() {
  {
    QMutexLocker lock(&mutex_);
    if (resumed_ || cancelled_) return;
    resumed_ = true;
  }
  schedule(Clock::elapsedMs());
}

void DispatchTimerSource::cancel() {
  Clock::AlarmId alarm;
  std::shared_ptr<std::function<void()>> handler;  // let go unlocked: it may hold this source
  {
    QMutexLocker lock(&mutex_);
    if (cancelled_.exchange(true)) return;
    alarm = std::exchange(alarm_, 0);
    handler = std::move(handler_);
  }
  Clock::removeAlarm(alarm);
}

void DispatchTimerSource::schedule(qint64 dueMs) {
  // The alarm holds the source: it lives while it runs.
  const Clock::AlarmId alarm =
      Clock::addAlarm(dueMs, [self = shared_from_this(), dueMs] { self->tick(dueMs); });
  QMutexLocker lock(&mutex_);
  if (cancelled_) {
    lock.unlock();
    Clock::removeAlarm(alarm);
    return;
  }
  alarm_ = alarm;
}

void DispatchTimerSource::tick(qint64 dueMs) {
  if (cancelled_) return;
  // In virtual time the firing ends before the clock moves on, so tests see each step.
  runHandler(Clock::isVirtual());
  if (!cancelled_) schedule(std::max(dueMs + intervalMs_, Clock::elapsedMs()));
}

void DispatchTimerSource::runHandler(bool waitForIt) {
  if (running_.exchange(true)) return;
  std::shared_ptr<std::function<void()>> handler;
  {
    QMutexLocker lock(&mutex_);
    handler = handler_;
  }
  auto done = std::make_shared<QSemaphore>();
  Dispatch::async_global([self = shared_from_this(), handler, done]() mutable {
    // However the handler ends (the pool reports an escaping exception), the
    // source and handler are let go before the clock hears that the firing ended.
    struct Finish {
      std::shared_ptr<DispatchTimerSource> &self;
      std::shared_ptr<std::function<void()>> &handler;
      QSemaphore &done;
      ~Finish() {
        self->running_ = false;
        handler.reset();
        self.reset();
        done.release();
      }
    } finish{self, handler, *done};
    if (handler && *handler && !self->cancelled_) (*handler)();
  });
  if (waitForIt) done->acquire();
}
