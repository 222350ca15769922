#pragma once

#include <QString>

// A contract period chosen in the period list.
class TimeModel {
 public:
  TimeModel() = default;
  explicit TimeModel(const QString &time) : time_(time) {}

  const QString &time() const { return time_; }
  void setTime(const QString &time) { time_ = time; }

 private:
  QString time_;
};
