#include "platform/services/OutsideServiceLog.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>

namespace {
QMutex &mutex() {
  static QMutex lock;
  return lock;
}
QList<OutsideServiceLog::Call> &store() {
  static QList<OutsideServiceLog::Call> calls;
  return calls;
}
std::atomic<bool> &outsideServiceRecording() {
  static std::atomic<bool> recording = false;
  return recording;
}
}  // namespace

void OutsideServiceLog::record(const QString &service, const QString &operation,
                               const QVariantList &arguments) {
  if (!isRecording()) return;
  const QMutexLocker lock(&mutex());
  store().append({service, operation, arguments});
}

QList<OutsideServiceLog::Call> OutsideServiceLog::calls() {
  const QMutexLocker lock(&mutex());
  return store();
}

QStringList OutsideServiceLog::names() {
  QStringList names;
  for (const Call &call : calls()) names.append(call.service + QLatin1Char('.') + call.operation);
  return names;
}

void OutsideServiceLog::clear() {
  const QMutexLocker lock(&mutex());
  store().clear();
}

void OutsideServiceLog::setRecording(bool recording) {
  outsideServiceRecording() = recording;
  if (!recording) clear();
}

bool OutsideServiceLog::isRecording() { return outsideServiceRecording(); }
