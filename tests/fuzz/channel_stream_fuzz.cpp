// The hand-over channel's byte stream, as one connection brings it to the
// running salesapp: length-prefixed frames cut anywhere, joined, oversized,
// empty or holding anything. The stream is read twice: in pieces of the
// input's choosing, and as the channel reads its socket (never more than the
// frame under way wants). Both must read the same frames and lose the stream
// for the same reason; nothing may crash, hang, leak, or hold more than one
// frame.
//
// Input: the first byte picks the cuts, the rest is the stream. Byte 0 feeds
// the stream whole; any other byte b cuts it into pieces of 1 + (b * (i + 1))
// % 61 bytes for the i-th piece, so that cuts fall inside lengths, inside
// bodies and across frames.

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

  // As the channel reads its socket.
  ChannelFrameReader channel;
  QList<QByteArray> channelRead;
  at = 0;
  while (at < stream.size() && !channel.isLost()) {
    const qsizetype wanted = qMax<qsizetype>(1, channel.bytesWanted());
    collect(channelRead, channel.feed(stream.mid(at, wanted)));
    checkHeld(channel);
    at += wanted;
  }
  channel.finish();

  if (piecesRead != channelRead) channelFuzzFail("the two reads found different frames");
  if (pieces.dropReason() != channel.dropReason())
    channelFuzzFail("the two reads lost the stream differently");
  return 0;
}
