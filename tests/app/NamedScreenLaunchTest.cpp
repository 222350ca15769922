/*
 * Checks that NamedScreenLaunch::paramsOf turns a raw --screen-params string into the expected
 * map. The cases cover UTF-8 percent-escapes, plus as a space, escaped keys, pieces without a
 * sign, empty pieces, repeated keys and the empty string.
 */
#include <gtest/gtest.h>

#include <QVariantMap>

#include "app/NamedScreenLaunch.h"

namespace {

// The pairs of --screen-params as the screen gets them.
TEST(NamedScreenLaunchTest, ScreenParamsAreTheDecodedPairs) {
  const struct {
    const char *name;
    QString pairs;
    QVariantMap params;
  } cases[] = {
      {"plain pairs", "productId=10245&developId=D7", {{"productId", "10245"}, {"developId", "D7"}}},
      {"escapes as UTF-8 and plus as a space",
       "title=%E6%89%8B%E6%9C%BA&name=Mate+7%2B",
       {{"title", "手机"}, {"name", "Mate 7+"}}},
      {"an escaped key", "product%49d=1", {{"productId", "1"}}},
      {"the value runs to the end of its piece", "url=http://h/p?a=1", {{"url", "http://h/p?a=1"}}},
      {"an empty value is kept", "productId=", {{"productId", ""}}},
      {"pieces without a sign and empty pieces are skipped", "flag&&a=1&", {{"a", "1"}}},
      {"a later key replaces an earlier one", "a=1&a=2", {{"a", "2"}}},
      {"nothing", "", {}},
  };
  for (const auto &c : cases) {
    // SCOPED_TRACE tags every failed expectation with the case name, so the single loop still
    // tells which row broke.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NamedScreenLaunch::paramsOf(c.pairs), c.params);
  }
}

}  // namespace
