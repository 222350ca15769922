#include "platform/RunLoop.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

bool RunLoop::waitUntil(const std::function<bool()> &done, int timeoutMs) {
  if (done()) return true;
  QEventLoop loop;
  QDeadlineTimer deadline(timeoutMs);
  // The condition may change from any event, so it is checked often; the
  // loop sleeps between events rather than spinning.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || deadline.hasExpired()) loop.quit();
  });
  poll.start();
  loop.exec();
  return done();
}

bool RunLoop::waitUntil(const bool &flag, int timeoutMs) {
  return waitUntil([&flag] { return flag; }, timeoutMs);
}
