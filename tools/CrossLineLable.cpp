/*
 * Draws the label's text, then a one-pixel line in the text colour across the text's measured
 * width at half the height.
 */
#include "tools/CrossLineLable.h"

#include <QPainter>

QLineF CrossLineLable::strikeLine(const QRectF &rect) const {
  const double textWidth = Label::textWidth(text(), font());
  const double y = rect.height() / 2;
  // Right-aligned text ends at the frame's right edge, and so does the line: a frame 120 wide with
  // text 40 wide gives a line from 80 to 120.
  if (textAlignment() & Qt::AlignRight) {
    const double right = frame().width();
    return QLineF(right - textWidth, y, right, y);
  }
  return QLineF(0, y, textWidth, y);
}

void CrossLineLable::drawTextInRect(QPainter &painter, const QRectF &rect) {
  Label::drawTextInRect(painter, rect);
  const QLineF line = strikeLine(rect);
  // Empty text measures 0 wide, so nothing is struck.
  if (line.length() <= 0) return;
  painter.save();
  painter.setPen(QPen(textColor(), 1));
  painter.drawLine(line);
  painter.restore();
}
