#pragma once

#include <functional>

// Spins the current thread's event loop until a condition holds or the time
// is up, the way synchronous calls of the application wait for callbacks.
// Calls may nest.
//
// The time-out runs on Clock: in virtual mode a wait ends only when its
// condition holds or Clock::advance passes its time-out, so a test queues the
// advance (Dispatch::async_main) before it waits; the advance then runs inside
// the wait, fires what falls due on the way and ends the wait.
class RunLoop {
 public:
  // True when the condition held before the time-out (milliseconds).
  static bool waitUntil(const std::function<bool()> &done, int timeoutMs);
  static bool waitUntil(const bool &flag, int timeoutMs);
};
