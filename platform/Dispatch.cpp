#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/UncaughtExceptions.h"

namespace Dispatch {

bool isMainThread() {
  auto *app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

namespace {
// The work, dropped when its context went away meanwhile. The guard is only
// read on the main thread, where screens are destroyed.
std::function<void()> boundTo(QObject *context, std::function<void()> work) {
  if (context == nullptr) return work;
  return [guard = QPointer<QObject>(context), work = std::move(work)] {
    if (guard) work();
  };
}
}  // namespace

void async_main(QObject *context, std::function<void()> work) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), boundTo(context, std::move(work)),
                            Qt::QueuedConnection);
}

void on_main(QObject *context, std::function<void()> work) {
  if (isMainThread()) {
    work();
  } else {
    async_main(context, std::move(work));
  }
}

void async_global(std::function<void()> work) {
  // An exception ends this task only; the pool would end the process.
  QThreadPool::globalInstance()->start([work = std::move(work)] {
    try {
      work();
    } catch (...) {
      UncaughtExceptions::reportOrLog(std::current_exception());
    }
  });
}

void after(int milliseconds, QObject *context, std::function<void()> work) {
  // On the clock of the timers, so a test's virtual time drives delays too.
  Clock::addAlarm(Clock::elapsedMs() + std::max(milliseconds, 0), boundTo(context, std::move(work)));
}

}  // namespace Dispatch
