#include "platform/ui/View.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/Dispatch.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Transition.h"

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
  // Shown where it is made, also inside an animation block.
  frame_ = frame;
  presented_.frame = frame;
  place();
  if (parent != nullptr) show();
}

View::~View() {
  // While this is still a View: a field inside gives the keyboard up now, not at its own end, when
  // whoever hears the keyboard go would reach a view half gone.
  if (Responder::current_ != nullptr && isAncestorOf(Responder::currentView_.data())) {
    Responder::current_->releaseFirstResponder();
  }
  ViewAnimator::viewDestroyed(*this);
  // While this is still a View: an overlay tells the view its end.
  qDeleteAll(findChildren<QWidget *>(QLatin1String(Transition::kOverlayName), Qt::FindDirectChildrenOnly));
}

namespace {
QPointF superviewOrigin(const QWidget *widget) {
  const auto *superview = qobject_cast<const View *>(widget->parentWidget());
  return superview != nullptr ? superview->boundsOrigin() : QPointF();
}

QPoint roundedPoint(const QPointF &point) {
  return {static_cast<int>(std::lround(point.x())), static_cast<int>(std::lround(point.y()))};
}

// The scale and rotation of a transform, applied about the centre of `area`.
QTransform viewAboutCentre(const Transform &transform, const QRectF &area) {
  const QPointF centre = area.center();
  const QTransform linear(transform.a(), transform.b(), transform.c(), transform.d(), 0, 0);
  return QTransform::fromTranslate(-centre.x(), -centre.y()) * linear *
         QTransform::fromTranslate(centre.x(), centre.y());
}

bool viewScalesOrTurns(const Transform &transform) {
  return transform.a() != 1 || transform.b() != 0 || transform.c() != 0 || transform.d() != 1;
}

// A scale of 0 along some direction: nothing shows.
bool viewFlattened(const Transform &transform) {
  return std::abs(transform.a() * transform.d() - transform.b() * transform.c()) < 1e-9;
}
}  // namespace

QRectF View::frame() const {
  // Someone may have moved the widget directly; then its geometry is the truth.
  if (geometry() == placedGeometry_) return frame_;
  return QRectF(geometry()).translated(superviewOrigin(this));
}

void View::setFrame(const QRectF &frame) {
  frame_ = frame;
  ViewAnimator::modelChanged(*this, AnimatedProperty::Frame);
}

void View::setTransform(const Transform &transform) {
  transform_ = transform;
  ViewAnimator::modelChanged(*this, AnimatedProperty::Transform);
}

void View::showPresented(AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::Frame:
      place();
      break;
    case AnimatedProperty::Alpha:
      if (shadowBySuperview_) updateShadowArea();
      update();
      break;
    case AnimatedProperty::BackgroundColor:
      update();
      break;
    case AnimatedProperty::Transform:
      place();
      // The shadow drawn beneath turns with the view; the old one goes.
      if (shadowBySuperview_ && parentWidget() != nullptr) parentWidget()->update();
      updateEffect();
      break;
  }
}

// The translation moves the widget; the rest is painted (updateEffect).
void View::place() {
  const QPointF shift(presented_.transform.tx(), presented_.transform.ty());
  placedGeometry_ = pixelRect(presented_.frame.translated(shift - superviewOrigin(this)));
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
  ViewAnimator::modelChanged(*this, AnimatedProperty::BackgroundColor);
}

void View::setAlpha(double alpha) {
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  const bool faded = alpha_ < kTouchableAlpha;
  if (faded && !testAttribute(Qt::WA_TransparentForMouseEvents)) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    fadedOutOfTouch_ = true;
  } else if (!faded && fadedOutOfTouch_) {
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    fadedOutOfTouch_ = false;
  }
  ViewAnimator::modelChanged(*this, AnimatedProperty::Alpha);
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
  // While all but transparent the view stays out of touch whatever it is set to.
  fadedOutOfTouch_ = enabled && alpha_ < kTouchableAlpha;
  setAttribute(Qt::WA_TransparentForMouseEvents, !enabled || fadedOutOfTouch_);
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
// The view's off-screen pass, kept to the views that need it: a shadow that
// follows what the view paints, and the scale and rotation of its transform,
// applied to the picture of the view with its subviews.
class ViewLayerEffect : public QGraphicsDropShadowEffect {
 public:
  using QGraphicsDropShadowEffect::QGraphicsDropShadowEffect;

