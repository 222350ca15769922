/*
 * Reads reply values into whole millionths and writes them back as fixed-point text. of() turns a
 * number into its shortest decimal text, and rewrites any text with an exponent as plain decimals.
 * amountMicrosOfPlain then parses the leading sign, the integer part and the first six fraction
 * digits into a 64-bit count. text() rounds that count to the requested decimals using integer
 * arithmetic only.
 */
#include "catalog/DecimalAmount.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

#include "protocol/ReplyValues.h"

namespace {

// Twelve integer digits keep every sum of a few amounts inside 64 bits.
constexpr int kAmountIntegerDigits = 12;

qint64 amountPowerOfTen(int exponent) {
  qint64 power = 1;
  // Callers pass only exponents from 0 to 6, so the result is at most one million.
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// Millionths of a plain decimal text ("-12.3456789"); nothing when the
// text is not one or too large to hold.
std::optional<qint64> amountMicrosOfPlain(const QString &text) {
  static const QRegularExpression plain(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?"));
  const QRegularExpressionMatch match = plain.match(text);
  const QString integer = match.captured(2);
  const QString fraction = match.captured(3);
  // The pattern always matches. A text with no leading digits, such as "元12" or "-", has empty
  // captures and counts as zero.
  if (integer.isEmpty() && fraction.isEmpty()) return qint64(0);
  QString digits = integer;
  // Leading zeros are dropped before the length check, so "000000000000012" is not rejected as a
  // fifteen-digit number.
  digits.remove(QRegularExpression(QStringLiteral("^0+")));
  if (digits.size() > kAmountIntegerDigits) return std::nullopt;
  qint64 micros = digits.isEmpty() ? 0 : digits.toLongLong() * amountPowerOfTen(DecimalAmount::kDecimals);
  const QString kept =
      fraction.left(DecimalAmount::kDecimals).leftJustified(DecimalAmount::kDecimals, QLatin1Char('0'));
  micros += kept.toLongLong();
  // Rounding looks only at the seventh fraction digit. The sign is applied afterwards, so rounding
  // is half away from zero: "-1.0000005" gives −1000001 millionths.
  if (fraction.size() > DecimalAmount::kDecimals && fraction.at(DecimalAmount::kDecimals) >= QLatin1Char('5'))
    ++micros;
  return match.captured(1) == QLatin1String("-") ? -micros : micros;
}

}  // namespace

DecimalAmount DecimalAmount::of(const QVariant &value) {
  using namespace ReplyValues;
  if (isNothing(value) || isMap(value) || isList(value)) return {};
  const int type = value.typeId();
  const bool text = type == QMetaType::QString || type == QMetaType::QByteArray;
  // A number sent as such is taken at its shortest decimal form (50.1, not
  // the binary double's digits); a text as written.
  QString written;
  if (text) {
    written = value.toString();
  } else {
    const double number = value.toDouble();
    if (!std::isfinite(number)) return {};
    // The shortest form writes 50.1 rather than the double's longer expansion.
    written = QString::number(number, 'f', QLocale::FloatingPointShortest);
  }
  static const QRegularExpression exponent(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)[eE][+-]?\\d+"));
  // Without this step, "1.5e3" would parse as 1.5 with the exponent ignored. Going through a
  // double turns it into "1500".
  if (exponent.match(written).hasMatch()) {
    const double number = doubleValueOf(written);
    if (!std::isfinite(number)) return {};
    written = QString::number(number, 'f', QLocale::FloatingPointShortest);
  }
  const std::optional<qint64> micros = amountMicrosOfPlain(written);
  // A text with more than twelve integer digits gives no value and becomes zero.
  return fromMicros(micros.value_or(0));
}

QString DecimalAmount::text(int decimals) const {
  // An out-of-range count is clamped, so 9 writes six decimals and −1 writes none.
  decimals = std::clamp(decimals, 0, kDecimals);
  const qint64 step = amountPowerOfTen(kDecimals - decimals);
  const bool negative = micros_ < 0;
  qint64 magnitude = negative ? -micros_ : micros_;
  // Adding half a step before the integer division rounds the magnitude half up. For example,
  // 1234567 millionths at two decimals uses a step of 10000: (1234567 + 5000) / 10000 = 123,
  // written "1.23".
  magnitude = (magnitude + step / 2) / step;
  const qint64 unit = amountPowerOfTen(decimals);
  QString written = QString::number(magnitude / unit);
  if (decimals > 0)
    written +=
        QLatin1Char('.') + QString::number(magnitude % unit).rightJustified(decimals, QLatin1Char('0'));
  // The sign is dropped when the rounded magnitude is zero. So −0.001 at two decimals writes
  // "0.00", not "-0.00".
  return negative && magnitude != 0 ? QLatin1Char('-') + written : written;
}
