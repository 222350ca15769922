/*
 * Lets a label paint a stored attributed string on top of its normal drawing.
 */
#include "tools/CustomLabel.h"

#include <QPainter>

CustomLabel::CustomLabel(const QRectF &frame, QWidget *parent) : Label(frame, parent) {}

void CustomLabel::setAttString(const AttributedString &text) {
  attString_ = text;
  update();
}

void CustomLabel::paintEvent(QPaintEvent *event) {
  Label::paintEvent(event);
  // With an empty string, only the plain label shows.
  if (attString_.isEmpty()) return;
  QPainter painter(this);
  attString_.drawInRect(painter, QRectF(QPointF(0, 0), frame().size()));
}
