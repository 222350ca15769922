#pragma once

#include "platform/Clock.h"

// Holds the platform clock still while it lives: a notice that goes after a
// second of the clock stays until the test has noted it, however long a busy
// machine takes to get there.
class ClockHeldStill {
 public:
  ClockHeldStill() : wasVirtual_(Clock::isVirtual()) { Clock::setVirtual(true); }
  ~ClockHeldStill() { Clock::setVirtual(wasVirtual_); }
  ClockHeldStill(const ClockHeldStill &) = delete;
  ClockHeldStill &operator=(const ClockHeldStill &) = delete;

 private:
  bool wasVirtual_;
};
