/*
 * Plays a card reader on the simulated central: it names the services and characteristics it
 * offers, gathers written bytes into frames, and answers each frame from its settings while
 * recording what was written. Command frames are answered by command character, preamble frames by
 * content (opening the card, reading it). withFault then applies at most one queued fault for the
 * reply's key. Each Reply carries bytes for the central to split into notifications, an extra
 * delay, or a disconnect.
 */
#include "reader/simulated/SimulatedReader.h"

#include <algorithm>

#include "platform/bluetooth/BleCentral.h"
#include "reader/ReaderFrames.h"
#include "reader/ReaderLinkIds.h"

namespace Command = ReaderFrames::Command;
namespace Preamble = ReaderFrames::Preamble;

namespace {

const QByteArray kOpenCardReply("\x00\x00\x01\x00", 4);
const QByteArray kReadCardReplyHead("\x00\x00\x04", 3);
constexpr char kCardRead = 0x00;
constexpr char kNoCard = 0x41;

// The card text: fields at fixed character positions, blank-padded, then
// blanks up to the full text length.
constexpr int kTextCharacters = 128;
constexpr int kBlockPrefix = 10;  // bytes before the two lengths, all zero

QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int value : values) out.append(static_cast<char>(value));
  return out;
}

void appendBigEndian16(QByteArray &out, qsizetype value) {
  out.append(static_cast<char>((value >> 8) & 0xFF));
  out.append(static_cast<char>(value & 0xFF));
}

// Cuts or blank-pads to exactly width characters: "ab" at width 4 is "ab  ", "abcdef" is "abcd".
QString field(const QString &value, int width) { return value.left(width).leftJustified(width, u' '); }

}  // namespace

// A later fault for the same key replaces one not yet used.
void SimulatedReader::faultNextReply(int key, ReplyFault fault) { faults_[key] = std::move(fault); }

QStringList SimulatedReader::services() const {
  // Without the reader service only device information is offered; otherwise
  // deviceInformationFirst decides the order.
  if (!hasReaderService) return {BleCentral::deviceInformationService()};
  if (deviceInformationFirst) return {BleCentral::deviceInformationService(), readerService()};
  return {readerService(), BleCentral::deviceInformationService()};
}

QStringList SimulatedReader::characteristicsOf(const QString &service) const {
  // A service the reader does not offer has no characteristics.
  if (!services().contains(service)) return {};
  if (service == BleCentral::deviceInformationService()) {
    return {QStringLiteral("2A29"), QStringLiteral("2A24")};  // maker and model names
  }
  if (characteristics == Characteristics::None) return {};
  // Write characteristic first, then notify.
  return {writeCharacteristic(), notifyCharacteristic()};
}

QString SimulatedReader::writeCharacteristic() const {
  switch (characteristics) {
    case Characteristics::Long:
      return longWriteCharacteristic();
    case Characteristics::Short:
      return shortWriteCharacteristic();
    case Characteristics::None:
      break;
  }
  return {};
}

QString SimulatedReader::notifyCharacteristic() const {
  switch (characteristics) {
    case Characteristics::Long:
      return longNotifyCharacteristic();
    case Characteristics::Short:
      return shortNotifyCharacteristic();
    case Characteristics::None:
      break;
  }
  return {};
}

std::vector<SimulatedReader::Reply> SimulatedReader::receive(QByteArrayView written) {
  // Bytes accumulate across writes, so a frame split over several writes is answered once its last
  // byte arrives.
  input_.append(written);
  std::vector<Reply> replies;
  while (!input_.isEmpty()) {
    std::optional<qsizetype> length;
    if (Command::headMatches(input_)) {
      length = Command::frameLength(input_);
    } else if (Preamble::headMatches(input_)) {
      length = Preamble::frameLength(input_);
    } else {
      // Line noise: skip to where a frame could begin.
      input_.remove(0, 1);
      continue;
    }
    // An incomplete frame, or one whose length cannot yet be read, stays buffered for the next
    // write.
    if (!length || input_.size() < *length) break;
    const QByteArray frame = input_.left(*length);
    input_.remove(0, *length);
    // Every complete frame is recorded, answered or not.
    receivedFrames.append(frame);
    if (std::optional<Reply> reply = answer(frame)) replies.push_back(std::move(*reply));
  }
  return replies;
}

