#pragma once

#include "platform/ui/Label.h"

// A caption label that re-fits its frame whenever its text changes: the text
// wraps at 300 points, the height follows it, then the label shrinks to the
// text's own size. Set its text through RPEdit, so the refit happens.
class RPEdit : public Label {
  Q_OBJECT

 public:
  explicit RPEdit(QWidget *parent = nullptr);
  explicit RPEdit(const QRectF &frame, QWidget *parent = nullptr);

  static constexpr double kWrapWidth = 300;

  // A different text refits the label; the same text changes nothing.
  void setText(const QString &text);
  // Acts on this label whatever label is given.
  void setAutofitLabel_text(Label *label, const QString &text);
};
