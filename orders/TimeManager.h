#pragma once

#include <memory>

#include "orders/TimeModel.h"

// The contract period chosen in the period list, kept for the whole run.
class TimeManager {
 public:
  // The one holder, made on first use.
  static TimeManager &shareInstance();

  // Null until a period is chosen.
  const std::shared_ptr<TimeModel> &time() const { return time_; }
  void setTime(std::shared_ptr<TimeModel> time) { time_ = std::move(time); }

 private:
  TimeManager() = default;

  std::shared_ptr<TimeModel> time_;
};
