/*
 * Checks DecimalAmount, which reads an amount from text, numbers, nulls or maps and prints it with
 * the asked count of decimals. It also adds amounts in decimal, so repeated sums come out exact.
 */
#include <gtest/gtest.h>

#include <QVariant>

#include "catalog/DecimalAmount.h"

namespace {

struct AmountCase {
  QVariant value;
  int decimals;
  const char *written;
};

TEST(DecimalAmountTest, ReadsTheServersTextsAndWritesTheAskedDecimals) {
  // Ties round away from zero ("59.5" gives "60", "-3.25" gives "-3.3"). A negative that rounds to
  // nothing prints unsigned, and trailing non-digits are dropped. Empty, unreadable, map or
  // too-large input reads as zero.
  const AmountCase cases[] = {
      {"1499.5", 6, "1499.500000"},
      {"2999.00", 2, "2999.00"},
      {"12.5元", 2, "12.50"},
      {" 7", 0, "7"},
      {"59.5", 0, "60"},
      {"0.005", 2, "0.01"},
      {"0.0049", 2, "0.00"},
      {"0.0000005", 6, "0.000001"},
      {"-3.25", 1, "-3.3"},
      {"-0.001", 2, "0.00"},
      {"1e3", 2, "1000.00"},
      {".5", 2, "0.50"},
      {50.1, 6, "50.100000"},
      {qint64(42), 2, "42.00"},
      {"", 2, "0.00"},
      {"元", 2, "0.00"},
      {QVariant(), 2, "0.00"},
      {QVariant::fromValue(nullptr), 6, "0.000000"},
      {QVariantMap{{"packCost", "9"}}, 2, "0.00"},
      {"99999999999999999", 2, "0.00"},
  };
  for (const AmountCase &c : cases) {
    EXPECT_EQ(DecimalAmount::of(c.value).text(c.decimals), QString::fromUtf8(c.written))
        << c.value.toString().toStdString() << " with " << c.decimals;
  }
}

// Float sums drift ("3049.100098"); the decimals as written add exactly.
TEST(DecimalAmountTest, AddsWithoutBinaryRounding) {
  EXPECT_EQ((DecimalAmount::of("2999") + DecimalAmount::of("50.1")).text(), QStringLiteral("3049.100000"));
  DecimalAmount sum;
  for (int i = 0; i < 10; ++i) sum += DecimalAmount::of("0.1");
  // Ten additions of 0.1 must equal exactly one.
  EXPECT_EQ(sum, DecimalAmount::of("1"));
  EXPECT_EQ((DecimalAmount::of("1999.99") + DecimalAmount::of("0.01")).text(2), QStringLiteral("2000.00"));
  EXPECT_TRUE(DecimalAmount().isZero());
}

}  // namespace
