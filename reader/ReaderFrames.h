#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The two frame formats the card reader speaks over its write and notify
// characteristics. Pure byte work: the driver reassembles notifications and
// hands whole buffers here. Every reader of a buffer checks its lengths first
// and never reads past the end.
namespace ReaderFrames {

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final XOR.
quint16 crc16Xmodem(QByteArrayView bytes);

// A decoded command frame.
struct CommandFrame {
  quint8 sequence = 0;
  char command = 0;
  QByteArray data;
  friend bool operator==(const CommandFrame &, const CommandFrame &) = default;
};

// The command frame: 0xA5 0xA5, sequence, command, big-endian data length n,
// data, then the XOR of every byte from the sequence through the last data byte.
// Handshake, SIM and administration commands and their replies use it.
namespace Command {

inline constexpr qsizetype kHeaderSize = 6;  // head, sequence, command, length
inline constexpr qsizetype kOverhead = 7;    // header and check byte
inline constexpr qsizetype kMaxData = 0xFFFF;

// Nothing when the data does not fit the 16-bit length field.
std::optional<QByteArray> encode(quint8 sequence, char command, QByteArrayView data);

// The buffer agrees with the head as far as it goes (an empty buffer does).
bool headMatches(QByteArrayView buffer);
// The total frame length the header announces; nothing until the whole header
// is in the buffer, and nothing for a buffer that does not begin with the head.
std::optional<qsizetype> frameLength(QByteArrayView buffer);
// The buffer holds exactly the frame its header announces.
bool isWhole(QByteArrayView buffer);
// Whole, and its last byte is the XOR of the bytes from the sequence to it.
bool validates(QByteArrayView buffer);
// Only a validating buffer decodes.
std::optional<CommandFrame> decode(QByteArrayView buffer);

}  // namespace Command

// The preamble frame: eight 0x55, 0x04, little-endian length L (counting
// itself and the content), the content, the little-endian CRC-16/XMODEM of
// the L bytes from the length field on, then 0x06. The ID-card reading uses it.
namespace Preamble {

inline constexpr qsizetype kHeaderSize = 11;  // head and length
inline constexpr qsizetype kOverhead = 12;    // header, CRC and trailing byte
inline constexpr qsizetype kMaxContent = 0xFFFF - 2;

// Nothing when the content does not fit the 16-bit length field.
std::optional<QByteArray> encode(QByteArrayView content);

// The buffer agrees with the head as far as it goes (an empty buffer does).
bool headMatches(QByteArrayView buffer);
// The total frame length the header announces (L + 12); nothing until the
// whole header is in the buffer, and nothing for a buffer with another head.
std::optional<qsizetype> frameLength(QByteArrayView buffer);
// The content of a buffer that is exactly one frame with a length of at least
// 2, a matching CRC and the trailing 0x06; nothing for anything else.
std::optional<QByteArray> decode(QByteArrayView buffer);

}  // namespace Preamble

}  // namespace ReaderFrames
