#pragma once

#include "platform/WeakRef.h"

// The owner of a SearchFitterView: hears its two buttons. Both are
// optional; a delegate that leaves one out is not told of it.
class SearchFitterViewDelegate : public virtual Trackable {
 public:
  ~SearchFitterViewDelegate() override = default;
  // "搜索", once the fields have passed their checks.
  virtual void searchBtnAction() {}
  // "重置", once the fields are empty.
  virtual void resetBtnAction() {}
};
