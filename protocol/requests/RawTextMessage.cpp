#include "protocol/requests/RawTextMessage.h"

#include "platform/Log.h"
#include "protocol/ReplyValues.h"

QString RawTextMessage::getRequest() {
  return ReplyValues::textOf(requestInfo.value(row_.fields.constFirst().parameter()));
}

void RawTextMessage::parseResponse(const QString &reply) {
  // The reply is a stored file's id or a payment page address: nothing secret.
  Log::info(QStringLiteral("responseMessage=") + reply);
  keepReply(reply);
}
