/*
 * Tests how the receiver rebuilds reader replies from notifications passed to take() one at a
 * time. Each call returns a step whose kind tells whether bytes are still awaited, a command
 * buffer arrived, a preamble reply arrived, its CRC failed, or the bytes were dropped. forget()
 * and cardData() are checked as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "reader/ReaderFrames.h"
#include "reader/ReaderReceiver.h"

using Kind = ReaderReceiver::Step::Kind;

namespace {

// The content is two zero bytes, the answers byte, the status byte and then the data. cardData
// later returns what follows these four bytes.
QByteArray preambleReply(quint8 answers, quint8 status, const QByteArray &data = {}) {
  return *ReaderFrames::Preamble::encode(QByteArray("\x00\x00", 2) + char(answers) + char(status) + data);
}

// Feeds the notifications in order and returns the step of each.
std::vector<ReaderReceiver::Step> feed(ReaderReceiver &receiver, const QList<QByteArray> &notifications) {
  std::vector<ReaderReceiver::Step> steps;
  for (const QByteArray &notification : notifications) steps.push_back(receiver.take(notification));
  return steps;
}

QList<QByteArray> chunks(const QByteArray &bytes, qsizetype size) {
  QList<QByteArray> out;
  // The last chunk holds what is left, so a 28-byte command gives chunks of 20 and 8.
  for (qsizetype at = 0; at < bytes.size(); at += size) out << bytes.mid(at, size);
  return out;
}

}  // namespace

TEST(ReaderReceiverTest, ReassemblesEachFormatAcrossNotifications) {
  const QByteArray command = *ReaderFrames::Command::encode(9, 'R', QByteArray(21, '8'));
  // 1300 data bytes + 4 header bytes + 14 framing bytes make 1318 bytes, sent as 66 notifications.
  const QByteArray card = preambleReply(0x04, 0x00, QByteArray(1300, 'x'));
  struct Case {
    const char *name;
    QList<QByteArray> notifications;
    Kind last;
    QByteArray frame;
  };
  const Case cases[] = {
      {"a command reply in 20-byte notifications", chunks(command, 20), Kind::CommandBuffer, command},
      {"a card reply in 20-byte notifications", chunks(card, 20), Kind::PreambleReply, card},
      // Fewer than 11 bytes cannot show the head yet: they are kept.
      {"a card reply whose first notification is short",
       {card.left(5), card.mid(5)},
       Kind::PreambleReply,
       card},
      {"a command reply whose first notification is short",
       {command.left(3), command.mid(3)},
       Kind::CommandBuffer,
       command},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ReaderReceiver receiver;
    const auto steps = feed(receiver, c.notifications);
    // Every step before the last must still be waiting, or report a command buffer that is not yet
    // whole.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
      EXPECT_TRUE(steps[i].kind == Kind::Waiting ||
                  (steps[i].kind == Kind::CommandBuffer && !steps[i].whole));
    }
    EXPECT_EQ(steps.back().kind, c.last);
    EXPECT_EQ(steps.back().frame, c.frame);
    if (c.last == Kind::CommandBuffer) {
      EXPECT_TRUE(steps.back().whole);
      EXPECT_EQ(steps.back().command, 'R');
    } else {
      EXPECT_EQ(steps.back().answers, 0x04);
      EXPECT_EQ(steps.back().status, 0x00);
      EXPECT_EQ(ReaderReceiver::cardData(card), QByteArray(1300, 'x'));
    }
  }
}

TEST(ReaderReceiverTest, FramesThatLieAreNeverHandled) {
  const QByteArray command = *ReaderFrames::Command::encode(1, 'b', QByteArray(1, '\x01'));
  const QByteArray card = preambleReply(0x01, 0x00);
  QByteArray badCrc = card;
  // Index size-2 is the CRC's high byte, because the frame ends with CRC low, CRC high and 0x06.
  badCrc[badCrc.size() - 2] = char(badCrc[badCrc.size() - 2] ^ 0x10);
  // Twelve bytes with L = 0 are enough to read the length, which cannot even cover its own two
  // bytes.
  const QByteArray tinyLength = QByteArray(8, '\x55') + QByteArray("\x04\x00\x00\x00", 4);
  struct Case {
    const char *name;
    QList<QByteArray> notifications;
    Kind last;
  };
  const Case cases[] = {
      // More bytes than the header announces: the buffer never equals the frame.
      {"a command reply with a byte too many", {command + 'x'}, Kind::CommandBuffer},
      {"a card reply with a byte too many", {card + 'x'}, Kind::Waiting},
      {"a card reply with a bad CRC", {badCrc}, Kind::PreambleBadCrc},
      {"a card reply whose length cannot count itself", {tinyLength}, Kind::PreambleBadCrc},
      {"bytes of neither head", {QByteArray(11, '\x42')}, Kind::Dropped},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ReaderReceiver receiver;
    const auto steps = feed(receiver, c.notifications);
    // Whatever the kind, no case may hand back a frame or claim to be whole.
    EXPECT_EQ(steps.back().kind, c.last);
    EXPECT_FALSE(steps.back().whole);
    EXPECT_TRUE(steps.back().frame.isEmpty());
  }
}

TEST(ReaderReceiverTest, ADroppedOrForgottenBufferStartsAfresh) {
  const QByteArray command = *ReaderFrames::Command::encode(2, 'c', QByteArray(1, '\x01'));
  ReaderReceiver receiver;
  // Once bytes of neither head are dropped, the next frame is read from an empty buffer.
  EXPECT_EQ(receiver.take(QByteArray(12, '\x42')).kind, Kind::Dropped);
  EXPECT_TRUE(receiver.take(command).whole);

  receiver.forget();
  // Four bytes of a command are buffered, then discarded by forget().
  receiver.take(command.left(4));
  receiver.forget();
  EXPECT_EQ(receiver.bufferedBytes(), 0);
  EXPECT_TRUE(receiver.take(command).whole);
}

TEST(ReaderReceiverTest, CardDataNeedsRoomForItsHeader) {
  // A reply holding only the four header bytes gives an empty array. Bytes that form no preamble
  // frame give no value at all.
  EXPECT_EQ(ReaderReceiver::cardData(preambleReply(0x04, 0x00)), QByteArray());
  EXPECT_FALSE(ReaderReceiver::cardData(QByteArray(17, '\x55')));
}
