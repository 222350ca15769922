#pragma once

#include <QVariantMap>

#include "platform/WeakRef.h"

// The owner of an OrderSearchConditionView: receives the conditions when the
// agent taps "查询".
class OrderSeachConditionDelegate : public virtual Trackable {
 public:
  ~OrderSeachConditionDelegate() override = default;
  // Texts under "phone", "orderCode", "certNum", "orderTypeResult",
  // "developCode", "telePhoneOrderId", "enterWorker", "orderResult", "start"
  // ("0") and "count" ("20"): the body of the on-site order search.
  virtual void didOrderConditionSearch(const QVariantMap &conditions) = 0;
};
