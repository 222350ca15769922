#include "platform/Reachability.h"

#include <QNetworkInformation>

namespace {
std::optional<bool> &overrideValue() {
  static std::optional<bool> value;
  return value;
}
}  // namespace

bool Reachability::isReachable() {
  if (overrideValue()) return *overrideValue();
  static const bool loaded = QNetworkInformation::loadDefaultBackend();
  auto *info = loaded ? QNetworkInformation::instance() : nullptr;
  if (info == nullptr) return true;
  // Unknown means the backend cannot tell: do not stop the request for that.
  return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void Reachability::setOverride(std::optional<bool> reachable) { overrideValue() = reachable; }
