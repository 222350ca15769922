#pragma once

#include <QVariantMap>

#include "platform/WeakRef.h"

// Told which row of a FilterView the agent chose. Optional.
class FilterViewDelegate : public virtual Trackable {
 public:
  virtual ~FilterViewDelegate() = default;
  virtual void didSelectedRowAtIndex_withData_andType(qint64 index, const QVariantMap &data, int type) {
    (void)index;
    (void)data;
    (void)type;
  }
};
