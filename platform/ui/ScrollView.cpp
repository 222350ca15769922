#include "platform/ui/ScrollView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>
#include <deque>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"

namespace {
// Finger speeds are in points per millisecond.
// A lift faster than this turns a page, whatever the distance.
constexpr double kFlickVelocity = 0.3;
// Slower than this the content stops where the finger left it.
constexpr double kMinimumVelocity = 0.05;
// How far a flick carries: the platform's deceleration rate of 0.998 per
// millisecond gives speed / ln(1 / 0.998).
constexpr double kDecelerationDistancePerVelocity = 499.5;
// The finger's speed is measured over its last moves within this time.
constexpr quint64 kVelocityWindowMs = 100;
constexpr int kSettleDurationMs = 300;
constexpr int kMinimumDecelerationMs = 250;
constexpr int kMaximumDecelerationMs = 1500;
// One notch of a mouse wheel (120 eighths of a degree) scrolls this far.
constexpr double kWheelStep = 60.0;
constexpr double kWheelZoomFactor = 1.25;
constexpr double kIndicatorThickness = 2.5;
constexpr double kIndicatorMargin = 3.0;
constexpr double kIndicatorMinimumLength = 36.0;

bool same(const QPointF &a, const QPointF &b) {
  return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// Draws the scroll indicators above the content; takes no touches.
class IndicatorLayer : public View {
 public:
  explicit IndicatorLayer(ScrollView *scrollView)
      : View(scrollView->bounds(), scrollView), scrollView_(scrollView) {
    setUserInteractionEnabled(false);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color(0, 0, 0, 90);
    for (const QRectF &bar :
         {scrollView_->horizontalScrollIndicatorRect(), scrollView_->verticalScrollIndicatorRect()}) {
      if (bar.isEmpty()) continue;
      QPainterPath path;
      path.addRoundedRect(bar, kIndicatorThickness / 2, kIndicatorThickness / 2);
      painter.fillPath(path, color);
    }
  }

 private:
  ScrollView *scrollView_;
};
}  // namespace

// Follows every press, move and release of the left button in the
// application. A press inside a scroll view goes to the view under it as
// usual; once the finger has moved far enough, the innermost scroll view that
// can move that way takes the touch, the view under it (a button) loses it,
// and the moves and the release go to the scroll view alone.
class ScrollTouchTracker : public QObject {
 public:
  static void install() {
    static ScrollTouchTracker *tracker = [] {
      auto *created = new ScrollTouchTracker(qApp);
      qApp->installEventFilter(created);
      return created;
    }();
    Q_UNUSED(tracker);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
      return false;
    }
    if (!watched->isWidgetType()) return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // Qt hands an event nobody took to each parent in turn: handle it once.
    if (type == lastType_ && mouse->timestamp() == lastTime_ && mouse->globalPosition() == lastGlobal_)
      return false;
    lastType_ = type;
    lastTime_ = mouse->timestamp();
    lastGlobal_ = mouse->globalPosition();
    switch (type) {
      case QEvent::MouseButtonPress:
        return press(static_cast<QWidget *>(watched), mouse);
      case QEvent::MouseMove:
        return move(mouse);
      default:
        return release(mouse);
    }
  }

 private:
  using QObject::QObject;

  struct Sample {
    quint64 time;
    QPointF global;
  };

  bool press(QWidget *receiver, QMouseEvent *event) {
    reset();
    if (event->button() != Qt::LeftButton) return false;
    for (QWidget *widget = receiver; widget != nullptr; widget = widget->parentWidget()) {
      if (auto *scrollView = qobject_cast<ScrollView *>(widget)) chain_.append(scrollView);
    }
    if (chain_.isEmpty()) return false;
    active_ = true;
    target_ = receiver;
    pressGlobal_ = event->globalPosition();
    samples_.push_back({event->timestamp(), pressGlobal_});
    // A touch stops moving content; that touch is the scroll view's, not the
    // content's.
    for (const QPointer<ScrollView> &scrollView : chain_) {
      if (scrollView->motion_ == ScrollView::Motion::None) continue;
      scrollView->stopMotion();
      claimed_ = true;
    }
    return claimed_;
  }

