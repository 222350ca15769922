#pragma once

#include <QVariantMap>

#include "protocol/message.h"

// What a connector reports to its owner. Every operation is optional.
class HttpStatus {
 public:
  virtual ~HttpStatus() = default;
  virtual void requestWillBeSent() {}
  virtual void requestDidSend() {}
  virtual void requestDidFinished(const MessagePtr & /*request*/) {}
  // {"MESSAGE_OBJECT": the request object, "STATUS_CODE": local result code}
  virtual void requestFailed(const QVariantMap & /*status*/) {}
  // {"PERCENTAGE": fraction received, "SPEED": kilobytes per second}
  virtual void requestStatus(const QVariantMap & /*progress*/) {}
};
