/*
 * Builds, measures and checks the reader's two frame formats: a table-driven CRC-16/XMODEM, the
 * command frame with its XOR check byte, and the preamble frame with its CRC and trailing byte.
 * The functions of each format build on one another. headMatches checks the prefix, frameLength
 * reads the header, the whole-frame checks rely on frameLength, and decode runs only on a buffer
 * those checks accept. encode produces the layout that decode parses.
 */
#include "reader/ReaderFrames.h"

#include <algorithm>
#include <array>

namespace ReaderFrames {

namespace {

// Each entry is the CRC register after feeding one byte, placed in the high half, through eight
// MSB-first steps with polynomial 0x1021, so crc16Xmodem can handle a whole byte with one lookup.
constexpr std::array<quint16, 256> makeCrcTable() {
  std::array<quint16, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned crc = byte << 8;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
    }
    table[byte] = static_cast<quint16>(crc);
  }
  return table;
}

constexpr std::array<quint16, 256> kCrcTable = makeCrcTable();

quint8 byteAt(QByteArrayView bytes, qsizetype offset) { return static_cast<quint8>(bytes[offset]); }

// True when every byte of the buffer, up to the head's length, equals the head's.
bool agreesWith(QByteArrayView buffer, QByteArrayView head) {
  // A buffer shorter than the head compares only its own bytes, so a partial prefix such as a
  // single 0xA5 still agrees, and so does an empty buffer.
  const qsizetype compared = std::min(buffer.size(), head.size());
  return buffer.first(compared) == head.first(compared);
}

const QByteArrayView kCommandHead("\xA5\xA5", 2);
const QByteArrayView kPreambleHead("\x55\x55\x55\x55\x55\x55\x55\x55\x04", 9);

quint8 xorOf(QByteArrayView bytes) {
  quint8 check = 0;
  for (char byte : bytes) {
    check ^= static_cast<quint8>(byte);
  }
  return check;
}

}  // namespace

// The register's high byte XORed with the next input byte picks the table entry, which is XORed
// into the register shifted left by eight; empty input yields 0.
quint16 crc16Xmodem(QByteArrayView bytes) {
  quint16 crc = 0;
  for (char byte : bytes) {
    crc = static_cast<quint16>((crc << 8) ^ kCrcTable[((crc >> 8) ^ static_cast<quint8>(byte)) & 0xFF]);
  }
  return crc;
}

namespace Command {

std::optional<QByteArray> encode(quint8 sequence, char command, QByteArrayView data) {
  if (data.size() > kMaxData) {
    return std::nullopt;
  }
  QByteArray frame;
  frame.reserve(data.size() + kOverhead);
  frame.append(kCommandHead);
  frame.append(static_cast<char>(sequence));
  frame.append(command);
  frame.append(static_cast<char>(data.size() >> 8));
  frame.append(static_cast<char>(data.size() & 0xFF));
  frame.append(data);
  // The check is taken before it is appended and skips the two head bytes. Example: sequence 0x01,
  // command 0x41 and no data give A5 A5 01 41 00 00 and check 01^41^00^00 = 0x40, a 7-byte frame.
  frame.append(static_cast<char>(xorOf(QByteArrayView(frame).sliced(2))));
  return frame;
}

bool headMatches(QByteArrayView buffer) { return agreesWith(buffer, kCommandHead); }

std::optional<qsizetype> frameLength(QByteArrayView buffer) {
  if (buffer.size() < kHeaderSize || !headMatches(buffer)) {
    return std::nullopt;
  }
  // High byte at offset 4, low byte at 5, plus the seven bytes of overhead: a length field of 00
  // 02 announces a 9-byte frame.
  return ((qsizetype(byteAt(buffer, 4)) << 8) | byteAt(buffer, 5)) + kOverhead;
}

bool isWhole(QByteArrayView buffer) {
  const std::optional<qsizetype> length = frameLength(buffer);
  return length && *length == buffer.size();
}

bool validates(QByteArrayView buffer) {
  // isWhole is tested first, so at least seven bytes are present; the slice runs from the sequence
  // up to but not including the check byte.
  return isWhole(buffer) && xorOf(buffer.sliced(2, buffer.size() - 3)) == byteAt(buffer, buffer.size() - 1);
}

std::optional<CommandFrame> decode(QByteArrayView buffer) {
  if (!validates(buffer)) {
    return std::nullopt;
  }
  // The data is everything between the six-byte header and the final check byte.
  return CommandFrame{byteAt(buffer, 2), buffer[3],
                      buffer.sliced(kHeaderSize, buffer.size() - kOverhead).toByteArray()};
}

}  // namespace Command

namespace Preamble {

std::optional<QByteArray> encode(QByteArrayView content) {
  if (content.size() > kMaxContent) {
    return std::nullopt;
  }
  // The length field counts its own two bytes: 3 content bytes give L = 5, written 05 00, and a
  // frame of 5 + 12 = 17 bytes.
  const qsizetype length = content.size() + 2;
  QByteArray frame;
  frame.reserve(content.size() + kOverhead);
  frame.append(kPreambleHead);
  frame.append(static_cast<char>(length & 0xFF));
  frame.append(static_cast<char>(length >> 8));
  frame.append(content);
  // The CRC starts after the 9-byte head, so it covers only the length field and the content.
  const quint16 crc = crc16Xmodem(QByteArrayView(frame).sliced(kPreambleHead.size()));
  frame.append(static_cast<char>(crc & 0xFF));
  frame.append(static_cast<char>(crc >> 8));
  frame.append('\x06');
  return frame;
}

bool headMatches(QByteArrayView buffer) { return agreesWith(buffer, kPreambleHead); }

std::optional<qsizetype> frameLength(QByteArrayView buffer) {
  if (buffer.size() < kHeaderSize || !headMatches(buffer)) {
    return std::nullopt;
  }
  // Little-endian, low byte at offset 9 and high byte at 10, plus 12.
  return (byteAt(buffer, 9) | (qsizetype(byteAt(buffer, 10)) << 8)) + kOverhead;
}

std::optional<QByteArray> decode(QByteArrayView buffer) {
  const std::optional<qsizetype> total = frameLength(buffer);
  // A length under 2 cannot count itself.
  if (!total || *total != buffer.size() || *total < kOverhead + 2) {
    return std::nullopt;
  }
  const qsizetype length = *total - kOverhead;
  // Continuing the example, a total of 17 gives L = 5, the CRC at offsets 14 and 15 and the
  // trailing byte at 16.
  const qsizetype crcOffset = kPreambleHead.size() + length;
  const quint16 crc = byteAt(buffer, crcOffset) | (quint16(byteAt(buffer, crcOffset + 1)) << 8);
  if (crc != crc16Xmodem(buffer.sliced(kPreambleHead.size(), length)) ||
      byteAt(buffer, crcOffset + 2) != 0x06) {
    return std::nullopt;
  }
  // The content starts after the 11-byte header and is L minus the length field's own two bytes.
  return buffer.sliced(kHeaderSize, length - 2).toByteArray();
}

}  // namespace Preamble

}  // namespace ReaderFrames
