#pragma once

#include "platform/WeakRef.h"

class NavTabStrip;

// What a tab strip tells its owner. Every operation is optional.
class NavTabStripDelegate : public virtual Trackable {
 public:
  virtual ~NavTabStripDelegate() = default;

  // A tap on an item, in the strip or in its menu; told also when the item
  // was current already. The strip has marked it by then.
  virtual void navTabStrip_itemDidSelectWithIndex(NavTabStrip & /*strip*/, int /*index*/) {}
  // The arrow opened or closed the item menu. The strip has grown by
  // `menuHeight` below its bar (or shrunk back to the bar) by then, so the
  // owner can move what lies under it.
  virtual void navTabStrip_menuDidToggle(NavTabStrip & /*strip*/, bool /*open*/, double /*menuHeight*/) {}
};