  void setLook(bool shadow, const LayerShadow::Look &box, const Transform &transform) {
    shadow_ = shadow;
    box_ = box;
    transform_ = transform;
    updateBoundingRect();
    update();
  }

 protected:
  QRectF boundingRectFor(const QRectF &rect) const override {
    const QRectF painted = shadow_ ? QGraphicsDropShadowEffect::boundingRectFor(rect) : rect;
    if (!viewScalesOrTurns(transform_)) return painted;
    if (viewFlattened(transform_)) return {};
    return viewAboutCentre(transform_, rect).mapRect(painted);
  }

  void draw(QPainter *painter) override {
    if (!viewScalesOrTurns(transform_)) {
      if (shadow_) {
        QGraphicsDropShadowEffect::draw(painter);
      } else {
        drawSource(painter);
      }
      return;
    }
    if (viewFlattened(transform_)) return;
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (picture.isNull()) return;
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setWorldTransform(viewAboutCentre(transform_, source), true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt's drop shadow cannot be turned: the box's shadow stands in for it.
    if (shadow_) boxShadow_.draw(*painter, source.topLeft().toPoint(), box_);
    painter->drawPixmap(offset, picture);
    painter->restore();
  }

 private:
  bool shadow_ = false;
  LayerShadow::Look box_;
  Transform transform_;
  LayerShadow boxShadow_;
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
    QRectF area = LayerShadow::area(shadowLook());
    if (viewScalesOrTurns(presented_.transform))
      area = viewAboutCentre(presented_.transform, rect()).mapRect(area);
    superview->update(area.toAlignedRect().translated(pos()));
  }
}

// Opacity is always painted directly (see initPainter); only a shadow that
// must follow the view's painted content, or a scale or rotation, needs the
// off-screen effect.
void View::updateEffect() {
  const bool shadow = shadowOpacity_ > 0;
  const bool shadowBySuperview = shadow && shadowFitsSuperview();
  if (shadowBySuperview_ || shadowBySuperview) updateShadowArea();
  shadowBySuperview_ = shadowBySuperview;
  const bool contentShadow = shadow && !shadowBySuperview;
  auto *effect = dynamic_cast<ViewLayerEffect *>(graphicsEffect());
  if (!contentShadow && !viewScalesOrTurns(presented_.transform)) {
    if (effect != nullptr) setGraphicsEffect(nullptr);
    if (shadowBySuperview_) updateShadowArea();
    update();
    return;
  }
  if (effect == nullptr) {
    effect = new ViewLayerEffect(this);
    setGraphicsEffect(effect);
  }
  const LayerShadow::Look look = shadowLook();
  if (contentShadow) {
    effect->setColor(look.color);
    effect->setOffset(look.offset);
    effect->setBlurRadius(look.blurRadius);
  }
  effect->setLook(contentShadow, look, presented_.transform);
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
    if (const auto *view = qobject_cast<const View *>(widget)) {
      opacity = view->contentCovered_ ? 0.0 : opacity * view->presented_.alpha;
    }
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
    const Transform &transform = subview->presented_.transform;
    if (viewFlattened(transform)) continue;
    painter.save();
    painter.setOpacity(opacity * subview->presented_.alpha);
    if (viewScalesOrTurns(transform)) {
      painter.setWorldTransform(viewAboutCentre(transform, QRectF(subview->geometry())), true);
    }
    subview->shadow_.draw(painter, subview->pos(), subview->shadowLook());
    painter.restore();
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
  const QColor &fill = presented_.backgroundColor;
  const bool hasFill = fill.isValid() && fill.alpha() > 0;
  const bool hasBorder = borderWidth_ > 0;
  if (!hasFill && !hasBorder) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, cornerRadius_ > 0);
  const QRectF area = rect();
  QPainterPath path;
  path.addRoundedRect(area, cornerRadius_, cornerRadius_);
  if (hasFill) painter.fillPath(path, fill);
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
