#include "tools/UIColor+UIColorWithString.h"

namespace UIColorWithString {

QColor colorWithHexString(const QString &text) {
  const QColor clear(0, 0, 0, 0);
  QString hex = text.trimmed().toUpper();
  if (hex.size() < 6) return clear;
  if (hex.startsWith(QLatin1String("0X"))) hex.remove(0, 2);
  if (hex.startsWith(QLatin1Char('#'))) hex.remove(0, 1);
  if (hex.size() != 6) return clear;
  bool okRed = false, okGreen = false, okBlue = false;
  const int red = hex.mid(0, 2).toInt(&okRed, 16);
  const int green = hex.mid(2, 2).toInt(&okGreen, 16);
  const int blue = hex.mid(4, 2).toInt(&okBlue, 16);
  if (!okRed || !okGreen || !okBlue) return clear;
  return QColor(red, green, blue);
}

}  // namespace UIColorWithString
