#pragma once

#include <QString>

// A stopwatch kept in the user defaults: a start and an end time under a key,
// read back once as the seconds between them.
class TimeTreatment {
 public:
  // Seconds since 1 January 2001 00:00 GMT, on the application's clock.
  static double absoluteTime();
  // Keeps the time now under the key and writes the defaults at once.
  static void startTime(const QString &key);
  // The same under "<key>_end".
  static void endTime(const QString &key);
  // End less start (0 for a missing one); both keys are then removed.
  static double timeInterval(const QString &key);
};