std::optional<SimulatedReader::Reply> SimulatedReader::answer(const QByteArray &frame) {
  if (Command::headMatches(frame)) {
    const std::optional<ReaderFrames::CommandFrame> request = Command::decode(frame);
    // A command frame that does not decode gets no reply.
    if (!request) return std::nullopt;
    std::optional<QByteArray> reply = answerCommand(request->sequence, request->command, request->data);
    if (!reply) return std::nullopt;
    // The fault key is the command character's value.
    return withFault(static_cast<quint8>(request->command), std::move(*reply), false);
  }
  const std::optional<QByteArray> content = Preamble::decode(frame);
  if (!content) return std::nullopt;
  if (*content == ReaderLinkIds::kOpenCardContent) {
    return withFault(kOpenCard, *Preamble::encode(kOpenCardReply), true);
  }
  if (*content == ReaderLinkIds::kReadCardContent) {
    QByteArray reply = kReadCardReplyHead;
    // With a card, the read status is followed by the card block; without, only the no-card status
    // follows the head.
    if (cardPresent) {
      reply.append(kCardRead);
      reply.append(cardBlock());
    } else {
      reply.append(kNoCard);
    }
    const std::optional<QByteArray> encoded = Preamble::encode(reply);
    if (!encoded) return std::nullopt;  // a photo too large for one frame
    return withFault(kReadCard, *encoded, true);
  }
  return std::nullopt;
}

std::optional<QByteArray> SimulatedReader::answerCommand(quint8 sequence, char command,
                                                         const QByteArray &data) {
  std::optional<QByteArray> replyData;
  switch (command) {
    case '[': {
      // A silent handshake or a missing challenge byte gets no reply; the table answers by the
      // first data byte.
      if (handshake == Handshake::Silent || data.isEmpty()) return std::nullopt;
      std::optional<QByteArray> answer = table.answerFor(static_cast<quint8>(data.at(0)));
      if (!answer) return std::nullopt;
      // A wrong handshake swaps the first answer byte: 'X' becomes 'Y', anything else 'X'.
      if (handshake == Handshake::Wrong) (*answer)[0] = answer->at(0) == 'X' ? 'Y' : 'X';
      replyData = answer;
      break;
    }
    case 'R':
      replyData = answerIccidRead();
      break;
    case 'a':
      replyData = answerBlankCheck(data);
      break;
    case 'b':
      if (data.size() == 9 || data.size() == 18) {
        // Records are 9 bytes each: 18 bytes of data are stored as two records.
        for (qsizetype at = 0; at < data.size(); at += 9) writtenImsiRecords.append(data.mid(at, 9));
        replyData = QByteArray(1, static_cast<char>(imsiWriteStatus));
      } else {
        replyData = bytes({0});  // the write failed
      }
      break;
    case 'c':
      // Only 13-byte data is stored as a service centre.
      if (data.size() == 13) {
        writtenServiceCentres.append(data);
        replyData = QByteArray(1, static_cast<char>(smsWriteStatus));
      } else {
        replyData = bytes({0});
      }
      break;
    case 'W':
    case 'X':
    case 'Z':
    case 'U':
    case 'V':
    case 'e':
    case '\\':
      replyData = answerAdministration(command, data);
      break;
    default:
      // The stop frame and everything else go unanswered.
      return std::nullopt;
  }
  // A reply echoes the request's sequence and command.
  if (!replyData) return std::nullopt;
  return Command::encode(sequence, command, *replyData);
}

std::optional<QByteArray> SimulatedReader::answerAdministration(char command, const QByteArray &data) {
  auto be16 = [](quint16 value) { return bytes({value >> 8, value & 0xFF}); };
  switch (command) {
    case 'W':
      // Both ids big-endian, then the MAC: majorId 0x1234 gives 0x12 0x34.
      return be16(majorId) + be16(minorId) + mac;
    case 'X':
      return randomBlock;
    case 'Z':
      // The key and its own first 8 bytes again.
      if (data.size() != 24 || data.mid(16) != data.left(8)) return bytes({1});
      // Only the first 16 bytes are kept; acceptance replies 0, refusal 1.
      key = data.left(16);
      return bytes({0});
    case 'U':
    case 'V':
      // Big-endian from the first two bytes: 0x01 0x02 sets 258; further bytes are ignored.
      if (data.size() < 2) return bytes({1});
      (command == 'U' ? majorId : minorId) =
          static_cast<quint16>((static_cast<quint8>(data[0]) << 8) | static_cast<quint8>(data[1]));
      return bytes({0});
    case 'e':
      // Accepted only as three bytes with the first 1 and refusesInterval off; the second and
      // third bytes set dataInterval and dataLength.
      if (data.size() != 3 || data[0] != 1 || refusesInterval) return bytes({1, 0});
      dataInterval = static_cast<quint8>(data[1]);
      dataLength = static_cast<quint8>(data[2]);
      return bytes({0, 0});
    case '\\':
      // Any length is answered 0, but only three bytes change osVersion.
      if (data.size() == 3) osVersion = data;
      return bytes({0});
  }
  return std::nullopt;
}

