/*
 * Checks how the Bluetooth central writes UUIDs in canonical form. On a machine whose system
 * central has no adapter, it also checks how the central answers scans, calls on a peripheral and
 * delegate changes. The recording delegate turns each report into one text line, so a test can
 * compare the whole sequence at once, and LogCapture checks what the central logs. The
 * system-central fixture skips itself when an adapter is present, so its tests only run where the
 * state is Unsupported. Between calls, tests drive the run loop with runNextTurn or
 * RunLoop::waitUntil, because reports are expected on a later turn and not from inside the call.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>

#include "platform/RunLoop.h"
#include "platform/bluetooth/BleCentral.h"
#include "tests/support/FinishedCalls.h"
#include "tests/support/LogCapture.h"

// Per these cases, a UUID on the Bluetooth base UUID collapses to its 16-bit short form whether or
// not it has braces or a 0x prefix and in any letter case; any other string is only upper-cased.
// For example, "{0000ff01-…-00805f9b34fb}" becomes "FF01", but "1234ff01-…" keeps every digit
// because its leading group is not zero.
TEST(BleCentralTest, CanonicalUuidShortensTheBaseUuidAndUpperCasesTheRest) {
  struct Case {
    const char *given;
    const char *expected;
  };
  const Case cases[] = {
      {"{0000ff01-0000-1000-8000-00805f9b34fb}", "FF01"},
      {"0000FF01-0000-1000-8000-00805F9B34FB", "FF01"},
      {"ff01", "FF01"},
      {"0xFF01", "FF01"},
      {"0x180a", "180A"},
      {"49535343-fe7d-4ae5-8fa9-9fafd205e455", "49535343-FE7D-4AE5-8FA9-9FAFD205E455"},
      {"{49535343-fe7d-4ae5-8fa9-9fafd205e455}", "49535343-FE7D-4AE5-8FA9-9FAFD205E455"},
      // A 32-bit UUID on the base is not a 16-bit one.
      {"1234ff01-0000-1000-8000-00805f9b34fb", "1234FF01-0000-1000-8000-00805F9B34FB"},
      // Not a UUID: upper-cased only.
      {"0xff0", "0XFF0"},
      {"ff0g", "FF0G"},
      {"reader", "READER"},
      {"{0000ff01-0000-1000-8000-00805f9b34fb", "{0000FF01-0000-1000-8000-00805F9B34FB"},
      {"", ""},
  };
  for (const Case &c : cases) {
    // The given string is streamed into the failure message so a mismatch names its case.
    EXPECT_EQ(BleCentral::canonicalUuid(QString::fromLatin1(c.given)), QString::fromLatin1(c.expected))
        << c.given;
  }
}

namespace {

// Every report, as "operation identifier [uuid] [enabled]" plus whether it
// carried an error, in the order they came.
class RecordingCentralDelegate : public BleCentralDelegate {
 public:
  // The state is recorded as its integer value, so lines compare without needing the enum's names.
  void centralStateChanged(BleCentral::State state) override {
    lines << QStringLiteral("state %1").arg(int(state));
  }
  void discovered(const BleDiscovery &discovery) override { lines << "discovered " + discovery.identifier; }
  void connected(const QString &identifier) override { lines << "connected " + identifier; }
  void failedToConnect(const QString &identifier, const QString &error) override {
    add("failedToConnect " + identifier, error);
  }
  void disconnected(const QString &identifier, const QString &error) override {
    add("disconnected " + identifier, error);
  }
  void servicesDiscovered(const QString &identifier, const QStringList &services,
                          const QString &error) override {
    add("servicesDiscovered " + identifier + ' ' + services.join(','), error);
  }
  void characteristicsDiscovered(const QString &identifier, const QString &service,
                                 const QStringList &characteristics, const QString &error) override {
    add("characteristicsDiscovered " + identifier + ' ' + service + ' ' + characteristics.join(','), error);
  }
  void notificationStateChanged(const QString &identifier, const QString &characteristic, bool enabled,
                                const QString &error) override {
    // Here the bool prints as 0 or 1, so the failed notify case below expects 0: the report says
    // notifications are off even though true was asked for.
    add(QStringLiteral("notificationStateChanged %1 %2 %3").arg(identifier, characteristic).arg(enabled),
        error);
  }
  void valueUpdated(const QString &identifier, const QString &characteristic, const QByteArray & /*value*/,
                    const QString &error) override {
    add("valueUpdated " + identifier + ' ' + characteristic, error);
  }
  void valueWritten(const QString &identifier, const QString &characteristic, const QString &error) override {
    add("valueWritten " + identifier + ' ' + characteristic, error);
  }

  // Public so tests can clear it before a step and compare it afterwards.
  QStringList lines;

 private:
  // Every report that can carry an error ends in " ok" or " error", chosen only by whether the
  // error string is empty, so tests match outcomes without depending on the error text.
  void add(const QString &line, const QString &error) {
    lines << line + (error.isEmpty() ? QStringLiteral(" ok") : QStringLiteral(" error"));
  }
};

// An identifier no scan ever reported; a central without an adapter cannot know it, so every call
// on it has to fail.
const QString kUnknownPeripheral = QStringLiteral("00:11:22:33:44:55");

