#pragma once

#include <QVariantMap>

#include "platform/WeakRef.h"
#include "protocol/message.h"

// Keys of the failure report and of the request's user data.
namespace HttpStatusKey {
inline const QString kMessageObject = QStringLiteral("MESSAGE_OBJECT");
inline const QString kStatusCode = QStringLiteral("STATUS_CODE");
}  // namespace HttpStatusKey

// What a connector reports to its owner. Every operation is optional.
class HttpStatus : public virtual Trackable {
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
