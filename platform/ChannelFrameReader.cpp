/*
 * Splits a byte stream into length-prefixed frames and sorts each body into a message, an
 * activation or unreadable. feed appends to buffer_, cuts off every complete frame and counts it
 * in frames_; lose records a reason and empties the buffer, and a non-empty dropReason_ stops
 * feed, readFrom and bytesWanted from doing more. readFrom sizes each read with bytesWanted, so
 * the buffer never runs past the current frame. framed and activationBody build what this reader
 * parses.
 */
#include "platform/ChannelFrameReader.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

namespace {
const QString kChannelActivationKey = QStringLiteral("activation");

quint32 channelFrameLength(const QByteArray &buffer) {
  // Reads the first kLengthBytes of the buffer; each caller checks the buffer holds that many.
  return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(buffer.constData()));
}
}  // namespace

QList<ChannelFrameReader::Frame> ChannelFrameReader::feed(const QByteArray &bytes) {
  QList<Frame> frames;
  if (isLost() || bytes.isEmpty()) return frames;
  // A connection that already brought kMaxFrames frames is lost on any further bytes.
  if (frames_ >= kMaxFrames) {
    lose(QStringLiteral("more than %1 frames on one connection").arg(kMaxFrames));
    return frames;
  }
  buffer_.append(bytes);
  while (buffer_.size() >= kLengthBytes) {
    const quint32 length = channelFrameLength(buffer_);
    // The length is checked before its body arrives, so an oversized frame is refused without
    // buffering it.
    if (length == 0 || length > OutsideMessage::kMaxEncodedBytes) {
      lose(QStringLiteral("a frame of %1 bytes").arg(length));
      return frames;
    }
    // The rest of the frame is on its way.
    if (buffer_.size() < kLengthBytes + qsizetype(length)) break;
    // Example: bytes 00 00 00 03 'a' 'b' 'c' 00 yield one 3-byte body and leave one byte of the
    // next length.
    frames.append(frameOf(buffer_.mid(kLengthBytes, length)));
    buffer_.remove(0, kLengthBytes + length);
    ++frames_;
    // Bytes left after the last allowed frame lose the stream at once, even within the same feed.
    if (frames_ >= kMaxFrames && !buffer_.isEmpty()) {
      lose(QStringLiteral("more than %1 frames on one connection").arg(kMaxFrames));
      return frames;
    }
  }
  return frames;
}

QList<ChannelFrameReader::Frame> ChannelFrameReader::readFrom(QIODevice &device) {
  QList<Frame> frames;
  while (device.isOpen() && device.bytesAvailable() > 0 && !isLost()) {
    // Only what completes the frame under way: one frame at most is held.
    const qsizetype wanted = qMax<qsizetype>(1, bytesWanted());
    frames.append(feed(device.read(qMin<qint64>(wanted, device.bytesAvailable()))));
  }
  return frames;
}

void ChannelFrameReader::finish() {
  if (!isLost() && !buffer_.isEmpty()) lose(QStringLiteral("it ended inside a frame"));
}

qsizetype ChannelFrameReader::bytesWanted() const {
  if (isLost()) return 0;
  if (buffer_.size() < kLengthBytes) return kLengthBytes - buffer_.size();
  const quint32 length = channelFrameLength(buffer_);
  // Example: with 6 bytes buffered announcing a length of 10, this returns 4 + 10 - 6 = 8.
  return kLengthBytes + qsizetype(length) - buffer_.size();
}

QByteArray ChannelFrameReader::framed(const QByteArray &body) {
  QByteArray frame(kLengthBytes, Qt::Uninitialized);
  qToBigEndian<quint32>(static_cast<quint32>(body.size()), frame.data());
  return frame + body;
}

QByteArray ChannelFrameReader::activationBody(const QString &token) {
  return QJsonDocument(QJsonObject{{kChannelActivationKey, token}}).toJson(QJsonDocument::Compact);
}

bool ChannelFrameReader::isAcceptableToken(const QString &token) {
  // Only ASCII characters pass the loop below, so the character count equals the byte count.
  if (token.isEmpty() || token.size() > kMaxActivationTokenBytes) return false;
  for (const QChar c : token) {
    // Refuses control characters, the space, DEL and everything beyond ASCII.
    if (c.unicode() <= 0x20 || c.unicode() >= 0x7f) return false;
  }
  return true;
}

ChannelFrameReader::Frame ChannelFrameReader::frameOf(const QByteArray &body) const {
  Frame frame;
  // A body that decodes as an OutsideMessage is a message; the activation form is tried only when
  // that fails.
  if (std::optional<OutsideMessage> message = OutsideMessage::decoded(body)) {
    frame.kind = Frame::Kind::Message;
    frame.message = std::move(message);
    return frame;
  }
  const QJsonDocument document = QJsonDocument::fromJson(body);
  const QJsonObject object = document.object();
  const QJsonValue token = object.value(kChannelActivationKey);
  // Exactly one key, holding an acceptable string; anything else stays Unreadable and the stream
  // goes on.
  if (document.isObject() && object.size() == 1 && token.isString() && isAcceptableToken(token.toString())) {
    frame.kind = Frame::Kind::Activation;
    frame.activationToken = token.toString();
  }
  return frame;
}

void ChannelFrameReader::lose(const QString &why) {
  // Clearing drops any partial frame; frames_ is left as it was.
  dropReason_ = why;
  buffer_.clear();
}
