/*
 * Turns a table row and the request's parameters into a JSON envelope, then narrows the parsed
 * reply to the row's kept keys. getRequest pairs a header carrying the row's code as "bizCode"
 * with the body from requestBody, logging a redacted copy first when the row asks for it;
 * parseOther lets message parse the reply, then parseMessage trims rspInfo.
 */
#include "protocol/requests/EnvelopeMessage.h"

#include <QVariantMap>

#include "platform/Log.h"

QVariant EnvelopeMessage::parameterOrNull(const QString &key) const {
  const auto it = requestInfo.constFind(key);
  if (it == requestInfo.constEnd() || !it->isValid()) return QVariant::fromValue(nullptr);
  return *it;
}

QVariant EnvelopeMessage::requestBody() const {
  if (row_.form == RequestForm::NullBody) return QVariant();
  QVariantMap body;
  body.insert(QStringLiteral("@class"), row_.serverClassName());
  if (row_.sendsExpand) body.insert(QStringLiteral("expand"), parameterOrNull(QStringLiteral("expand")));
  for (const RequestField &field : row_.fields) body.insert(field.name, parameterOrNull(field.parameter()));
  // Fixed values go in after the fields, so a fixed value with the same name replaces the
  // parameter's value, as in the version check row.
  for (const FixedValue &fixed : row_.fixedValues) body.insert(fixed.name, fixed.value());
  return body;
}

QString EnvelopeMessage::getRequest() {
  const QVariantMap header{{QStringLiteral("bizCode"), row_.code}};
  const QVariant body = requestBody();
  if (row_.logsEnvelope) {
    const QVariant shown = body.isValid() ? Log::redacted(body, row_.hiddenInLog) : body;
    // A value under no secret key may still be a number from outside (a shared link's product id).
    Log::info(QStringLiteral("检查选择页面报文:") + Log::maskedNumbers(envelopeForLog(header, shown)));
  }
  return getRequestJSONFromHeader_withBody(header, body);
}

void EnvelopeMessage::parseOther() {
  message::parseOther();
  parseMessage();
}

void EnvelopeMessage::parseMessage() {
  if (row_.keptKeys.isEmpty() || rspInfo.typeId() != QMetaType::QVariantMap) return;
  const QVariantMap body = rspInfo.toMap();
  QVariantMap kept;
  for (const QString &key : row_.keptKeys) {
    const auto it = body.constFind(key);
    if (it != body.constEnd()) kept.insert(key, *it);
  }
  // When none of the kept keys is in the reply, the whole body stays as it was.
  if (!kept.isEmpty()) rspInfo = kept;
}
