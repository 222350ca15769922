#pragma once

#include "platform/WeakRef.h"

class PickerWheel;

// What a picker's wheels hold: the number of wheels (components) and the
// rows of each.
class PickerWheelDataSource : public virtual Trackable {
 public:
  virtual ~PickerWheelDataSource() = default;
  virtual int numberOfComponentsInPickerView(PickerWheel &picker) = 0;
  virtual int pickerView_numberOfRowsInComponent(PickerWheel &picker, int component) = 0;
};
