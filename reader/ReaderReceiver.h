#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// Reassembles the reader's notifications into replies. A notification is
// appended to the receive buffer; the buffer is then either a command frame
// in progress (it begins with 0xA5 0xA5 and holds its header), a preamble
// frame in progress, or foreign bytes, which are dropped.
//
// Pure byte work, no timers: the driver decides what a step means for the
// command it waits on. A buffer never grows past the longest frame either
// format can announce.
class ReaderReceiver {
 public:
  struct Step {
    enum class Kind {
      Waiting,         // nothing to hand on yet
      Dropped,         // the buffer did not begin with a frame head and was thrown away
      CommandBuffer,   // a command frame's header is in; `whole` tells whether it is complete
      PreambleBadCrc,  // a complete preamble frame whose CRC does not match
      PreambleReply,   // a complete preamble frame: `answers` and `status` are set
    };
    Kind kind = Kind::Waiting;
    // CommandBuffer: the command byte and whether the buffer holds exactly the
    // frame its header announces (then `frame` is that frame).
    char command = 0;
    bool whole = false;
    // PreambleReply: the command the reply answers (offset 13) and its status
    // (offset 14); `frame` is the whole frame.
    quint8 answers = 0;
    quint8 status = 0;
    QByteArray frame;
  };

  Step take(QByteArrayView notification);

  // Forgets the buffer (and the length read from a preamble header).
  void forget();
  qsizetype bufferedBytes() const { return buffer_ ? buffer_->size() : 0; }

  // The card data of a preamble reply: the bytes from offset 15 up to the
  // CRC. Nothing when the frame is too short to hold them.
  static std::optional<QByteArray> cardData(QByteArrayView preambleFrame);

 private:
  std::optional<QByteArray> buffer_;
  qsizetype preambleLength_ = 0;  // the whole frame's length, once its header is in
};
