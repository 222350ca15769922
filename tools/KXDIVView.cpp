/*
 * Lays views out in reading order. setViews clears the old subviews, plants a zero-size anchor,
 * then places each view beside the previous one. When isNeedLineBreak finds a view overflowing the
 * width, it goes below the previous one and back at the anchor's right. The lowest bottom seen is
 * tracked and becomes the container's height.
 */
#include "tools/KXDIVView.h"

#include <QPointer>

#include "tools/UIView+KXStyle.h"

using namespace KXStyle;

KXDIVView::KXDIVView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  setBackgroundColor(Qt::white);
}

void KXDIVView::setViews(const QList<View *> &views, float marginRight, float marginTop, float paddingLeft) {
  clearSubView();
  marginRight_ = marginRight;
  marginTop_ = marginTop;

  // The anchor stands where a view to its right lands at paddingLeft.
  auto *anchor = new View(QRectF(paddingLeft - marginRight, 0, 0, 0), this);
  yFianlMaxBottomY_ = y_BottomY(*anchor);

  viewsArray_ = {anchor};
  for (View *view : views) {
    viewsArray_.append(view);
    addSubview(view);
  }

  for (int i = 1; i < viewsArray_.size(); ++i) {
    View &previous = *viewsArray_.at(i - 1);
    View &current = *viewsArray_.at(i);
    // With width 335, paddingLeft 0 and margins 0 and 20, a 335-wide button beside the anchor ends
    // at 335 and stays on the row; the next would end at 670, so it drops 20 below and returns to
    // x 0.
    if (isNeedLineBreak(previous, current)) {
      // A new row below the previous view, not below the lowest of its row.
      y_bottomFromView_distance(current, previous, marginTop_);
      y_rightFromView_distance(current, *anchor, marginRight_);
    } else {
      y_rightFromView_distance(current, previous, marginRight_);
      y_setTop(current, y_TopY(previous));
    }
    if (y_BottomY(current) > yFianlMaxBottomY_) yFianlMaxBottomY_ = y_BottomY(current);
  }
  resizeSubViewFrame();
}

bool KXDIVView::isNeedLineBreak(View &view1, View &view2) {
  // Positions view2 as a side effect, which the same-row branch of setViews then repeats.
  y_rightFromView_distance(view2, view1, marginRight_);
  return y_RightX(view2) > y_Width(*this);
}

void KXDIVView::clearSubView() {
  viewsArray_.clear();
  const QObjectList kids = children();
  for (QObject *child : kids) {
    if (auto *view = qobject_cast<View *>(child)) {
      view->removeFromSuperview();
    } else if (auto *widget = qobject_cast<QWidget *>(child)) {
      widget->deleteLater();
    }
  }
}

// Two or more entries mean the anchor plus at least one view.
void KXDIVView::resizeSubViewFrame() { y_setHeight(*this, viewsArray_.size() >= 2 ? yFianlMaxBottomY_ : 0); }
