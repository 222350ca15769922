#include "platform/ui/TextChange.h"

#include <algorithm>

TextChange TextChange::between(const QString &before, const QString &after, int cursor) {
  const qsizetype shorter = std::min(before.size(), after.size());
  // The unchanged tail reaches at most to the cursor.
  const qsizetype tailLimit =
      std::min(shorter, after.size() - std::clamp<qsizetype>(cursor, 0, after.size()));
  qsizetype tail = 0;
  while (tail < tailLimit && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
  qsizetype head = 0;
  while (head < shorter - tail && before[head] == after[head]) ++head;
  return {static_cast<int>(head), static_cast<int>(before.size() - head - tail),
          after.mid(head, after.size() - head - tail)};
}

QString TextChange::appliedTo(const QString &text) const {
  const qsizetype at = std::clamp<qsizetype>(location, 0, text.size());
  const qsizetype removed = std::clamp<qsizetype>(length, 0, text.size() - at);
  QString result = text;
  result.replace(at, removed, replacement);
  return result;
}
