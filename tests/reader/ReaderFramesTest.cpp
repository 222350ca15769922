/*
 * Checks the two reader frame formats byte for byte and at their limits. A command frame is A5 A5,
 * a sequence byte, a command byte, a big-endian two-byte data length, the data and one XOR check
 * byte. A preamble frame is eight 0x55 bytes, 0x04, a little-endian length L that counts its own
 * two bytes plus the content, the content, a CRC-16/XMODEM over length and content sent low byte
 * first, and a closing 0x06. The tests cover encoding, decoding, validation, whole-frame
 * detection, and how soon a partial buffer tells the full length.
 */
#include <gtest/gtest.h>

#include "reader/ReaderFrames.h"
#include "tests/support/ByteLists.h"

using ReaderFrames::CommandFrame;
namespace Command = ReaderFrames::Command;
namespace Preamble = ReaderFrames::Preamble;

namespace {

// Each byte is i*7+3 modulo 256. Because 7 is odd, every run of 256 bytes holds each value once,
// so a lost or misplaced byte changes the result. For i = 0, 1, 2 the bytes are 03, 0A, 11.
QByteArray counting(qsizetype size) {
  QByteArray out(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) {
    out[i] = static_cast<char>(i * 7 + 3);
  }
  return out;
}

QByteArray flipped(QByteArray frame, qsizetype offset) {
  // A negative offset counts from the end, so -1 on a 12-byte frame becomes index 11.
  offset = offset < 0 ? frame.size() + offset : offset;
  // Only the lowest bit flips, and no case below aims it at a length field, so the frame keeps its
  // size and announced length.
  frame[offset] = static_cast<char>(frame.at(offset) ^ 0x01);
  return frame;
}

// Every preamble frame opens with these nine bytes, followed by its two length bytes.
const QByteArray kPreambleHead = QByteArray(8, '\x55') + '\x04';

}  // namespace

TEST(ReaderFramesTest, Crc16Xmodem) {
  const struct {
    QByteArray input;
    quint16 crc;
  } cases[] = {
      {"", 0x0000},
      {"A", 0x58E5},
      {"123456789", 0x31C3},
  };
  // 0x31C3 for "123456789" is the standard check value of CRC-16/XMODEM, and the empty input shows
  // the register starts at zero.
  for (const auto &[input, crc] : cases) {
    SCOPED_TRACE(input.toStdString());
    EXPECT_EQ(ReaderFrames::crc16Xmodem(input), crc);
  }
}

TEST(ReaderFramesTest, KnownFramesByteForByte) {
  // Challenge 0x2A as frame 1: check = 01 ^ 5B ^ 00 ^ 01 ^ 2A.
  const QByteArray command = bytes({0xA5, 0xA5, 0x01, 0x5B, 0x00, 0x01, 0x2A, 0x71});
  EXPECT_EQ(Command::encode(1, '[', bytes({0x2A})), command);
  EXPECT_EQ(Command::decode(command), (CommandFrame{1, '[', bytes({0x2A})}));

  // L = 5; CRC-16/XMODEM of 05 00 01 02 03 is 0x4266, sent low byte first.
  const QByteArray preamble = kPreambleHead + bytes({0x05, 0x00, 0x01, 0x02, 0x03, 0x66, 0x42, 0x06});
  // L is 3 content bytes plus 2 for the length field itself, giving 5. The frame is 9 head + 2
  // length + 3 content + 2 CRC + 1 trailer = 17 bytes.
  EXPECT_EQ(Preamble::encode(bytes({0x01, 0x02, 0x03})), preamble);
  EXPECT_EQ(Preamble::decode(preamble), bytes({0x01, 0x02, 0x03}));
}

