#pragma once

#include "platform/WeakRef.h"

class AlertView;

// What an alert tells its delegate. Both operations are optional.
class AlertViewDelegate : public virtual Trackable {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void alertView_clickedButtonAtIndex(AlertView & /*alert*/, int /*buttonIndex*/) {}
  virtual void alertView_didDismissWithButtonIndex(AlertView & /*alert*/, int /*buttonIndex*/) {}
};
