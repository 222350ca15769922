/*
 * The label's usual drawing runs in the rect shrunk by insets_, and every setInsets, the
 * constructors' included, schedules a repaint so the new spacing shows.
 */
#include "tools/InsetsLabel.h"

InsetsLabel::InsetsLabel(const QRectF &frame, const EdgeInsets &insets, QWidget *parent)
    : Label(frame, parent) {
  setInsets(insets);
}

InsetsLabel::InsetsLabel(const EdgeInsets &insets, QWidget *parent) : Label(parent) { setInsets(insets); }

void InsetsLabel::setInsets(const EdgeInsets &insets) {
  insets_ = insets;
  update();
}

void InsetsLabel::drawTextInRect(QPainter &painter, const QRectF &rect) {
  Label::drawTextInRect(painter, insets_.inset(rect));
}
