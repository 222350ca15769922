/*
 * Tests the incremental reader of a length-prefixed frame stream. Each frame is a big-endian
 * length of kLengthBytes followed by a body that decodes to an outside message (a link or a push)
 * or an activation token, or else is unreadable. The helpers build frames with the reader's own
 * framed and activationBody, feed a stream in fixed-size pieces and render the frames as text
 * lines. The tests show that splitting never changes the result, that a broken stream is lost with
 * a drop reason after keeping the frames before the break, and that bytesWanted tells a caller
 * exactly how much to read next.
 */
#include <gtest/gtest.h>

#include <QtEndian>

#include "platform/ChannelFrameReader.h"

namespace {

// Builds a bare length header, so cases can declare lengths that no body follows or that break the
// limits.
QByteArray frameHead(quint32 length) {
  QByteArray head(ChannelFrameReader::kLengthBytes, Qt::Uninitialized);
  qToBigEndian<quint32>(length, head.data());
  return head;
}

// framed supplies the length header for the encoded link message.
QByteArray linkFrame(const char *link) {
  return ChannelFrameReader::framed(OutsideMessage::fromLink(QString::fromUtf8(link))->encoded());
}

// Each frame as "link <text>", "push <opentype>", "activation <token>" or
// "unreadable".
QStringList describe(const QList<ChannelFrameReader::Frame> &frames) {
  QStringList described;
  for (const ChannelFrameReader::Frame &frame : frames) {
    switch (frame.kind) {
      case ChannelFrameReader::Frame::Kind::Message:
        described.append(frame.message->kind() == OutsideMessage::Kind::Link
                             ? QStringLiteral("link ") + frame.message->linkText()
                             : QStringLiteral("push ") +
                                   frame.message->payload().value(QStringLiteral("opentype")).toString());
        break;
      case ChannelFrameReader::Frame::Kind::Activation:
        described.append(QStringLiteral("activation ") + frame.activationToken);
        break;
      case ChannelFrameReader::Frame::Kind::Unreadable:
        described.append(QStringLiteral("unreadable"));
        break;
    }
  }
  return described;
}

// Feeds the stream in pieces of at most `piece` bytes, then ends it.
QStringList readInPieces(ChannelFrameReader &reader, const QByteArray &stream, qsizetype piece) {
  // Frames are gathered across every feed and finish is called last, so a stream that stops inside
  // a frame is noticed. A 7-byte stream fed in pieces of 3, for example, goes in as 3, 3 and 1
  // bytes.
  QList<ChannelFrameReader::Frame> frames;
  for (qsizetype at = 0; at < stream.size(); at += piece) frames += reader.feed(stream.mid(at, piece));
  reader.finish();
  return describe(frames);
}

}  // namespace

TEST(ChannelFrameReaderTest, AStreamReadsAlikeInAnyPieces) {
  // "hello" is framed correctly but decodes to nothing, so it becomes an unreadable frame without
  // losing the stream.
  const QByteArray stream =
      ChannelFrameReader::framed(ChannelFrameReader::activationBody(QStringLiteral("token-1_a.b"))) +
      linkFrame("salesapp://open?qlmmallopenapp") +
      ChannelFrameReader::framed(OutsideMessage::fromPushJson(R"({"opentype":"2"})")->encoded()) +
      ChannelFrameReader::framed("hello");
  const QStringList expected = {"activation token-1_a.b", "link salesapp://open?qlmmallopenapp", "push 2",
                                "unreadable"};
  // A piece of 4 matches the header; pieces of 1, 3 and 7 split headers and bodies at varying
  // offsets; the last size feeds the whole stream at once.
  for (const qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(4), qsizetype(7), stream.size()}) {
    SCOPED_TRACE(piece);
    ChannelFrameReader reader;
    EXPECT_EQ(readInPieces(reader, stream, piece), expected);
    EXPECT_FALSE(reader.isLost()) << reader.dropReason().toStdString();
  }
}

