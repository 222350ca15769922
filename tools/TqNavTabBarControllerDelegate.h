#pragma once

#include "platform/WeakRef.h"

// What a tab-strip controller tells its owner.
class TqNavTabBarControllerDelegate : public virtual Trackable {
 public:
  virtual ~TqNavTabBarControllerDelegate() = default;

  // A title was tapped and its page scrolled to (still moving when animated).
  virtual void itemDidSelectedWithIndex(int /*index*/) {}
};
