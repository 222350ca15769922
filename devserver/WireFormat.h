#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace devserver {

// The protocol's text form of envelopes and replies, built on the
// application's own codec (protocol/ZlibCodec.h).
class WireFormat {
 public:
  // "msg" field value -> envelope text: Base64, inflate (zlib or gzip
  // wrapper), strict UTF-8. Nothing when a step fails.
  static std::optional<QString> decodeEnvelopeField(const QString &fieldValue);
  // Reply object -> Base64 of the compressed compact JSON, gzip wrapper by
  // default, zlib wrapper on request.
  static QByteArray encodeReply(const QJsonObject &reply, bool zlibWrapper = false);
};

}  // namespace devserver
