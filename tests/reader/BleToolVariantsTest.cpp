/*
 * Tests the alternate forms of BleTool's scan, ID-card, certificate, SIM and photo-decoding calls.
 * It runs them against BleToolFixture's simulated reader, whose clock jumps ahead, so timed()
 * reports simulated milliseconds. Most cases follow the same pattern: connect with scanAndConnect,
 * clear the reader's receivedFrames, then queue replies with notifyLater or faults with
 * faultNextReply. Each case then checks the result, errDescString, the time taken and the command
 * frames the reader saw. The helpers in the anonymous namespace build reply payloads byte by byte.
 * The last test skips the simulated link and talks HTTP to a local DevServer.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <optional>

#include "devserver/DevServer.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "reader/BleTool.h"
#include "reader/IdCardRecord.h"
#include "reader/ReaderFrames.h"
#include "reader/SimCodec.h"
#include "reader/simulated/SimulatedBleCentral.h"
#include "tests/reader/BleToolFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Ignores connect results; it exists only so the last test can construct a BleTool with a
// callback.
struct VariantsCallback : BR_Callback {
  void BR_connectResult(bool) override {}
};

// The other forms of the driver's commands, on a simulated reader with time
// that moves by itself: every wait runs its real schedule at once.
class BleToolVariantsTest : public BleToolFixture {
 public:
  // Encodes a reader reply frame with 0 as its first argument. The encode result is dereferenced
  // directly, so every payload passed here must encode.
  static QByteArray reply(char command, const QByteArray &data) {
    return *ReaderFrames::Command::encode(0, command, data);
  }
};

// Right-pads with spaces to a fixed width. For example, "王 五" has 3 characters, so padding it to
// 15 appends 12 spaces.
QString blankPadded(const QString &text, qsizetype width) {
  return text + QString(width - text.size(), QLatin1Char(' '));
}

QByteArray photoOfVariants() {
  // Each byte is i*7 truncated to a char, so byte 37 is 259, which wraps to 3. The pattern is
  // deterministic, so a photo cut short or shifted shows up as a mismatch.
  QByteArray photo(1024, '\0');
  for (qsizetype i = 0; i < photo.size(); ++i) photo[i] = static_cast<char>(i * 7);
  return photo;
}

// The short frame's data: 128 characters of UTF-16LE text, then the photo.
QByteArray shortFrameData() {
  // The field widths are 15+1+2+8+35+18+15+8+8 = 110 characters, padded to 128. That gives 256
  // text bytes followed by the 1024-byte photo.
  const QString text = blankPadded(
      blankPadded(QStringLiteral("王 五"), 15) + QStringLiteral("2") + QStringLiteral("03") +
          QStringLiteral("19900708") + blankPadded(QStringLiteral("上海市 黄浦区 示例路2号"), 35) +
          QStringLiteral("310101199007080027") + blankPadded(QStringLiteral("上海市公安局"), 15) +
          QStringLiteral("20200101") + QStringLiteral("20400101"),
      128);
  QByteArray bytes;
  // Writes each UTF-16 unit low byte first, so a space becomes 0x20 then 0x00.
  for (const QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  return bytes + photoOfVariants();
}

// The encrypted read's data: 14 bytes, the text's length, the text, the photo.
QByteArray encryptedData(const QByteArray &text) {
  // The length is written big-endian after 14 filler bytes. For example, a 300-byte text gives
  // 0x01 then 0x2C.
  QByteArray data(14, '\x11');
  data.append(static_cast<char>(text.size() >> 8));
  data.append(static_cast<char>(text.size() & 0xFF));
  return data + text + photoOfVariants();
}

}  // namespace

TEST_F(BleToolVariantsTest, TheQuietScansListWhatTheScanListsWithoutItsLogLine) {
  const QVariantList expected{QVariantMap{{"name", reader->advertisedName}, {"uuid", reader->identifier}}};
  const struct {
    const char *name;
    std::function<QVariantList(BleTool &)> scan;
    bool logged;
  } cases[] = {
      {"ScanDeiceList", [](BleTool &t) { return t.ScanDeiceList(2.0); }, true},
      {"scanDeviceList", [](BleTool &t) { return t.scanDeviceList(2.0); }, false},
      {"ScanDeviceList", [](BleTool &t) { return t.ScanDeviceList(2.0); }, false},
  };
  // Only the misspelled ScanDeiceList writes a "scanning for" line. All three scan for 2.0 s and
  // return between 1500 and 2000 ms.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    QVariantList found;
    const qint64 took = timed([&] { found = c.scan(*tool); });
    EXPECT_EQ(found, expected);
    EXPECT_GE(took, 1500);
    EXPECT_LT(took, 2000);
    EXPECT_EQ(log.lines.filter("scanning for").size(), c.logged ? 1 : 0);
  }
  // What the quiet scan found can be connected to.
  tool->scanDeviceList(2.0);
  // Connecting after the quiet scan shows that it also records what it found for connectBt.
  EXPECT_TRUE(tool->connectBt(reader->identifier));
}

TEST_F(BleToolVariantsTest, TheShorterCardReadGivesTheSameRecordAndWaitsLess) {
  ASSERT_TRUE(scanAndConnect());
  // readIDCardS is the reference record; readIDCard must return an identical map on a healthy
  // reader.
  const QVariantMap full = tool->readIDCardS();
  ASSERT_FALSE(full.isEmpty());
  EXPECT_EQ(tool->readIDCard(), full);

  const struct {
    const char *name;
    SimulatedReader::ReplyFault fault;
    bool read;
    int frames;  // opening, read and any resend
    qint64 tookAtLeast, tookBelow;
  } cases[] = {
      {"a silent reader", {.silent = true}, false, 2, 8000, 10500},
      {"a stall before 801 bytes", {.stallAfterBytes = 800}, false, 2, 8000, 10500},
      {"a stall after 801 bytes", {.stallAfterBytes = 900}, true, 3, 8000, 10500},
  };
  // 801 bytes is the threshold. A reply that stalls after 900 bytes earns one resend, which the
  // reader answers in full. A reply that stalls after 800 bytes, or a silent reader, ends as
  // RequestTimeout with no resend. Every case lasts at least 8000 ms.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    reader->faultNextReply(SimulatedReader::kReadCard, c.fault);
    reader->receivedFrames.clear();
    QVariantMap result;
    const qint64 took = timed([&] { result = tool->readIDCard(); });
    EXPECT_EQ(result, c.read ? full : QVariantMap());
    EXPECT_EQ(tool->errDescString(), c.read ? "" : "RequestTimeout");
    EXPECT_EQ(reader->receivedFrames.size(), c.frames);
    EXPECT_GE(took, c.tookAtLeast);
    EXPECT_LT(took, c.tookBelow);
  }

  // A resend that stays silent too ends after its own 4 seconds.
  reader->faultNextReply(SimulatedReader::kReadCard, {.stallAfterBytes = 900});
  reader->receivedFrames.clear();
  const qint64 before = Clock::elapsedMs();
  // Once the stalled reply has gone out, the next one stays away.
  Clock::addAlarm(before + 3000,
                  [this] { reader->faultNextReply(SimulatedReader::kReadCard, {.silent = true}); });
  EXPECT_TRUE(tool->readIDCard().isEmpty());
  EXPECT_EQ(reader->receivedFrames.size(), 3);
  EXPECT_GE(Clock::elapsedMs() - before, 12000);
  EXPECT_LT(Clock::elapsedMs() - before, 14500);
}

TEST_F(BleToolVariantsTest, ThePlainCardReadAsksWithoutDataAndReadsNoAnswer) {
  ASSERT_TRUE(scanAndConnect());
  reader->receivedFrames.clear();
  notifyLater(100, reply('S', QByteArray(40, '\x21')));
  // Preloading a key proves the call replaced the map rather than leaving it untouched.
  QVariantMap result = {{"stale", 1}};
  // A 40-byte 'S' reply arrives at 100 ms, yet readIDCardnoenc still returns empty after about
  // 4000 ms.
  const qint64 took = timed([&] { result = tool->readIDCardnoenc(); });
  EXPECT_TRUE(result.isEmpty());
  EXPECT_GE(took, 4000);
  EXPECT_LT(took, 4500);
  const QList<ReaderFrames::CommandFrame> sent = commandsReceived();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent.first().command, 'S');
  EXPECT_TRUE(sent.first().data.isEmpty());
  // The driver is free again.
  EXPECT_FALSE(tool->readIDCardS().isEmpty());
}

TEST_F(BleToolVariantsTest, TheShortFrameReadGivesTheCardsNamedFields) {
  ASSERT_TRUE(scanAndConnect());
  const QByteArray data = shortFrameData();
  const QByteArray whole = reply(']', data);
  QByteArray corrupt = whole;
  // Flipping the low bit of the last byte makes the frame fail its check.
  corrupt[corrupt.size() - 1] = static_cast<char>(corrupt.back() ^ 0x01);
  // This shows the conversions readCard performs. Spaces inside the name and address are dropped,
  // sex "2" and nation "03" become text, the birth date is formatted, and the two validity dates
  // are joined.
  const QVariantMap read{
      {"Result", "90"},
      {"Name", "王五"},
      {"SexL", "女"},
      {"NationL", "回"},
      {"BornL", "1990年07月08日"},
      {"Address", "上海市黄浦区示例路2号"},
      {"CardNo", "310101199007080027"},
      {"Police", "上海市公安局"},
      {"Activity", "2020010120400101"},
      {"bitmap", photoOfVariants()},
  };
  const struct {
    const char *name;
    QList<QByteArray> notifications;
    QVariantMap expected;
    QString error;
    qint64 tookAtLeast, tookBelow;
  } cases[] = {
      {"in one piece", {whole}, read, "", 100, 500},
      {"in three pieces", {whole.left(20), whole.mid(20, 700), whole.mid(720)}, read, "", 300, 700},
      {"failing its check", {corrupt}, {{"Result", "2"}}, "", 100, 500},
      {"no answer", {}, {}, "RequestTimeout", 8000, 8500},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    reader->receivedFrames.clear();
    // Pieces arrive 100 ms apart, so three pieces take at least 300 ms. A frame failing its check
    // gives Result "2" with no error string, while silence gives RequestTimeout after 8000 ms.
    for (qsizetype i = 0; i < c.notifications.size(); ++i) notifyLater(100 * (i + 1), c.notifications[i]);
    QVariantMap result;
    const qint64 took = timed([&] { result = tool->readCard(); });
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(tool->errDescString(), c.error);
    EXPECT_GE(took, c.tookAtLeast);
    EXPECT_LT(took, c.tookBelow);
    const QList<ReaderFrames::CommandFrame> sent = commandsReceived();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().command, ']');
    EXPECT_TRUE(sent.first().data.isEmpty());
  }
}

TEST_F(BleToolVariantsTest, TheEncryptedReadAsksTheIdentityThenTheCardAndStopsTheReader) {
  ASSERT_TRUE(scanAndConnect());
  const QByteArray text = QStringLiteral("<rootNode><name>王 五</name></rootNode>").toUtf8();
  const QByteArray whole = reply('Y', encryptedData(text));
  // The frame must exceed 900 bytes so that left(900) below is a true partial reply.
  ASSERT_GT(whole.size(), 900);
  QByteArray corrupt = whole;
  corrupt[corrupt.size() - 1] = static_cast<char>(corrupt.back() ^ 0x01);
  const QString mac = QStringLiteral("0C:1D:2E:3F:40:5A");
  const QString content = QStringLiteral("<rootNode><name>王五</name></rootNode>");

  const struct {
    const char *name;
    std::function<void(BleToolVariantsTest &)> arrange;
    QVariantMap expected;
    QList<char> commands;
    qint64 tookAtLeast, tookBelow;
  } cases[] = {
      {"a whole reply",
       [&](BleToolVariantsTest &t) { t.notifyLater(100, whole); },
       {{"resultFlag", 0}, {"errorMsg", ""}, {"resultContent", content}, {"mac", mac}},
       {'W', 'Y', '0'},
       100,
       500},
      {"no answer",
       [](BleToolVariantsTest &) {},
       {{"resultFlag", -1}, {"errorMsg", "RequestTimeout"}, {"resultContent", ""}, {"mac", mac}},
       {'W', 'Y'},
       8000,
       8500},
      {"a reply failing its check",
       [&](BleToolVariantsTest &t) { t.notifyLater(100, corrupt); },
       {{"resultFlag", -1}, {"errorMsg", "RequestTimeout"}, {"resultContent", ""}, {"mac", mac}},
       {'W', 'Y', 'Y'},
       12000,
       12500},
      {"a reply stalled after 801 bytes, whole when asked again",
       [&](BleToolVariantsTest &t) {
         // This first piece stops after 900 bytes, so the driver resends 'Y' at about 8000 ms.
         t.notifyLater(100, whole.left(900));
         // The whole frame at 8300 ms answers the resend, giving success between 8000 and 8500 ms.
         t.notifyLater(8300, whole);
       },
       {{"resultFlag", 0}, {"errorMsg", ""}, {"resultContent", content}, {"mac", mac}},
       {'W', 'Y', 'Y', '0'},
       8000,
       8500},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    reader->receivedFrames.clear();
    c.arrange(*this);
    QVariantMap result;
    const qint64 took = timed([&] { result = tool->readCert(); });
    EXPECT_EQ(result, c.expected);
    EXPECT_GE(took, c.tookAtLeast);
    EXPECT_LT(took, c.tookBelow);
    QList<char> commands;
    for (const ReaderFrames::CommandFrame &frame : commandsReceived()) {
      commands << frame.command;
      // Every 'Y' frame, including a resend, carries the single byte 0x02.
      if (frame.command == 'Y') {
        EXPECT_EQ(frame.data, QByteArray(1, '\x02'));
      }
    }
    EXPECT_EQ(commands, c.commands);
  }

  // Without a link nothing is read and the failure says why.
  ASSERT_TRUE(tool->disconnectBt());
  const QVariantMap unlinked = tool->readCert();
  EXPECT_EQ(unlinked.value("resultFlag"), -1);
  EXPECT_EQ(unlinked.value("errorMsg"), "device disconnect");
  EXPECT_EQ(unlinked.value("mac"), "");
}

TEST_F(BleToolVariantsTest, TheLowerCaseSimCommandsDoWhatTheirTwinsDo) {
  ASSERT_TRUE(scanAndConnect());
  for (int type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    // For each type, the lower-case name must give the same answer as its upper-case twin.
    EXPECT_EQ(tool->checkSIMisBlank(type), tool->CheckSIMisBlank(type));
  }
  reader->receivedFrames.clear();
  // Each successful write sends exactly one frame. The two IMSI calls store 1 + 2 = 3 records.
  EXPECT_EQ(tool->writeIMSI_andIMSI2("460001234567890"), 1);
  EXPECT_EQ(tool->writeIMSI_andIMSI2("460001234567890", "460001234567891"), 1);
  EXPECT_EQ(tool->writeSMSC_withNumberIndex("13000012345", 1), 1);
  ASSERT_EQ(reader->receivedFrames.size(), 3);
  EXPECT_EQ(reader->writtenImsiRecords.size(), 3);
  EXPECT_EQ(reader->writtenServiceCentres.last().toHex(), "010891683100002143f5ffffff");
  // Bad arguments go nowhere.
  EXPECT_EQ(tool->writeIMSI_andIMSI2(""), BleTool::kBadArgument);
  EXPECT_EQ(tool->writeSMSC_withNumberIndex("1300001234", 1), BleTool::kBadArgument);
  EXPECT_EQ(reader->receivedFrames.size(), 3);
}

TEST_F(BleToolVariantsTest, TheIccidReadTurnsTheReadersCodesRound) {
  ASSERT_TRUE(scanAndConnect());
  const struct {
    const char *name;
    SimulatedReader::Slot slot;
    std::optional<QVariantMap> expected;
  } cases[] = {
      {"a card", SimulatedReader::Slot::Blank,
       QVariantMap{{"errCode", "1"}, {"errDesc", ""}, {"IccidData", reader->iccid}}},
      {"no card", SimulatedReader::Slot::Empty,
       QVariantMap{{"errCode", "0"}, {"errDesc", "sim卡未插入"}, {"IccidData", QByteArray()}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    reader->slot = c.slot;
    // readICCID turns a present card into errCode "1" and an empty slot into "0" with a message.
    EXPECT_EQ(tool->readICCID(), c.expected);
  }

  // No answer gives nothing; no link gives the link's code unchanged.
  reader->slot = SimulatedReader::Slot::Blank;
  reader->faultNextReply('R', {.silent = true});
  // A silent 'R' command yields nullopt rather than an error map.
  EXPECT_EQ(tool->readICCID(), std::nullopt);
  ASSERT_TRUE(tool->disconnectBt());
  // Without a link, the call returns errCode "-4" and errDesc "device disconnect".
  EXPECT_EQ(tool->readICCID(),
            (QVariantMap{{"errCode", "-4"}, {"errDesc", "device disconnect"}, {"IccidData", QByteArray()}}));
}

// The decoding service answers over the network, so this runs in real time
// against the stand-in server.
TEST(BleToolOnSiteDecodingTest, PostsThePhotoToTheGivenAddressOnly) {
  devserver::DevServer server;
  // A positive return from start() is taken as the server listening.
  ASSERT_GT(server.start(), 0);
  // The configured service is not the one asked.
  Config::shared().set(QStringLiteral("reader/photo_decoding_url"), QStringLiteral("http://127.0.0.1:1"));
  VariantsCallback callback;
  BleTool tool(&callback, std::make_unique<SimulatedBleCentral>());
  const QByteArray photo = SimulatedReader::defaultPhoto();

  const QVariantMap result = tool.DecodePicFunc_onSite(photo, server.baseUrl() + QStringLiteral("unpackwlt"));
  EXPECT_EQ(result.value("errCode"), "0");
  EXPECT_EQ(result.value("errDesc"), "");
  // A successful decode returns a PNG-or-similar image that QImage can load, 102×126 in size.
  EXPECT_EQ(QImage::fromData(result.value("DecPicData").toByteArray()).size(), QSize(102, 126));
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests().first().path, "/unpackwlt");
  // The request body is the photo in base64, and exactly one request is made.
  EXPECT_EQ(server.requests().first().rawBody, photo.toBase64());

  // An answer that is not an image is a failure, as for the configured service.
  server.setOverride("/unpackwlt", devserver::ReplyOverride{.httpStatus = 500, .rawBody = QByteArray("坏")});
  const QVariantMap failed = tool.DecodePicFunc_onSite(photo, server.baseUrl() + QStringLiteral("unpackwlt"));
  EXPECT_EQ(failed.value("errCode"), "-1");
  EXPECT_EQ(failed.value("errDesc"), "坏");
  // Removing the key keeps the setting from leaking into later tests that share Config.
  Config::shared().remove(QStringLiteral("reader/photo_decoding_url"));
}
