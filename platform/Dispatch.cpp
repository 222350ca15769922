#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include "platform/Application.h"

namespace Dispatch {

bool isMainThread() {
  auto *app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

void async_main(std::function<void()> work) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void on_main(std::function<void()> work) {
  if (isMainThread()) {
    work();
  } else {
    async_main(std::move(work));
  }
}

void async_global(std::function<void()> work) {
  // An exception ends this task only, when the application has a handler for it.
  QThreadPool::globalInstance()->start([work = std::move(work)] {
    try {
      work();
    } catch (...) {
      Application::reportUncaughtException(std::current_exception());
    }
  });
}

void after(int milliseconds, std::function<void()> work) {
  QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(work));
}

}  // namespace Dispatch
