#pragma once

#include <QVariantMap>

#include "platform/WeakRef.h"

// The screen behind the on-site order list: where an order's buttons lead.
// Each operation receives the order record as the server sent it.
class SendOrderViewDelegate : public virtual Trackable {
 public:
  ~SendOrderViewDelegate() override = default;
  virtual void didGoToCloseOrder(const QVariantMap &order) = 0;
  virtual void didGoToPhotoView(const QVariantMap &order) = 0;
  virtual void didGoToFlowVC(const QVariantMap &order) = 0;
  virtual void didGoToRemarks(const QVariantMap &order) = 0;
};
