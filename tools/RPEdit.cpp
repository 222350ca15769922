/*
 * A 15-point system-font label whose setText wraps the text, grows its height to fit at a
 * 300-point width and then shrinks to the text.
 */
#include "tools/RPEdit.h"

#include "platform/ui/Font.h"

RPEdit::RPEdit(QWidget *parent) : RPEdit(QRectF(), parent) {}

RPEdit::RPEdit(const QRectF &frame, QWidget *parent) : Label(frame, parent) {
  setFont(Font::systemFont(15));
}

void RPEdit::setText(const QString &text) {
  // Same text returns before any refit.
  if (text == Label::text()) return;
  setAutofitLabel_text(this, text);
}

void RPEdit::setAutofitLabel_text(Label * /*label*/, const QString &text) {
  Label::setText(text);
  setLineBreakMode(LineBreakMode::WordWrap);
  setNumberOfLines(0);
  const QSizeF needed = textSize(text, font(), QSizeF(kWrapWidth, 1e6));
  const QRectF current = frame();
  // Origin and width stay; only the height follows the measured text, before sizeToFit trims both.
  setFrame(QRectF(current.topLeft(), QSizeF(current.width(), needed.height())));
  sizeToFit();
}
