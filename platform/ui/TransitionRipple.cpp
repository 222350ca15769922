#include "platform/ui/TransitionRipple.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kRippleRings = 4;
// How far behind one another the rings start, as parts of the duration.
constexpr double kRippleRingLag = 0.18;

}  // namespace

void paintTransitionRipple(QPainter &painter, const QImage &from, const QImage &to, double p) {
  const QSizeF size = to.isNull() ? QSizeF(from.size()) : QSizeF(to.size());
  const QPointF centre(size.width() / 2, size.height() / 2);
  const double reach = std::hypot(size.width(), size.height()) / 2;
  painter.save();
  painter.drawImage(QPointF(0, 0), to);
  painter.setOpacity(1 - p);
  painter.drawImage(QPointF(0, 0), from);
  painter.setOpacity(1);
  painter.setBrush(Qt::NoBrush);
  for (int ring = 0; ring < kRippleRings; ++ring) {
    const double own = (p - ring * kRippleRingLag) / (1 - (kRippleRings - 1) * kRippleRingLag);
    if (own <= 0 || own >= 1) continue;
    const double radius = own * reach;
    const double width = 6 + 10 * own;
    // A bright crest with a shadow inside it, both fading as the ring widens.
    QColor crest(255, 255, 255, static_cast<int>(150 * (1 - own)));
    QColor trough(0, 0, 0, static_cast<int>(60 * (1 - own)));
    painter.setPen(QPen(trough, width));
    painter.drawEllipse(centre, std::max(0.0, radius - width), std::max(0.0, radius - width));
    painter.setPen(QPen(crest, width / 2));
    painter.drawEllipse(centre, radius, radius);
  }
  painter.restore();
}
