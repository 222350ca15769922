#pragma once

#include <functional>

// Spins the current thread's event loop until a condition holds or the time
// is up, the way synchronous calls of the application wait for callbacks.
// Calls may nest.
class RunLoop {
 public:
  // True when the condition held before the time-out (milliseconds).
  static bool waitUntil(const std::function<bool()> &done, int timeoutMs);
  static bool waitUntil(const bool &flag, int timeoutMs);
};
