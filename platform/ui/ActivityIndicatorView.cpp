#include "platform/ui/ActivityIndicatorView.h"

#include <QPainter>
#include <QTimerEvent>

#include "platform/Clock.h"

namespace {
constexpr int kSpokes = 12;
// One turn a second, a spoke at a time.
constexpr int kStepMs = 1000 / kSpokes;
// The spoke farthest behind the leading one is this opaque.
constexpr double kTrailingOpacity = 0.25;

QColor colorForStyle(ActivityIndicatorView::Style style) {
  return style == ActivityIndicatorView::Style::Gray ? QColor(128, 128, 128) : QColor(Qt::white);
}
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget *parent)
    : View(QRectF(QPointF(0, 0), sizeForStyle(style)), parent), style_(style), color_(colorForStyle(style)) {
  setUserInteractionEnabled(false);
  setHidden(true);
}

QSizeF ActivityIndicatorView::sizeForStyle(Style style) {
  return style == Style::WhiteLarge ? QSizeF(37, 37) : QSizeF(20, 20);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(Style style) {
  style_ = style;
  color_ = colorForStyle(style);
  setFrame(QRectF(frame().topLeft(), sizeForStyle(style)));
  update();
}

void ActivityIndicatorView::setColor(const QColor &color) {
  color_ = color;
  update();
}

void ActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
  updateTimer();
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
  updateTimer();
  update();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  if (!animating_) setHidden(hides);
}

// The timer runs only while someone can see it turn.
void ActivityIndicatorView::updateTimer() {
  if (animating_ && isVisible()) {
    if (!timer_.isActive()) timer_.start(kStepMs, this);
  } else {
    timer_.stop();
  }
}

void ActivityIndicatorView::showEvent(QShowEvent *event) {
  View::showEvent(event);
  updateTimer();
}

void ActivityIndicatorView::hideEvent(QHideEvent *event) {
  View::hideEvent(event);
  updateTimer();
}

void ActivityIndicatorView::timerEvent(QTimerEvent *event) {
  if (event->timerId() != timer_.timerId()) {
    View::timerEvent(event);
    return;
  }
  // Under the virtual clock time stands still between its steps, and so does
  // the wheel: a picture of it does not depend on how long the drawing took.
  if (Clock::isVirtual()) return;
  leadingSpoke_ = (leadingSpoke_ + 1) % kSpokes;
  update();
}

void ActivityIndicatorView::paintEvent(QPaintEvent *event) {
  View::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double radius = std::min(width(), height()) / 2.0;
  const double thickness = radius * 0.2;
  const double inner = radius * 0.5 + thickness / 2;
  const double outer = radius - thickness / 2;
  painter.translate(width() / 2.0, height() / 2.0);
  for (int spoke = 0; spoke < kSpokes; ++spoke) {
    // A stopped wheel that still shows keeps its spokes where they stopped.
    const int behind = (leadingSpoke_ - spoke + kSpokes) % kSpokes;
    QColor color = color_;
    color.setAlphaF(
        static_cast<float>(color_.alphaF() * (1.0 - (1.0 - kTrailingOpacity) * behind / (kSpokes - 1))));
    painter.setPen(QPen(color, thickness, Qt::SolidLine, Qt::RoundCap));
    painter.save();
    painter.rotate(360.0 * spoke / kSpokes);
    painter.drawLine(QPointF(0, -inner), QPointF(0, -outer));
    painter.restore();
  }
}
