#pragma once

#include "platform/WeakRef.h"

class DwlPageFlipper;

// Told about the end of a DwlPageFlipper's turns. Both optional.
class DwlPageFlipperDelegate : public virtual Trackable {
 public:
  virtual ~DwlPageFlipperDelegate() = default;
  // A turn has been cleaned up.
  virtual void dwlPageFlipperAnimationDidEnd(DwlPageFlipper & /*flipper*/) {}
  // A flip drag was let go: `newPageStays` tells whether it completes,
  // `flipDirection` is 0 forward, 1 backward. Not sent for the horizontal kind.
  virtual void dwlPageFlipper_fliperNewPageOnComplate_flipDirection(DwlPageFlipper & /*flipper*/,
                                                                    bool /*newPageStays*/, int /*flipDirection*/) {}
};
