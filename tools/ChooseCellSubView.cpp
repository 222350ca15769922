/*
 * Lays out one area-list row: a screen-wide button, a title label above it that passes touches
 * through, and a thin orange line, all on white.
 */
#include "tools/ChooseCellSubView.h"

#include "platform/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// A fixed size that does not depend on the screen width.
QSizeF ChooseCellSubView::sizeOfView() { return {320, 40}; }

ChooseCellSubView::ChooseCellSubView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  const double width = ScreenMetrics::width();
  // The button is 50 points tall, taller than the 40-point row pitch.
  btnSelect_ = new Button(QRectF(0, 0, width, 50), this);
  lblTttle_ = new Label(QRectF(20, 5, width, 50), this);
  // The button under the title takes the touches.
  lblTttle_->setUserInteractionEnabled(false);
  auto *line = new View(QRectF(0, 10, width, 0.5), this);
  // The phone's orange.
  line->setBackgroundColor(QColor::fromRgbF(1, 0.5f, 0));
  setBackgroundColor(Qt::white);
}
