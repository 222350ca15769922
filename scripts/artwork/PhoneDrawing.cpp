/*
 * Draws the phone front and the SIM card from measures the caller supplies. Each function paints
 * back to front, so later parts cover earlier ones. drawPhoneFront paints the body, the screen
 * glass, the optional content, a translucent gloss triangle, then the speaker, camera and button
 * ring. drawSimCard paints the card with its cut corner, the gold contact plate with its field
 * lines, then a row of rising signal bars. Neither function saves or restores the painter, so the
 * last pen and brush stay set on it.
 */
#include "PhoneDrawing.h"

#include <QPainterPath>

namespace artwork {

void drawPhoneFront(QPainter &p, const PhoneBody &body, const PhoneScreen &screen,
                    const PhoneControls &controls) {
  p.setPen(body.outline);
  p.setBrush(body.colour);
  p.drawRoundedRect(body.frame, body.corner, body.corner);
  // The pen is cleared so that the body's outline pen does not also edge the glass.
  p.setPen(Qt::NoPen);
  p.setBrush(screen.glass);
  p.drawRect(screen.frame);
  // The content is optional and runs before the gloss, so the gloss lies over it. It is entered
  // with no pen and the glass brush set.
  if (screen.content) screen.content(p);
  const QRectF &glass = screen.frame;
  QPainterPath gloss;
  // The gloss is a triangle: the screen's top left corner, a point gloss.width along the top edge
  // and a point gloss.height down the left edge. With a screen at (348, 470) and a gloss of 160 x
  // 260, its corners are (348, 470), (508, 470) and (348, 730).
  gloss.moveTo(glass.topLeft());
  gloss.lineTo(glass.left() + screen.gloss.width(), glass.top());
  gloss.lineTo(glass.left(), glass.top() + screen.gloss.height());
  gloss.closeSubpath();
  p.setBrush(screen.glossColour);
  p.drawPath(gloss);
  p.setBrush(controls.colour);
  // A radius of half the slot's height makes semicircular ends; an 8-tall speaker gets radius 4.
  const double slotEnd = controls.speaker.height() / 2;
  p.drawRoundedRect(controls.speaker, slotEnd, slotEnd);
  p.drawEllipse(controls.camera, controls.cameraRadius, controls.cameraRadius);
  // The button is a stroke only, with a pen buttonRing wide centred on buttonRadius.
  p.setPen(QPen(controls.colour, controls.buttonRing));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(controls.button, controls.buttonRadius, controls.buttonRadius);
}

void drawSimCard(QPainter &p, const SimCardShape &card, const ContactPlate &plate, const SignalBars &bars) {
  const QRectF &edge = card.frame;
  QPainterPath outline;
  outline.moveTo(edge.left(), edge.top());
  // The cut goes the same distance along the top and the right edge, giving a 45° bevel.
  outline.lineTo(edge.right() - card.cut, edge.top());
  outline.lineTo(edge.right(), edge.top() + card.cut);
  outline.lineTo(edge.right(), edge.bottom());
  outline.lineTo(edge.left(), edge.bottom());
  outline.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(card.colour);
  p.drawPath(outline);
  // The contact plate and its fields.
  const QRectF &chip = plate.frame;
  // The plate's colours are fixed and do not follow card.colour.
  p.setBrush(QColor(0xe3, 0xc0, 0x6a));
  p.drawRoundedRect(chip, plate.corner, plate.corner);
  p.setPen(QPen(QColor(0xb8, 0x93, 0x3c), plate.fieldLine));
  p.drawLine(QPointF(chip.left(), chip.center().y()), QPointF(chip.right(), chip.center().y()));
  p.drawLine(QPointF(chip.center().x(), chip.top()), QPointF(chip.center().x(), chip.bottom()));
  p.drawLine(QPointF(chip.left(), chip.top() + plate.fieldInset),
             QPointF(chip.left() + plate.fieldLength, chip.top() + plate.fieldInset));
  p.drawLine(QPointF(chip.right() - plate.fieldLength, chip.bottom() - plate.fieldInset),
             QPointF(chip.right(), chip.bottom() - plate.fieldInset));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 220));
  // Bar i stands at x = firstFoot.x + i·step, is firstHeight + i·rise tall and has its top at
  // firstFoot.y minus that height, so all bars share one bottom line. For example, foot (10, 50),
  // step 6, firstHeight 4 and rise 3 give bar 2 at x 22, 10 tall, with its top at 40. A count of
  // zero or less draws no bars.
  for (int bar = 0; bar < bars.count; ++bar) {
    const double height = bars.firstHeight + bar * bars.rise;
    p.drawRoundedRect(
        QRectF(bars.firstFoot.x() + bar * bars.step, bars.firstFoot.y() - height, bars.width, height),
        bars.corner, bars.corner);
  }
}

}  // namespace artwork
