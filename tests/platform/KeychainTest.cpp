#include <gtest/gtest.h>

#include <QObject>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <memory>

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

  // Read later: the answer arrives from the event loop, after the call returned.
  ASSERT_TRUE(Keychain::writeItem(item, QStringLiteral("later")));
  QObject context;
  std::optional<std::optional<QString>> answer;
  Keychain::readItemLater(item, &context, [&](std::optional<QString> value) { answer = value; });
  EXPECT_FALSE(answer.has_value());
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
  EXPECT_EQ(*answer, QStringLiteral("later"));
  EXPECT_TRUE(Keychain::removeItem(item));
}

TEST(KeychainTest, MemoryStoreKeepsItemsForThisProcess) {
  Keychain::useMemoryStore(true);
  EXPECT_EQ(Keychain::readItem("PassWord"), std::nullopt);
  EXPECT_TRUE(Keychain::writeItem("PassWord", "pw"));
  EXPECT_EQ(Keychain::readItem("PassWord"), QStringLiteral("pw"));
  Keychain::useMemoryStore(false);
}

// A read answered later never runs inside the call, and never once its
// context object is gone.
TEST(KeychainTest, ReadLaterAnswersFromTheEventLoopWhileItsContextLives) {
  Keychain::useMemoryStore(true);
  Keychain::writeItem("PassWord", "pw");
  QObject context;
  std::optional<std::optional<QString>> answer;
  Keychain::readItemLater("PassWord", &context, [&](std::optional<QString> value) { answer = value; });
  EXPECT_FALSE(answer.has_value()) << "answered inside the call";
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
  EXPECT_EQ(*answer, QStringLiteral("pw"));

  answer.reset();
  Keychain::readItemLater("absent", &context, [&](std::optional<QString> value) { answer = value; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
  EXPECT_EQ(*answer, std::nullopt);

  bool answeredGone = false;
  auto gone = std::make_unique<QObject>();
  Keychain::readItemLater("PassWord", gone.get(), [&](std::optional<QString>) { answeredGone = true; });
  gone.reset();
  // A zero timer started now runs after the dropped answer would have.
  bool flushed = false;
  QTimer::singleShot(0, [&] { flushed = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return flushed; }, 5000));
  EXPECT_FALSE(answeredGone);
  Keychain::useMemoryStore(false);
}
