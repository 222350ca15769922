#pragma once

#include <QList>

#include "platform/ui/View.h"

// A container that flows its views into rows, left to right: a view that
// no longer fits beside its neighbour starts a new row below it. The
// container's height follows the lowest view.
class KXDIVView : public View {
  Q_OBJECT

 public:
  explicit KXDIVView(const QRectF &frame = QRectF(), QWidget *parent = nullptr);

  // Takes `views` as its subviews (dropping the ones before) and lays them
  // out: rows start at `paddingLeft`, neighbours are `marginRight` apart and
  // rows `marginTop` apart. Then the height follows (resizeSubViewFrame).
  void setViews(const QList<View *> &views, float marginRight, float marginTop, float paddingLeft);
  // Puts `view2` marginRight to the right of `view1`; true when its right
  // edge then lies beyond the container's width.
  bool isNeedLineBreak(View &view1, View &view2);
  void clearSubView();
  // Height = the lowest bottom edge reached, or 0 without any laid-out view.
  void resizeSubViewFrame();

  float marginRight() const { return marginRight_; }
  float marginTop() const { return marginTop_; }
  float yFianlMaxBottomY() const { return yFianlMaxBottomY_; }
  // The zero-size anchor first, then the laid-out views.
  const QList<View *> &viewsArray() const { return viewsArray_; }

 private:
  float marginRight_ = 0;
  float marginTop_ = 0;
  float yFianlMaxBottomY_ = 0;
  QList<View *> viewsArray_;
};
