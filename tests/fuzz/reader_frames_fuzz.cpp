// Notification bytes from the card reader through the receive path: the
// reassembly of notifications into frames, and each whole frame through the
// reply handling the driver gives it. Nothing may crash, hang, leak or read
// past a buffer, however the device splits, pads or garbles its bytes.
//
// Input: the first byte sets the notification size (1 to 64 bytes), the rest
// is the byte stream.

#include <cstddef>
#include <cstdint>

#include "reader/IdCardRecord.h"
#include "reader/ReaderFrames.h"
#include "reader/ReaderReceiver.h"
#include "reader/SimCodec.h"

namespace {

void handleCommand(const ReaderReceiver::Step &step) {
  const QByteArray &frame = step.frame;
  const QByteArrayView d = QByteArrayView(frame).sliced(std::min<qsizetype>(6, frame.size()));
  SimCodec::iccidResult(d);
  SimCodec::blankCheckResult(d, step.command & 1);
  SimCodec::writeStatus(d);
  if (const auto decoded = ReaderFrames::Command::decode(frame)) {
    IdCardRecord::shortFrameResult(decoded->data);
    IdCardRecord::encryptedResult(decoded->data);
  }
}

void handlePreamble(const ReaderReceiver::Step &step) {
  if (const auto data = ReaderReceiver::cardData(step.frame)) {
    if (const auto card = IdCardRecord::parseCardData(*data)) {
      IdCardRecord::parseBaseInfo(IdCardRecord::baseInfoXml(card->fields));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const qsizetype chunk = 1 + data[0] % 64;
  const QByteArrayView stream(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
  ReaderReceiver receiver;
  for (qsizetype at = 0; at < stream.size(); at += chunk) {
    const ReaderReceiver::Step step = receiver.take(stream.sliced(at, std::min(chunk, stream.size() - at)));
    if (step.kind == ReaderReceiver::Step::Kind::CommandBuffer && step.whole) {
      handleCommand(step);
      // The driver starts afresh after a handled reply, as after each send.
      receiver.forget();
    } else if (step.kind == ReaderReceiver::Step::Kind::PreambleReply) {
      handlePreamble(step);
      receiver.forget();
    }
  }
  return 0;
}
