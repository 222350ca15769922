#include "protocol/requests/RawTextMessage.h"

#include "platform/Log.h"

QString RawTextMessage::getRequest() {
  const QVariant value = requestInfo.value(row_.fields.constFirst().parameter());
  if (!value.isValid() || value.typeId() == QMetaType::Nullptr) return QString();
  return value.toString();
}

void RawTextMessage::parseResponse(const QString &reply) {
  // The reply is a stored file's id or a payment page address: nothing secret.
  Log::info(QStringLiteral("responseMessage=") + reply);
  keepReply(reply);
}