TEST(ReaderFramesTest, RoundTripsAndLengths) {
  const struct {
    const char *name;
    quint8 sequence;
    char command;
    QByteArray data;
  } cases[] = {
      {"empty", 0, '0', {}},
      {"one byte", 1, '[', bytes({0x7F})},
      {"longer than a notification", 42, 'b', counting(25)},
      {"last sequence before the wrap", 255, 'Y', bytes({0xA5, 0xA5, 0x55})},
      {"length needs both bytes", 9, 'R', counting(300)},
  };
  for (const auto &[name, sequence, command, data] : cases) {
    SCOPED_TRACE(name);
    // value_or("failed") turns a refused encode into a 6-byte array, so the size check below fails
    // instead of the optional being read empty.
    const QByteArray frame = Command::encode(sequence, command, data).value_or("failed");
    // Seven bytes surround the data: two head bytes, sequence, command, two length bytes and the
    // check byte. For 300 bytes the length holds 0x012C, so both bytes are used.
    ASSERT_EQ(frame.size(), data.size() + 7);
    EXPECT_TRUE(Command::validates(frame));
    EXPECT_EQ(Command::frameLength(frame), frame.size());
    EXPECT_EQ(Command::decode(frame), (CommandFrame{sequence, command, data}));

    const QByteArray preamble = Preamble::encode(data).value_or("failed");
    // Fourteen bytes surround the preamble content: nine head bytes, two length bytes, two CRC
    // bytes and the closing 0x06.
    ASSERT_EQ(preamble.size(), data.size() + 14);
    EXPECT_EQ(Preamble::frameLength(preamble), preamble.size());
    EXPECT_EQ(Preamble::decode(preamble), data);
  }
}

TEST(ReaderFramesTest, RefusesDataTheLengthFieldCannotHold) {
  // 0xFFFF is the most the command's 16-bit length can announce, so 0x10000 bytes must be refused.
  const QByteArray largest = counting(0xFFFF);
  EXPECT_EQ(Command::decode(Command::encode(3, 'a', largest).value_or("failed")),
            (CommandFrame{3, 'a', largest}));
  EXPECT_EQ(Command::encode(3, 'a', counting(0x10000)), std::nullopt);

  // Because L counts its own two bytes, content tops out at 0xFFFF - 2 = 65533. 65534 bytes would
  // need L = 0x10000.
  const QByteArray largestContent = counting(0xFFFF - 2);
  EXPECT_EQ(Preamble::decode(Preamble::encode(largestContent).value_or("failed")), largestContent);
  EXPECT_EQ(Preamble::encode(counting(0xFFFF - 1)), std::nullopt);
}

TEST(ReaderFramesTest, RejectsBrokenCommandFrames) {
  const QByteArray good = Command::encode(7, 'Y', counting(5)).value();
  // Index 1 is the second head byte, 2 the sequence and 5 the low length byte. Data starts at
  // index 6, so index 8 is its third byte.
  QByteArray wrongHead = good;
  wrongHead[1] = '\x5A';
  QByteArray lengthTooLarge = good;
  // The data is 5 bytes, so 6 and 4 announce a frame one byte longer or shorter than the buffer.
  lengthTooLarge[5] = 6;
  QByteArray lengthTooSmall = good;
  lengthTooSmall[5] = 4;
  const struct {
    const char *name;
    QByteArray buffer;
    bool whole;
  } cases[] = {
      {"nothing", {}, false},
      {"header only", good.first(6), false},
      {"shorter than any frame", bytes({0xA5, 0xA5, 0x00, 0x30, 0x00}), false},
      {"one byte missing", good.chopped(1), false},
      {"wrong head", wrongHead, false},
      {"length field larger than the buffer", lengthTooLarge, false},
      {"length field smaller than the buffer", lengthTooSmall, false},
      {"trailing byte", good + '\x00', false},
      {"next frame begun", good + good.first(3), false},
      {"flipped check byte", flipped(good, -1), true},
      {"flipped sequence", flipped(good, 2), true},
      {"flipped data byte", flipped(good, 8), true},
  };
  for (const auto &[name, buffer, whole] : cases) {
    SCOPED_TRACE(name);
    // isWhole weighs only the head and the announced length against the buffer size. The three
    // flipped frames therefore count as whole, yet still fail validation and decode.
    EXPECT_EQ(Command::isWhole(buffer), whole);
    EXPECT_FALSE(Command::validates(buffer));
    EXPECT_EQ(Command::decode(buffer), std::nullopt);
  }
}

