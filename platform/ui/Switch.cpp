#include "platform/ui/Switch.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
const QColor kDefaultOnTint(0x4c, 0xd9, 0x64);
const QColor kOffBorder(0xe5, 0xe5, 0xe5);
constexpr double kBorderWidth = 1.5;
constexpr double kKnobInset = 2;
constexpr int kKnobSlideMs = 250;

QColor mix(const QColor &from, const QColor &to, double amount) {
  const auto channel = [amount](float a, float b) { return a + (b - a) * static_cast<float>(amount); };
  return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                          channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}
}  // namespace

Switch::Switch(QWidget *parent) : Switch(QRectF(), parent) {}

Switch::Switch(const QRectF &frame, QWidget *parent)
    : Button(QRectF(frame.topLeft(), QSizeF(kWidth, kHeight)), parent),
      onTintColor_(kDefaultOnTint),
      animation_(new QVariantAnimation(this)) {
  animation_->setDuration(kKnobSlideMs);
  animation_->setEasingCurve(QEasingCurve::OutCubic);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    position_ = value.toDouble();
    update();
  });
  // Connected first, so touch-up targets of the screen see the new value.
  connect(this, &Button::touchUpInside, this, [this] {
    setOn_animated(!on_, true);
    emit valueChanged();
  });
}

void Switch::setOn_animated(bool on, bool animated) {
  on_ = on;
  animation_->stop();
  const double target = on ? 1.0 : 0.0;
  if (animated && isVisible()) {
    animation_->setStartValue(position_);
    animation_->setEndValue(target);
    animation_->start();
  } else {
    position_ = target;
    update();
  }
}

void Switch::setOnTintColor(const QColor &color) {
  onTintColor_ = color;
  update();
}

void Switch::resizeEvent(QResizeEvent *event) {
  Button::resizeEvent(event);
  const QSizeF fixed(kWidth, kHeight);
  if (QSizeF(size()) != fixed) setFrame(QRectF(frame().topLeft(), fixed));
}

void Switch::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  paintBackground(painter);
  painter.setRenderHint(QPainter::Antialiasing);

  const QRectF track(0, 0, kWidth, kHeight);
  QPainterPath trackPath;
  const QRectF trackEdge =
      track.adjusted(kBorderWidth / 2, kBorderWidth / 2, -kBorderWidth / 2, -kBorderWidth / 2);
  trackPath.addRoundedRect(trackEdge, trackEdge.height() / 2, trackEdge.height() / 2);
  painter.setPen(QPen(mix(kOffBorder, onTintColor_, position_), kBorderWidth));
  painter.setBrush(mix(Qt::white, onTintColor_, position_));
  painter.drawPath(trackPath);

  const double side = kHeight - 2 * kKnobInset;
  const QRectF knob(kKnobInset + position_ * (kWidth - kHeight), kKnobInset, side, side);
  painter.setPen(Qt::NoPen);
  // A soft shadow below the knob, then the knob with a faint rim.
  painter.setBrush(QColor(0, 0, 0, 20));
  painter.drawEllipse(knob.translated(0, 2).adjusted(-0.5, -0.5, 0.5, 0.5));
  painter.setBrush(QColor(0, 0, 0, 30));
  painter.drawEllipse(knob.translated(0, 1));
  painter.setPen(QPen(QColor(0, 0, 0, 25), 0.5));
  painter.setBrush(Qt::white);
  painter.drawEllipse(knob);
}
