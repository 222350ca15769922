#include "platform/UncaughtExceptions.h"

#include <QMutex>

#include "platform/Log.h"

namespace {
QMutex &handlerMutex() {
  static QMutex mutex;
  return mutex;
}
UncaughtExceptions::Handler &handlerSlot() {
  static UncaughtExceptions::Handler handler;
  return handler;
}
}  // namespace

void UncaughtExceptions::setHandler(Handler handler) {
  QMutexLocker lock(&handlerMutex());
  handlerSlot() = std::move(handler);
}

UncaughtExceptions::Handler UncaughtExceptions::handler() {
  QMutexLocker lock(&handlerMutex());
  return handlerSlot();
}

void UncaughtExceptions::report(std::exception_ptr exception) {
  const Handler current = handler();
  if (!current) std::rethrow_exception(exception);
  current(exception);
}

void UncaughtExceptions::reportOrLog(std::exception_ptr exception) {
  const Handler current = handler();
  if (current) {
    current(exception);
  } else {
    Log::info(describe(exception));
  }
}

QString UncaughtExceptions::describe(std::exception_ptr exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception &e) {
    // The reason is free text: it may quote a customer's number or hold a line break.
    return QStringLiteral("uncaught exception: %1").arg(Log::serverText(QString::fromLocal8Bit(e.what())));
  } catch (...) {
    return QStringLiteral("uncaught exception of unknown type");
  }
}
