#pragma once

#include <optional>

// Whether the device has a network. Qt's network information answers where
// the machine has a backend for it; without one the network counts as there.
class Reachability {
 public:
  static bool isReachable();

  // Tests decide the answer (nothing: ask the system again).
  static void setOverride(std::optional<bool> reachable);
};
