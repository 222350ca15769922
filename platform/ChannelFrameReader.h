#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "platform/OutsideMessage.h"

class QIODevice;

// Reads what one connection of the hand-over channel brings: each frame is
// its body behind its length (4 bytes, big-endian). The bytes may come in
// any pieces. A body is a link or a payload (OutsideMessage's sent form), or
// the activation token of the sending process ({"activation":"..."}), which
// lets the receiver bring its window forward.
//
// A length of 0 or over OutsideMessage::kMaxEncodedBytes, a frame beyond
// kMaxFrames, or an end inside a frame loses the stream: nothing after it is
// read, and dropReason() says why. A body that is neither is read as
// Unreadable and the stream goes on.
class ChannelFrameReader {
 public:
  struct Frame {
    enum class Kind { Message, Activation, Unreadable };
    Kind kind = Kind::Unreadable;
    std::optional<OutsideMessage> message;  // Message
    QString activationToken;                // Activation
  };

  static constexpr qsizetype kLengthBytes = 4;
  // The frames one connection may bring; a sender with more opens another.
  static constexpr int kMaxFrames = 16;
  // Activation tokens are short printable words.
  static constexpr qsizetype kMaxActivationTokenBytes = 1024;

  // Takes the next bytes and returns the frames they complete, in order.
  // Once the stream is lost it takes nothing more.
  QList<Frame> feed(const QByteArray &bytes);
  // Takes what the device holds, as the channel reads its socket: never more
  // than bytesWanted() at a time, until the device holds no more or the
  // stream is lost. Returns the frames completed, in order.
  QList<Frame> readFrom(QIODevice &device);
  // The stream ends here: a frame begun and not complete loses it.
  void finish();
  // The bytes that complete the frame under way (its length, then its
  // body): a reader fed no more than this holds at most one frame.
  qsizetype bytesWanted() const;

  bool isLost() const { return !dropReason_.isEmpty(); }
  QString dropReason() const { return dropReason_; }

  // A body behind its length, as sent.
  static QByteArray framed(const QByteArray &body);
  // The body that carries an activation token.
  static QByteArray activationBody(const QString &token);
  // Whether a token may travel: printable ASCII without spaces, not empty,
  // not longer than kMaxActivationTokenBytes.
  static bool isAcceptableToken(const QString &token);

 private:
  Frame frameOf(const QByteArray &body) const;
  void lose(const QString &why);

  QByteArray buffer_;
  int frames_ = 0;
  QString dropReason_;
};