// The machine's own central; these tests hold where there is no adapter (CI,
// containers), as everywhere the program runs without a reader.
class SystemBleCentralTest : public ::testing::Test {
 protected:
  // The state check comes before the delegate is set, so a skipped test never attaches the
  // recorder.
  void SetUp() override {
    central = makeSystemBleCentral();
    if (central->state() != BleCentral::State::Unsupported) {
      GTEST_SKIP() << "this machine has a Bluetooth adapter";
    }
    central->setDelegate(&delegate);
  }

  // Owned by the fixture; a test may reset it early to destroy the central while reports are still
  // due.
  std::unique_ptr<BleCentral> central;
  RecordingCentralDelegate delegate;
};

}  // namespace

TEST_F(SystemBleCentralTest, WithoutAnAdapterAScanFindsNothingAndSaysWhyOnce) {
  LogCapture log;
  central->scanForPeripherals();
  // Answered at once: no scan is started that could report later.
  EXPECT_EQ(log.lines, QStringList{"Bluetooth: no adapter"});
  // A turn is run after the scan and after stopScan so any deferred report can land; the log must
  // still hold only the one line.
  runNextTurn();
  central->stopScan();
  runNextTurn();

  EXPECT_EQ(log.lines, QStringList{"Bluetooth: no adapter"});
  EXPECT_EQ(central->state(), BleCentral::State::Unsupported);
  // The delegate hears no state change either, since the state was already Unsupported before the
  // scan.
  EXPECT_TRUE(delegate.lines.isEmpty()) << delegate.lines.join('\n').toStdString();
}

TEST_F(SystemBleCentralTest, CallsOnAPeripheralNoScanReportedFailLaterWithAnError) {
  const QString service = QStringLiteral("FF00");
  const QString characteristic = QStringLiteral("FF01");
  struct Case {
    const char *name;
    std::function<void(BleCentral &)> call;
    QString expected;
  };
  // The service case expects two spaces because its failure reports an empty service list. The
  // characteristic and write cases pass lower-case or 0x forms and expect "FF00" and "FF01" back,
  // so reports carry canonical UUIDs.
  const Case cases[] = {
      {"connect", [](BleCentral &c) { c.connectPeripheral(kUnknownPeripheral); },
       "failedToConnect " + kUnknownPeripheral + " error"},
      {"discover services",
       [](BleCentral &c) {
         c.discoverServices(kUnknownPeripheral, {BleCentral::deviceInformationService()});
       },
       "servicesDiscovered " + kUnknownPeripheral + "  error"},
      {"discover characteristics",
       [&](BleCentral &c) { c.discoverCharacteristics(kUnknownPeripheral, "0x" + service.toLower()); },
       "characteristicsDiscovered " + kUnknownPeripheral + " FF00  error"},
      {"notify", [&](BleCentral &c) { c.setNotifyValue(kUnknownPeripheral, service, characteristic, true); },
       "notificationStateChanged " + kUnknownPeripheral + " FF01 0 error"},
      {"write",
       [&](BleCentral &c) {
         c.writeValueWithResponse(kUnknownPeripheral, service, "ff01", QByteArray("\x01", 1));
       },
       "valueWritten " + kUnknownPeripheral + " FF01 error"},
  };
  for (const Case &c : cases) {
    // Cleared per case so each case's single expected line is compared alone.
    delegate.lines.clear();
    c.call(*central);
    // The failure has to come on a later turn, so whatever the caller sets up right after the call
    // is in place before the report arrives.
    EXPECT_TRUE(delegate.lines.isEmpty()) << c.name << ": reported from inside the call";
    // Waits up to 2000 ms for the first report, then runs one more turn so that a second, stray
    // report would show up as an extra line.
    EXPECT_TRUE(RunLoop::waitUntil([&] { return !delegate.lines.isEmpty(); }, 2000)) << c.name;
    runNextTurn();
    EXPECT_EQ(delegate.lines, QStringList{c.expected}) << c.name;
  }
  // No failed call may leave the peripheral counted as connected.
  EXPECT_FALSE(central->isConnected(kUnknownPeripheral));
  // Ending a link that never was reports nothing.
  delegate.lines.clear();
  central->cancelPeripheralConnection(kUnknownPeripheral);
  runNextTurn();
  EXPECT_TRUE(delegate.lines.isEmpty());
}

TEST_F(SystemBleCentralTest, AReportDueWhenTheDelegateIsUnsetOrTheCentralGoneIsDropped) {
  central->connectPeripheral(kUnknownPeripheral);
  // The connect failure is due on the next turn; clearing the delegate first means that report is
  // dropped rather than delivered.
  central->setDelegate(nullptr);
  runNextTurn();
  EXPECT_TRUE(delegate.lines.isEmpty());

  central->setDelegate(&delegate);
  central->scanForPeripherals();
  central->connectPeripheral(kUnknownPeripheral);
  central->discoverServices(kUnknownPeripheral, {});
  // Destroys the central while a scan answer and a connect failure and a service-discovery failure
  // may still be due; the following turn must deliver none of them.
  central.reset();
  runNextTurn();
  EXPECT_TRUE(delegate.lines.isEmpty());
}
