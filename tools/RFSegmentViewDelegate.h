#pragma once

#include "platform/WeakRef.h"

// What a segmented view tells its owner.
class RFSegmentViewDelegate : public virtual Trackable {
 public:
  virtual ~RFSegmentViewDelegate() = default;
  // A touch selected the segment (also the one selected already).
  virtual void segmentViewSelectIndex(long long /*index*/) {}
};
