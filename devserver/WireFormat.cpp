/*
 * Converts between the protocol's wire text and plain data. A "msg" value is unwrapped through
 * Base64, inflation and UTF-8, and a reply object is wrapped through compact JSON, compression and
 * Base64. Decoding reports any failed step as an empty optional.
 */
#include "devserver/WireFormat.h"

#include <QJsonDocument>
#include <QStringDecoder>

#include "protocol/ZlibCodec.h"

namespace devserver {

std::optional<QString> WireFormat::decodeEnvelopeField(const QString &fieldValue) {
  const auto compressed = Base64::decode(fieldValue.toLatin1());
  if (!compressed || compressed->isEmpty()) return std::nullopt;
  const auto plain = ZlibCodec::inflateAuto(*compressed);
  if (!plain) return std::nullopt;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(*plain);
  // Strict decoding: one invalid UTF-8 sequence rejects the whole field instead of leaving
  // replacement characters in the text.
  if (decoder.hasError()) return std::nullopt;
  return text;
}

QByteArray WireFormat::encodeReply(const QJsonObject &reply, bool zlibWrapper) {
  const QByteArray json = QJsonDocument(reply).toJson(QJsonDocument::Compact);
  // qCompress writes the zlib stream behind a four-byte length of its own.
  const QByteArray compressed = zlibWrapper ? qCompress(json).mid(4) : ZlibCodec::gzip(json);
  return Base64::encode(compressed);
}

}  // namespace devserver
