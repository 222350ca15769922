#include <gtest/gtest.h>

#include <QFileInfo>
#include <optional>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/bluetooth/QtBleCentral.h"
#include "reader/BleTool.h"
#include "reader/HandshakeTable.h"
#include "reader/IdCardRecord.h"
#include "reader/ReaderLink.h"
#include "reader/simulated/SimulatedBleCentral.h"
#include "tests/support/LogCapture.h"

namespace {

struct NoCallback : BR_Callback {
  void BR_connectResult(bool) override {}
};

// Sets the reader's link for one test and gives the configuration back its
// own afterwards.
class ReaderLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { configuredLink = configured(kLink); }
  void TearDown() override {
    restore(kLink, configuredLink);
    Config::shared().remove(QStringLiteral("reader/handshake_table"));
    Clock::setAutoAdvance(false);
    Clock::setVirtual(false);
  }

  static std::optional<QString> configured(const QString &key) {
    if (!Config::shared().contains(key)) return std::nullopt;
    return Config::shared().value(key);
  }
  static void restore(const QString &key, const std::optional<QString> &value) {
    if (value) {
      Config::shared().set(key, *value);
    } else {
      Config::shared().remove(key);
    }
  }

  const QString kLink = QStringLiteral("reader/link");
  std::optional<QString> configuredLink;
};

}  // namespace

// The desktop run's reader: a simulated one holding the same handshake table
// as the driver, so it connects and gives a card.
TEST_F(ReaderLinkTest, TheSimulatedReaderConnectsAndGivesItsCard) {
  Config::shared().set(kLink, QStringLiteral("simulated"));
  Config::shared().set(QStringLiteral("reader/handshake_table"), QString());
  Clock::setVirtual(true);
  Clock::setAutoAdvance(true);
  NoCallback callback;
  BleTool tool(&callback);
  ASSERT_NE(dynamic_cast<SimulatedBleCentral *>(&tool.manager()), nullptr);
  // The table it made lives in the data folder and is named for the run.
  EXPECT_TRUE(QFileInfo::exists(Config::shared().value(QStringLiteral("reader/handshake_table"))));
  EXPECT_TRUE(HandshakeTable::loadConfigured());

  // Beside the reader, a nameless device and a phone that is no reader.
  const QVariantList devices = tool.ScanDeiceList(4.0);
  ASSERT_EQ(devices.size(), 3);
  EXPECT_EQ(devices.first().toMap().value("name"), "KT8000-SIM");
  EXPECT_EQ(devices[1].toMap(), QVariantMap());
  EXPECT_EQ(devices[2].toMap().value("name"), "Agent Phone");
  EXPECT_FALSE(tool.connectBt(devices[2].toMap().value("uuid").toString()));
  ASSERT_TRUE(tool.connectBt(devices.first().toMap().value("uuid").toString()));
  const auto record = IdCardRecord::parseBaseInfo(tool.readIDCardS().value("baseInfo").toString());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->value("name"), "王小明");
}

// Only a link set to "simulated" gives the simulated reader, which writes no card.
TEST_F(ReaderLinkTest, TheConfiguredLinkChoosesTheCentral) {
  const struct {
    const char *name;
    std::optional<QString> link;
    bool system;
  } cases[] = {
      {"no link set", std::nullopt, true},
      {"bluetooth", QStringLiteral("bluetooth"), true},
      {"simulated", QStringLiteral("simulated"), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    restore(kLink, c.link);
    const std::unique_ptr<BleCentral> central = ReaderLink::makeCentral();
    EXPECT_EQ(dynamic_cast<QtBleCentral *>(central.get()) != nullptr, c.system);
    EXPECT_EQ(dynamic_cast<SimulatedBleCentral *>(central.get()) != nullptr, !c.system);
  }
}

// A link the program does not know is an error in the log, and no reader at
// all: the driver finds nothing to connect to.
TEST_F(ReaderLinkTest, AnUnknownLinkFindsNoReader) {
  Clock::setVirtual(true);
  Clock::setAutoAdvance(true);
  for (const QString &link : {QStringLiteral("simulate"), QStringLiteral("Bluetooth"), QString()}) {
    SCOPED_TRACE(link.toStdString());
    Config::shared().set(kLink, link);
    LogCapture log;
    NoCallback callback;
    BleTool tool(&callback);
    EXPECT_EQ(log.lines.filter(QStringLiteral("no card reader configured")).size(), 1)
        << log.lines.join('\n').toStdString();
    EXPECT_EQ(tool.manager().state(), BleCentral::State::Unsupported);
    EXPECT_TRUE(tool.ScanDeiceList(2.0).isEmpty());
    EXPECT_FALSE(tool.connectBt(QStringLiteral("00:11:22:33:44:55")));
    EXPECT_FALSE(tool.connectStatus());
  }
}

// A machine without Bluetooth: the system central starts and says so.
TEST_F(ReaderLinkTest, TheBluetoothLinkReportsAMachineWithoutAnAdapter) {
  Config::shared().set(kLink, QStringLiteral("bluetooth"));
  const std::unique_ptr<BleCentral> central = ReaderLink::makeCentral();
  ASSERT_NE(central, nullptr);
  EXPECT_EQ(dynamic_cast<SimulatedBleCentral *>(central.get()), nullptr);
  if (central->state() != BleCentral::State::Unsupported) GTEST_SKIP() << "this machine has Bluetooth";
  NoCallback callback;
  BleTool tool(&callback, ReaderLink::makeCentral());
  EXPECT_TRUE(tool.ScanDeiceList(1.0).isEmpty());
  EXPECT_FALSE(tool.connectBt(QStringLiteral("00:11:22:33:44:55")));
}