  bool move(QMouseEvent *event) {
    if (!active_ || !(event->buttons() & Qt::LeftButton)) return false;
    addSample(event);
    return follow(event->globalPosition());
  }

  bool release(QMouseEvent *event) {
    if (!active_ || event->button() != Qt::LeftButton) return false;
    addSample(event);
    // A release away from the press without moves in between is a swipe too.
    const bool taken = follow(event->globalPosition());
    if (dragging_ != nullptr) {
      dragging_->endDragging(velocity());
    } else if (claimed_) {
      for (const QPointer<ScrollView> &scrollView : chain_) {
        if (scrollView != nullptr) scrollView->settleIfOutOfBounds();
      }
    }
    reset();
    return taken;
  }

  // Moves the content with the finger; true when the scroll view has the touch.
  bool follow(const QPointF &global) {
    const QPointF translation = global - pressGlobal_;
    if (dragging_ == nullptr) {
      if (translation.manhattanLength() < QApplication::startDragDistance()) return claimed_;
      dragging_ = chooseScrollView(translation);
      if (dragging_ == nullptr) return claimed_;
      cancelContentTouch();
      dragging_->beginDragging();
    }
    if (dragging_ != nullptr) dragging_->dragBy(translation);
    return true;
  }

  // The innermost scroll view that moves along the finger's main direction;
  // else the innermost that moves at all.
  ScrollView *chooseScrollView(const QPointF &translation) const {
    const bool horizontal = std::abs(translation.x()) > std::abs(translation.y());
    for (const QPointer<ScrollView> &scrollView : chain_) {
      if (scrollView == nullptr) continue;
      if (horizontal ? scrollView->canScrollHorizontally() : scrollView->canScrollVertically())
        return scrollView;
    }
    for (const QPointer<ScrollView> &scrollView : chain_) {
      if (scrollView != nullptr &&
          (scrollView->canScrollHorizontally() || scrollView->canScrollVertically())) {
        return scrollView;
      }
    }
    return nullptr;
  }

  // The buttons under the finger get no touch-up, and the recognisers still
  // waiting on the touch (a long press) never fire: the moves and the release
  // are the scroll view's now.
  void cancelContentTouch() {
    for (QWidget *widget = target_; widget != nullptr && widget != dragging_;
         widget = widget->parentWidget()) {
      if (auto *button = qobject_cast<Button *>(widget)) button->cancelTrackingWithEvent(nullptr);
    }
    if (dragging_ != nullptr) GestureRecognizer::cancelPendingTouchIn(*dragging_);
  }

  void addSample(QMouseEvent *event) {
    samples_.push_back({event->timestamp(), event->globalPosition()});
    while (samples_.size() > 2 && samples_.back().time - samples_.front().time > kVelocityWindowMs) {
      samples_.pop_front();
    }
  }

  // The content's speed at the lift: against the finger's.
  QPointF velocity() const {
    const Sample &last = samples_.back();
    for (const Sample &sample : samples_) {
      if (last.time - sample.time > kVelocityWindowMs) continue;
      const auto elapsed = static_cast<double>(last.time - sample.time);
      return elapsed > 0 ? -(last.global - sample.global) / elapsed : QPointF();
    }
    return {};
  }

  void reset() {
    active_ = false;
    claimed_ = false;
    target_ = nullptr;
    dragging_ = nullptr;
    chain_.clear();
    samples_.clear();
  }

  bool active_ = false;
  bool claimed_ = false;
  QPointer<QWidget> target_;
  QList<QPointer<ScrollView>> chain_;  // innermost first
  QPointer<ScrollView> dragging_;
  QPointF pressGlobal_;
  std::deque<Sample> samples_;
  QEvent::Type lastType_ = QEvent::None;
  quint64 lastTime_ = 0;
  QPointF lastGlobal_;
};

ScrollView::ScrollView(QWidget *parent) : ScrollView(QRectF(), parent) {}

ScrollView::ScrollView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  ScrollTouchTracker::install();
  contentView_ = new View(QRectF(QPointF(0, 0), frame.size()), this);
  indicators_ = new IndicatorLayer(this);
  indicators_->setHidden(true);
  animation_ = new QVariantAnimation(this);
  animation_->setEasingCurve(QEasingCurve::OutCubic);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &value) { applyContentOffset(value.toPointF()); });
  connect(animation_, &QVariantAnimation::finished, this, [this] { finishMotion(motion_); });
  layoutContent();
}

