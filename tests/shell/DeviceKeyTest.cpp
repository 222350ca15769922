#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "shell/DeviceKey.h"
#include "tests/support/LogCapture.h"

namespace {

class DeviceKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { Keychain::useMemoryStore(true); }
  void TearDown() override {
    Keychain::useUnreachableStore(false);
    Keychain::useMemoryStore(false);
  }
  static QString storedUuid() { return UserDefaults::standard().stringForKey(QStringLiteral("uuid")); }
};

}  // namespace

// An empty item is filled with the device's identifier, and every later
// reader gets that same key.
TEST_F(DeviceKeyTest, EmptyItemIsFilledOnceAndKept) {
  LogCapture log;
  const QString key = deviceKey();
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(key).hasMatch())
      << key.toStdString();
  EXPECT_EQ(Keychain::readItem(QStringLiteral("UUID")), key);
  EXPECT_EQ(storedUuid(), key);
  EXPECT_EQ(deviceKey(), key);
  EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(DeviceKeyTest, StoredKeyIsKept) {
  ASSERT_TRUE(Keychain::writeItem(QStringLiteral("UUID"), QStringLiteral("KEPT-KEY")));
  EXPECT_EQ(deviceKey(), QStringLiteral("KEPT-KEY"));
  EXPECT_EQ(Keychain::readItem(QStringLiteral("UUID")), QStringLiteral("KEPT-KEY"));
  EXPECT_TRUE(storedUuid().isEmpty());
}

// Without a keychain the device's identifier still serves, the same each
// time, and the log says the keychain did not take it, without the key.
TEST_F(DeviceKeyTest, UnreachableKeychainStillGivesTheKey) {
  Keychain::useUnreachableStore(true);
  LogCapture log;
  const QString key = deviceKey();
  EXPECT_FALSE(key.isEmpty());
  EXPECT_EQ(storedUuid(), key);
  EXPECT_EQ(deviceKey(), key);
  ASSERT_EQ(log.lines.size(), 2);
  for (const QString &line : log.lines) {
    EXPECT_TRUE(line.contains(QStringLiteral("did not take"))) << line.toStdString();
    EXPECT_FALSE(line.contains(key));
  }
}
