#include "platform/XmlText.h"

namespace XmlText {

bool canHold(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

QString heldOnly(const QString &text) {
  QString held;
  held.reserve(text.size());
  for (const char32_t c : text.toUcs4()) {
    if (!canHold(c)) continue;
    // Not through QString::fromUcs4, which takes a U+FEFF for a byte-order mark.
    if (QChar::requiresSurrogates(c)) {
      held += QChar(QChar::highSurrogate(c));
      held += QChar(QChar::lowSurrogate(c));
    } else {
      held += QChar(static_cast<char16_t>(c));
    }
  }
  return held;
}

}  // namespace XmlText