std::optional<QByteArray> SimulatedReader::answerIccidRead() const {
  switch (slot) {
    case Slot::Blank:
    case Slot::HoldsLine:
      // Length-prefixed: a 10-byte iccid goes as a byte holding 10, then its bytes.
      return QByteArray(1, static_cast<char>(iccid.size())) + iccid;
    case Slot::Empty:
      return bytes({1, 1});
    case Slot::Unrecognised:
      return bytes({1, 2});
    case Slot::NotInitialised:
      return bytes({1, 4});
  }
  return std::nullopt;
}

SimulatedReader::BlankCheckAnswer SimulatedReader::blankCheckOfSlot() const {
  switch (slot) {
    case Slot::Blank:
      break;
    case Slot::HoldsLine:
      return {.state = 1};
    case Slot::Empty:
      return {.status = 2};
    case Slot::Unrecognised:
      return {.status = 3};
    case Slot::NotInitialised:
      return {.status = 4};
  }
  return {};
}

std::optional<QByteArray> SimulatedReader::answerBlankCheck(const QByteArray &data) const {
  if (data.isEmpty()) return std::nullopt;
  // Type 1 asks for the 3G IMSI as well.
  const bool both = data.at(0) == 1;
  // An answer set for that query type overrides what the slot implies; type 1 uses the second
  // entry, every other type the first.
  const BlankCheckAnswer answer = blankCheckAnswers[both ? 1 : 0].value_or(blankCheckOfSlot());
  if (!answer.answered) return std::nullopt;
  // A status other than 1 is the whole reply.
  if (answer.status != 1) return bytes({answer.status});
  QByteArray reply = bytes({1, answer.state});
  reply.append(imsi2g);
  if (both) reply.append(imsi3g);
  return reply;
}

// Ten zero bytes, the text and photo lengths, the UTF-16LE text, the photo.
QByteArray SimulatedReader::cardBlock() const {
  // Field widths add up to 110 characters, padded to 128, so the text is always 256 bytes.
  const QString text =
      (field(card.name, 15) + field(card.sexCode, 1) + field(card.nationCode, 2) + field(card.birthYear, 4) +
       field(card.birthMonth, 2) + field(card.birthDay, 2) + field(card.address, 35) + field(card.idNum, 18) +
       field(card.signOffice, 15) + field(card.effDate, 8) + field(card.expDate, 8))
          .leftJustified(kTextCharacters, u' ');
  QByteArray textBytes;
  textBytes.reserve(text.size() * 2);
  for (QChar unit : text) {
    // Low byte first: 'A' goes as 0x41 then 0x00.
    textBytes.append(static_cast<char>(unit.unicode() & 0xFF));
    textBytes.append(static_cast<char>(unit.unicode() >> 8));
  }
  // Cut so its length fits the 16-bit field. With the 1024-byte default photo the block is 10 + 4
  // + 256 + 1024 = 1294 bytes, its lengths reading 0x01 0x00 and 0x04 0x00.
  const QByteArray photo = card.photo.left(0xFFFF);
  QByteArray block(kBlockPrefix, '\0');
  appendBigEndian16(block, textBytes.size());
  appendBigEndian16(block, photo.size());
  block.append(textBytes);
  block.append(photo);
  return block;
}

std::optional<SimulatedReader::Reply> SimulatedReader::withFault(int key, QByteArray reply, bool preamble) {
  const auto found = faults_.find(key);
  if (found == faults_.end()) return Reply{std::move(reply)};
  const ReplyFault fault = found->second;
  // A fault is used once.
  faults_.erase(found);
  if (fault.silent) return std::nullopt;
  // The reply becomes a disconnect after the extra delay.
  if (fault.disconnectInstead) return Reply{{}, fault.extraDelayMs, true};
  if (fault.corruptCheck) {
    // The XOR is the last byte; the CRC's low byte sits before its high byte and the 0x06.
    const qsizetype at = preamble ? reply.size() - 3 : reply.size() - 1;
    reply[at] = static_cast<char>(reply.at(at) ^ 0xFF);
  }
  // Chop, append, then truncate: a 20-byte reply with missingBytes 2, three extraBytes and
  // stallAfterBytes 10 becomes 18, then 21, then 10 bytes.
  reply.chop(std::clamp<qsizetype>(fault.missingBytes, 0, reply.size()));
  reply.append(fault.extraBytes);
  if (fault.stallAfterBytes >= 0) reply.truncate(fault.stallAfterBytes);
  return Reply{std::move(reply), fault.extraDelayMs};
}

QByteArray SimulatedReader::defaultPhoto() {
  QByteArray photo(1024, Qt::Uninitialized);
  // Byte i is (i*37 + 11) mod 256: 11, 48, 85 and so on.
  for (qsizetype i = 0; i < photo.size(); ++i) photo[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  return photo;
}

QByteArray SimulatedReader::testImsiRecord() {
  return bytes({0x08, 0x09, 0x10, 0x10, 0x10, 0x32, 0x54, 0x76, 0x98});
}
