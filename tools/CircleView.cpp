#include "tools/CircleView.h"

#include <QPainter>

CircleView::CircleView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  setBackgroundColor(Qt::transparent);
}

CircleView::~CircleView() = default;

void CircleView::paintEvent(QPaintEvent *event) {
  View::paintEvent(event);
  if (progress_ <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(Qt::red, 2);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  const QRectF box(QPointF(0, 0), frame().size());
  const double radius = box.width() / 2 - 3;
  const QPointF centre = box.center();
  // The arc starts 60 degrees above 3 o'clock and runs clockwise on screen;
  // QPainter counts positive angles anticlockwise, in sixteenths.
  const double sweep = static_cast<double>(progress_) * 330.0;
  painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 60 * 16,
                  -static_cast<int>(sweep * 16));
}
