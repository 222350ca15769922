#pragma once

#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include "platform/WeakRef.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

class QVariantAnimation;

// A view whose content is larger than itself and moves under the finger.
// Subviews live in a content view whose own coordinates are the content's,
// so their frames stay in content coordinates. It covers the content and
// what is visible; only when the visible area reaches above or left of the
// content does its bounds origin move (and the subviews with it), so a
// scroll within the content moves that one widget. A drag may start
// anywhere, also on a button, whose tap it then cancels; the mouse drags
// like a finger and the wheel scrolls a step (or a page). Past an edge the
// content follows the finger at half the distance and springs back when
// released.
class ScrollView : public View {
  Q_OBJECT

 public:
  explicit ScrollView(QWidget *parent = nullptr);
  explicit ScrollView(const QRectF &frame, QWidget *parent = nullptr);
  ~ScrollView() override;

  // Into the content view: the child scrolls with the content, also when
  // added through a View pointer. A view made with the scroll view as its
  // parent but never added stays outside the content. A child placed above
  // or left of the content (negative coordinates, a refresh header) shows
  // when the content is pulled past that edge.
  void addSubview(QWidget *child) override;
  View *contentView() const { return contentView_; }

  QSizeF contentSize() const { return contentSize_; }
  void setContentSize(const QSizeF &size);

  // The point of the content at the view's top-left corner. Code may set any
  // offset; a finger or the wheel keep it between minimum and maximum, or
  // bounce back there.
  QPointF contentOffset() const { return contentOffset_; }
  void setContentOffset(const QPointF &offset) { setContentOffset_animated(offset, false); }
  void setContentOffset_animated(const QPointF &offset, bool animated);
  // Scrolls the least needed to show `rect` (content coordinates), within the
  // content.
  void scrollRectToVisible_animated(const QRectF &rect, bool animated);

  // Extra room around the content: a top inset of 60 lets the offset rest at
  // -60, showing what lies above the content (a refresh header).
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(const EdgeInsets &inset) { setContentInset_animated(inset, false); }
  // Content at rest moves into the new range, gliding there when animated;
  // the delegate hears of the scrolling only. While the finger or an
  // animation moves the content, they settle it.
  void setContentInset_animated(const EdgeInsets &inset, bool animated);
  QPointF minimumContentOffset() const;
  QPointF maximumContentOffset() const;

  bool pagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }

  bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
  void setShowsHorizontalScrollIndicator(bool shows);
  bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
  void setShowsVerticalScrollIndicator(bool shows);
  // Where the indicators are drawn now; empty while hidden.
  QRectF horizontalScrollIndicatorRect() const;
  QRectF verticalScrollIndicatorRect() const;

  // Zooming scales the delegate's viewForZoomingInScrollView; without that
  // view, or with equal limits, nothing zooms. Ctrl with the wheel zooms.
  double zoomScale() const { return zoomScale_; }
  // Clamped to the limits; the point at the middle of the view stays put.
  void setZoomScale(double scale);
  double minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
  double maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }

  ScrollViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(ScrollViewDelegate *delegate) { delegate_ = delegate; }

  // A finger (or the mouse) moves the content now.
  bool isDragging() const { return dragging_; }
  // The content moves on after the finger lifted or after a wheel page.
  bool isDecelerating() const { return motion_ == Motion::Decelerating; }

  // Tests: View::setAnimationsInstant (inherited, so callers may name it
  // ScrollView::) makes every motion jump to its end at once, the delegate's
  // calls in the same order.

 signals:
  // Sent with the delegate's calls of the same moments, before them, for
  // those who watch the scroll view without being its delegate (a refresh
  // header). The scroll view may be gone once a receiver returns.
  void contentOffsetChanged(QPointF offset);
  void contentSizeChanged(QSizeF size);
  void draggingStarted();
  // The finger lifted (or a wheel step ended). When `decelerate`, an inset
  // set meanwhile does not move the content at once: the settling that
  // follows goes into it.
  void draggingEnded(bool decelerate);

 protected:
  // Called after the offset, the size or the content size changed, so a
  // subclass can place what it shows.
  virtual void layoutSubviews() {}

  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  friend class ScrollTouchTracker;
  // Gliding: into a new inset, told to nobody when done.
  enum class Motion { None, Decelerating, ScrollingAnimation, Gliding };

  // The finger's part, driven by the touch tracker.
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  void stopMotion();
  void beginDragging();
  void dragBy(const QPointF &translation);
  void endDragging(const QPointF &velocity);
  // Tells of the lift; false when the scroll view is gone meanwhile.
  bool reportEndDragging(bool decelerate);

  void applyContentOffset(const QPointF &offset);
  QPointF clampedOffset(const QPointF &offset) const;
  QPointF restingOffsetAfterDrag(const QPointF &velocity) const;
  QPointF pageOffset(QPointF offset) const;
  bool settleIfOutOfBounds();
  void animateTo(const QPointF &target, int durationMs, Motion motion);
  void finishMotion(Motion motion);
  void layoutContent();
  void zoomAround(double scale, const QPointF &anchor);
  void updateIndicators();
  bool wheelPage(double notches);
  bool wheelScroll(const QPointF &delta);

  View *contentView_ = nullptr;
  View *indicators_ = nullptr;
  QVariantAnimation *animation_ = nullptr;
  WeakRef<ScrollViewDelegate> delegate_;
  QSizeF contentSize_;
  QPointF contentOffset_;
  EdgeInsets contentInset_;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool scrollEnabled_ = true;
  bool showsHorizontalIndicator_ = true;
  bool showsVerticalIndicator_ = true;
  double zoomScale_ = 1.0;
  double minimumZoomScale_ = 1.0;
  double maximumZoomScale_ = 1.0;
  bool dragging_ = false;
  // Set while the delegate hears of the finger's lift: an inset set then does
  // not move the content, the settling that follows does.
  bool endingDrag_ = false;
  Motion motion_ = Motion::None;
  QPointF motionTarget_;
  QPointF dragStartOffset_;
  double wheelNotches_ = 0;
  QPointer<View> zoomView_;
  QRectF zoomBaseFrame_;
};
