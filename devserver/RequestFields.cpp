/*
 * Reads request fields that may come as JSON text or numbers, either as text or as positive
 * counts.
 */
#include "devserver/RequestFields.h"

#include <cmath>

namespace devserver {

std::optional<QString> textField(const QVariantMap &request, const QString &name) {
  const QVariant value = request.value(name);
  // A string is trimmed and an integer is printed in decimal. Any other type, including a missing
  // field, gives nothing.
  switch (value.typeId()) {
    case QMetaType::QString:
      return value.toString().trimmed();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return QString::number(value.toLongLong());
    case QMetaType::Double: {
      const double number = value.toDouble();
      // A whole double below 1e15 prints as an integer. For example, 12345678.0 gives "12345678"
      // rather than the default form "1.23457e+07".
      if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
      return QString::number(number);
    }
    default:
      return std::nullopt;
  }
}

qint64 countField(const QVariantMap &request, const QString &name, qint64 fallback) {
  bool ok = false;
  const qint64 number = textField(request, name).value_or(QString()).toLongLong(&ok);
  // Text that does not parse as an integer falls back, so "3.5" does. A number below 1 falls back
  // too, so "0" does.
  return ok && number >= 1 ? number : fallback;
}

quint32 mix(quint32 x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

// Prints two decimals, for example 9.5 as "9.50".
QString money(double value) { return QString::number(value, 'f', 2); }

}  // namespace devserver
