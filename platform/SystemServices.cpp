#include "platform/SystemServices.h"

#include "platform/DesktopSystemServices.h"

namespace {
SystemServices *&replacement() {
  static SystemServices *services = nullptr;
  return services;
}
}  // namespace

SystemServices &SystemServices::current() {
  static DesktopSystemServices desktop;
  return replacement() != nullptr ? *replacement() : desktop;
}

void SystemServices::setCurrent(SystemServices *services) { replacement() = services; }
