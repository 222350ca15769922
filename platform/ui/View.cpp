#include "platform/ui/View.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
QRect pixelRect(const QRectF &frame) {
  const QPoint topLeft(static_cast<int>(std::lround(frame.left())),
                       static_cast<int>(std::lround(frame.top())));
  const QPoint bottomRight(static_cast<int>(std::lround(frame.right())),
                           static_cast<int>(std::lround(frame.bottom())));
  return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}
}  // namespace

View::View(QWidget *parent) : View(QRectF(), parent) {}

View::View(const QRectF &frame, QWidget *parent) : QWidget(parent) {
  setFrame(frame);
  if (parent != nullptr) show();
}

QRectF View::frame() const {
  // Someone may have moved the widget directly; then its geometry is the truth.
  return pixelRect(frame_) == geometry() ? frame_ : QRectF(geometry());
}

void View::setFrame(const QRectF &frame) {
  frame_ = frame;
  setGeometry(pixelRect(frame));
}

void View::setCenter(const QPointF &center) {
  QRectF moved = frame();
  moved.moveCenter(center);
  setFrame(moved);
}

void View::addSubview(QWidget *child) {
  if (child == nullptr) return;
  child->setParent(this);
  if (auto *view = qobject_cast<View *>(child)) {
    view->setHidden(view->hidden());
  } else {
    child->show();
  }
  child->raise();
}

void View::removeFromSuperview() { setParent(nullptr); }

void View::setBackgroundColor(const QColor &color) {
  backgroundColor_ = color;
  update();
}

void View::setAlpha(double alpha) {
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  updateEffect();
}

void View::setHidden(bool hidden) {
  hidden_ = hidden;
  if (hidden) {
    QWidget::hide();
  } else if (parentWidget() != nullptr) {
    QWidget::show();
  }
}

void View::setUserInteractionEnabled(bool enabled) {
  setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void View::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  update();
}

void View::setBorderWidth(double width) {
  borderWidth_ = width;
  update();
}

void View::setBorderColor(const QColor &color) {
  borderColor_ = color;
  update();
}

void View::setShadowColor(const QColor &color) {
  shadowColor_ = color;
  updateEffect();
}

void View::setShadowOffset(const QPointF &offset) {
  shadowOffset_ = offset;
  updateEffect();
}

void View::setShadowOpacity(double opacity) {
  shadowOpacity_ = std::clamp(opacity, 0.0, 1.0);
  updateEffect();
}

void View::setShadowRadius(double radius) {
  shadowRadius_ = radius;
  updateEffect();
}

namespace {
// The layer's opacity and its shadow in one effect (a widget carries one).
class LayerEffect : public QGraphicsDropShadowEffect {
 public:
  using QGraphicsDropShadowEffect::QGraphicsDropShadowEffect;
  double alpha = 1.0;
  bool shadow = false;

 protected:
  void draw(QPainter *painter) override {
    painter->save();
    painter->setOpacity(painter->opacity() * alpha);
    if (shadow) {
      QGraphicsDropShadowEffect::draw(painter);
    } else {
      drawSource(painter);
    }
    painter->restore();
  }
};
}  // namespace

void View::updateEffect() {
  if (shadowOpacity_ <= 0 && alpha_ >= 1.0) {
    setGraphicsEffect(nullptr);
    update();
    return;
  }
  auto *effect = dynamic_cast<LayerEffect *>(graphicsEffect());
  if (effect == nullptr) {
    effect = new LayerEffect(this);
    setGraphicsEffect(effect);
  }
  effect->alpha = alpha_;
  effect->shadow = shadowOpacity_ > 0;
  QColor color = shadowColor_;
  color.setAlphaF(static_cast<float>(shadowOpacity_ * shadowColor_.alphaF()));
  effect->setColor(color);
  effect->setOffset(shadowOffset_);
  effect->setBlurRadius(shadowRadius_ * 2);
  effect->update();
  update();
}

View *View::viewWithTag(int tag) { return ::viewWithTag(this, tag); }

QImage View::renderImage() {
  QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

void View::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  paintBackground(painter);
}

void View::paintBackground(QPainter &painter) {
  const bool hasFill = backgroundColor_.isValid() && backgroundColor_.alpha() > 0;
  const bool hasBorder = borderWidth_ > 0;
  if (!hasFill && !hasBorder) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, cornerRadius_ > 0);
  const QRectF area = rect();
  QPainterPath path;
  path.addRoundedRect(area, cornerRadius_, cornerRadius_);
  if (hasFill) painter.fillPath(path, backgroundColor_);
  if (hasBorder) {
    const double half = borderWidth_ / 2;
    QPainterPath edge;
    edge.addRoundedRect(area.adjusted(half, half, -half, -half), std::max(0.0, cornerRadius_ - half),
                        std::max(0.0, cornerRadius_ - half));
    painter.setPen(QPen(borderColor_, borderWidth_));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);
  }
  painter.restore();
}

View *viewWithTag(QWidget *root, int tag) {
  if (root == nullptr) return nullptr;
  if (auto *view = qobject_cast<View *>(root); view != nullptr && view->tag() == tag) return view;
  for (QObject *child : root->children()) {
    if (auto *widget = qobject_cast<QWidget *>(child)) {
      if (View *found = viewWithTag(widget, tag)) return found;
    }
  }
  return nullptr;
}
