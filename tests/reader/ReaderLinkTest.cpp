#include <gtest/gtest.h>

#include <QFileInfo>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "reader/BleTool.h"
#include "reader/HandshakeTable.h"
#include "reader/IdCardRecord.h"
#include "reader/ReaderLink.h"
#include "reader/simulated/SimulatedBleCentral.h"

namespace {

struct NoCallback : BR_Callback {
  void BR_connectResult(bool) override {}
};

class ReaderLinkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Config::shared().remove(QStringLiteral("reader/link"));
    Config::shared().remove(QStringLiteral("reader/handshake_table"));
    Clock::setAutoAdvance(false);
    Clock::setVirtual(false);
  }
};

}  // namespace

// The desktop run's reader: a simulated one holding the same handshake table
// as the driver, so it connects and gives a card.
TEST_F(ReaderLinkTest, TheSimulatedReaderConnectsAndGivesItsCard) {
  Config::shared().set(QStringLiteral("reader/link"), QStringLiteral("simulated"));
  Config::shared().set(QStringLiteral("reader/handshake_table"), QString());
  Clock::setVirtual(true);
  Clock::setAutoAdvance(true);
  NoCallback callback;
  BleTool tool(&callback);
  ASSERT_NE(dynamic_cast<SimulatedBleCentral *>(&tool.manager()), nullptr);
  // The table it made lives in the data folder and is named for the run.
  EXPECT_TRUE(QFileInfo::exists(Config::shared().value(QStringLiteral("reader/handshake_table"))));
  EXPECT_TRUE(HandshakeTable::loadConfigured());

  const QVariantList devices = tool.ScanDeiceList(4.0);
  ASSERT_EQ(devices.size(), 1);
  EXPECT_EQ(devices.first().toMap().value("name"), "KT8000");
  ASSERT_TRUE(tool.connectBt(devices.first().toMap().value("uuid").toString()));
  const auto record = IdCardRecord::parseBaseInfo(tool.readIDCardS().value("baseInfo").toString());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->value("name"), "王小明");
}

// A machine without Bluetooth: the system central starts and says so.
TEST_F(ReaderLinkTest, TheBluetoothLinkReportsAMachineWithoutAnAdapter) {
  Config::shared().set(QStringLiteral("reader/link"), QStringLiteral("bluetooth"));
  const std::unique_ptr<BleCentral> central = ReaderLink::makeCentral();
  ASSERT_NE(central, nullptr);
  EXPECT_EQ(dynamic_cast<SimulatedBleCentral *>(central.get()), nullptr);
  if (central->state() != BleCentral::State::Unsupported) GTEST_SKIP() << "this machine has Bluetooth";
  NoCallback callback;
  BleTool tool(&callback, ReaderLink::makeCentral());
  EXPECT_TRUE(tool.ScanDeiceList(1.0).isEmpty());
  EXPECT_FALSE(tool.connectBt(QStringLiteral("00:11:22:33:44:55")));
}
