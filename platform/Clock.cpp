#include "platform/Clock.h"

#include <QMutex>

namespace {
QMutex &clockMutex() {
  static QMutex mutex;
  return mutex;
}
std::optional<QDateTime> &fixedMoment() {
  static std::optional<QDateTime> moment;
  return moment;
}
}  // namespace

QDateTime Clock::now() {
  QMutexLocker lock(&clockMutex());
  return fixedMoment() ? *fixedMoment() : QDateTime::currentDateTime();
}

void Clock::setNow(std::optional<QDateTime> moment) {
  QMutexLocker lock(&clockMutex());
  fixedMoment() = std::move(moment);
}
