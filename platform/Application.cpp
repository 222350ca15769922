#include "platform/Application.h"

#include <QMutex>

namespace {
QMutex &handlerMutex() {
  static QMutex mutex;
  return mutex;
}
Application::ExceptionHandler &handlerSlot() {
  static Application::ExceptionHandler handler;
  return handler;
}
}  // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    reportUncaughtException(std::current_exception());
    // The event counts as handled: the failed action has no further effect.
    return true;
  }
}

void Application::setUncaughtExceptionHandler(ExceptionHandler handler) {
  QMutexLocker lock(&handlerMutex());
  handlerSlot() = std::move(handler);
}

Application::ExceptionHandler Application::uncaughtExceptionHandler() {
  QMutexLocker lock(&handlerMutex());
  return handlerSlot();
}

void Application::reportUncaughtException(std::exception_ptr exception) {
  const ExceptionHandler handler = uncaughtExceptionHandler();
  if (!handler) std::rethrow_exception(exception);
  handler(exception);
}

QString Application::describe(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception &e) {
    return QStringLiteral("uncaught exception: %1").arg(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    return QStringLiteral("uncaught exception of unknown type");
  }
}