ScrollView::~ScrollView() { animation_->stop(); }

void ScrollView::addSubview(QWidget *child) {
  contentView_->addSubview(child);
  indicators_->raise();
}

void ScrollView::setContentSize(const QSizeF &size) {
  contentSize_ = size;
  layoutContent();
  emit contentSizeChanged(contentSize_);
}

void ScrollView::setContentOffset_animated(const QPointF &offset, bool animated) {
  if (animated) {
    animateTo(offset, kSettleDurationMs, Motion::ScrollingAnimation);
  } else {
    stopMotion();
    applyContentOffset(offset);
  }
}

void ScrollView::scrollRectToVisible_animated(const QRectF &rect, bool animated) {
  const QRectF visible(contentOffset_, size());
  QPointF target = contentOffset_;
  if (rect.left() < visible.left() || rect.width() > visible.width()) {
    target.setX(rect.left());
  } else if (rect.right() > visible.right()) {
    target.setX(rect.right() - visible.width());
  }
  if (rect.top() < visible.top() || rect.height() > visible.height()) {
    target.setY(rect.top());
  } else if (rect.bottom() > visible.bottom()) {
    target.setY(rect.bottom() - visible.height());
  }
  target = clampedOffset(target);
  if (!same(target, contentOffset_)) setContentOffset_animated(target, animated);
}

void ScrollView::setContentInset_animated(const EdgeInsets &inset, bool animated) {
  contentInset_ = inset;
  if (dragging_ || endingDrag_ || (motion_ != Motion::None && motion_ != Motion::Gliding)) return;
  // A glide under way heads for the newest range.
  const QPointF from = motion_ == Motion::Gliding ? motionTarget_ : contentOffset_;
  const QPointF clamped = clampedOffset(from);
  if (same(clamped, from)) return;
  if (animated) {
    animateTo(clamped, kSettleDurationMs, Motion::Gliding);
  } else {
    stopMotion();
    applyContentOffset(clamped);
  }
}

QPointF ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

QPointF ScrollView::maximumContentOffset() const {
  const QPointF minimum = minimumContentOffset();
  return {std::max(minimum.x(), contentSize_.width() + contentInset_.right - width()),
          std::max(minimum.y(), contentSize_.height() + contentInset_.bottom - height())};
}

QPointF ScrollView::clampedOffset(const QPointF &offset) const {
  const QPointF minimum = minimumContentOffset();
  const QPointF maximum = maximumContentOffset();
  return {std::clamp(offset.x(), minimum.x(), maximum.x()), std::clamp(offset.y(), minimum.y(), maximum.y())};
}

bool ScrollView::canScrollHorizontally() const {
  return scrollEnabled_ && (contentSize_.width() + contentInset_.left + contentInset_.right > width() ||
                            (bounces_ && alwaysBounceHorizontal_));
}

bool ScrollView::canScrollVertically() const {
  return scrollEnabled_ && (contentSize_.height() + contentInset_.top + contentInset_.bottom > height() ||
                            (bounces_ && alwaysBounceVertical_));
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows) {
  showsHorizontalIndicator_ = shows;
  updateIndicators();
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows) {
  showsVerticalIndicator_ = shows;
  updateIndicators();
}

namespace {
// Where a bar of the scroller lies along one axis: its start and length.
std::pair<double, double> indicatorSpan(double offset, double minimum, double maximum, double extent,
                                        double viewLength) {
  const double length = std::max(kIndicatorMinimumLength, viewLength * viewLength / extent);
  const double travel = viewLength - length - 2 * kIndicatorMargin;
  const double progress =
      maximum > minimum ? std::clamp((offset - minimum) / (maximum - minimum), 0.0, 1.0) : 0;
  return {kIndicatorMargin + travel * progress, length};
}
}  // namespace

QRectF ScrollView::horizontalScrollIndicatorRect() const {
  const double extent = contentSize_.width() + contentInset_.left + contentInset_.right;
  if (!showsHorizontalIndicator_ || !(dragging_ || motion_ != Motion::None) || extent <= width()) return {};
  const auto [start, length] = indicatorSpan(contentOffset_.x(), minimumContentOffset().x(),
                                             maximumContentOffset().x(), extent, width());
  return {start, height() - kIndicatorMargin - kIndicatorThickness, length, kIndicatorThickness};
}

