#include <gtest/gtest.h>

#include <QUuid>

#include "platform/Keychain.h"

// Runs against the real Secret Service of the session bus (the test command
// starts a private D-Bus session with an unlocked keyring).
TEST(KeychainTest, StoresReadsAndRemovesAnItemInTheSecretService) {
  if (!Keychain::isAvailable()) {
    GTEST_SKIP() << "no Secret Service on the session bus; run the tests through scripts/test "
                    "(dbus-run-session with gnome-keyring-daemon)";
  }
  const QString item = QStringLiteral("test-item-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  EXPECT_EQ(Keychain::readItem(item), std::nullopt);
  ASSERT_TRUE(Keychain::writeItem(item, QStringLiteral("密码 secret")));
  EXPECT_EQ(Keychain::readItem(item), QStringLiteral("密码 secret"));
  ASSERT_TRUE(Keychain::writeItem(item, QString("")));
  EXPECT_EQ(Keychain::readItem(item), QString(""));  // empty stays distinct from absent
  EXPECT_TRUE(Keychain::removeItem(item));
  EXPECT_EQ(Keychain::readItem(item), std::nullopt);
}

TEST(KeychainTest, MemoryStoreKeepsItemsForThisProcess) {
  Keychain::useMemoryStore(true);
  EXPECT_EQ(Keychain::readItem("PassWord"), std::nullopt);
  EXPECT_TRUE(Keychain::writeItem("PassWord", "pw"));
  EXPECT_EQ(Keychain::readItem("PassWord"), QStringLiteral("pw"));
  Keychain::useMemoryStore(false);
}
