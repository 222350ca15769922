/*
 * Tests the card-reader driver end to end against a simulated reader: scanning, connecting with
 * its handshake, ID-card and SIM commands, the one-command-at-a-time rule, photo decoding over
 * HTTP, XML records and reader administration. Most tests use the shared fixture, whose virtual
 * clock jumps straight to each pending alarm, so timeouts show up as exact elapsed milliseconds
 * without real waiting. Many tests loop over a table of cases and call TearDown and SetUp between
 * them, so each case starts with a fresh reader, config and driver. The photo tests instead run in
 * real time against a local HTTP server.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSysInfo>
#include <QImage>
#include <QTimer>
#include <functional>
#include <thread>

#include "devserver/DevServer.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Dispatch.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "reader/BleTool.h"
#include "reader/IdCardRecord.h"
#include "reader/ReaderFrames.h"
#include "reader/SimCodec.h"
#include "reader/simulated/SimulatedBleCentral.h"
#include "tests/reader/BleToolFixture.h"
#include "tests/support/LogCapture.h"

using Fault = SimulatedReader::ReplyFault;

namespace {

// An empty subclass, so these tests are reported under their own fixture name while reusing every
// helper of the shared fixture.
class BleToolTest : public BleToolFixture {};

// Builds one expected scan entry in the same two-key map form that ScanDeiceList returns, so whole
// lists can be compared with one EXPECT_EQ.
QVariantMap device(const QString &name, const QString &uuid) {
  return {{QStringLiteral("name"), name}, {QStringLiteral("uuid"), uuid}};
}

}  // namespace

// ---- the link ----

TEST_F(BleToolTest, AScanListsEachDeviceOnceAndOneEntryForTheNameless) {
  // Devices advertise one after the other, in the order added.
  int delay = reader->advertiseDelayMs;
  // Each added device advertises 100 ms after the one before it, counting on from the main
  // reader's delay, so the order of the scan result is fixed.
  auto add = [this, &delay](const QString &id, const QString &own) {
    auto other = std::make_shared<SimulatedReader>();
    other->identifier = id;
    other->advertisedName.clear();
    other->peripheralName = own;
    other->advertiseDelayMs = delay += 100;
    central->addPeripheral(other);
  };
  // The main reader advertises twice but must still appear only once in the list.
  reader->advertiseTwice = true;
  // Devices 01 and 03 have no name at all; the expected list holds a single empty map for both of
  // them.
  add(QStringLiteral("AA:00:00:00:00:01"), QString());
  add(QStringLiteral("AA:00:00:00:00:02"), QStringLiteral("SR2000"));
  add(QStringLiteral("AA:00:00:00:00:03"), QString());

  QVariantList devices;
  // A 2.0 s scan is expected to return after 1500 ms on the virtual clock, not after the full two
  // seconds.
  const qint64 took = timed([&] { devices = tool->ScanDeiceList(2.0); });
  EXPECT_EQ(took, 1500);
  EXPECT_EQ(devices, QVariantList({device("KT8000", reader->identifier), QVariantMap(),
                                   device("SR2000", "AA:00:00:00:00:02")}));

  // With the radio powered off, even a longer scan yields an empty list.
  central->setState(BleCentral::State::PoweredOff);
  EXPECT_TRUE(tool->ScanDeiceList(4.0).isEmpty());
}

TEST_F(BleToolTest, ConnectingPassesTheHandshakeAndReportsBeforeItReturns) {
  // The same checks run for both characteristic layouts; the short layout also has the
  // device-information service discovered first.
  for (auto variant : {SimulatedReader::Characteristics::Long, SimulatedReader::Characteristics::Short}) {
    SCOPED_TRACE(static_cast<int>(variant));
    reader->characteristics = variant;
    reader->deviceInformationFirst = variant == SimulatedReader::Characteristics::Short;
    bool returned = false;
    std::optional<bool> returnedWhenReported;
    // Records whether connectBt had already returned when the success report arrived; the expected
    // false shows the report comes from inside the call.
    callback.also = [&](bool connected) {
      if (connected) returnedWhenReported = returned;
    };
    bool connected = false;
    const qint64 took = timed([&] { connected = scanAndConnect(); });
    returned = true;
    EXPECT_TRUE(connected);
    EXPECT_EQ(returnedWhenReported, false);
    // The bound is the 1500 ms scan plus 2000 ms, so the handshake has to finish well before any
    // connect timeout.
    EXPECT_LT(took, 1500 + 2000);
    EXPECT_TRUE(tool->connectStatus());
    // The challenge went out as one data byte between 1 and 126.
    const auto frames = commandsReceived();
    ASSERT_FALSE(frames.isEmpty());
    // The handshake challenge is the last command frame the reader received.
    EXPECT_EQ(frames.last().command, '[');
    ASSERT_EQ(frames.last().data.size(), 1);
    EXPECT_GE(quint8(frames.last().data[0]), 1);
    EXPECT_LE(quint8(frames.last().data[0]), 126);

    callback.results.clear();
    // A disconnect reports false exactly once through the callback.
    EXPECT_TRUE(tool->disconnectBt());
    EXPECT_FALSE(tool->connectStatus());
    EXPECT_EQ(callback.results, QList<bool>({false}));
    // Clears the recorded results and frames so the second layout starts from a clean slate.
    callback.results.clear();
    reader->receivedFrames.clear();
  }
}

TEST_F(BleToolTest, AStepAskedForDuringConnectingRunsOnceTheDriverIsFree) {
  // Heard from inside connectBt: a read started right there is refused, the
  // same read as a step after the connection goes through.
  bool readInside = true;
  QVariantMap readAfter;
  bool returned = false;
  std::optional<bool> returnedWhenStepRan;
  // Runs inside connectBt's success report: the read attempted right there comes back empty, while
  // the read queued with afterConnectReturns has to succeed.
  callback.also = [&](bool connected) {
    if (!connected) return;
    readInside = !tool->readIDCardS().isEmpty();
    tool->afterConnectReturns([&] {
      // Captures false if the step runs before connectBt has returned to the test, which is what
      // the test expects.
      returnedWhenStepRan = returned;
      readAfter = tool->readIDCardS();
    });
  };
  EXPECT_TRUE(scanAndConnect());
  returned = true;
  EXPECT_FALSE(readInside);
  EXPECT_EQ(returnedWhenStepRan, false);
  EXPECT_FALSE(readAfter.isEmpty());

  // With no connection running, a step runs at once; steps keep their order.
  QStringList order;
  // No connection is in progress here, so each step runs inside afterConnectReturns itself, in the
  // order it was queued.
  tool->afterConnectReturns([&] { order << "first"; });
  tool->afterConnectReturns([&] { order << "second"; });
  EXPECT_EQ(order, QStringList({"first", "second"}));
}

TEST_F(BleToolTest, AStepAskedForWhenAConnectionFailsRunsAfterItToo) {
  // A wrong handshake answer makes the connect fail; a step queued from the failure report still
  // has to run exactly once.
  reader->handshake = SimulatedReader::Handshake::Wrong;
  int ran = 0;
  callback.also = [&](bool connected) {
    if (!connected) tool->afterConnectReturns([&] { ++ran; });
  };
  EXPECT_FALSE(scanAndConnect());
  EXPECT_EQ(ran, 1);
}

TEST_F(BleToolTest, NoStepRunsOnceAStepClosedTheDriver) {
  int ran = 0;
  callback.also = [&](bool connected) {
    if (!connected) return;
    // The first step destroys the driver; the second is queued behind it and is expected to be
    // skipped.
    tool->afterConnectReturns([&] { tool.reset(); });
    tool->afterConnectReturns([&] { ++ran; });
  };
  tool->ScanDeiceList(2.0);
  // The call goes through a raw pointer because the first step empties the unique_ptr before
  // connectBt returns.
  BleTool *raw = tool.get();
  EXPECT_TRUE(raw->connectBt(reader->identifier));
  EXPECT_EQ(tool, nullptr);
  EXPECT_EQ(ran, 0);
}

TEST_F(BleToolTest, AReaderThatFailsToProveItselfIsDisconnected) {
  // Each case sets up one way the reader fails to prove itself, the reports expected through the
  // callback, and the shortest time the attempt may take.
  struct Case {
    const char *name;
    std::function<void(BleToolTest &)> arrange;
    std::vector<bool> reported;
    qint64 tookAtLeast;
  };
  const Case cases[] = {
      {"a wrong answer",
       [](BleToolTest &t) { t.reader->handshake = SimulatedReader::Handshake::Wrong; },
       {false},
       0},
      {"no answer",
       [](BleToolTest &t) { t.reader->handshake = SimulatedReader::Handshake::Silent; },
       {false},
       4500},
      {"a wrong answer with a wrong check byte",
       [](BleToolTest &t) {
         // The reply is wrong in both its answer and its check byte; it still has to be rejected
         // at once rather than waited on.
         t.reader->handshake = SimulatedReader::Handshake::Wrong;
         t.reader->faultNextReply('[', Fault{.corruptCheck = true});
       },
       {false},
       0},
      {"no handshake table configured",
       [](BleToolTest &) { Config::shared().set(QStringLiteral("reader/handshake_table"), QString()); },
       {false},
       0},
      {"a table of the wrong size",
       [](BleToolTest &t) {
         // Appending one byte leaves the table file at the wrong size, so the configured table
         // must be refused.
         QFile file(t.tablePath);
         ASSERT_TRUE(file.open(QIODevice::Append));
         file.write("x");
       },
       {false},
       0},
      // Without the reader's service or characteristics there is no handshake:
      // the attempt runs into its 12 seconds.
      {"no reader service", [](BleToolTest &t) { t.reader->hasReaderService = false; }, {false}, 12000},
      {"no characteristics",
       [](BleToolTest &t) { t.reader->characteristics = SimulatedReader::Characteristics::None; },
       {false},
       12000},
      {"a discovery error",
       [](BleToolTest &t) { t.reader->discoveryError = QStringLiteral("GATT error"); },
       {false},
       12000},
      {"a connection that never completes",
       [](BleToolTest &t) { t.reader->connectNeverCompletes = true; },
       {},
       12000},
  };
  // TearDown and SetUp run again for each case, so a fresh reader and config undo the previous
  // case's arrangement.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Runs the case's arrangement after SetUp has saved the table and built the driver, so config
    // and file changes take effect on this attempt.
    c.arrange(*this);
    tool->ScanDeiceList(2.0);
    bool connected = true;
    // Starts true, so the expectation below proves connectBt really returned false.
    const qint64 took = timed([&] { connected = tool->connectBt(reader->identifier); });
    // Lets any late event of the failed attempt arrive before the callback results and link state
    // are checked.
    settle();
    EXPECT_FALSE(connected);
    // A silent reader has to take at least 4500 ms, and every case has to end by the 12000 ms
    // limit.
    EXPECT_GE(took, c.tookAtLeast);
    EXPECT_LE(took, 12000);
    // Compared as a standard vector: Qt compares two empty lists through a null pointer.
    EXPECT_EQ(std::vector<bool>(callback.results.begin(), callback.results.end()), c.reported);
    EXPECT_FALSE(tool->connectStatus());
    // Besides the driver's own status, the simulated central must also no longer hold a link to
    // the reader.
    EXPECT_FALSE(central->isConnected(reader->identifier));
  }
}

// Readers differ in the check byte they put on the handshake reply: the
// answer in it is what counts.
TEST_F(BleToolTest, AHandshakeReplyWithAWrongCheckByteAndTheRightAnswerConnects) {
  // Only the check byte of the handshake reply is corrupted; the answer inside stays right, so the
  // connection has to succeed.
  reader->faultNextReply('[', Fault{.corruptCheck = true});
  EXPECT_TRUE(scanAndConnect());
  EXPECT_EQ(callback.results, QList<bool>({true}));
  EXPECT_TRUE(tool->connectStatus());
}

TEST_F(BleToolTest, ADeviceGivenUpOnDoesNotEndTheNextAttempt) {
  // A peripheral without the reader service, whose connect attempt fails before the real reader is
  // tried.
  auto phone = std::make_shared<SimulatedReader>();
  phone->identifier = QStringLiteral("00:11:22:33:44:77");
  phone->peripheralName = phone->advertisedName = QStringLiteral("Agent Phone");
  phone->hasReaderService = false;
  central->addPeripheral(phone);
  tool->ScanDeiceList(2.0);
  EXPECT_FALSE(tool->connectBt(phone->identifier));
  // The phone's link goes down while the reader's attempt already waits.
  EXPECT_TRUE(tool->connectBt(reader->identifier));
  EXPECT_TRUE(tool->connectStatus());
  EXPECT_FALSE(tool->readIDCardS().isEmpty());
}

TEST_F(BleToolTest, ConnectingToWhatTheScanDidNotFindFails) {
  // Before any scan: at once.
  EXPECT_EQ(timed([&] { EXPECT_FALSE(tool->connectBt(reader->identifier)); }), 0);
  tool->ScanDeiceList(2.0);
  // After a scan, an identifier it did not find runs into the full 12000 ms limit instead, and
  // neither failure reaches the callback.
  EXPECT_EQ(timed([&] { EXPECT_FALSE(tool->connectBt(QStringLiteral("99:99:99:99:99:99"))); }), 12000);
  EXPECT_TRUE(callback.results.isEmpty());
}

TEST_F(BleToolTest, TheSequenceByteCountsEveryFrameAndWraps) {
  ASSERT_TRUE(scanAndConnect());
  // 256 ICCID requests after the handshake challenge give 257 frames in all.
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(tool->KaiKa());
  QList<quint8> sequences;
  for (const auto &frame : commandsReceived()) sequences << frame.sequence;
  // The challenge carries sequence 0 and each later frame adds one, so frame 255 carries 255 and
  // frame 256 wraps to 0 in the 8-bit byte.
  ASSERT_EQ(sequences.size(), 257);  // the challenge, then the ICCID requests
  EXPECT_EQ(sequences.first(), 0);
  EXPECT_EQ(sequences[255], 255);
  EXPECT_EQ(sequences[256], 0);
}

// ---- the ID card ----

TEST_F(BleToolTest, ReadsTheCardIntoItsRecordAndPhoto) {
  // A name and address in Chinese, plus an issuing office with XML-special characters, check that
  // text survives the reply's encoding.
  reader->card.name = QStringLiteral("李四");
  reader->card.address = QStringLiteral("广州市 天河区 示例路1号");
  reader->card.signOffice = QStringLiteral("公安局<天河>分局 & 所");
  ASSERT_TRUE(scanAndConnect());
  // Drops the handshake frames so that only the read's own frames are counted below.
  reader->receivedFrames.clear();

  QVariantMap result;
  const qint64 took = timed([&] { result = tool->readIDCardS(); });
  EXPECT_LT(took, 2500);
  // A successful read holds exactly these two keys.
  ASSERT_EQ(result.keys(), QStringList({"baseInfo", "picBitmap"}));
  const std::optional<QVariantMap> record = IdCardRecord::parseBaseInfo(result.value("baseInfo").toString());
  ASSERT_TRUE(record);
  const SimulatedReader::Card &card = reader->card;
  // The parsed record matches the card field for field, except that the spaces in the address and
  // office are gone; the angle brackets and ampersand come through as they were.
  EXPECT_EQ(*record, QVariantMap({{"name", card.name},
                                  {"sexCode", card.sexCode},
                                  {"idNum", card.idNum},
                                  {"nationCode", card.nationCode},
                                  {"address", QStringLiteral("广州市天河区示例路1号")},
                                  {"birthYear", card.birthYear},
                                  {"birthMonth", card.birthMonth},
                                  {"birthDay", card.birthDay},
                                  {"signOffice", QStringLiteral("公安局<天河>分局&所")},
                                  {"effDate", card.effDate},
                                  {"expDate", card.expDate}}));
  EXPECT_EQ(result.value("picBitmap").toByteArray(), card.photo);
  // The opening frame and the read frame, byte for byte.
  ASSERT_EQ(reader->receivedFrames.size(), 2);
  // The opening frame is checked as a fixed hex text and the read frame as the three-byte body
  // wrapped by the preamble encoder.
  EXPECT_EQ(reader->receivedFrames[0].toHex(), "55555555555555550406000000015346d406");
  EXPECT_EQ(reader->receivedFrames[1], *ReaderFrames::Preamble::encode(QByteArray("\x00\x0A\x04", 3)));
}

TEST_F(BleToolTest, AFailedReadReturnsNothingAndLeavesTheDriverUsable) {
  using Arrange = std::function<void(BleToolTest &)>;
  // Builds an arrangement that corrupts only the next reply to the read-card command in the given
  // way.
  auto fault = [](Fault f) -> Arrange {
    return [f](BleToolTest &t) { t.reader->faultNextReply(SimulatedReader::kReadCard, f); };
  };
  struct Case {
    const char *name;
    Arrange arrange;
    // Cases with true take at least 20000 ms, send the read frame a second time, and return a full
    // record with an empty error text.
    bool filledByResend;  // most of the reply had come: the read is asked for once more
    QString error;
    qint64 tookAtLeast;
  };
  // No card fails at once with the reader's error text; a silent reader or a stall after 800 bytes
  // ends in RequestTimeout after 20000 ms with no resend.
  const Case cases[] = {
      {"no card on the reader", [](BleToolTest &t) { t.reader->cardPresent = false; }, false, "读卡失败", 0},
      {"a silent reader", fault({.silent = true}), false, "RequestTimeout", 20000},
      {"a stall before 801 bytes", fault({.stallAfterBytes = 800}), false, "RequestTimeout", 20000},
      {"a corrupt CRC", fault({.corruptCheck = true}), true, "", 20000},
      {"bytes beyond the frame", fault({.extraBytes = "\x01\x02"}), true, "", 20000},
      {"missing bytes", fault({.missingBytes = 3}), true, "", 20000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_TRUE(scanAndConnect());
    c.arrange(*this);
    reader->receivedFrames.clear();
    QVariantMap result;
    const qint64 took = timed([&] { result = tool->readIDCardS(); });
    // An empty result is expected exactly when no resend filled it.
    EXPECT_EQ(result.isEmpty(), !c.filledByResend);
    EXPECT_EQ(tool->errDescString(), c.error);
    EXPECT_GE(took, c.tookAtLeast);
    EXPECT_LT(took, c.tookAtLeast + 2500);
    // The opening frame, the read frame, and the one resend.
    EXPECT_EQ(reader->receivedFrames.size(), c.filledByResend ? 3 : 2);
    // Puts the card back so the follow-up read can show that the driver still works after the
    // failure.
    reader->cardPresent = true;
    EXPECT_FALSE(tool->readIDCardS().isEmpty());
  }
}

TEST_F(BleToolTest, AReplyThatStallsLateIsAskedForOnceMore) {
  ASSERT_TRUE(scanAndConnect());
  // A reply stalling after 900 bytes, unlike one stalling after 800, gets the read sent again
  // after the 20000 ms wait.
  reader->faultNextReply(SimulatedReader::kReadCard, {.stallAfterBytes = 900});
  reader->receivedFrames.clear();
  QVariantMap result;
  const qint64 took = timed([&] { result = tool->readIDCardS(); });
  EXPECT_FALSE(result.isEmpty());
  EXPECT_GE(took, 20000);
  EXPECT_LT(took, 22500);
  ASSERT_EQ(reader->receivedFrames.size(), 3);
  // The resent frame is byte for byte the same as the first read frame.
  EXPECT_EQ(reader->receivedFrames[1], reader->receivedFrames[2]);
}

TEST_F(BleToolTest, AReaderThatDropsTheLinkEndsTheCommandAtOnce) {
  ASSERT_TRUE(scanAndConnect());
  callback.results.clear();
  // The reader drops the link instead of answering the read.
  reader->faultNextReply(SimulatedReader::kReadCard, {.disconnectInstead = true});
  QVariantMap result;
  const qint64 took = timed([&] { result = tool->readIDCardS(); });
  EXPECT_TRUE(result.isEmpty());
  // Ends well under the 20000 ms read limit because a lost link stops the wait.
  EXPECT_LT(took, 2000);
  EXPECT_EQ(callback.results, QList<bool>({false}));
  EXPECT_FALSE(tool->connectStatus());

  // Without a link the commands fail without waiting for a reply.
  EXPECT_EQ(tool->WriteMsgCenter_withNumberIndex("13000012345", 1), BleTool::kNotConnected);
  EXPECT_EQ(tool->KaiKa(), QVariantMap({{"errCode", "-4"}, {"errDesc", "device disconnect"}}));

  // Connecting again brings everything back.
  ASSERT_TRUE(scanAndConnect());
  EXPECT_FALSE(tool->readIDCardS().isEmpty());
}

// The link lost at any step of a read ends it at once: no reply can come any more.
TEST_F(BleToolTest, AReadWhoseLinkIsLostFailsAtOnce) {
  struct Case {
    const char *name;
    std::function<void(BleToolTest &)> arrange;
    qint64 tookAtMost;
  };
  const Case cases[] = {
      {"no link to begin with", [](BleToolTest &t) { ASSERT_TRUE(t.tool->disconnectBt()); }, 0},
      {"lost while the card is opened",
       [](BleToolTest &t) {
         t.reader->faultNextReply(SimulatedReader::kOpenCard, {.disconnectInstead = true});
       },
       500},
      // Most of the reply had come, which would have the read asked for again.
      {"lost after a reply stalled late",
       [](BleToolTest &t) {
         t.reader->faultNextReply(SimulatedReader::kReadCard, {.stallAfterBytes = 900});
         // Powers the radio off 3000 ms into the read, during the stalled reply, so the read has
         // to fail by 3500 ms instead of waiting out the limit and resending.
         Clock::addAlarm(Clock::elapsedMs() + 3000,
                         [&t] { t.central->setState(BleCentral::State::PoweredOff); });
       },
       3500},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_TRUE(scanAndConnect());
    c.arrange(*this);
    QVariantMap result;
    const qint64 took = timed([&] { result = tool->readIDCardS(); });
    EXPECT_TRUE(result.isEmpty());
    EXPECT_LE(took, c.tookAtMost);
    // Each of the three ways the link goes down leaves the same error text.
    EXPECT_EQ(tool->errDescString(), "device disconnect");
    EXPECT_FALSE(tool->connectStatus());
  }
}

// ---- the SIM card ----

TEST_F(BleToolTest, ChecksTheSimCardAndReadsItsIccid) {
  ASSERT_TRUE(scanAndConnect());
  // The expected IMSI2G value is the simulated reader's 2G IMSI written out by SimCodec as Latin-1
  // bytes.
  const QByteArray writtenOut = SimCodec::writtenOut(reader->imsi2g).toLatin1();
  EXPECT_EQ(tool->CheckSIMisBlank(0), QVariantMap({{"errCode", 1}, {"isBlank", 0}, {"IMSI2G", writtenOut}}));
  // Type 1 yields an optional map holding IMSI3G, and type 2 is answered with error code -2.
  const auto type1 = tool->CheckSIMisBlank(1);
  ASSERT_TRUE(type1);
  EXPECT_TRUE(type1->contains("IMSI3G"));
  EXPECT_EQ(tool->CheckSIMisBlank(2), QVariantMap({{"errCode", -2}}));
  // The ICCID read reports its error code as the string "0" and returns the reader's ICCID bytes.
  EXPECT_EQ(tool->KaiKa(), QVariantMap({{"errCode", "0"}, {"errDesc", ""}, {"kaikaData", reader->iccid}}));

  struct SlotCase {
    SimulatedReader::Slot slot;
    QVariant blankCode;
    QString iccidText;
  };
  // Each slot state maps to its own blank-check code from 1 to 4; every code but 1 also makes the
  // ICCID read fail with that slot's text.
  const SlotCase slotCases[] = {
      {SimulatedReader::Slot::HoldsLine, 1, ""},
      {SimulatedReader::Slot::Empty, 2, "sim卡未插入"},
      {SimulatedReader::Slot::Unrecognised, 3, "sim卡插入但是不识别"},
      {SimulatedReader::Slot::NotInitialised, 4, "sim卡插入但还未成功读取"},
  };
  for (const SlotCase &c : slotCases) {
    SCOPED_TRACE(c.blankCode.toInt());
    reader->slot = c.slot;
    const auto blank = tool->CheckSIMisBlank(0);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->value("errCode"), c.blankCode);
    // A slot holding a line is reported as not blank, and the ICCID read is not tried for it.
    if (c.slot == SimulatedReader::Slot::HoldsLine) {
      EXPECT_EQ(blank->value("isBlank"), 1);
      continue;
    }
    EXPECT_EQ(tool->KaiKa(),
              QVariantMap({{"errCode", "-1"}, {"errDesc", c.iccidText}, {"kaikaData", QByteArray()}}));
  }
}

TEST_F(BleToolTest, WritesTheImsiAndTheSmsCentre) {
  ASSERT_TRUE(scanAndConnect());
  reader->receivedFrames.clear();
  // One IMSI and then two IMSIs, each written with result 1.
  EXPECT_EQ(tool->WriteSIMCardwithIMSI1_andIMSI2("460001234567890"), 1);
  EXPECT_EQ(tool->WriteSIMCardwithIMSI1_andIMSI2("460001234567890", "460001234567890"), 1);
  EXPECT_EQ(tool->WriteMsgCenter_withNumberIndex("13000012345", 1), 1);
  // The frames differ in length: 16 bytes for one IMSI, 25 for two and 20 for the SMS centre.
  ASSERT_EQ(reader->receivedFrames.size(), 3);
  EXPECT_EQ(reader->receivedFrames[0].size(), 16);
  EXPECT_EQ(reader->receivedFrames[1].size(), 25);
  EXPECT_EQ(reader->receivedFrames[2].size(), 20);
  // The stored IMSI record and service centre are compared as fixed hex texts.
  EXPECT_EQ(reader->writtenImsiRecords.first().left(2).toHex(), "0849");
  EXPECT_EQ(reader->writtenServiceCentres.last().toHex(), "010891683100002143f5ffffff");

  // The reader's own statuses come back as they are.
  for (int status : {0, 2, 3, 4}) {
    // Whatever status the reader puts in its reply, 0, 2, 3 or 4, comes back unchanged from both
    // writes.
    reader->imsiWriteStatus = status;
    reader->smsWriteStatus = status;
    EXPECT_EQ(tool->WriteSIMCardwithIMSI1_andIMSI2("460001234567890"), status);
    EXPECT_EQ(tool->WriteMsgCenter_withNumberIndex("13000012345", 1), status);
  }
}

// A reply's last byte is its check byte: a reply without data carries no
// status, however its check byte happens to read.
TEST_F(BleToolTest, AWriteReplyWithoutAStatusByteIsAFailedWrite) {
  ASSERT_TRUE(scanAndConnect());
  // The two write commands, each with the command byte whose reply is replaced by hand below.
  const struct {
    char command;
    std::function<int(BleTool &)> write;
  } writes[] = {
      {'b', [](BleTool &t) { return t.WriteSIMCardwithIMSI1_andIMSI2("460001234567890"); }},
      {'c', [](BleTool &t) { return t.WriteMsgCenter_withNumberIndex("13000012345", 1); }},
  };
  // A reply with no data must read as status 0 even though its check byte reads as 1; one data
  // byte is the status itself.
  const struct {
    const char *name;
    QByteArray data;
    int status;
  } replies[] = {
      {"no data", {}, 0},
      {"written", QByteArray(1, '\x01'), 1},
      {"a status of the reader", QByteArray(1, '\x03'), 3},
  };
  for (const auto &write : writes) {
    for (const auto &reply : replies) {
      SCOPED_TRACE(std::string(1, write.command) + ": " + reply.name);
      // Without data, the sequence byte is chosen so that the check byte reads 0x01.
      const quint8 sequence = reply.data.isEmpty() ? quint8(0x01 ^ write.command) : 0;
      const QByteArray frame = *ReaderFrames::Command::encode(sequence, write.command, reply.data);
      if (reply.data.isEmpty()) {
        ASSERT_EQ(frame.back(), '\x01');
      }
      // Silences the reader's own reply so that the hand-built frame, delivered 100 ms later, is
      // the only answer the write sees.
      reader->faultNextReply(write.command, {.silent = true});
      notifyLater(100, frame);
      int result = BleTool::kTimedOut;
      // The write returns when the injected frame arrives, at exactly 100 ms.
      EXPECT_EQ(timed([&] { result = write.write(*tool); }), 100);
      EXPECT_EQ(result, reply.status);
    }
  }
}

TEST_F(BleToolTest, AnEmptyIccidIsAFailedRead) {
  ASSERT_TRUE(scanAndConnect());
  // An empty ICCID from the reader counts as a failed read with code -1, its own error text and
  // empty data.
  reader->iccid.clear();
  EXPECT_EQ(tool->KaiKa(),
            QVariantMap({{"errCode", "-1"}, {"errDesc", "ICCID为空"}, {"kaikaData", QByteArray()}}));
}

TEST_F(BleToolTest, BadArgumentsAreRefusedBeforeAnythingIsSent) {
  ASSERT_TRUE(scanAndConnect());
  reader->receivedFrames.clear();
  // IMSIs must be 15 digits (empty, 14 digits, a letter or a 16-digit second IMSI are refused) and
  // the SMS-centre number 11 digits (10 and 12 are refused).
  const struct {
    const char *name;
    std::function<int(BleTool &)> call;
  } cases[] = {
      {"no IMSI", [](BleTool &t) { return t.WriteSIMCardwithIMSI1_andIMSI2(QByteArray()); }},
      {"an IMSI of 14 digits", [](BleTool &t) { return t.WriteSIMCardwithIMSI1_andIMSI2("46000123456789"); }},
      {"an IMSI with a letter",
       [](BleTool &t) { return t.WriteSIMCardwithIMSI1_andIMSI2("46000123456789A"); }},
      {"a bad second IMSI",
       [](BleTool &t) { return t.WriteSIMCardwithIMSI1_andIMSI2("460001234567890", "4600012345678901"); }},
      {"a 10-digit number", [](BleTool &t) { return t.WriteMsgCenter_withNumberIndex("1300001234", 1); }},
      {"a 12-digit number", [](BleTool &t) { return t.WriteMsgCenter_withNumberIndex("130000123456", 1); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(*tool), BleTool::kBadArgument);
  }
  // Every refusal happens before a frame is sent to the reader.
  EXPECT_TRUE(reader->receivedFrames.isEmpty());
}

// A reply whose check byte is wrong is not believed: the command runs into
// its time limit as if nothing had come.
TEST_F(BleToolTest, SimRepliesThatFailTheirCheckOrNeverComeTimeOut) {
  ASSERT_TRUE(scanAndConnect());
  struct Case {
    const char *name;
    Fault fault;
  };
  const Case cases[] = {
      {"a corrupt check byte", {.corruptCheck = true}},
      {"no reply", {.silent = true}},
      {"a reply cut short", {.missingBytes = 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Corrupts the next reply to each of the four SIM commands; each fault applies to one reply
    // only.
    for (char command : {'R', 'a', 'b', 'c'}) reader->faultNextReply(command, c.fault);
    // The ICCID read, blank check and SMS-centre write each end after 6000 ms, the IMSI write
    // after 12000 ms, and each reports failure.
    EXPECT_EQ(timed([&] { EXPECT_EQ(tool->KaiKa(), std::nullopt); }), 6000);
    EXPECT_EQ(timed([&] { EXPECT_EQ(tool->CheckSIMisBlank(0), std::nullopt); }), 6000);
    EXPECT_EQ(timed([&] { EXPECT_EQ(tool->WriteSIMCardwithIMSI1_andIMSI2("460001234567890"), -3); }), 12000);
    EXPECT_EQ(timed([&] { EXPECT_EQ(tool->WriteMsgCenter_withNumberIndex("13000012345", 1), -3); }), 6000);
    // The next command goes through.
    EXPECT_EQ(tool->WriteMsgCenter_withNumberIndex("13000012345", 1), 1);
  }
}

// The reader may answer a command after its wait has run out: that late
// reply reaches the next command's wait, which must neither take it for its
// own nor end. The next command still gets its own reply.
TEST_F(BleToolTest, ALateReplyOfAnotherCommandIsDroppedAndTheWaitGoesOn) {
  ASSERT_TRUE(scanAndConnect());
  // Replies built by hand for other commands, delivered 100 ms into each command so that they
  // arrive while it is still waiting.
  const QByteArray lateIccid = *ReaderFrames::Command::encode(0, 'R', QByteArray("\x01\x01", 2));
  const QByteArray lateBlankCheck = *ReaderFrames::Command::encode(0, 'a', QByteArray("\x02", 1));
  const QByteArray lateCardAnswer = *ReaderFrames::Preamble::encode(QByteArray("\x00\x00\x01\x00", 4));
  // The results expected when the command gets its own reply, for comparison in the cases.
  const QVariantMap blank{
      {"errCode", 1}, {"isBlank", 0}, {"IMSI2G", SimCodec::writtenOut(reader->imsi2g).toLatin1()}};
  const QVariantMap iccid{{"errCode", "0"}, {"errDesc", ""}, {"kaikaData", reader->iccid}};
  struct Case {
    const char *name;
    QByteArray late;
    std::function<QVariant(BleTool &)> command;
    QVariant expected;
  };
  const Case cases[] = {
      {"an ICCID reply during an IMSI write", lateIccid,
       [](BleTool &t) { return QVariant(t.WriteSIMCardwithIMSI1_andIMSI2("460001234567890")); }, 1},
      {"an ICCID reply during a blank check", lateIccid,
       [](BleTool &t) { return QVariant(t.CheckSIMisBlank(0).value_or(QVariantMap())); }, blank},
      {"a blank-check reply during an SMS-centre write", lateBlankCheck,
       [](BleTool &t) { return QVariant(t.WriteMsgCenter_withNumberIndex("13000012345", 1)); }, 1},
      {"a card reply during an ICCID read", lateCardAnswer,
       [](BleTool &t) { return QVariant(t.KaiKa().value_or(QVariantMap())); }, iccid},
      {"an ICCID reply during a card read", lateIccid,
       [](BleTool &t) { return QVariant(t.readIDCardS().contains("baseInfo")); }, true},
  };
  // The command's own reply comes well after the late one.
  reader->replyDelayMs = 300;
  // Each case injects the late reply at 100 ms while the command's own reply comes at 300 ms, so
  // the command takes at least 300 ms and returns its normal result.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    notifyLater(100, c.late);
    QVariant result;
    EXPECT_GE(timed([&] { result = c.command(*tool); }), 300);
    EXPECT_EQ(result, c.expected);
  }
}

// ---- one command at a time ----

TEST_F(BleToolTest, ACommandStartedWhileAnotherWaitsFailsAtOnce) {
  ASSERT_TRUE(scanAndConnect());
  // The read's reply takes 1000 ms, so the commands started at 500 ms run while it is still
  // waiting.
  reader->replyDelayMs = 1000;
  std::optional<int> writeDuringRead;
  std::optional<QVariantMap> iccidDuringRead;
  // Starts non-empty and true respectively, so the checks below prove the scan returned empty and
  // the connect returned false.
  QVariantList scanDuringRead{QVariant()};
  bool connectDuringRead = true;
  // Fires from inside the read's wait on the virtual clock and tries every other kind of call
  // there.
  Dispatch::after(500, nullptr, [&] {
    writeDuringRead = tool->WriteMsgCenter_withNumberIndex("13000012345", 1);
    iccidDuringRead = tool->KaiKa();
    scanDuringRead = tool->ScanDeiceList(2.0);
    connectDuringRead = tool->connectBt(reader->identifier);
  });
  EXPECT_FALSE(tool->readIDCardS().isEmpty());
  // The write is refused with kBusy and the ICCID read with error code -6.
  EXPECT_EQ(writeDuringRead, BleTool::kBusy);
  EXPECT_EQ(iccidDuringRead->value("errCode"), "-6");
  EXPECT_TRUE(scanDuringRead.isEmpty());
  EXPECT_FALSE(connectDuringRead);
  // The refused write never reached the reader.
  EXPECT_TRUE(reader->writtenServiceCentres.isEmpty());
  // Afterwards the driver takes commands again.
  EXPECT_EQ(tool->WriteMsgCenter_withNumberIndex("13000012345", 1), 1);
}

TEST_F(BleToolTest, TheLinkStateCanBeAskedFromAnotherThread) {
  // Asks for the link state from a separate std::thread and waits for it, before connecting, after
  // connecting and after disconnecting.
  auto askElsewhere = [this] {
    bool answer = false;
    std::thread poll([&] { answer = tool->connectStatus(); });
    poll.join();
    return answer;
  };
  EXPECT_FALSE(askElsewhere());
  ASSERT_TRUE(scanAndConnect());
  EXPECT_TRUE(askElsewhere());
  tool->disconnectBt();
  EXPECT_FALSE(askElsewhere());
}

TEST_F(BleToolTest, NoCardDataOrFrameReachesTheLog) {
  // Captures every log line written from here on, through a connect, a card read, an ICCID read
  // and an IMSI write.
  LogCapture log;
  ASSERT_TRUE(scanAndConnect());
  const QVariantMap card = tool->readIDCardS();
  ASSERT_FALSE(card.isEmpty());
  ASSERT_TRUE(tool->KaiKa());
  ASSERT_EQ(tool->WriteSIMCardwithIMSI1_andIMSI2("460001234567890"), 1);
  // Card fields, the ICCID, the written IMSI and short hex texts that would appear in frame dumps;
  // the hex texts are listed in both letter cases.
  const QStringList secrets = {reader->card.name,
                               reader->card.idNum,
                               reader->card.address.left(4),
                               QString::fromLatin1(reader->iccid),
                               QStringLiteral("460001234567890"),
                               QStringLiteral("a5a5"),
                               QStringLiteral("A5A5"),
                               QStringLiteral("5555")};
  // Requires some lines to have been logged, so that the search below is not vacuous.
  ASSERT_FALSE(log.lines.isEmpty());
  for (const QString &line : log.lines) {
    for (const QString &secret : secrets) EXPECT_FALSE(line.contains(secret)) << line.toStdString();
  }
}

// ---- the photo ----

// The decoding service answers over the network, so these waits run in real
// time against the stand-in server.
class PhotoDecodingTest : public ::testing::Test {
 protected:
  // A port above 0 means the local server started; the decoding URL is set to its base URL with
  // the last character dropped.
  void SetUp() override {
    ASSERT_GT(server.start(), 0);
    // The driver gets a simulated central that holds no reader, since these tests only use photo
    // decoding.
    Config::shared().set(QStringLiteral("reader/photo_decoding_url"), server.baseUrl().chopped(1));
    tool = std::make_unique<BleTool>(&callback, std::make_unique<SimulatedBleCentral>());
  }
  void TearDown() override {
    tool.reset();
    Config::shared().remove(QStringLiteral("reader/photo_decoding_url"));
    // Resets the clock because the timeout test switches it to virtual, and this fixture does not
    // share the BLE fixture's teardown.
    Clock::setVirtual(false);
  }

  devserver::DevServer server;
  RecordingCallback callback;
  std::unique_ptr<BleTool> tool;
};

TEST_F(PhotoDecodingTest, SendsThePhotoAsBase64AndDecodesTheAnswer) {
  // The request body has to be the photo in base64, posted to /unpackwlt, and the answer has to
  // decode to a 102 by 126 image.
  const QByteArray photo = SimulatedReader::defaultPhoto();
  const QVariantMap result = tool->DecodePicFunc(photo);
  EXPECT_EQ(result.value("errCode"), "0");
  EXPECT_EQ(result.value("errDesc"), "");
  EXPECT_EQ(QImage::fromData(result.value("DecPicData").toByteArray()).size(), QSize(102, 126));
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests().first().path, "/unpackwlt");
  EXPECT_EQ(server.requests().first().rawBody, photo.toBase64());
}

TEST_F(PhotoDecodingTest, AFailedDecodingIsNeverReportedAsSuccess) {
  using devserver::ReplyOverride;
  struct Case {
    const char *name;
    std::optional<ReplyOverride> answer;
    QString error;  // "" only to check that some error text is there
  };
  // An error answer with text passes that text on; one without text gets a message with the HTTP
  // status, and an empty 200 answer gets its own message.
  const Case cases[] = {
      {"an error text", ReplyOverride{.httpStatus = 500, .rawBody = QByteArray("解码失败")}, "解码失败"},
      {"an error without text", ReplyOverride{.httpStatus = 500, .rawBody = QByteArray()},
       "照片解码服务出错（HTTP 500）"},
      {"an empty image", ReplyOverride{.httpStatus = 200, .rawBody = QByteArray()}, "照片解码结果为空"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Every case sets an override, so the optional is always filled here.
    server.setOverride("/unpackwlt", *c.answer);
    const QVariantMap result = tool->DecodePicFunc(QByteArray(1024, 'p'));
    EXPECT_EQ(result.value("errCode"), "-1");
    EXPECT_EQ(result.value("errDesc").toString(), c.error);
    EXPECT_TRUE(result.value("DecPicData").toByteArray().isEmpty());
  }

  // Line breaks in the answer are skipped.
  const QByteArray image = QByteArray(300, '\x89');
  QByteArray folded = image.toBase64();
  for (qsizetype at = 76; at < folded.size(); at += 78) folded.insert(at, "\r\n");
  server.setOverride("/unpackwlt", ReplyOverride{.httpStatus = 200, .rawBody = folded});
  EXPECT_EQ(tool->DecodePicFunc("p").value("DecPicData").toByteArray(), image);

  // With the server stopped the request cannot connect, and the error text begins with the
  // network-error prefix.
  server.stop();
  const QVariantMap unreachable = tool->DecodePicFunc("p");
  EXPECT_EQ(unreachable.value("errCode"), "-1");
  EXPECT_TRUE(unreachable.value("errDesc").toString().startsWith("网络请求出错："));
}

TEST_F(PhotoDecodingTest, AServiceThatDoesNotAnswerInTimeIsAFailure) {
  // The server holds the request without ever answering.
  server.setOverride("/unpackwlt", devserver::ReplyOverride{.hang = true});
  Clock::setVirtual(true);
  // The clock passes the 8 seconds once the request has reached the server.
  QTimer watch;
  // Polls in real time until the server has seen the request, then moves the virtual clock on by
  // 8000 ms, enough to end the decoder's wait.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (server.requests().isEmpty()) return;
    watch.stop();
    Clock::advance(8000);
  });
  watch.start(10);
  const QVariantMap result = tool->DecodePicFunc("p");
  EXPECT_EQ(result.value("errCode"), "-1");
  // The timeout is reported as a network error with its own text after the same prefix.
  EXPECT_EQ(result.value("errDesc").toString(), "网络请求出错：照片解码超时");
  EXPECT_TRUE(result.value("DecPicData").toByteArray().isEmpty());
  // A timed-out request is not retried.
  EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(BleToolTest, ReadsAndWritesAResultRecordAsXml) {
  // QVariantMap orders keys alphabetically, so code is written before name, and the ampersand in
  // the value is escaped.
  const QVariantMap record{{"name", "Tom & Jerry"}, {"code", "1"}};
  const std::optional<QString> xml = tool->ParseNSDictionaryToString(record);
  ASSERT_TRUE(xml);
  EXPECT_EQ(*xml, "<Result><code>1</code><name>Tom &amp; Jerry</name></Result>");
  EXPECT_EQ(tool->ParseNSStringToNSDictionary(*xml), record);
  // A document whose root is not Result is refused.
  EXPECT_EQ(tool->ParseNSStringToNSDictionary("<Other><a>1</a></Other>"), std::nullopt);
}

// ---- administration ----

TEST_F(BleToolTest, ReadsTheReadersIdentityOnlyFromAWholeReply) {
  ASSERT_TRUE(scanAndConnect());
  // The identity read on a healthy link; the MAC, major and minor getters give the same values.
  const QVariantMap identity{{"major", "10001"}, {"minor", "20002"}, {"mac", "0C:1D:2E:3F:40:5A"}};
  EXPECT_EQ(tool->getID(), identity);
  EXPECT_EQ(tool->getMac(), QVariantMap({{"errCode", 0}, {"errDesc", ""}, {"mac", "0C:1D:2E:3F:40:5A"}}));
  EXPECT_EQ(tool->getBtMac(), "0C:1D:2E:3F:40:5A");
  EXPECT_EQ(tool->getMajorID(), "10001");
  EXPECT_EQ(tool->getMinorID(), "20002");

  struct Case {
    const char *name;
    Fault fault;
  };
  const Case cases[] = {
      {"a reply cut short", Fault{.stallAfterBytes = 14}},
      {"a reply with bytes missing", Fault{.missingBytes = 2}},
      {"no reply", Fault{.silent = true}},
  };
  // A short, damaged or missing identity reply yields empty strings in all three fields after the
  // 2000 ms limit.
  const QVariantMap none{{"major", ""}, {"minor", ""}, {"mac", ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The fault is armed again because the getID call just consumed the first one.
    reader->faultNextReply('W', c.fault);
    EXPECT_EQ(timed([&] { EXPECT_EQ(tool->getID(), none); }), 2000);
    reader->faultNextReply('W', c.fault);
    EXPECT_EQ(tool->getMac().value("errCode"), -1);
    // Lets what remains of a stalled reply arrive before the next case arms its fault.
    settle();
  }
  EXPECT_TRUE(tool->disconnectBt());
  // Without a link the identity is empty at once.
  EXPECT_EQ(timed([&] { EXPECT_EQ(tool->getID(), none); }), 0);
}

// The identity, random-block and data-interval replies are taken whatever
// their check byte says, as the handshake's is.
TEST_F(BleToolTest, TheReadersOwnRepliesAreTakenWhateverTheirCheckByte) {
  ASSERT_TRUE(scanAndConnect());
  const struct {
    const char *name;
    char command;
    std::function<bool(BleTool &, const SimulatedReader &)> answered;
  } cases[] = {
      {"identity", 'W',
       [](BleTool &t, const SimulatedReader &) {
         return t.getID() ==
                QVariantMap({{"major", "10001"}, {"minor", "20002"}, {"mac", "0C:1D:2E:3F:40:5A"}});
       }},
      {"random block", 'X',
       [](BleTool &t, const SimulatedReader &r) {
         // The random block is handed out as lower-case hex of the reader's bytes.
         return t.getRandomNbr().value("resultNbr") == QString::fromLatin1(r.randomBlock.toHex());
       }},
      {"data interval", 'e', [](BleTool &t, const SimulatedReader &) { return t.CustomDatainterval(30); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Corrupts only the check byte of the next reply; each call has to succeed in under 1000 ms.
    reader->faultNextReply(c.command, Fault{.corruptCheck = true});
    bool answered = false;
    // At the reply, not at the command's time limit.
    EXPECT_LT(timed([&] { answered = c.answered(*tool, *reader); }), 1000);
    EXPECT_TRUE(answered);
  }
}

TEST_F(BleToolTest, HandsOutTheReadersRandomBlockWithoutLoggingIt) {
  ASSERT_TRUE(scanAndConnect());
  const QByteArray key = QByteArray::fromHex("A1A2A3A4A5A6A7A8A9AAABACADAEAFB0");
  LogCapture log;
  EXPECT_EQ(tool->getRandomNbr(), QVariantMap({{"resultFlag", 0},
                                               {"errorMsg", ""},
                                               {"resultNbr", QString::fromLatin1(reader->randomBlock.toHex())}}));
  // After getRandomData was given the key, encriptKey returns that same key.
  EXPECT_EQ(tool->getRandomData(key), reader->randomBlock);
  EXPECT_EQ(tool->encriptKey(), key);
  EXPECT_EQ(tool->updateKey(key).value("resultFlag"), 0);
  // Neither the random block nor the key may appear in any log line, in either letter case.
  for (const QString &line : log.lines) {
    EXPECT_FALSE(line.contains(QString::fromLatin1(reader->randomBlock.toHex()), Qt::CaseInsensitive)) << line.toStdString();
    EXPECT_FALSE(line.contains(QString::fromLatin1(key.toHex()), Qt::CaseInsensitive)) << line.toStdString();
  }

  // Without a key nothing is asked for.
  reader->receivedFrames.clear();
  // Without a key the random-data request returns nothing, logs its message and sends no frame.
  EXPECT_EQ(tool->getRandomData({}), std::nullopt);
  EXPECT_TRUE(log.lines.contains("无法获取随机数,请传入秘钥"));
  EXPECT_TRUE(reader->receivedFrames.isEmpty());

  // A block too short to be one, or none at all, is a failure.
  reader->randomBlock = QByteArray(10, 'r');
  const QVariantMap shortBlock = tool->getRandomNbr();
  EXPECT_EQ(shortBlock.value("resultFlag"), -1);
  EXPECT_EQ(shortBlock.value("errorMsg"), "Transmission error (RandomNumber)");
  EXPECT_EQ(tool->getRandomData(key), std::nullopt);
  reader->faultNextReply('X', Fault{.silent = true});
  // A silent reader makes getRandomNbr fail after 4000 ms.
  EXPECT_EQ(timed([&] { EXPECT_EQ(tool->getRandomNbr().value("resultFlag"), -1); }), 4000);
}

TEST_F(BleToolTest, UpdatesTheKeyCutOrZeroPaddedToSixteenBytes) {
  ASSERT_TRUE(scanAndConnect());
  const QByteArray key = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF0A0B0C0D");
  struct Case {
    const char *name;
    QByteArray given;
    QByteArray sent;  // the 16 bytes the reader gets, before their first 8 again
  };
  // A longer key is cut to its first 16 bytes and a shorter one padded with zero bytes; for 10
  // bytes, six zeros follow.
  const Case cases[] = {
      {"16 bytes", key.left(16), key.left(16)},
      {"20 bytes cut to their first 16", key, key.left(16)},
      {"17 bytes", key.left(17), key.left(16)},
      {"10 bytes and six zeros", key.left(10), key.left(10) + QByteArray(6, '\0')},
      {"one byte and fifteen zeros", key.left(1), key.left(1) + QByteArray(15, '\0')},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    reader->receivedFrames.clear();
    EXPECT_EQ(tool->updateKey(c.given), QVariantMap({{"resultFlag", 0}, {"errorMsg", ""}}));
    ASSERT_EQ(commandsReceived().size(), 1);
    EXPECT_EQ(commandsReceived().first().command, 'Z');
    // The 'Z' frame carries the 16 bytes followed by their first 8 again, 24 bytes in all.
    EXPECT_EQ(commandsReceived().first().data, c.sent + c.sent.left(8));
    EXPECT_EQ(reader->key, c.sent);
  }

  // An empty key would become an all-zero one: it is refused unsent.
  reader->receivedFrames.clear();
  const QVariantMap refused = tool->updateKey({});
  EXPECT_EQ(refused.value("resultFlag"), -1);
  EXPECT_FALSE(refused.value("errorMsg").toString().isEmpty());
  EXPECT_TRUE(reader->receivedFrames.isEmpty());

  reader->faultNextReply('Z', Fault{.silent = true});
  // A silent reader makes the update fail with a timeout text.
  EXPECT_EQ(tool->updateKey(key), QVariantMap({{"resultFlag", -1}, {"errorMsg", "requestTimeout"}}));
}

TEST_F(BleToolTest, ChangesTheIdentifiersOnlyOnceAKeyIsKept) {
  ASSERT_TRUE(scanAndConnect());
  const QByteArray randnum = QByteArray::fromHex("0102030405060708");
  reader->receivedFrames.clear();
  // Without a kept key both identifier changes are refused at 0 ms, and no frame is sent.
  EXPECT_EQ(timed([&] { EXPECT_FALSE(tool->modifyMajorId_withRandnum(0x1234, randnum)); }), 0);
  EXPECT_FALSE(tool->modifyMinorId_withRandnum(0x1234, randnum));
  EXPECT_TRUE(reader->receivedFrames.isEmpty());

  tool->setEncriptKey(QByteArray(16, 'k'));
  EXPECT_TRUE(tool->modifyMajorId_withRandnum(0x1234, randnum));
  EXPECT_TRUE(tool->modifyMinorId_withRandnum(0xABCD, randnum));
  const auto frames = commandsReceived();
  ASSERT_EQ(frames.size(), 2);
  EXPECT_EQ(frames[0].command, 'U');
  // The 'U' frame carries the identifier as two bytes, high byte first, followed by the 8-byte
  // random number.
  EXPECT_EQ(frames[0].data, QByteArray::fromHex("1234") + randnum);
  EXPECT_EQ(frames[1].command, 'V');
  // 0x1234 reads back as 4660 and 0xABCD as 43981 in decimal.
  EXPECT_EQ(tool->getID().value("major"), "4660");
  EXPECT_EQ(tool->getID().value("minor"), "43981");

  reader->faultNextReply('U', Fault{.silent = true});
  // A silent reader makes the change fail after 2000 ms.
  EXPECT_EQ(timed([&] { EXPECT_FALSE(tool->modifyMajorId_withRandnum(1, randnum)); }), 2000);
}

// The identifier frame has room for exactly 8 bytes of the random number.
TEST_F(BleToolTest, ARandomNumberOfAnotherLengthThanEightBytesIsRefusedUnsent) {
  ASSERT_TRUE(scanAndConnect());
  tool->setEncriptKey(QByteArray(16, 'k'));
  reader->receivedFrames.clear();
  // Sizes on both sides of 8 bytes, plus none at all, are each refused at 0 ms.
  for (int size : {0, 1, 7, 9, 16}) {
    SCOPED_TRACE(size);
    const QByteArray randnum(size, 'r');
    EXPECT_EQ(timed([&] {
                EXPECT_FALSE(tool->modifyMajorId_withRandnum(0x1234, randnum));
                EXPECT_FALSE(tool->modifyMinorId_withRandnum(0xABCD, randnum));
              }),
              0);
  }
  EXPECT_TRUE(reader->receivedFrames.isEmpty());
  // The reader keeps its original identifiers after all refusals.
  EXPECT_EQ(tool->getID().value("major"), "10001");
  EXPECT_EQ(tool->getID().value("minor"), "20002");
}

TEST_F(BleToolTest, TellsTheReaderTheSystemVersionAndItsDataInterval) {
  ASSERT_TRUE(scanAndConnect());
  // 12.3 becomes the bytes 01 0C 03: 0x0C is 12 and 0x03 is the first digit after the point.
  tool->DefineOSVersion(12.3f);
  // Lets the reader's handling arrive before its stored version is read.
  settle();
  EXPECT_EQ(reader->osVersion, QByteArray::fromHex("010C03"));
  // A version of 0 makes the driver use the system's own version, its major number and the first
  // digit of its minor; a version 17.4 would give 01 11 04.
  tool->DefineOSVersion(0);
  settle();
  const QStringList phone = QSysInfo::productVersion().split('.');
  EXPECT_EQ(reader->osVersion, QByteArray::fromHex("01") + char(phone.value(0).toInt()) +
                                   char(phone.value(1).left(1).toInt()));

  reader->receivedFrames.clear();
  // 16, 201, 0 and -1 are refused unsent at 0 ms, while 17 and 200 below are accepted.
  for (int interval : {16, 201, 0, -1}) {
    SCOPED_TRACE(interval);
    EXPECT_EQ(timed([&] { EXPECT_FALSE(tool->CustomDatainterval(interval)); }), 0);
  }
  EXPECT_TRUE(reader->receivedFrames.isEmpty());
  EXPECT_TRUE(tool->CustomDatainterval(17));
  ASSERT_EQ(commandsReceived().size(), 1);
  EXPECT_EQ(commandsReceived().first().command, 'e');
  // The 'e' frame for 17 carries 0x11, which is 17, in its middle byte.
  EXPECT_EQ(commandsReceived().first().data, QByteArray::fromHex("011114"));
  EXPECT_TRUE(tool->CustomDatainterval(200));
  EXPECT_EQ(reader->dataInterval, 200);

  // A reader that refuses the interval makes the call return false, and so does a call made with
  // no link.
  reader->refusesInterval = true;
  EXPECT_FALSE(tool->CustomDatainterval(50));
  reader->refusesInterval = false;
  EXPECT_TRUE(tool->disconnectBt());
  EXPECT_FALSE(tool->CustomDatainterval(50));
}

TEST(BleToolUtilitiesTest, AnswerVersionMakerDigestAndHexBytes) {
  EXPECT_EQ(BleTool::FrameworkVersion(), "3.1");
  EXPECT_FALSE(BleTool::getFactoryName().isEmpty());
  // The digest is the upper-case hex MD5; for non-ASCII text it has to match Qt's MD5 of the same
  // string.
  EXPECT_EQ(BleTool::md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(BleTool::md5("中"), QString::fromLatin1(QCryptographicHash::hash("中", QCryptographicHash::Md5).toHex().toUpper()));
  struct Case {
    const char *text;
    std::optional<QByteArray> bytes;
  };
  // Hex text may be wrapped in angle brackets, spaced and in either letter case; an odd number of
  // digits, a non-hex letter, a 0x prefix or a line break make it invalid, and empty text gives an
  // empty array.
  const Case cases[] = {
      {"<0a 1B>", QByteArray::fromHex("0A1B")},
      {"", QByteArray()},
      {"abc", std::nullopt},
      {"0g", std::nullopt},
      {"0x1B", std::nullopt},
      {"abc\n", std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BleTool::stringToByte(c.text), c.bytes);
  }
}