QRectF ScrollView::verticalScrollIndicatorRect() const {
  const double extent = contentSize_.height() + contentInset_.top + contentInset_.bottom;
  if (!showsVerticalIndicator_ || !(dragging_ || motion_ != Motion::None) || extent <= height()) return {};
  const auto [start, length] = indicatorSpan(contentOffset_.y(), minimumContentOffset().y(),
                                             maximumContentOffset().y(), extent, height());
  return {width() - kIndicatorMargin - kIndicatorThickness, start, kIndicatorThickness, length};
}

void ScrollView::updateIndicators() {
  indicators_->setHidden(horizontalScrollIndicatorRect().isEmpty() &&
                         verticalScrollIndicatorRect().isEmpty());
  indicators_->update();
}

void ScrollView::setZoomScale(double scale) { zoomAround(scale, QPointF(width() / 2, height() / 2)); }

void ScrollView::zoomAround(double scale, const QPointF &anchor) {
  View *view = delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr;
  if (view == nullptr) return;
  scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  if (std::abs(scale - zoomScale_) < 1e-9) return;
  if (zoomView_ != view) {
    // Its frame now is the frame at the present scale.
    const QRectF frame = view->frame();
    zoomBaseFrame_ = QRectF(frame.topLeft() / zoomScale_, frame.size() / zoomScale_);
    zoomView_ = view;
  }
  const double ratio = scale / zoomScale_;
  zoomScale_ = scale;
  view->setFrame(QRectF(zoomBaseFrame_.topLeft() * scale, zoomBaseFrame_.size() * scale));
  contentSize_ *= ratio;
  QPointer<ScrollView> self(this);
  applyContentOffset(clampedOffset((contentOffset_ + anchor) * ratio - anchor));
  if (self == nullptr) return;
  layoutContent();
  emit contentSizeChanged(contentSize_);
  if (self != nullptr && delegate_) delegate_->scrollViewDidZoom(*this);
}

void ScrollView::applyContentOffset(const QPointF &offset) {
  if (offset == contentOffset_) return;
  contentOffset_ = offset;
  layoutContent();
  QPointer<ScrollView> self(this);
  emit contentOffsetChanged(contentOffset_);
  if (self != nullptr && delegate_) delegate_->scrollViewDidScroll(*this);
}

void ScrollView::layoutContent() {
  // The content view covers the content and what is visible, so nothing on
  // screen is cut off by it. Its origin stays at the content's unless the
  // visible area reaches above or left of it: then, in whole points, at the
  // visible area's edge.
  const QRectF visible(contentOffset_, size());
  const QPointF origin(std::min(0.0, std::floor(visible.left())), std::min(0.0, std::floor(visible.top())));
  const QPointF farEdge(std::max({contentSize_.width(), visible.right(), 0.0}),
                        std::max({contentSize_.height(), visible.bottom(), 0.0}));
  contentView_->setBoundsOrigin(origin);
  contentView_->setFrame(
      QRectF(origin - contentOffset_, QSizeF(farEdge.x() - origin.x(), farEdge.y() - origin.y())));
  updateIndicators();
  layoutSubviews();
}

void ScrollView::stopMotion() {
  animation_->stop();
  motion_ = Motion::None;
  updateIndicators();
}

