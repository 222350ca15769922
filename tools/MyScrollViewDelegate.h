#pragma once

#include "platform/WeakRef.h"

class MyScrollView;

// Hears a single tap on a MyScrollView. Optional.
class MyScrollViewDelegate : public virtual Trackable {
 public:
  virtual ~MyScrollViewDelegate() = default;
  virtual void clickPhoto(MyScrollView & /*view*/) {}
};
