#pragma once

#include "platform/WeakRef.h"

class PopoverListView;

// What a popover list tells of taps. Every operation is optional.
class PopoverListDelegate : public virtual Trackable {
 public:
  virtual ~PopoverListDelegate() = default;

  // A tap on a row, also on the row tapped last. The list stays open.
  virtual void popoverListView_didSelectRow(PopoverListView & /*list*/, int /*row*/) {}
  // Another row took the choice from this one; told before the new row's tap.
  virtual void popoverListView_didDeselectRow(PopoverListView & /*list*/, int /*row*/) {}
  // A tap on the done button. The list stays open.
  virtual void popoverListView_doneButtonPressed(PopoverListView & /*list*/) {}
};