TEST(ReaderFramesTest, RejectsBrokenPreambleFrames) {
  // Six content bytes give L = 8 and a 20-byte frame. Index 8 is the 0x04, 9 and 10 are L low and
  // high, content starts at 11, and the last three bytes are CRC low, CRC high and 0x06.
  const QByteArray good = Preamble::encode(bytes({0x00, 0x00, 0x04, 0x00, 0x11, 0x22})).value();
  QByteArray wrongHead = good;
  wrongHead[8] = '\x05';
  QByteArray lengthTooLarge = good;
  lengthTooLarge[9] = static_cast<char>(good.at(9) + 1);
  QByteArray lengthTooSmall = good;
  lengthTooSmall[9] = static_cast<char>(good.at(9) - 1);
  QByteArray lengthHigh = good;
  // Setting the high byte makes L 0x108, far beyond the 20 bytes held.
  lengthHigh[10] = 1;
  const struct {
    const char *name;
    QByteArray buffer;
  } cases[] = {
      {"nothing", {}},
      {"header only", good.first(11)},
      {"one byte missing", good.chopped(1)},
      {"wrong head", wrongHead},
      {"length field larger than the buffer", lengthTooLarge},
      {"length field smaller than the buffer", lengthTooSmall},
      {"length field high byte set", lengthHigh},
      {"length that cannot count itself", kPreambleHead + bytes({0x01, 0x00, 0x00, 0x00, 0x06})},
      {"length zero", kPreambleHead + bytes({0x00, 0x00, 0x00, 0x00, 0x06})},
      {"flipped low CRC byte", flipped(good, -3)},
      {"flipped high CRC byte", flipped(good, -2)},
      {"flipped content byte", flipped(good, 12)},
      {"missing 0x06", good.chopped(1) + '\x07'},
      {"trailing byte", good + '\x06'},
  };
  for (const auto &[name, buffer] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Preamble::decode(buffer), std::nullopt);
  }
}

// The driver appends notifications of at most 20 bytes until the announced length is in.
TEST(ReaderFramesTest, LengthNeededFromPartialBuffers) {
  const QByteArray command = Command::encode(200, 'c', counting(40)).value();
  const QByteArray preamble = Preamble::encode(counting(40)).value();
  // An empty optional marks a length the buffer cannot yet tell.
  const std::optional<qsizetype> unknown;
  const struct {
    const char *name;
    QByteArray buffer;
    bool commandHead;
    std::optional<qsizetype> commandLength;
    bool preambleHead;
    std::optional<qsizetype> preambleLength;
  } cases[] = {
      {"nothing yet", {}, true, unknown, true, unknown},
      {"first head byte", bytes({0xA5}), true, unknown, false, unknown},
      {"command header but one byte", command.first(5), true, unknown, false, unknown},
      {"command header", command.first(6), true, 47, false, unknown},
      {"command notification", command.first(20), true, 47, false, unknown},
      {"command with empty data", Command::encode(0, '0', {}).value(), true, 7, false, unknown},
      {"preamble head begun", preamble.first(5), false, unknown, true, unknown},
      {"preamble header but one byte", preamble.first(10), false, unknown, true, unknown},
      {"preamble header", preamble.first(11), false, unknown, true, 54},
      {"preamble notification", preamble.first(20), false, unknown, true, 54},
      {"neither head", QByteArray("\x55\x55\x00\x00\x00\x00\x00\x00\x00\x00\x00", 11), false, unknown, false,
       unknown},
  };
  for (const auto &[name, buffer, commandHead, commandLength, preambleHead, preambleLength] : cases) {
    SCOPED_TRACE(name);
    // An empty buffer matches both heads, and a head keeps matching while the buffer is a prefix
    // of it. The length is known from 6 command bytes (40 + 7 = 47) or 11 preamble bytes (42 + 12
    // = 54).
    EXPECT_EQ(Command::headMatches(buffer), commandHead);
    EXPECT_EQ(Command::frameLength(buffer), commandLength);
    EXPECT_EQ(Preamble::headMatches(buffer), preambleHead);
    EXPECT_EQ(Preamble::frameLength(buffer), preambleLength);
  }

  // Reassembly: the first 20-byte notification already tells the whole length.
  for (const QByteArray &frame : {command, preamble}) {
    // The first byte decides the format: 0xA5 for a command, 0x55 for a preamble.
    const bool isCommand = Command::headMatches(frame);
    QByteArray buffer;
    // The 47- and 54-byte frames each take three notifications. Since 20 exceeds both header
    // sizes, the length is right from the first one.
    for (qsizetype offset = 0; offset < frame.size(); offset += 20) {
      buffer += frame.mid(offset, 20);
      EXPECT_EQ(isCommand ? Command::frameLength(buffer) : Preamble::frameLength(buffer), frame.size());
    }
    EXPECT_TRUE(isCommand ? Command::validates(buffer) : Preamble::decode(buffer).has_value());
  }
}
