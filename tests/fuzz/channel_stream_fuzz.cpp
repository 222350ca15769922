// The hand-over channel's byte stream, as one connection brings it to the
// running salesapp: length-prefixed frames cut anywhere, joined, oversized,
// empty or holding anything. The stream is read twice: fed to the reader in
// pieces of the input's choosing, and by the channel's own read function
// (ChannelFrameReader::readFrom) from a socket the same pieces arrive at.
// Both must read the same frames and lose the stream for the same reason;
// nothing may crash, hang, leak, hold more than one frame, read more than
// the frame under way wants, or leave bytes unread on the socket.
//
// Input: the first byte picks the cuts, the rest is the stream. Byte 0 feeds
// the stream whole; any other byte b cuts it into pieces of 1 + (b * (i + 1))
// % 61 bytes for the i-th piece, so that cuts fall inside lengths, inside
// bodies and across frames.

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ChannelFrameReader.h"

namespace {

[[noreturn]] void channelFuzzFail(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// A frame in a form two reads can be compared by.
QByteArray frameKey(const ChannelFrameReader::Frame &frame) {
  switch (frame.kind) {
    case ChannelFrameReader::Frame::Kind::Message:
      if (!frame.message) channelFuzzFail("a message frame without its message");
      return "message " + frame.message->encoded();
    case ChannelFrameReader::Frame::Kind::Activation:
      if (!ChannelFrameReader::isAcceptableToken(frame.activationToken))
        channelFuzzFail("an activation frame with a token that may not travel");
      return "activation " + frame.activationToken.toLatin1();
    case ChannelFrameReader::Frame::Kind::Unreadable:
      return "unreadable";
  }
  return {};
}

void checkHeld(const ChannelFrameReader &reader) {
  if (reader.bytesWanted() < 0 ||
      reader.bytesWanted() > ChannelFrameReader::kLengthBytes + OutsideMessage::kMaxEncodedBytes)
    channelFuzzFail("the reader wants more than one frame");
}

// The channel's socket: the pieces arrive and wait until they are read, no
// more at once than the socket's read buffer takes (the rest arrives as room
// is made). Every read is held to what the frame under way wants.
class ArrivingSocket : public QIODevice {
 public:
  static constexpr qsizetype kBufferBytes =
      ChannelFrameReader::kLengthBytes + OutsideMessage::kMaxEncodedBytes;

  explicit ArrivingSocket(const ChannelFrameReader &reader) : reader_(reader) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override { return waiting_.size() + QIODevice::bytesAvailable(); }

  // Takes what room there is for; returns how many bytes it took.
  qsizetype arrive(QByteArrayView bytes) {
    const qsizetype taken = qMin(bytes.size(), kBufferBytes - waiting_.size());
    waiting_.append(bytes.first(taken));
    return taken;
  }

 protected:
  qint64 readData(char *data, qint64 maxSize) override {
    if (maxSize > qMax<qsizetype>(1, reader_.bytesWanted()))
      channelFuzzFail("the channel read more than the frame under way wants");
    const qsizetype n = qMin<qsizetype>(maxSize, waiting_.size());
    std::memcpy(data, waiting_.constData(), static_cast<size_t>(n));
    waiting_.remove(0, n);
    return n;
  }
  qint64 writeData(const char *, qint64) override { return -1; }

 private:
  const ChannelFrameReader &reader_;
  QByteArray waiting_;
};

void collect(QList<QByteArray> &keys, const QList<ChannelFrameReader::Frame> &frames) {
  for (const ChannelFrameReader::Frame &frame : frames) keys.append(frameKey(frame));
  if (keys.size() > ChannelFrameReader::kMaxFrames) channelFuzzFail("more frames than a connection takes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const unsigned cut = data[0];
  const QByteArray stream(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

  // In the input's pieces.
  ChannelFrameReader pieces;
  QList<QByteArray> piecesRead;
  qsizetype at = 0;
  for (unsigned i = 0; at < stream.size(); ++i) {
    const qsizetype length = cut == 0 ? stream.size() : 1 + qsizetype((cut * (i + 1)) % 61);
    collect(piecesRead, pieces.feed(stream.mid(at, length)));
    checkHeld(pieces);
    at += length;
  }
  pieces.finish();

  // As the channel reads its socket: at each arrival, then once more when
  // the other end has gone.
  ChannelFrameReader channel;
  ArrivingSocket socket(channel);
  QList<QByteArray> channelRead;
  at = 0;
  for (unsigned i = 0; !channel.isLost() && (at < stream.size() || socket.bytesAvailable() > 0); ++i) {
    const qsizetype length = cut == 0 ? stream.size() : 1 + qsizetype((cut * (i + 1)) % 61);
    at += socket.arrive(QByteArrayView(stream).sliced(at, qMin(length, stream.size() - at)));
    collect(channelRead, channel.readFrom(socket));
    checkHeld(channel);
    if (!channel.isLost() && socket.bytesAvailable() > 0) channelFuzzFail("the channel left bytes unread");
  }
  if (!channel.isLost()) {
    collect(channelRead, channel.readFrom(socket));
    channel.finish();
  }

  if (piecesRead != channelRead) channelFuzzFail("the two reads found different frames");
  if (pieces.dropReason() != channel.dropReason())
    channelFuzzFail("the two reads lost the stream differently");
  return 0;
}
