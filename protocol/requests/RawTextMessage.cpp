#include "protocol/requests/RawTextMessage.h"

#include "platform/Log.h"
#include "protocol/ReplyValues.h"

QString RawTextMessage::getRequest() {
  return ReplyValues::textOf(requestInfo.value(row_.fields.constFirst().parameter()));
}

void RawTextMessage::parseResponse(const QString &reply) {
  // A stored file's id or a payment page address, but still the server's text.
  Log::info(QStringLiteral("responseMessage=") + Log::serverText(reply));
  keepReply(reply);
}