void ScrollView::beginDragging() {
  stopMotion();
  dragging_ = true;
  dragStartOffset_ = contentOffset_;
  updateIndicators();
  QPointer<ScrollView> self(this);
  emit draggingStarted();
  if (self != nullptr && delegate_) delegate_->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragBy(const QPointF &translation) {
  if (!dragging_) return;
  const QPointF minimum = minimumContentOffset();
  const QPointF maximum = maximumContentOffset();
  // Past an edge the content follows at half the distance, or not at all
  // without bounces.
  const auto follow = [this](double value, double low, double high) {
    if (value < low) return bounces_ ? low + (value - low) / 2 : low;
    if (value > high) return bounces_ ? high + (value - high) / 2 : high;
    return value;
  };
  const QPointF wanted = dragStartOffset_ - translation;
  const double x =
      canScrollHorizontally() ? follow(wanted.x(), minimum.x(), maximum.x()) : dragStartOffset_.x();
  const double y =
      canScrollVertically() ? follow(wanted.y(), minimum.y(), maximum.y()) : dragStartOffset_.y();
  applyContentOffset(QPointF(x, y));
}

void ScrollView::endDragging(const QPointF &velocity) {
  if (!dragging_) return;
  dragging_ = false;
  const bool decelerate = !same(restingOffsetAfterDrag(velocity), contentOffset_);
  if (!reportEndDragging(decelerate)) return;
  if (!decelerate) {
    updateIndicators();
    return;
  }
  // The delegate or a watcher may have changed the insets (a refresh header
  // keeping itself in view): the resting place follows them.
  const QPointF target = restingOffsetAfterDrag(velocity);
  const double distance = std::hypot(target.x() - contentOffset_.x(), target.y() - contentOffset_.y());
  const double speed = std::hypot(velocity.x(), velocity.y());
  int duration = kSettleDurationMs;
  if (!pagingEnabled_ && speed >= kMinimumVelocity) {
    // An ease-out curve starts at three times its mean speed.
    duration =
        std::clamp(static_cast<int>(3 * distance / speed), kMinimumDecelerationMs, kMaximumDecelerationMs);
  }
  animateTo(target, duration, Motion::Decelerating);
}

bool ScrollView::reportEndDragging(bool decelerate) {
  QPointer<ScrollView> self(this);
  endingDrag_ = true;
  emit draggingEnded(decelerate);
  if (self != nullptr && delegate_) delegate_->scrollViewDidEndDragging_willDecelerate(*this, decelerate);
  if (self == nullptr) return false;
  endingDrag_ = false;
  return true;
}

QPointF ScrollView::restingOffsetAfterDrag(const QPointF &velocity) const {
  if (pagingEnabled_) {
    // One page at most from where the drag began: the next one on a flick,
    // else the nearest.
    const auto page = [](double offset, double start, double speed, double pageLength) {
      if (pageLength <= 0) return offset;
      const double position = offset / pageLength;
      const double startPage = std::round(start / pageLength);
      double target = std::round(position);
      if (speed >= kFlickVelocity) target = std::floor(position) + 1;
      if (speed <= -kFlickVelocity) target = std::ceil(position) - 1;
      return std::clamp(target, startPage - 1, startPage + 1) * pageLength;
    };
    return clampedOffset(QPointF(page(contentOffset_.x(), dragStartOffset_.x(), velocity.x(), width()),
                                 page(contentOffset_.y(), dragStartOffset_.y(), velocity.y(), height())));
  }
  QPointF projected = contentOffset_;
  const QPointF clamped = clampedOffset(contentOffset_);
  // A flick carries the content on, unless it is already past an edge.
  if (std::abs(velocity.x()) >= kMinimumVelocity &&
      same(QPointF(clamped.x(), 0), QPointF(projected.x(), 0))) {
    projected.rx() += velocity.x() * kDecelerationDistancePerVelocity;
  }
  if (std::abs(velocity.y()) >= kMinimumVelocity &&
      same(QPointF(0, clamped.y()), QPointF(0, projected.y()))) {
    projected.ry() += velocity.y() * kDecelerationDistancePerVelocity;
  }
  if (!canScrollHorizontally()) projected.setX(contentOffset_.x());
  if (!canScrollVertically()) projected.setY(contentOffset_.y());
  return clampedOffset(projected);
}

QPointF ScrollView::pageOffset(QPointF offset) const {
  if (width() > 0) offset.setX(std::round(offset.x() / width()) * width());
  if (height() > 0) offset.setY(std::round(offset.y() / height()) * height());
  return clampedOffset(offset);
}

bool ScrollView::settleIfOutOfBounds() {
  const QPointF target = pagingEnabled_ ? pageOffset(contentOffset_) : clampedOffset(contentOffset_);
  if (same(target, contentOffset_)) return false;
  animateTo(target, kSettleDurationMs, Motion::Decelerating);
  return true;
}

void ScrollView::animateTo(const QPointF &target, int durationMs, Motion motion) {
  animation_->stop();
  motion_ = motion;
  motionTarget_ = target;
  updateIndicators();
  if (animationsInstant() || durationMs <= 0 || same(target, contentOffset_)) {
    QPointer<ScrollView> self(this);
    applyContentOffset(target);
    if (self != nullptr && motion_ == motion) finishMotion(motion);
    return;
  }
  animation_->setStartValue(contentOffset_);
  animation_->setEndValue(target);
  animation_->setDuration(durationMs);
  animation_->start();
}

void ScrollView::finishMotion(Motion motion) {
  motion_ = Motion::None;
  // The insets may have changed on the way (a refresh header letting go):
  // settle into them before calling it done.
  if (motion == Motion::Decelerating && settleIfOutOfBounds()) return;
  updateIndicators();
  if (!delegate_ || motion == Motion::Gliding) return;
  if (motion == Motion::Decelerating) delegate_->scrollViewDidEndDecelerating(*this);
  if (motion == Motion::ScrollingAnimation) delegate_->scrollViewDidEndScrollingAnimation(*this);
}

void ScrollView::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  indicators_->setFrame(bounds());
  layoutContent();
}

