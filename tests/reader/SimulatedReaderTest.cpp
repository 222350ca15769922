/*
 * Tests a simulated BLE central and simulated card reader, with every callback timed by a virtual
 * clock that moves only when the test calls Clock::advance. RecordingDelegate stores each callback
 * as a flat Event stamped with its time since the last reset(). The fixture builds a fresh central
 * per case, and its helpers connect, discover and subscribe a reader, then write frames and
 * collect the notified reply. The tests check that nothing is delivered inside a call and that
 * callbacks arrive at fixed offsets in the order they were scheduled. They also cover how the
 * reader answers handshake, SIM, write and card-read frames, including one-shot reply faults.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "reader/ReaderFrames.h"
#include "reader/simulated/SimulatedBleCentral.h"
#include "reader/simulated/SimulatedReader.h"
#include "reader/simulated/SimulatedReaderSetup.h"
#include "tests/support/ByteLists.h"

namespace Command = ReaderFrames::Command;
namespace Preamble = ReaderFrames::Preamble;
using State = BleCentral::State;
using Fault = SimulatedReader::ReplyFault;

namespace {

// Pairs each low byte with the following high byte into one UTF-16 code unit, so 0x41 0x00 gives
// "A". The loop needs i + 1 inside the view, so a trailing odd byte is dropped.
QString fromUtf16Le(QByteArrayView raw) {
  QString text;
  for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
    text.append(
        QChar(static_cast<char16_t>(static_cast<quint8>(raw[i]) | (static_cast<quint8>(raw[i + 1]) << 8))));
  }
  return text;
}

// Reads the high byte first, so 0x01 0x00 gives 256. There is no bound check, so the caller must
// ensure at + 1 is inside raw.
int bigEndian16(QByteArrayView raw, qsizetype at) {
  return (static_cast<quint8>(raw[at]) << 8) | static_cast<quint8>(raw[at + 1]);
}

// Built once for all tests. Dereferencing the optional assumes encode succeeds for these fixed
// inputs.
const QByteArray kOpenCardFrame = *Preamble::encode(bytes({0x00, 0x00, 0x01, 0x53}));
const QByteArray kReadCardFrame = *Preamble::encode(bytes({0x00, 0x0A, 0x04}));
// Command frame with sequence 5, command 'R' and no data; later tests compare replies against this
// sequence number.
const QByteArray kIccidFrame = *Command::encode(5, 'R', {});

// One record serves every callback kind. Each kind fills only the fields it has and leaves the
// rest at their defaults, so comparisons on unused fields see empty values.
struct Event {
  qint64 atMs = 0;
  QString kind;
  QString identifier;
  QString subject;  // name, service or characteristic
  // Holds the service list, the characteristic list, or the advertised name as a single element,
  // depending on the kind.
  QStringList list;
  QByteArray value;
  QString error;
  // Carries the enabled value of a notification-state change.
  bool flag = false;
  State state = State::Unknown;
};

// Every callback with the time it came, counted from the last reset().
class RecordingDelegate : public BleCentralDelegate {
 public:
  std::vector<Event> events;

  // Rebases the time origin as well as clearing, so atMs after a reset counts from that moment.
  // Tests therefore reset just before the action whose timing they check.
  void reset() {
    events.clear();
    originMs_ = Clock::elapsedMs();
  }
  // Returns copies in arrival order, so indexes such as [0] mean the earliest callback of that
  // kind.
  std::vector<Event> of(const QString &kind) const {
    std::vector<Event> found;
    for (const Event &event : events) {
      if (event.kind == kind) found.push_back(event);
    }
    return found;
  }
  // Joins every valueUpdated payload in arrival order, so a reply split over several notifications
  // comes back whole. Errors carried on those events are ignored.
  QByteArray notified() const {
    QByteArray all;
    for (const Event &event : of(QStringLiteral("valueUpdated"))) all.append(event.value);
    return all;
  }

  void centralStateChanged(State state) override {
    record({.kind = QStringLiteral("centralStateChanged"), .state = state});
  }
  void discovered(const BleDiscovery &found) override {
    // The advertised name goes in as a one-element list even when it is empty, so tests compare it
    // with QStringList{advertisedName}.
    record({.kind = QStringLiteral("discovered"),
            .identifier = found.identifier,
            .subject = found.name,
            .list = {found.advertisedName}});
  }
  void connected(const QString &identifier) override {
    record({.kind = QStringLiteral("connected"), .identifier = identifier});
  }
  void failedToConnect(const QString &identifier, const QString &error) override {
    record({.kind = QStringLiteral("failedToConnect"), .identifier = identifier, .error = error});
  }
  void disconnected(const QString &identifier, const QString &error) override {
    record({.kind = QStringLiteral("disconnected"), .identifier = identifier, .error = error});
  }
  void servicesDiscovered(const QString &identifier, const QStringList &services,
                          const QString &error) override {
    record({.kind = QStringLiteral("servicesDiscovered"),
            .identifier = identifier,
            .list = services,
            .error = error});
  }
  void characteristicsDiscovered(const QString &identifier, const QString &service,
                                 const QStringList &characteristics, const QString &error) override {
    record({.kind = QStringLiteral("characteristicsDiscovered"),
            .identifier = identifier,
            .subject = service,
            .list = characteristics,
            .error = error});
  }
  void notificationStateChanged(const QString &identifier, const QString &characteristic, bool enabled,
                                const QString &error) override {
    record({.kind = QStringLiteral("notificationStateChanged"),
            .identifier = identifier,
            .subject = characteristic,
            .error = error,
            .flag = enabled});
  }
  void valueUpdated(const QString &identifier, const QString &characteristic, const QByteArray &value,
                    const QString &error) override {
    record({.kind = QStringLiteral("valueUpdated"),
            .identifier = identifier,
            .subject = characteristic,
            .value = value,
            .error = error});
  }
  void valueWritten(const QString &identifier, const QString &characteristic, const QString &error) override {
    record({.kind = QStringLiteral("valueWritten"),
            .identifier = identifier,
            .subject = characteristic,
            .error = error});
  }

 private:
  // Stamps the virtual time at the moment the callback runs, not when its cause was scheduled.
  void record(Event event) {
    event.atMs = Clock::elapsedMs() - originMs_;
    events.push_back(std::move(event));
  }
  qint64 originMs_ = 0;
};

class SimulatedReaderTest : public ::testing::Test {
 protected:
  // Saves the previous clock mode and switches to virtual time, so callbacks only fire inside
  // Clock::advance and their times are exact.
  void SetUp() override {
    wasVirtual_ = Clock::isVirtual();
    Clock::setVirtual(true);
    freshCentral();
  }
  // Destroys the central first, then restores the clock mode the test started with.
  void TearDown() override {
    central.reset();
    Clock::setVirtual(wasVirtual_);
  }

  // Replacing the unique_ptr destroys the previous central and whatever it had scheduled.
  // Table-driven tests call this per case so cases share no peripherals, links or pending
  // callbacks.
  void freshCentral() {
    central = std::make_unique<SimulatedBleCentral>();
    central->setDelegate(&delegate);
    delegate.reset();
  }

  // The central and the test share the reader, so the test can change its settings after it is
  // added.
  std::shared_ptr<SimulatedReader> addReader() {
    auto reader = std::make_shared<SimulatedReader>();
    central->addPeripheral(reader);
    return reader;
  }

  // Connected, discovered, notifications on; the events so far forgotten.
  void bringUp(const SimulatedReader &reader) {
    const QString service = SimulatedReader::readerService();
    central->connectPeripheral(reader.identifier);
    Clock::advance(reader.connectDelayMs);
    central->discoverServices(reader.identifier, {service});
    Clock::advance(30);
    central->discoverCharacteristics(reader.identifier, service);
    Clock::advance(30);
    central->setNotifyValue(reader.identifier, service, reader.notifyCharacteristic(), true);
    Clock::advance(10);
    ASSERT_TRUE(central->isConnected(reader.identifier));
    // Exactly one subscription confirmation shows the notify step took effect before the recording
    // is cleared.
    ASSERT_EQ(delegate.of(QStringLiteral("notificationStateChanged")).size(), 1u);
    delegate.reset();
  }

  // Uses a write with response, so each call is later confirmed by a valueWritten callback.
  void write(const SimulatedReader &reader, const QByteArray &value) {
    central->writeValueWithResponse(reader.identifier, SimulatedReader::readerService(),
                                    reader.writeCharacteristic(), value);
  }

  // Writes the frame and lets the reader answer; the reply as notified.
  QByteArray exchange(const SimulatedReader &reader, const QByteArray &frame, qint64 waitMs = 2000) {
    delegate.reset();
    write(reader, frame);
    Clock::advance(waitMs);
    return delegate.notified();
  }

  RecordingDelegate delegate;
  std::unique_ptr<SimulatedBleCentral> central;

 private:
  // The clock mode that was in force before SetUp, restored in TearDown.
  bool wasVirtual_ = false;
};

}  // namespace

// Three calls are made and none reports anything until time moves. advance(0) then delivers what
// is due in call order: first the failed connect to an unknown identifier, then the state change.
// state() already reads PoweredOff, and a scan started while off reports nothing.
TEST_F(SimulatedReaderTest, NothingArrivesInsideACallAndEverythingArrivesInTheOrderScheduled) {
  central->connectPeripheral(QStringLiteral("AA:BB:CC:DD:EE:FF"));
  central->setState(State::PoweredOff);
  central->scanForPeripherals();
  EXPECT_TRUE(delegate.events.empty());

  Clock::advance(0);
  ASSERT_EQ(delegate.events.size(), 2u);
  EXPECT_EQ(delegate.events[0].kind, "failedToConnect");
  EXPECT_EQ(delegate.events[0].identifier, "AA:BB:CC:DD:EE:FF");
  EXPECT_FALSE(delegate.events[0].error.isEmpty());
  EXPECT_EQ(delegate.events[1].kind, "centralStateChanged");
  EXPECT_EQ(delegate.events[1].state, State::PoweredOff);
  EXPECT_EQ(central->state(), State::PoweredOff);
}

// The default advertising delay shows up as a report at 100 ms. Advertising twice adds a second
// report at 200, and a powered-off central reports none. Both names pass through unchanged, empty
// ones included.
TEST_F(SimulatedReaderTest, ScanReportsEachPeripheralAfterItsDelay) {
  struct Case {
    const char *name;
    QString peripheralName;
    QString advertisedName;
    bool twice;
    State state;
    std::vector<qint64> reportedAtMs;
  };
  const Case cases[] = {
      {"named", "KT8000", "KT8000", false, State::PoweredOn, {100}},
      {"advertised name only", "", "SR2000", false, State::PoweredOn, {100}},
      {"nameless", "", "", false, State::PoweredOn, {100}},
      {"advertising twice", "KT8000", "KT8000", true, State::PoweredOn, {100, 200}},
      {"powered off", "KT8000", "KT8000", false, State::PoweredOff, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    freshCentral();
    auto reader = addReader();
    reader->peripheralName = c.peripheralName;
    reader->advertisedName = c.advertisedName;
    reader->advertiseTwice = c.twice;
    // Only discovered events are counted below, so a state-change callback from this call does not
    // affect the check.
    central->setState(c.state);
    delegate.reset();

    central->scanForPeripherals();
    Clock::advance(5000);
    const std::vector<Event> found = delegate.of(QStringLiteral("discovered"));
    ASSERT_EQ(found.size(), c.reportedAtMs.size());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].atMs, c.reportedAtMs[i]);
      EXPECT_EQ(found[i].identifier, reader->identifier);
      EXPECT_EQ(found[i].subject, c.peripheralName);
      EXPECT_EQ(found[i].list, QStringList{c.advertisedName});
    }
  }
}

// Stopping at 150 ms keeps the near reader's report at 100 and drops the far one due at 300. After
// a new scan the far reader's report comes at 300 again, so report timing restarts from each scan.
TEST_F(SimulatedReaderTest, StopScanEndsTheReportsAndAnotherScanStartsThemAgain) {
  auto near = addReader();
  auto far = addReader();
  // A distinct identifier lets the two readers' reports be told apart.
  far->identifier = QStringLiteral("66:77:88:99:AA:BB");
  far->advertiseDelayMs = 300;

  central->scanForPeripherals();
  Clock::advance(150);
  central->stopScan();
  Clock::advance(1000);
  ASSERT_EQ(delegate.of(QStringLiteral("discovered")).size(), 1u);
  EXPECT_EQ(delegate.of(QStringLiteral("discovered"))[0].identifier, near->identifier);

  delegate.reset();
  central->scanForPeripherals();
  Clock::advance(1000);
  const std::vector<Event> found = delegate.of(QStringLiteral("discovered"));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].identifier, near->identifier);
  EXPECT_EQ(found[1].identifier, far->identifier);
  EXPECT_EQ(found[1].atMs, 300);
}

// Unknown identifiers and a powered-off central fail at 0 ms, on the next advance with no delay. A
// known reader connects after its connectDelayMs (200 by the first row), and one set never to
// complete sends no callback even after 60 s.
TEST_F(SimulatedReaderTest, ConnectReportsItsOutcome) {
  struct Case {
    const char *name;
    std::function<void(SimulatedReader &, SimulatedBleCentral &)> prepare;
    QString identifier;  // empty: the reader's
    QString outcome;     // empty: nothing at all
    qint64 atMs;
  };
  const Case cases[] = {
      {"known reader", [](SimulatedReader &, SimulatedBleCentral &) {}, {}, "connected", 200},
      {"slower reader",
       [](SimulatedReader &reader, SimulatedBleCentral &) { reader.connectDelayMs = 1500; },
       {},
       "connected",
       1500},
      {"unknown identifier", [](SimulatedReader &, SimulatedBleCentral &) {}, "AA:BB:CC:DD:EE:FF",
       "failedToConnect", 0},
      {"powered off",
       [](SimulatedReader &, SimulatedBleCentral &central) { central.setState(State::PoweredOff); },
       {},
       "failedToConnect",
       0},
      {"never completes",
       [](SimulatedReader &reader, SimulatedBleCentral &) { reader.connectNeverCompletes = true; },
       {},
       {},
       0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    freshCentral();
    auto reader = addReader();
    c.prepare(*reader, *central);
    // Delivers any callback caused by prepare, such as the state change, so the reset clears it
    // before the connect is tried.
    Clock::advance(0);
    delegate.reset();
    const QString identifier = c.identifier.isEmpty() ? reader->identifier : c.identifier;

    central->connectPeripheral(identifier);
    Clock::advance(60000);
    if (c.outcome.isEmpty()) {
      EXPECT_TRUE(delegate.events.empty());
      EXPECT_FALSE(central->isConnected(identifier));
      continue;
    }
    ASSERT_EQ(delegate.events.size(), 1u);
    EXPECT_EQ(delegate.events[0].kind, c.outcome);
    EXPECT_EQ(delegate.events[0].identifier, identifier);
    EXPECT_EQ(delegate.events[0].atMs, c.atMs);
    EXPECT_EQ(central->isConnected(identifier), c.outcome == "connected");
  }
}

// Cancelling while a connect is still pending discards it silently: no connected and no
// disconnected callback ever arrives.
TEST_F(SimulatedReaderTest, CancelTakesALinkDownAndDropsAnAttempt) {
  auto reader = addReader();
  central->connectPeripheral(reader->identifier);
  Clock::advance(100);
  central->cancelPeripheralConnection(reader->identifier);
  Clock::advance(10000);
  EXPECT_TRUE(delegate.events.empty());
  EXPECT_FALSE(central->isConnected(reader->identifier));

  bringUp(*reader);
  // The cancel right after this write shows that pending confirmations and replies on a link are
  // dropped with it.
  write(*reader, kIccidFrame);  // its confirmation and reply die with the link
  central->cancelPeripheralConnection(reader->identifier);
  EXPECT_FALSE(central->isConnected(reader->identifier));
  // Advancing 49 ms and then more pins the disconnected callback at exactly 50 ms after the
  // cancel. Its error is empty, unlike a link lost to power-off.
  Clock::advance(49);
  EXPECT_TRUE(delegate.events.empty());
  Clock::advance(10000);
  ASSERT_EQ(delegate.events.size(), 1u);
  EXPECT_EQ(delegate.events[0].kind, "disconnected");
  EXPECT_EQ(delegate.events[0].atMs, 50);
  EXPECT_TRUE(delegate.events[0].error.isEmpty());
}

// isConnected turns false inside setState, before any callback. The state change is then reported
// before the disconnect, which carries an error text.
TEST_F(SimulatedReaderTest, PoweringOffEndsTheLink) {
  auto reader = addReader();
  bringUp(*reader);
  central->setState(State::PoweredOff);
  EXPECT_FALSE(central->isConnected(reader->identifier));
  Clock::advance(1000);
  ASSERT_EQ(delegate.events.size(), 2u);
  EXPECT_EQ(delegate.events[0].kind, "centralStateChanged");
  EXPECT_EQ(delegate.events[1].kind, "disconnected");
  EXPECT_FALSE(delegate.events[1].error.isEmpty());
}

// Service discovery answers at 30 ms. A filter matches case-insensitively, and a 16-bit name such
// as 180A also matches its full Bluetooth base-UUID form. A discovery error gives an empty list
// with that error text. Characteristic discovery is asked with a lower-case service yet reports
// the service as readerService() spells it; a peripheral of kind None lists no characteristics.
TEST_F(SimulatedReaderTest, DiscoveryListsTheServicesAndCharacteristicsOfEachKindOfPeripheral) {
  using Kind = SimulatedReader::Characteristics;
  const QString reader = SimulatedReader::readerService();
  const QString info = QStringLiteral("180A");
  const QStringList longPair = {SimulatedReader::longWriteCharacteristic(),
                                SimulatedReader::longNotifyCharacteristic()};
  struct Case {
    const char *name;
    Kind kind;
    bool hasReaderService;
    bool deviceInformationFirst;
    QString discoveryError;
    QStringList filter;
    QStringList services;
    QStringList readerCharacteristics;
  };
  const Case cases[] = {
      {"long pair", Kind::Long, true, false, {}, {}, {reader, info}, longPair},
      {"short pair", Kind::Short, true, false, {}, {}, {reader, info}, {"FF01", "FF02"}},
      {"no characteristics", Kind::None, true, false, {}, {}, {reader, info}, {}},
      {"device information first", Kind::Long, true, true, {}, {}, {info, reader}, longPair},
      {"a phone", Kind::Long, false, false, {}, {}, {info}, {}},
      {"filter in lower case", Kind::Long, true, true, {}, {reader.toLower()}, {reader}, longPair},
      {"filter on the base UUID",
       Kind::Long,
       true,
       false,
       {},
       {"0000180a-0000-1000-8000-00805f9b34fb"},
       {info},
       {}},
      {"filter a phone does not match", Kind::Long, false, false, {}, {reader}, {}, {}},
      {"discovery error", Kind::Long, true, false, "Discovery failed", {}, {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    freshCentral();
    auto peripheral = addReader();
    peripheral->characteristics = c.kind;
    peripheral->hasReaderService = c.hasReaderService;
    peripheral->deviceInformationFirst = c.deviceInformationFirst;
    peripheral->discoveryError = c.discoveryError;
    central->connectPeripheral(peripheral->identifier);
    Clock::advance(200);
    delegate.reset();

    central->discoverServices(peripheral->identifier, c.filter);
    Clock::advance(1000);
    ASSERT_EQ(delegate.events.size(), 1u);
    EXPECT_EQ(delegate.events[0].kind, "servicesDiscovered");
    EXPECT_EQ(delegate.events[0].atMs, 30);
    EXPECT_EQ(delegate.events[0].list, c.services);
    EXPECT_EQ(delegate.events[0].error, c.discoveryError);
    // Characteristic discovery is only tried when the reader service was reported.
    if (!c.services.contains(reader)) continue;

    delegate.reset();
    central->discoverCharacteristics(peripheral->identifier, reader.toLower());
    Clock::advance(1000);
    ASSERT_EQ(delegate.events.size(), 1u);
    EXPECT_EQ(delegate.events[0].kind, "characteristicsDiscovered");
    EXPECT_EQ(delegate.events[0].subject, reader);
    EXPECT_EQ(delegate.events[0].list, c.readerCharacteristics);
    EXPECT_TRUE(delegate.events[0].error.isEmpty());
  }
}

// The reply echoes the request's sequence and command, and its data is the table answer for the
// challenge byte 0x2A. With Wrong exactly one byte differs, and with Silent there is no reply. The
// write is confirmed 10 ms after it is made and the reply is notified at 40 ms.
TEST_F(SimulatedReaderTest, HandshakeAnswersFromTheTable) {
  using Handshake = SimulatedReader::Handshake;
  const struct {
    const char *name;
    Handshake handshake;
    int differingBytes;  // -1: no reply
  } cases[] = {
      {"right", Handshake::Right, 0},
      {"wrong", Handshake::Wrong, 1},
      {"silent", Handshake::Silent, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    freshCentral();
    auto reader = addReader();
    reader->handshake = c.handshake;
    bringUp(*reader);

    const QByteArray reply = exchange(*reader, *Command::encode(7, '[', bytes({0x2A})));
    if (c.differingBytes < 0) {
      EXPECT_TRUE(reply.isEmpty());
      continue;
    }
    const std::optional<ReaderFrames::CommandFrame> frame = Command::decode(reply);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->sequence, 7);
    EXPECT_EQ(frame->command, '[');
    const QByteArray expected = *reader->table.answerFor(0x2A);
    ASSERT_EQ(frame->data.size(), expected.size());
    int differing = 0;
    // Each bool comparison adds 0 or 1, counting the positions that differ.
    for (qsizetype i = 0; i < expected.size(); ++i) differing += frame->data[i] != expected[i];
    EXPECT_EQ(differing, c.differingBytes);
    // 15 bytes go in one notification, the reply delay after the write.
    ASSERT_EQ(delegate.of(QStringLiteral("valueUpdated")).size(), 1u);
    EXPECT_EQ(delegate.of(QStringLiteral("valueUpdated"))[0].atMs, 40);
    EXPECT_EQ(delegate.of(QStringLiteral("valueWritten"))[0].atMs, 10);
  }
}

// Each row sends one frame under sequence 0x42 and expects a reply with the same sequence and
// command whose data depends on the slot. For a blank card the ICCID reply is a length byte of 20
// followed by the 20-character ICCID. A type-1 blank check carries the IMSI record twice, a type-0
// check once.
TEST_F(SimulatedReaderTest, SimReadsAnswerByWhatIsInTheSlot) {
  using Slot = SimulatedReader::Slot;
  const QByteArray imsi = SimulatedReader::testImsiRecord();
  const QByteArray iccid = QByteArrayLiteral("89860012345678901234");
  const struct {
    const char *name;
    Slot slot;
    char command;
    QByteArray data;
    QByteArray replyData;
  } cases[] = {
      {"ICCID of a blank card", Slot::Blank, 'R', {}, bytes({20}) + iccid},
      {"ICCID, no card", Slot::Empty, 'R', {}, bytes({1, 1})},
      {"ICCID, card not recognised", Slot::Unrecognised, 'R', {}, bytes({1, 2})},
      {"ICCID, card not initialised", Slot::NotInitialised, 'R', {}, bytes({1, 4})},
      {"blank check of type 0", Slot::Blank, 'a', bytes({0}), bytes({1, 0}) + imsi},
      {"blank check of type 1, card holding a line", Slot::HoldsLine, 'a', bytes({1}),
       bytes({1, 1}) + imsi + imsi},
      {"blank check, no card", Slot::Empty, 'a', bytes({1}), bytes({2})},
      {"blank check, card not recognised", Slot::Unrecognised, 'a', bytes({0}), bytes({3})},
      {"blank check, card not initialised", Slot::NotInitialised, 'a', bytes({0}), bytes({4})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    freshCentral();
    auto reader = addReader();
    reader->slot = c.slot;
    bringUp(*reader);
    EXPECT_EQ(exchange(*reader, *Command::encode(0x42, c.command, c.data)),
              *Command::encode(0x42, c.command, c.replyData));
  }

  // The same reply written out: head, sequence, command, length 2, data, XOR.
  freshCentral();
  auto reader = addReader();
  reader->slot = Slot::Empty;
  bringUp(*reader);
  EXPECT_EQ(exchange(*reader, kIccidFrame), bytes({0xA5, 0xA5, 0x05, 0x52, 0x00, 0x02, 0x01, 0x01, 0x55}));
}

// blankCheckAnswers is indexed by check type, and nullopt leaves that type to the slot. As the
// rows show, an answer with only a status replies with that one byte, and one with only a state
// replies 1, the state, then the IMSI record once for type 0 or twice for type 1. answered = false
// gives no reply.
TEST_F(SimulatedReaderTest, EachTypeOfBlankCheckAnswersAsSetForIt) {
  using Answer = SimulatedReader::BlankCheckAnswer;
  using Slot = SimulatedReader::Slot;
  const QByteArray imsi = SimulatedReader::testImsiRecord();
  const struct {
    const char *name;
    Slot slot;
    std::optional<Answer> type0;
    std::optional<Answer> type1;
    QByteArray reply0;  // the reply's data; empty: no reply
    QByteArray reply1;
  } cases[] = {
      {"type 0 with an error code, type 1 by the slot", Slot::Blank, Answer{.status = 2}, std::nullopt,
       bytes({2}), bytes({1, 0}) + imsi + imsi},
      {"type 0 by the slot, type 1 holding a line", Slot::Empty, std::nullopt, Answer{.state = 1}, bytes({2}),
       bytes({1, 1}) + imsi + imsi},
      {"states neither blank nor holding a line", Slot::Blank, Answer{.state = 5}, Answer{.state = 6},
       bytes({1, 5}) + imsi, bytes({1, 6}) + imsi + imsi},
      {"type 0 unanswered", Slot::Blank, Answer{.answered = false}, Answer{.status = 0}, {}, bytes({0})},
      {"type 1 unanswered",
       Slot::HoldsLine,
       std::nullopt,
       Answer{.answered = false},
       bytes({1, 1}) + imsi,
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    freshCentral();
    auto reader = addReader();
    reader->slot = c.slot;
    reader->blankCheckAnswers = {c.type0, c.type1};
    bringUp(*reader);
    // Unlike a fault, the answer stays for every check of its type.
    for (const int type : {0, 1, 0, 1}) {
      SCOPED_TRACE(type);
      const QByteArray &data = type == 0 ? c.reply0 : c.reply1;
      EXPECT_EQ(exchange(*reader, *Command::encode(7, 'a', bytes({type}))),
                data.isEmpty() ? QByteArray() : *Command::encode(7, 'a', data));
    }
  }
}

// 'b' takes whole IMSI records and 'c' a 13-byte service centre. Data of the right length is
// stored and answered with the configured status, even a refusing one such as 3. Data of a wrong
// length is answered with 0 and nothing is stored.
TEST_F(SimulatedReaderTest, WritesAreStoredAndAnsweredWithTheirStatus) {
  const QByteArray record = SimulatedReader::testImsiRecord();
  const QByteArray centre =
      bytes({0x01, 0x08, 0x91, 0x68, 0x31, 0x00, 0x00, 0x21, 0x43, 0xF5, 0xFF, 0xFF, 0xFF});
  const struct {
    const char *name;
    char command;
    QByteArray data;
    int status;
    int replyStatus;
    QList<QByteArray> imsiRecords;
    QList<QByteArray> serviceCentres;
  } cases[] = {
      {"two IMSI records", 'b', record + record, 1, 1, {record, record}, {}},
      {"one IMSI record, refused", 'b', record, 3, 3, {record}, {}},
      {"IMSI data of a wrong length", 'b', record.left(8), 1, 0, {}, {}},
      {"service centre", 'c', centre, 1, 1, {}, {centre}},
      {"service centre, no card", 'c', centre, 2, 2, {}, {centre}},
      {"service centre of a wrong length", 'c', centre.left(12), 1, 0, {}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    freshCentral();
    auto reader = addReader();
    // Both statuses take the row's value, since each row exercises only one of the two commands.
    reader->imsiWriteStatus = c.status;
    reader->smsWriteStatus = c.status;
    bringUp(*reader);
    EXPECT_EQ(exchange(*reader, *Command::encode(9, c.command, c.data)),
              *Command::encode(9, c.command, bytes({c.replyStatus})));
    EXPECT_EQ(reader->writtenImsiRecords, c.imsiRecords);
    EXPECT_EQ(reader->writtenServiceCentres, c.serviceCentres);
  }
}

// None of these frames gets a reply, yet each is still recorded in receivedFrames exactly as
// written and its write is confirmed once.
TEST_F(SimulatedReaderTest, FramesThatGetNoReply) {
  QByteArray badXor = kIccidFrame;
  // The command frame's last byte is its XOR check, as the literal frame in the SIM test shows, so
  // flipping one bit there breaks it.
  badXor[badXor.size() - 1] = static_cast<char>(badXor.back() ^ 0x01);
  QByteArray badCrc = kReadCardFrame;
  // A preamble frame ends with two CRC bytes and an end byte, so size - 3 is the first CRC byte.
  badCrc[badCrc.size() - 3] = static_cast<char>(badCrc[badCrc.size() - 3] ^ 0x01);
  const struct {
    const char *name;
    QByteArray frame;
  } cases[] = {
      {"stop frame", *Command::encode(1, '0', {})},
      {"unknown command", *Command::encode(1, 'S', {})},
      {"blank check without its type", *Command::encode(1, 'a', {})},
      {"command frame with a wrong XOR", badXor},
      {"preamble frame with a wrong CRC", badCrc},
      {"unknown preamble request", *Preamble::encode(bytes({0x00, 0x00, 0x07}))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    freshCentral();
    auto reader = addReader();
    bringUp(*reader);
    EXPECT_TRUE(exchange(*reader, c.frame).isEmpty());
    EXPECT_EQ(reader->receivedFrames, QList<QByteArray>{c.frame});
    EXPECT_EQ(delegate.of(QStringLiteral("valueWritten")).size(), 1u);
  }
}

// The reader is only connected, not discovered, which the simulator allows for writes and
// subscriptions. Before subscribing, the frame reaches the reader but its answer is not delivered
// to the delegate.
TEST_F(SimulatedReaderTest, OnlyTheWriteCharacteristicReachesTheReaderAndOnlyASubscriberHearsIt) {
  auto reader = addReader();
  const QString service = SimulatedReader::readerService();
  central->connectPeripheral(reader->identifier);
  Clock::advance(200);
  delegate.reset();

  // Notifications still off: the reader gets the frame, the answer is lost.
  write(*reader, kIccidFrame);
  Clock::advance(2000);
  EXPECT_TRUE(delegate.notified().isEmpty());
  EXPECT_EQ(reader->receivedFrames.size(), 1);

  central->setNotifyValue(reader->identifier, service, reader->notifyCharacteristic(), true);
  Clock::advance(10);
  delegate.reset();
  // A write to the notify characteristic is confirmed without error but never reaches the reader,
  // so receivedFrames stays at one.
  central->writeValueWithResponse(reader->identifier, service, reader->notifyCharacteristic(), kIccidFrame);
  Clock::advance(2000);
  EXPECT_TRUE(delegate.notified().isEmpty());
  EXPECT_EQ(reader->receivedFrames.size(), 1);
  ASSERT_EQ(delegate.events.size(), 1u);
  EXPECT_EQ(delegate.events[0].kind, "valueWritten");
  EXPECT_TRUE(delegate.events[0].error.isEmpty());

  EXPECT_FALSE(exchange(*reader, kIccidFrame).isEmpty());
  EXPECT_EQ(delegate.of(QStringLiteral("valueUpdated"))[0].subject, reader->notifyCharacteristic());
}

// Frames are cut out of the write stream as bytes arrive: the stray leading byte is skipped, and a
// frame is recorded only when its last piece is written. This happens inside write, with no clock
// advance.
TEST_F(SimulatedReaderTest, WrittenBytesAreReassembledIntoFrames) {
  auto reader = addReader();
  bringUp(*reader);
  const QByteArray blankCheck = *Command::encode(6, 'a', bytes({0}));

  // One frame over three writes, after a stray byte.
  write(*reader, bytes({0x00}) + kIccidFrame.left(3));
  write(*reader, kIccidFrame.mid(3, 2));
  EXPECT_TRUE(reader->receivedFrames.isEmpty());
  write(*reader, kIccidFrame.mid(5));
  EXPECT_EQ(reader->receivedFrames, QList<QByteArray>{kIccidFrame});

  // Two frames in one write: the second answer follows the first.
  write(*reader, blankCheck + kOpenCardFrame);
  EXPECT_EQ(reader->receivedFrames, (QList<QByteArray>{kIccidFrame, blankCheck, kOpenCardFrame}));
  Clock::advance(5000);
  const QByteArray iccidReply = *Command::encode(5, 'R', bytes({20}) + reader->iccid);
  const QByteArray blankReply = *Command::encode(6, 'a', bytes({1, 0}) + reader->imsi2g);
  const QByteArray openReply = *Preamble::encode(bytes({0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(delegate.notified(), iccidReply + blankReply + openReply);
}

// The open reply is a four-byte payload. The read reply is 11 + 4 + 1294 + 3 = 1312 bytes, sent in
// (1312 + 19) / 20 = 66 notifications at 40, 50, … 690 ms, each at most 20 bytes.
TEST_F(SimulatedReaderTest, CardReadReplyCarriesTheCardInTwentyByteNotifications) {
  auto reader = addReader();
  bringUp(*reader);

  const std::optional<QByteArray> opened = Preamble::decode(exchange(*reader, kOpenCardFrame));
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, bytes({0x00, 0x00, 0x01, 0x00}));

  const QByteArray reply = exchange(*reader, kReadCardFrame);
  const std::vector<Event> notifications = delegate.of(QStringLiteral("valueUpdated"));
  // Head and length, command and status, the card block (zeros, lengths, text, photo), CRC and end byte.
  ASSERT_EQ(reply.size(), 11 + 4 + (14 + 256 + 1024) + 3);
  // Integer ceiling of size / 20, counting a partly filled last notification.
  ASSERT_EQ(notifications.size(), static_cast<size_t>((reply.size() + 19) / 20));
  for (size_t i = 0; i < notifications.size(); ++i) {
    EXPECT_LE(notifications[i].value.size(), 20);
    EXPECT_EQ(notifications[i].atMs, 40 + 10 * qint64(i));
  }

  const std::optional<QByteArray> content = Preamble::decode(reply);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->left(4), bytes({0x00, 0x00, 0x04, 0x00}));
  // The block is 10 zero bytes, two big-endian lengths (256 text bytes, 1024 photo bytes), then
  // the UTF-16LE text and the photo.
  const QByteArray block = content->mid(4);
  EXPECT_EQ(block.left(10), QByteArray(10, '\0'));
  EXPECT_EQ(bigEndian16(block, 10), 256);
  EXPECT_EQ(bigEndian16(block, 12), 1024);
  const QString text = fromUtf16Le(block.mid(14, 256));
  const SimulatedReader::Card &card = reader->card;
  // Character offsets and widths inside the 128-character text. Each value is padded with spaces
  // to its width, and the last 18 characters are blank.
  const struct {
    int at;
    int width;
    QString value;
  } fields[] = {
      {0, 15, card.name},        {15, 1, card.sexCode},  {16, 2, card.nationCode}, {18, 4, card.birthYear},
      {22, 2, card.birthMonth},  {24, 2, card.birthDay}, {26, 35, card.address},   {61, 18, card.idNum},
      {79, 15, card.signOffice}, {94, 8, card.effDate},  {102, 8, card.expDate},   {110, 18, QString()},
  };
  for (const auto &field : fields) {
    SCOPED_TRACE(field.at);
    EXPECT_EQ(text.mid(field.at, field.width), field.value.leftJustified(field.width, u' '));
  }
  EXPECT_EQ(block.mid(14 + 256), card.photo);

  // No card on the reader: the status says so.
  reader->cardPresent = false;
  const std::optional<QByteArray> refused = Preamble::decode(exchange(*reader, kReadCardFrame));
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, bytes({0x00, 0x00, 0x04, 0x41}));
}

// Each row takes a normal reply, sets a fault keyed by command, takes the faulted reply, then a
// normal one again, so a fault is used up by one reply. A stall of 801 bytes on the card read ends
// in a partial notification, since 801 is not a multiple of 20. extraDelayMs of 500 moves the
// first notification from 40 to 540 ms. A fault keyed to 'a' leaves the 'R' reply unchanged.
TEST_F(SimulatedReaderTest, AFaultSpoilsTheNextReplyToItsCommandOnly) {
  struct Case {
    const char *name;
    QByteArray request;
    int key;
    Fault fault;
    std::function<QByteArray(const QByteArray &)> expected;
    qint64 firstNotificationAtMs;
  };
  auto same = [](const QByteArray &reply) { return reply; };
  // Returns a mutator that inverts every bit of the byte fromEnd positions from the end, so 1 is
  // the XOR byte and 3 the first CRC byte.
  auto flippedAt = [](qsizetype fromEnd) {
    return [fromEnd](QByteArray reply) {
      reply[reply.size() - fromEnd] = static_cast<char>(reply[reply.size() - fromEnd] ^ 0xFF);
      return reply;
    };
  };
  const Case cases[] = {
      {"silent", kIccidFrame, 'R', {.silent = true}, [](const QByteArray &) { return QByteArray(); }, -1},
      {"stall", kIccidFrame, 'R', {.stallAfterBytes = 5}, [](const QByteArray &r) { return r.left(5); }, 40},
      {"stall of a card read",
       kReadCardFrame,
       SimulatedReader::kReadCard,
       {.stallAfterBytes = 801},
       [](const QByteArray &r) { return r.left(801); },
       40},
      {"extra bytes",
       kIccidFrame,
       'R',
       {.extraBytes = bytes({0xEE, 0xEF})},
       [](const QByteArray &r) {
         return r + bytes({0xEE, 0xEF});
       },
       40},
      {"missing bytes",
       kOpenCardFrame,
       SimulatedReader::kOpenCard,
       {.missingBytes = 2},
       [](const QByteArray &r) { return r.chopped(2); },
       40},
      {"corrupt XOR", kIccidFrame, 'R', {.corruptCheck = true}, flippedAt(1), 40},
      {"corrupt CRC", kReadCardFrame, SimulatedReader::kReadCard, {.corruptCheck = true}, flippedAt(3), 40},
      {"later", kIccidFrame, 'R', {.extraDelayMs = 500}, same, 540},
      {"a fault for another command", kIccidFrame, 'a', {.silent = true}, same, 40},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    freshCentral();
    auto reader = addReader();
    bringUp(*reader);
    const QByteArray normal = exchange(*reader, c.request);
    ASSERT_FALSE(normal.isEmpty());

    reader->faultNextReply(c.key, c.fault);
    // 5000 ms leaves room for the delayed reply and for a stalled card read.
    EXPECT_EQ(exchange(*reader, c.request, 5000), c.expected(normal));
    const std::vector<Event> notifications = delegate.of(QStringLiteral("valueUpdated"));
    // A negative time marks rows with no notification to time.
    if (c.firstNotificationAtMs >= 0) {
      ASSERT_FALSE(notifications.empty());
      EXPECT_EQ(notifications[0].atMs, c.firstNotificationAtMs);
    }
    EXPECT_TRUE(central->isConnected(reader->identifier));

    EXPECT_EQ(exchange(*reader, c.request), normal);
  }

  // The reply broken off by the corrupt check fails its decoder.
  freshCentral();
  auto reader = addReader();
  bringUp(*reader);
  reader->faultNextReply('R', {.corruptCheck = true});
  EXPECT_FALSE(Command::decode(exchange(*reader, kIccidFrame)));
  reader->faultNextReply(SimulatedReader::kReadCard, {.corruptCheck = true});
  EXPECT_FALSE(Preamble::decode(exchange(*reader, kReadCardFrame)));
}

// Instead of replying, the link drops at 40 ms, when the reply was due, with a non-empty error.
// The fault is used up, so bringing the link up again gives a normal card read.
TEST_F(SimulatedReaderTest, ADisconnectFaultDropsTheLinkInsteadOfReplying) {
  auto reader = addReader();
  bringUp(*reader);
  reader->faultNextReply(SimulatedReader::kReadCard, {.disconnectInstead = true});

  EXPECT_TRUE(exchange(*reader, kReadCardFrame).isEmpty());
  const std::vector<Event> dropped = delegate.of(QStringLiteral("disconnected"));
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].identifier, reader->identifier);
  EXPECT_EQ(dropped[0].atMs, 40);
  EXPECT_FALSE(dropped[0].error.isEmpty());
  EXPECT_FALSE(central->isConnected(reader->identifier));

  // A new link works again.
  bringUp(*reader);
  EXPECT_TRUE(Preamble::decode(exchange(*reader, kReadCardFrame)));
}

// With the delegate cleared, the pending reply and scan reports are lost, not held back, since
// setting it again reports none of them. Destroying the central also drops its pending reply, the
// cancel's disconnect and the failed connect.
TEST_F(SimulatedReaderTest, AGoneCentralOrAClearedDelegateHearsNothing) {
  auto reader = addReader();
  bringUp(*reader);
  write(*reader, kReadCardFrame);
  central->scanForPeripherals();
  central->setDelegate(nullptr);
  Clock::advance(5000);
  EXPECT_TRUE(delegate.events.empty());

  central->setDelegate(&delegate);
  write(*reader, kReadCardFrame);
  central->cancelPeripheralConnection(reader->identifier);
  central->connectPeripheral(QStringLiteral("AA:BB:CC:DD:EE:FF"));
  central.reset();
  Clock::advance(5000);
  EXPECT_TRUE(delegate.events.empty());
}

// The demo reader advertises under its own name and answers the handshake from the table passed
// in, checked here for challenge 126. Its card's text fields are checked at the same offsets as
// the card-read test. For the ID number only the field width of 18 is checked.
TEST_F(SimulatedReaderTest, DemoReaderAnswersTheGivenTableAndCarriesItsMadeUpHolder) {
  const HandshakeTable table = HandshakeTable::generate();
  auto reader = makeDemoReader(table);
  central->addPeripheral(reader);
  central->scanForPeripherals();
  Clock::advance(100);
  ASSERT_EQ(delegate.of(QStringLiteral("discovered")).size(), 1u);
  EXPECT_EQ(delegate.of(QStringLiteral("discovered"))[0].list, QStringList{"KT8000-SIM"});
  central->stopScan();
  bringUp(*reader);

  const std::optional<ReaderFrames::CommandFrame> answer =
      Command::decode(exchange(*reader, *Command::encode(1, '[', bytes({126}))));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->data, *table.answerFor(126));

  const std::optional<QByteArray> content = Preamble::decode(exchange(*reader, kReadCardFrame));
  ASSERT_TRUE(content);
  const QString text = fromUtf16Le(content->mid(4 + 14, 256));
  EXPECT_EQ(text.left(15).trimmed(), QStringLiteral("王小明"));
  EXPECT_EQ(text.mid(61, 18).size(), 18);
  EXPECT_EQ(text.mid(79, 15).trimmed(), QStringLiteral("广州市公安局天河分局"));
  // Effective and expiry dates sit back to back as two 8-character fields.
  EXPECT_EQ(text.mid(94, 16), QStringLiteral("2015010120350101"));

  const std::optional<ReaderFrames::CommandFrame> blank =
      Command::decode(exchange(*reader, *Command::encode(2, 'a', bytes({0}))));
  ASSERT_TRUE(blank);
  // A type-0 blank check opens with 1, 0, matching the blank-slot reply in the SIM test.
  EXPECT_EQ(blank->data.left(2), bytes({1, 0}));
}