TEST(ChannelFrameReaderTest, ABrokenStreamIsLostAfterTheFramesBeforeIt) {
  // kMaxFrames well-formed frames; the drop reasons below show this limit is 16.
  QByteArray sixteen;
  for (int i = 0; i < ChannelFrameReader::kMaxFrames; ++i)
    sixteen += linkFrame("salesapp://open?qlmmallopenapp");
  const QByteArray one = linkFrame("salesapp://open?qlmmallopenapp");
  struct Case {
    const char *name;
    QByteArray stream;
    int framesRead;
    const char *why;
  };
  // Each case keeps the frames read before the break. A 0-byte frame is refused. A length one over
  // kMaxEncodedBytes (65537) is refused from its header alone, before any body arrives. After 16
  // frames, even one further byte breaks the stream. Stopping 2 bytes into a header, or 7 bytes
  // into a 50-byte body, is only caught by finish.
  const Case cases[] = {
      {"an empty frame", one + frameHead(0) + one, 1, "a frame of 0 bytes"},
      {"just over the limit", one + frameHead(OutsideMessage::kMaxEncodedBytes + 1), 1,
       "a frame of 65537 bytes"},
      {"the largest length there is", frameHead(0xffffffffu) + one, 0, "a frame of 4294967295 bytes"},
      {"a frame beyond the limit", sixteen + one, ChannelFrameReader::kMaxFrames, "more than 16 frames"},
      {"a byte beyond the limit", sixteen + QByteArray(1, '\0'), ChannelFrameReader::kMaxFrames,
       "more than 16 frames"},
      {"ends inside its length", one + QByteArray("\0\0", 2), 1, "ended inside a frame"},
      {"ends inside its body", one + frameHead(50) + R"({"link":)", 1, "ended inside a frame"},
  };
  for (const Case &c : cases) {
    // Byte by byte and all at once, so detection does not depend on where a feed ends.
    for (const qsizetype piece : {qsizetype(1), c.stream.size()}) {
      SCOPED_TRACE(testing::Message() << c.name << ", pieces of " << piece);
      ChannelFrameReader reader;
      EXPECT_EQ(readInPieces(reader, c.stream, piece).size(), c.framesRead);
      EXPECT_TRUE(reader.dropReason().contains(QLatin1String(c.why))) << reader.dropReason().toStdString();
      // Nothing is read once the stream is lost.
      EXPECT_TRUE(reader.feed(one).isEmpty());
      EXPECT_EQ(reader.bytesWanted(), 0);
    }
  }
}

TEST(ChannelFrameReaderTest, OnlyAShortPrintableTokenTravels) {
  struct Case {
    const char *name;
    QString token;
    bool travels;
  };
  // Per these cases, a token travels only if it is non-empty, ASCII, has no spaces or line breaks
  // and is at most kMaxActivationTokenBytes long; the longest case sits exactly on that limit.
  const Case cases[] = {
      {"a Wayland token", QStringLiteral("a3f9c2d1-77e0-4b5e-9a61-0c1d2e3f4a5b"), true},
      {"an X11 startup id", QStringLiteral("salesapp-4711-host-xdg_open_TIME123456"), true},
      {"the longest", QString(ChannelFrameReader::kMaxActivationTokenBytes, QLatin1Char('t')), true},
      {"empty", QString(), false},
      {"with a space", QStringLiteral("tok en"), false},
      {"with a line break", QStringLiteral("tok\nXDG_ACTIVATION_TOKEN=x"), false},
      {"not ASCII", QStringLiteral("令牌"), false},
      {"too long", QString(ChannelFrameReader::kMaxActivationTokenBytes + 1, QLatin1Char('t')), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The rule is checked directly and again through a framed activation body. A refused token
    // makes just that frame unreadable; the stream is not lost.
    EXPECT_EQ(ChannelFrameReader::isAcceptableToken(c.token), c.travels);
    ChannelFrameReader reader;
    const QStringList frames =
        describe(reader.feed(ChannelFrameReader::framed(ChannelFrameReader::activationBody(c.token))));
    EXPECT_EQ(frames, QStringList{c.travels ? QStringLiteral("activation ") + c.token
                                            : QStringLiteral("unreadable")});
  }
  // An activation body with anything beside the token is no activation.
  ChannelFrameReader reader;
  // The body is a JSON object; any key besides "activation" makes the frame unreadable.
  EXPECT_EQ(describe(reader.feed(ChannelFrameReader::framed(R"({"activation":"t","link":"a://b"})"))),
            QStringList{"unreadable"});
}

TEST(ChannelFrameReaderTest, AReaderFedWhatItWantsHoldsOneFrameAtMost) {
  const QByteArray frame = linkFrame("salesapp://open?qlmmallopenapp");
  ChannelFrameReader reader;
  // A fresh reader asks for exactly one header.
  EXPECT_EQ(reader.bytesWanted(), ChannelFrameReader::kLengthBytes);
  EXPECT_TRUE(reader.feed(frame.left(2)).isEmpty());
  // After 2 header bytes it asks only for the remaining 2, never more, so a caller that reads only
  // bytesWanted never takes bytes belonging to the next frame.
  EXPECT_EQ(reader.bytesWanted(), 2);
  EXPECT_TRUE(reader.feed(frame.mid(2, 2)).isEmpty());
  // With the header complete it asks for the whole body: the frame's size less the header.
  EXPECT_EQ(reader.bytesWanted(), frame.size() - ChannelFrameReader::kLengthBytes);
  EXPECT_EQ(reader.feed(frame.mid(4)).size(), 1);
  // Delivering the frame resets the reader to wanting the next header.
  EXPECT_EQ(reader.bytesWanted(), ChannelFrameReader::kLengthBytes);
}
