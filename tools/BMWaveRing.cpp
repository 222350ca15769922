/*
 * One expanding ring: the view is sized once to the ring's largest extent, records its birth time
 * from Clock, and schedules two timers. A repeating timer at the button's frame rate repaints the
 * ring. A one-shot timer after the ring's life stops that repaint timer and removes the view. Each
 * paint computes the eased progress from elapsed Clock time, and from it the scale and the
 * opacity, so the ring's look depends only on time and not on how many frames were drawn.
 */
#include "tools/BMWaveRing.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "platform/Clock.h"
#include "tools/BMWaveButton.h"

namespace {

// The phone's ease-out curve.
const QEasingCurve &waveRingEasing() {
  static const QEasingCurve easing = [] {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The control points (0, 0) and (0.58, 1) give a curve that starts fast and slows towards its
    // end.
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
  }();
  return easing;
}

// The rectangle the ring covers at its largest, on whole points so that its
// centre lies where the shape's does.
QRectF waveRingExtent(const QRectF &shape, double outlineWidth) {
  const double growth = BMWaveButton::kRingGrowth;
  // Example: an 80-point shape with a 0.25 outline gets a margin of 0.25 × 13 / 2 + 1 = 2.625. The
  // extent is then 1040 + 5.25 = 1045.25 points, rounded outwards to whole points.
  const double margin = std::max(outlineWidth, 0.0) * growth / 2 + 1;
  const QSizeF size(shape.width() * growth + 2 * margin, shape.height() * growth + 2 * margin);
  QRectF extent(QPointF(0, 0), size);
  extent.moveCenter(shape.center());
  return QRectF(extent.toAlignedRect());
}

}  // namespace

BMWaveRing::BMWaveRing(const QRectF &shape, double cornerRadius, const Look &look, double seconds,
                       QWidget *parent)
    : View(waveRingExtent(shape, look.outlineWidth), parent),
      shape_(shape),
      cornerRadius_(cornerRadius),
      look_(look),
      seconds_(seconds),
      bornMs_(Clock::elapsedMs()) {
  setUserInteractionEnabled(false);
  frameTimer_ = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      1.0 / BMWaveButton::kFramesPerSecond, this, [this](Timer &) { update(); }, QVariant(), true);
  Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      std::max(seconds, 0.0), this,
      [this](Timer &) {
        // The repaint timer is stopped before removal so it no longer updates a view that has left
        // its superview.
        if (frameTimer_) frameTimer_->invalidate();
        removeFromSuperview();
      },
      QVariant(), false);
}

double BMWaveRing::progress() const {
  if (seconds_ <= 0) return 1;
  // Example: with a 4-second life, 1000 ms after birth the raw fraction is 0.25. It is clamped to
  // 0–1 before easing.
  const double elapsed = static_cast<double>(Clock::elapsedMs() - bornMs_) / (seconds_ * 1000.0);
  return waveRingEasing().valueForProgress(std::clamp(elapsed, 0.0, 1.0));
}

// The scale runs from 1 at progress 0 to kRingGrowth (13) at progress 1.
double BMWaveRing::scale() const { return 1 + (BMWaveButton::kRingGrowth - 1) * progress(); }

double BMWaveRing::opacity() const { return BMWaveButton::kRingStartOpacity * (1 - progress()); }

void BMWaveRing::paintEvent(QPaintEvent * /*event*/) {
  const double shown = opacity();
  if (shown <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(painter.opacity() * shown);
  // The shape about its centre, scaled with its outline as a layer is.
  painter.translate(shape_.center() - frame().topLeft());
  const double factor = scale();
  // The outline width is scaled along with the path.
  painter.scale(factor, factor);
  QPainterPath path;
  path.addRoundedRect(QRectF(-shape_.width() / 2, -shape_.height() / 2, shape_.width(), shape_.height()),
                      cornerRadius_, cornerRadius_);
  if (look_.fill.isValid()) painter.fillPath(path, look_.fill);
  if (look_.outlineWidth > 0 && look_.outline.isValid()) {
    painter.setPen(QPen(look_.outline, look_.outlineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
}
