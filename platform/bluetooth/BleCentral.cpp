/*
 * Brings a UUID text to one canonical form, so that texts naming the same UUID compare equal.
 * canonicalUuid accepts a 4-digit short form, optionally prefixed with 0x, or the 36-character
 * form, optionally in braces. isFullUuid and isHex check the shape before anything is shortened or
 * upper-cased.
 */
#include "platform/bluetooth/BleCentral.h"

namespace {

bool isHex(QStringView text) {
  for (QChar c : text) {
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
  }
  return true;
}

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" with hex digits only.
bool isFullUuid(QStringView text) {
  if (text.size() != 36) return false;
  for (qsizetype dash : {8, 13, 18, 23}) {
    if (text[dash] != u'-') return false;
  }
  return isHex(text.mid(0, 8)) && isHex(text.mid(9, 4)) && isHex(text.mid(14, 4)) && isHex(text.mid(19, 4)) &&
         isHex(text.mid(24, 12));
}

}  // namespace

QString BleCentral::canonicalUuid(const QString &uuid) {
  QStringView text = QStringView(uuid).trimmed();
  // Only a 6-character text loses its prefix, so "0x180a" becomes "180a" and then "180A".
  if (text.size() == 6 && (text.startsWith(u"0x") || text.startsWith(u"0X"))) text = text.mid(2);
  if (text.size() == 4 && isHex(text)) return text.toString().toUpper();

  if (text.size() == 38 && text.front() == u'{' && text.back() == u'}') text = text.mid(1, 36);
  if (isFullUuid(text)) {
    const QString full = text.toString().toUpper();
    // A 16-bit UUID on the Bluetooth base UUID 0000xxxx-0000-1000-8000-00805F9B34FB.
    if (full.startsWith(QLatin1String("0000")) &&
        full.endsWith(QLatin1String("-0000-1000-8000-00805F9B34FB"))) {
      // Example: "{0000180a-0000-1000-8000-00805f9b34fb}" loses its braces, is upper-cased and
      // comes back as "180A".
      return full.mid(4, 4);
    }
    return full;
  }
  // Text of neither shape comes back whole, untrimmed, only upper-cased.
  return uuid.toUpper();
}
