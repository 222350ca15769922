#include "platform/ui/SegmentedControl.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"

namespace {
const QColor kDefaultTint(0x00, 0x7a, 0xff);
constexpr double kCornerRadius = 4;
constexpr double kTitleSize = 13;
// Room around the widest title when the control sizes itself.
constexpr double kTitlePadding = 20;
}  // namespace

SegmentedControl::SegmentedControl(const QStringList &items, QWidget *parent)
    : Button(parent), items_(items), tintColor_(kDefaultTint) {
  setTitleFont(Font::systemFont(kTitleSize));
  const QFontMetricsF metrics(titleFont());
  double widest = 0;
  for (const QString &item : items_) widest = std::max(widest, metrics.horizontalAdvance(item));
  const double segment = std::ceil(widest + kTitlePadding);
  setFrame(QRectF(0, 0, segment * numberOfSegments(), kDefaultHeight));
  connect(this, &Button::touchUpInside, this, [this] {
    if (touched_ < 0 || touched_ == selected_) return;
    setSelectedSegmentIndex(touched_);
    emit valueChanged();
  });
}

void SegmentedControl::setTitle_forSegmentAtIndex(const QString &title, int index) {
  if (index < 0 || index >= numberOfSegments()) return;
  items_[index] = title;
  update();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
  selected_ = index >= 0 && index < numberOfSegments() ? index : -1;
  update();
}

void SegmentedControl::setTintColor(const QColor &color) {
  tintColor_ = color;
  update();
}

// On whole points, so a selected segment meets its divider lines without a seam.
QRectF SegmentedControl::segmentRect(int index) const {
  const double width = bounds().width() / std::max(1, numberOfSegments());
  const double left = std::round(index * width);
  return QRectF(left, 0, std::round((index + 1) * width) - left, bounds().height());
}

int SegmentedControl::segmentAt(const QPointF &point) const {
  if (!bounds().contains(point)) return -1;
  for (int index = 0; index < numberOfSegments(); ++index) {
    if (point.x() < segmentRect(index).right()) return index;
  }
  return numberOfSegments() - 1;
}

void SegmentedControl::mousePressEvent(QMouseEvent *event) {
  touched_ = segmentAt(event->position());
  Button::mousePressEvent(event);
}

void SegmentedControl::mouseMoveEvent(QMouseEvent *event) {
  touched_ = segmentAt(event->position());
  Button::mouseMoveEvent(event);
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event) {
  // The segment under the finger as it lifts is the one tapped.
  touched_ = segmentAt(event->position());
  Button::mouseReleaseEvent(event);
  touched_ = -1;
  update();
}

void SegmentedControl::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  paintBackground(painter);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF edge = bounds().adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath outline;
  outline.addRoundedRect(edge, kCornerRadius, kCornerRadius);

  painter.save();
  painter.setClipPath(outline);
  if (selected_ >= 0) painter.fillRect(segmentRect(selected_), tintColor_);
  if (isHighlighted() && touched_ >= 0 && touched_ != selected_) {
    QColor pressed = tintColor_;
    pressed.setAlphaF(0.15f);
    painter.fillRect(segmentRect(touched_), pressed);
  }
  painter.restore();

  painter.setPen(QPen(tintColor_, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(outline);
  for (int index = 1; index < numberOfSegments(); ++index) {
    const double x = segmentRect(index).left() + 0.5;
    painter.drawLine(QPointF(x, edge.top()), QPointF(x, edge.bottom()));
  }

  painter.setFont(titleFont());
  const QFontMetricsF metrics(titleFont());
  for (int index = 0; index < numberOfSegments(); ++index) {
    const QRectF area = segmentRect(index).adjusted(4, 0, -4, 0);
    painter.setPen(index == selected_ ? QColor(Qt::white) : tintColor_);
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine,
                     metrics.elidedText(items_.at(index), Qt::ElideRight, area.width()));
  }
}
