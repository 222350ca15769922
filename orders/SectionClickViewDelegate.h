#pragma once

#include "platform/WeakRef.h"

class SectionClickView;

// The owner of an order header (SendOrderView): the tap that opens or closes
// the order and the header's buttons.
class SectionClickViewDelegate : public virtual Trackable {
 public:
  ~SectionClickViewDelegate() override = default;
  // The header was tapped outside its buttons; `isShow` is the new open flag.
  virtual void didSelectView_isShow(SectionClickView &view, bool isShow) = 0;
  // "开卡"
  virtual void didClickedPhoto(SectionClickView &view) = 0;
  // "流程"
  virtual void didShowCheckFlow(SectionClickView &view) = 0;
  // "闭单"
  virtual void didClickedCloseOrder(SectionClickView &view) = 0;
  // "填写备注"
  virtual void didShowRemarks(SectionClickView &view) = 0;
};
