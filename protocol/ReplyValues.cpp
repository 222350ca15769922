/*
 * Reads loosely typed reply values by sorting each variant into nothing, map, list or a scalar,
 * and never failing: a wrong kind yields an empty text, an empty list or 0. Text numbers are
 * parsed from their leading characters with regular expressions, while other scalars go through
 * QVariant's own conversions.
 */
#include "protocol/ReplyValues.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace ReplyValues {

bool isMap(const QVariant &value) { return value.typeId() == QMetaType::QVariantMap; }
bool isList(const QVariant &value) { return value.typeId() == QMetaType::QVariantList; }
bool isNothing(const QVariant &value) { return !value.isValid() || value.isNull(); }
bool isJsonNull(const QVariant &value) { return value.typeId() == QMetaType::Nullptr; }

QString textOf(const QVariant &value) {
  // A nested map or list gives "" so that it never shows up as text.
  if (isNothing(value) || isMap(value) || isList(value)) return QString();
  return value.toString();
}

QString webAddressOf(const QVariant &value) {
  // Only a real string qualifies; a byte array or a number gives "".
  if (value.typeId() != QMetaType::QString) return QString();
  const QString text = value.toString();
  const QUrl url(text);
  const QString scheme = url.scheme().toLower();
  const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
  return url.isValid() && web && !url.host().isEmpty() ? text : QString();
}

QList<QVariantMap> mapsIn(const QVariant &list) {
  QList<QVariantMap> maps;
  if (!isList(list)) return maps;
  for (const QVariant &entry : list.toList()) {
    if (isMap(entry)) maps.append(entry.toMap());
  }
  return maps;
}

QVariantList mapEntriesIn(const QVariant &list) {
  QVariantList maps;
  if (!isList(list)) return maps;
  for (const QVariant &entry : list.toList()) {
    if (isMap(entry)) maps.append(entry);
  }
  return maps;
}

QStringList textsIn(const QVariant &list) {
  QStringList texts;
  if (!isList(list)) return texts;
  // Non-text entries stay in place as "", so indexes still match the list.
  for (const QVariant &entry : list.toList()) texts.append(textOf(entry));
  return texts;
}

qint64 integerValueOf(const QVariant &value) {
  if (isNothing(value) || isMap(value) || isList(value)) return 0;
  const int type = value.typeId();
  if (type == QMetaType::Double || type == QMetaType::Float) {
    const double number = value.toDouble();
    if (!std::isfinite(number)) return 0;
    // The clamp keeps the cast defined for huge values: 1e19 becomes 9e18. The cast cuts towards
    // zero, so -2.7 gives -2.
    return static_cast<qint64>(std::clamp(number, -9.0e18, 9.0e18));
  }
  // Integers and booleans convert directly; true gives 1.
  if (type != QMetaType::QString && type != QMetaType::QByteArray) return value.toLongLong();
  // "  -12abc" gives -12 and "9.9" gives 9 because the dot ends the match; "abc" gives 0.
  static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
  const QRegularExpressionMatch match = leading.match(value.toString());
  if (!match.hasMatch()) return 0;
  bool ok = false;
  const qint64 number = match.captured(1).toLongLong(&ok);
  // The conversion fails when the digits overflow qint64, such as a 25-digit text, which then
  // reads as 0.
  return ok ? number : 0;
}

namespace {

// The leading decimal number of a text, as written; empty when none.
QString leadingNumberText(const QString &text) {
  // Accepts forms such as "3.", ".5" and "1e3". In "1.5e" the exponent needs digits, so only "1.5"
  // is taken.
  static const QRegularExpression leading(
      QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
  const QRegularExpressionMatch match = leading.match(text);
  return match.hasMatch() ? match.captured(1) : QString();
}

bool isPlainText(const QVariant &value) {
  const int type = value.typeId();
  return type == QMetaType::QString || type == QMetaType::QByteArray;
}

}  // namespace

float floatValueOf(const QVariant &value) {
  if (isNothing(value) || isMap(value) || isList(value)) return 0;
  if (!isPlainText(value)) return value.toFloat();
  const QString number = leadingNumberText(value.toString());
  // " 12.5 kg" gives 12.5; a text with no leading number gives 0.
  return number.isEmpty() ? 0 : number.toFloat();
}

double doubleValueOf(const QVariant &value) {
  if (isNothing(value) || isMap(value) || isList(value)) return 0;
  if (!isPlainText(value)) return value.toDouble();
  const QString number = leadingNumberText(value.toString());
  return number.isEmpty() ? 0 : number.toDouble();
}

}  // namespace ReplyValues
