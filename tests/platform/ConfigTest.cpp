/*
 * Checks that the reply-size limit uses the configured value only when it reads as a positive
 * whole number, spaces allowed, and otherwise uses the default; each case is run through the
 * shared config, and the shipped value is restored afterwards.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/Config.h"

TEST(ConfigTest, ReplyLimitFallsBackWhenAbsentOrUnusable) {
  const QString key = QStringLiteral("network/max_reply_bytes");
  const QString configured = Config::shared().value(key);
  EXPECT_EQ(configured, "33554432");
  const struct {
    std::optional<QString> value;
    qint64 expected;
  } cases[] = {
      {std::nullopt, 33554432}, {"4096", 4096},     {" 4096 ", 4096}, {"0", 33554432},
      {"-1", 33554432},         {"32MB", 33554432}, {"", 33554432},
  };
  for (const auto &[value, expected] : cases) {
    SCOPED_TRACE(value.value_or("(absent)").toStdString());
    if (value) {
      Config::shared().set(key, *value);
    } else {
      Config::shared().remove(key);
    }
    EXPECT_EQ(Config::shared().maxReplyBytes(), expected);
  }
  // Puts the shipped value back for later tests that read the shared config; failed EXPECTs above
  // do not skip this line.
  Config::shared().set(key, configured);
}
