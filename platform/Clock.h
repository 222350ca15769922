#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

// The time as the application sees it. Date rules read it here so that tests
// can set "today" without touching the machine's clock.
class Clock {
 public:
  // The current local date and time, or the set one.
  static QDateTime now();
  static QDate today() { return now().date(); }

  // Makes now() answer this moment (nothing: the machine's clock again).
  static void setNow(std::optional<QDateTime> moment);
};
