#pragma once

#include <QVariantMap>

#include "platform/WeakRef.h"

// What the order form asks of its screen. Every operation is optional.
class CommitDelegate : public virtual Trackable {
 public:
  ~CommitDelegate() override = default;
  // Opens the camera (or the photo library) for an ID-card photo.
  virtual void showCamera() {}
  // The checked form: "addrInfo", "productInfo", "payType" and
  // "deliveryTypeInfo".
  virtual void commitRequestData(const QVariantMap & /*form*/) {}
  // Opens the delivery-area chooser.
  virtual void requestAreaData() {}
  // Opens the network-access agreement for the typed name: {"name",
  // "codeRemark"}.
  virtual void showProtocal(const QVariantMap & /*nameAndCodeRemark*/) {}
};
