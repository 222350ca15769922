/*
 * Holds the current delegate in a function-local static, separate from Application's own delegate
 * slot.
 */
#include "platform/ApplicationDelegate.h"

namespace {
ApplicationDelegate *&currentSlot() {
  static ApplicationDelegate *delegate = nullptr;
  return delegate;
}
}  // namespace

ApplicationDelegate *ApplicationDelegate::current() { return currentSlot(); }

void ApplicationDelegate::setCurrent(ApplicationDelegate *delegate) { currentSlot() = delegate; }
