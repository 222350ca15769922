#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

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

void async_global(std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); }

void after(int milliseconds, std::function<void()> work) {
  QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(work));
}

}  // namespace Dispatch