// Touches on the scroll view's own area are its own; the touch tracker
// moves the content.
void ScrollView::mousePressEvent(QMouseEvent *event) { event->accept(); }

void ScrollView::mouseMoveEvent(QMouseEvent *event) { event->accept(); }

void ScrollView::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

void ScrollView::wheelEvent(QWheelEvent *event) {
  if (!scrollEnabled_ || dragging_) {
    event->ignore();
    return;
  }
  const bool pixels = !event->pixelDelta().isNull();
  const QPointF notches =
      pixels ? QPointF(event->pixelDelta()) / kWheelStep : QPointF(event->angleDelta()) / 120.0;
  if (event->modifiers() & Qt::ControlModifier) {
    const double before = zoomScale_;
    zoomAround(zoomScale_ * std::pow(kWheelZoomFactor, notches.y()), event->position());
    event->setAccepted(zoomScale_ != before);
    return;
  }
  // Turning the wheel down shows what lies below (or, on content that only
  // moves sideways, to the right): the offset grows.
  QPointF steps = -notches;
  if (!canScrollVertically() && canScrollHorizontally() && steps.x() == 0) steps = QPointF(steps.y(), 0);
  bool used = false;
  if (pagingEnabled_) {
    used = wheelPage(canScrollVertically() ? steps.y() : steps.x());
  } else {
    used = wheelScroll(steps * kWheelStep);
  }
  event->setAccepted(used);
}

bool ScrollView::wheelPage(double notches) {
  const bool vertical = canScrollVertically();
  if (!vertical && !canScrollHorizontally()) return false;
  // Small steps (a touchpad) add up to a notch; a notch turns one page.
  wheelNotches_ += notches;
  if (std::abs(wheelNotches_) < 1) return true;
  const int direction = wheelNotches_ > 0 ? 1 : -1;
  wheelNotches_ = 0;
  // A page still turning counts as turned.
  const QPointF from = motion_ == Motion::Decelerating ? motionTarget_ : contentOffset_;
  QPointF target = pageOffset(from);
  if (vertical) {
    target.ry() += direction * height();
  } else {
    target.rx() += direction * width();
  }
  target = clampedOffset(target);
  if (same(target, from)) return false;
  QPointer<ScrollView> self(this);
  beginDragging();
  if (self == nullptr) return true;
  dragging_ = false;
  if (reportEndDragging(true)) animateTo(target, kSettleDurationMs, Motion::Decelerating);
  return true;
}

bool ScrollView::wheelScroll(const QPointF &delta) {
  QPointF target = contentOffset_;
  if (canScrollHorizontally()) target.rx() += delta.x();
  if (canScrollVertically()) target.ry() += delta.y();
  target = clampedOffset(target);
  if (same(target, contentOffset_)) return false;
  QPointer<ScrollView> self(this);
  beginDragging();
  if (self == nullptr) return true;
  applyContentOffset(target);
  if (self == nullptr) return true;
  dragging_ = false;
  updateIndicators();
  // The content rests within range: an inset set now moves it at once.
  emit draggingEnded(false);
  if (self != nullptr && delegate_) delegate_->scrollViewDidEndDragging_willDecelerate(*this, false);
  return true;
}
