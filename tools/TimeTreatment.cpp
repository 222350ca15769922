/*
 * Stores timestamps in the user defaults under a key and its "_end" twin, and reads the pair back
 * once as a difference. startTime and endTime come before timeInterval, which removes both
 * entries.
 */
#include "tools/TimeTreatment.h"

#include <QTimeZone>

#include "platform/Clock.h"
#include "platform/UserDefaults.h"

namespace {

QString timeTreatmentEndKey(const QString &key) { return QStringLiteral("%1_end").arg(key); }

void timeTreatmentStore(const QString &key) {
  UserDefaults &defaults = UserDefaults::standard();
  defaults.setObject(TimeTreatment::absoluteTime(), key);
  defaults.synchronize();
}

}  // namespace

double TimeTreatment::absoluteTime() {
  // The reference instant is computed once, on the first call.
  static const qint64 reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone(0)).toMSecsSinceEpoch();
  return static_cast<double>(Clock::now().toMSecsSinceEpoch() - reference) / 1000.0;
}

void TimeTreatment::startTime(const QString &key) { timeTreatmentStore(key); }

void TimeTreatment::endTime(const QString &key) { timeTreatmentStore(timeTreatmentEndKey(key)); }

double TimeTreatment::timeInterval(const QString &key) {
  UserDefaults &defaults = UserDefaults::standard();
  const QString endKey = timeTreatmentEndKey(key);
  // A missing entry reads as 0, so a missing start makes the result the whole end timestamp.
  const double start = defaults.objectForKey(key).toDouble();
  const double end = defaults.objectForKey(endKey).toDouble();
  defaults.removeObjectForKey(key);
  defaults.removeObjectForKey(endKey);
  // Written at once, so a second read of the same key gives 0 - 0.
  defaults.synchronize();
  return end - start;
}
