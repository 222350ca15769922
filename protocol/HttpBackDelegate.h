#pragma once

#include <QVariantMap>

#include "platform/WeakRef.h"

// What a screen that sends requests through the dispatcher answers. The
// result dictionary carries "MESSAGE_OBJECT", "errorCode", "bussineCode" and
// "MSG" as far as they apply.
class HttpBackDelegate : public virtual Trackable {
 public:
  virtual ~HttpBackDelegate() = default;
  virtual void requestDidFinished(const QVariantMap &result) = 0;
  virtual void requestFailed(const QVariantMap &result) = 0;
  // "取消" was pressed on the network-failure alert. Optional.
  virtual void cancelTimeOutAndLinkError() {}
};
