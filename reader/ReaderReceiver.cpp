#include "reader/ReaderReceiver.h"

#include "reader/ReaderFrames.h"

namespace {

using namespace ReaderFrames;

constexpr qsizetype kPreambleAnswersAt = 13;
constexpr qsizetype kPreambleStatusAt = 14;
constexpr qsizetype kCardDataAt = 15;
constexpr qsizetype kCrcSize = 2;
constexpr qsizetype kLengthAt = 9;
// Neither format can announce a longer frame.
constexpr qsizetype kLongestFrame = 0xFFFF + Preamble::kOverhead;

bool crcMatches(QByteArrayView frame) {
  // The CRC covers the length field and the content; the trailing byte is not examined.
  // A length under 2 cannot count itself.
  if (frame.size() < Preamble::kOverhead + 2) return false;
  const qsizetype crcAt = frame.size() - 1 - kCrcSize;
  const quint16 expected = crc16Xmodem(frame.sliced(kLengthAt, crcAt - kLengthAt));
  const quint16 carried =
      static_cast<quint16>(static_cast<quint8>(frame[crcAt]) | (static_cast<quint8>(frame[crcAt + 1]) << 8));
  return expected == carried;
}

}  // namespace

ReaderReceiver::Step ReaderReceiver::take(QByteArrayView notification) {
  if (!buffer_) {
    buffer_.emplace();
    preambleLength_ = 0;
  }
  buffer_->append(notification);
  QByteArray &buffer = *buffer_;

  if (buffer.size() >= Command::kOverhead && Command::headMatches(buffer.first(2))) {
    Step step;
    step.kind = Step::Kind::CommandBuffer;
    step.command = buffer[3];
    step.whole = Command::isWhole(buffer);
    if (step.whole) step.frame = buffer;
    // A buffer past what any header can announce never completes.
    if (buffer.size() > kLongestFrame) forget();
    return step;
  }
  if (buffer.size() < Preamble::kHeaderSize) return {};
  if (!Preamble::headMatches(buffer) || buffer.size() > kLongestFrame) {
    forget();
    return {Step::Kind::Dropped};
  }
  if (preambleLength_ == 0) preambleLength_ = Preamble::frameLength(buffer).value_or(0);
  // A buffer that overshoots its announced length is never handled.
  if (buffer.size() != preambleLength_) return {};
  if (!crcMatches(buffer)) return {Step::Kind::PreambleBadCrc};
  Step step;
  step.kind = Step::Kind::PreambleReply;
  step.frame = buffer;
  if (buffer.size() > kPreambleStatusAt) {
    step.answers = static_cast<quint8>(buffer[kPreambleAnswersAt]);
    step.status = static_cast<quint8>(buffer[kPreambleStatusAt]);
  }
  return step;
}

void ReaderReceiver::forget() {
  buffer_.reset();
  preambleLength_ = 0;
}

std::optional<QByteArray> ReaderReceiver::cardData(QByteArrayView preambleFrame) {
  const qsizetype end = preambleFrame.size() - 1 - kCrcSize;
  if (end < kCardDataAt) return std::nullopt;
  return preambleFrame.sliced(kCardDataAt, end - kCardDataAt).toByteArray();
}
