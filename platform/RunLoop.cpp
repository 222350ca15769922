#include "platform/RunLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

#include "platform/Clock.h"

bool RunLoop::waitUntil(const std::function<bool()> &done, int timeoutMs) {
  if (done()) return true;
  QEventLoop loop;
  // Real time: the waiting thread watches its own deadline. Virtual time: the
  // clock's alarm ends the wait, at once when the wait is on the main thread.
  const QDeadlineTimer deadline(timeoutMs);
  const bool virtualTime = Clock::isVirtual();
  auto timedOut = std::make_shared<std::atomic<bool>>(false);
  Clock::AlarmId alarm = 0;
  if (virtualTime) {
    const bool onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    QEventLoop *mainLoop = onMainThread ? &loop : nullptr;
    alarm = Clock::addAlarm(Clock::elapsedMs() + timeoutMs, [timedOut, mainLoop] {
      *timedOut = true;
      if (mainLoop != nullptr) mainLoop->quit();
    });
  }
  // The condition may change from any event, so it is checked often; the
  // loop sleeps between events rather than spinning. A clock that moves by
  // itself is moved whenever the loop runs out of other work.
  const bool autoAdvance = virtualTime && Clock::autoAdvances() &&
                           QThread::currentThread() == QCoreApplication::instance()->thread();
  QTimer poll;
  poll.setInterval(autoAdvance ? 0 : 5);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || *timedOut || (!virtualTime && deadline.hasExpired())) {
      loop.quit();
    } else if (autoAdvance) {
      Clock::advanceToNextAlarm();
      if (done() || *timedOut) loop.quit();
    }
  });
  poll.start();
  loop.exec();
  Clock::removeAlarm(alarm);
  return done();
}

bool RunLoop::waitUntil(const bool &flag, int timeoutMs) {
  return waitUntil([&flag] { return flag; }, timeoutMs);
}
