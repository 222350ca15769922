#include "platform/ui/View.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/Dispatch.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Responder.h"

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

namespace {
QPointF superviewOrigin(const QWidget *widget) {
  const auto *superview = qobject_cast<const View *>(widget->parentWidget());
  return superview != nullptr ? superview->boundsOrigin() : QPointF();
}

QPoint roundedPoint(const QPointF &point) {
  return {static_cast<int>(std::lround(point.x())), static_cast<int>(std::lround(point.y()))};
}
}  // namespace

QRectF View::frame() const {
  // Someone may have moved the widget directly; then its geometry is the truth.
  if (geometry() == placedGeometry_) return frame_;
  return QRectF(geometry()).translated(superviewOrigin(this));
}

void View::setFrame(const QRectF &frame) {
  frame_ = frame;
  place();
}

void View::place() {
  placedGeometry_ = pixelRect(frame_.translated(-superviewOrigin(this)));
  setGeometry(placedGeometry_);
}

void View::setBoundsOrigin(const QPointF &origin) {
  if (origin == boundsOrigin_) return;
  const QPoint shift = roundedPoint(boundsOrigin_) - roundedPoint(origin);
  boundsOrigin_ = origin;
  for (QObject *child : children()) {
    auto *widget = qobject_cast<QWidget *>(child);
    if (widget == nullptr || widget->isWindow()) continue;
    auto *subview = qobject_cast<View *>(widget);
    if (subview != nullptr && subview->geometry() == subview->placedGeometry_) {
      subview->place();
    } else {
      widget->move(widget->pos() + shift);
    }
  }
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

void View::addGestureRecognizer(GestureRecognizer *recognizer) {
  GestureRecognizer::addTo(*this, recognizer);
}

void View::removeGestureRecognizer(GestureRecognizer *recognizer) {
  GestureRecognizer::removeFrom(*this, recognizer);
}

QList<GestureRecognizer *> View::gestureRecognizers() const {
  return GestureRecognizer::recognizersOf(*this);
}

void View::removeFromSuperview() {
  if (parentWidget() == nullptr) return;
  setParent(nullptr);
  // Later: the caller may be one of this view's own handlers, or about to
  // add the view elsewhere.
  Dispatch::async_main(this, [this] { deleteIfUnkept(); });
}

void View::deleteIfUnkept() {
  if (parentWidget() == nullptr && retainers_ == 0) delete this;
}

void View::setBackgroundColor(const QColor &color) {
  backgroundColor_ = color;
  if (shadowOpacity_ > 0) updateEffect();
  update();
}

void View::setAlpha(double alpha) {
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  if (shadowBySuperview_) updateShadowArea();
  update();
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
  if (shadowOpacity_ > 0) updateEffect();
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
// A shadow that follows what the view paints: drawn from an off-screen
// picture of the view, so it is kept to the views that need it.
class ContentShadowEffect : public QGraphicsDropShadowEffect {
 public:
  using QGraphicsDropShadowEffect::QGraphicsDropShadowEffect;
};
}  // namespace

bool View::shadowFitsSuperview() const {
  return qobject_cast<View *>(parentWidget()) != nullptr && backgroundColor_.isValid() &&
         backgroundColor_.alpha() == 255;
}

LayerShadow::Look View::shadowLook() const {
  QColor color = shadowColor_;
  color.setAlphaF(static_cast<float>(shadowOpacity_ * shadowColor_.alphaF()));
  return {size(), cornerRadius_, color, shadowOffset_, shadowRadius_ * 2};
}

void View::updateShadowArea() {
  if (auto *superview = parentWidget(); superview != nullptr) {
    superview->update(LayerShadow::area(shadowLook()).translated(pos()));
  }
}

// Opacity is always painted directly (see initPainter); only a shadow that
// must follow the view's painted content needs the off-screen effect.
void View::updateEffect() {
  const bool shadow = shadowOpacity_ > 0;
  const bool shadowBySuperview = shadow && shadowFitsSuperview();
  if (shadowBySuperview_ || shadowBySuperview) updateShadowArea();
  shadowBySuperview_ = shadowBySuperview;
  auto *effect = dynamic_cast<ContentShadowEffect *>(graphicsEffect());
  if (!shadow || shadowBySuperview) {
    if (effect != nullptr) setGraphicsEffect(nullptr);
    if (shadowBySuperview_) updateShadowArea();
    update();
    return;
  }
  if (effect == nullptr) {
    effect = new ContentShadowEffect(this);
    setGraphicsEffect(effect);
  }
  const LayerShadow::Look look = shadowLook();
  effect->setColor(look.color);
  effect->setOffset(look.offset);
  effect->setBlurRadius(look.blurRadius);
  update();
}

bool View::event(QEvent *event) {
  switch (event->type()) {
    case QEvent::ParentChange:
      // The frame is in the new superview's coordinates now.
      if (geometry() == placedGeometry_) place();
      if (shadowOpacity_ > 0) updateEffect();
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      if (shadowBySuperview_ && parentWidget() != nullptr) parentWidget()->update();
      break;
    default:
      break;
  }
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Paint) paintSubviewShadows();
  return handled;
}

// Each view paints at its own alpha times that of every view it lies in,
// so a faded view fades its subviews without an off-screen pass. Subviews
// blend with what they cover, as they did under the former opacity effect.
void View::initPainter(QPainter *painter) const {
  QWidget::initPainter(painter);
  double opacity = 1.0;
  for (const QWidget *widget = this; widget != nullptr && opacity > 0; widget = widget->parentWidget()) {
    if (const auto *view = qobject_cast<const View *>(widget)) opacity *= view->alpha_;
    if (widget->isWindow()) break;
  }
  if (opacity < 1.0) painter->setOpacity(opacity);
}

// After the view's own content, so the shadows lie on it, and before the
// subviews, which paint on top.
void View::paintSubviewShadows() {
  QPainter painter;
  double opacity = 1.0;  // this view's, as the painter starts with it
  for (QObject *child : children()) {
    auto *subview = qobject_cast<View *>(child);
    if (subview == nullptr || !subview->shadowBySuperview_ || subview->isHidden()) continue;
    if (!painter.isActive()) {
      painter.begin(this);
      opacity = painter.opacity();
    }
    painter.setOpacity(opacity * subview->alpha_);
    subview->shadow_.draw(painter, subview->pos(), subview->shadowLook());
  }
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

bool View::endEditing(bool force) {
  View *current = Responder::firstResponderView();
  if (current == nullptr || (current != this && !isAncestorOf(current))) return true;
  if (force) {
    Responder::current_->forceResignFirstResponder();
    return true;
  }
  return Responder::current_->resignFirstResponder();
}
