#pragma once

#include <QString>

// One edit of a text: `length` characters at `location` replaced by
// `replacement`, the shape in which text inputs ask their delegates.
struct TextChange {
  int location = 0;
  int length = 0;
  QString replacement;

  // The edit that turned `before` into `after`, the cursor standing at
  // `cursor` in `after` (behind what was typed, or where the deletion was),
  // which places a change inside a run of equal characters.
  static TextChange between(const QString &before, const QString &after, int cursor);
  // This edit made on `text`; a range past its end is clamped to it.
  QString appliedTo(const QString &text) const;
};
