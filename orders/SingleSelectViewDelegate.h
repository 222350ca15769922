#pragma once

#include "platform/WeakRef.h"

class SingleSelectView;

// Told when the agent picks another radio button of a SingleSelectView.
class SingleSelectViewDelegate : public virtual Trackable {
 public:
  ~SingleSelectViewDelegate() override = default;
  // The row, with its orderType or openStatus already the new value.
  virtual void singleSelectViewdidSelectValue(SingleSelectView &row) = 0;
};
