/*
 * Reads and writes single frame values of a view through float, rebuilding the whole frame on each
 * change, and places views against their parent's size or a sibling's edges. The parent's size
 * comes from its frame when it is a View, otherwise from the widget size. Edge and alignment
 * setters need a parent and leave the view as it is without one.
 */
#include "platform/Log.h"
#include "platform/ui/View.h"
#include "tools/UIView+KXStyle.h"

namespace KXStyle {
namespace {
// Every setter ends here, so frames pass through float and lose precision beyond it.
void setFrameValues(View &view, float x, float y, float width, float height) {
  view.setFrame(QRectF(x, y, width, height));
}

float fx(const View &view) { return static_cast<float>(view.frame().x()); }
float fy(const View &view) { return static_cast<float>(view.frame().y()); }
float fw(const View &view) { return static_cast<float>(view.frame().width()); }
float fh(const View &view) { return static_cast<float>(view.frame().height()); }

// The parent's frame size: a plain widget parent has its geometry.
bool parentSize(const View &view, float *width, float *height) {
  QWidget *parent = view.parentWidget();
  if (parent == nullptr) return false;
  const auto *parentView = qobject_cast<View *>(parent);
  // A non-View parent has no frame accessor, so its widget size stands in.
  const QSizeF size = parentView != nullptr ? parentView->frame().size() : QSizeF(parent->size());
  *width = static_cast<float>(size.width());
  *height = static_cast<float>(size.height());
  return true;
}
}  // namespace

void y_setLeft(View &view, float x) { setFrameValues(view, x, fy(view), fw(view), fh(view)); }
void y_setTop(View &view, float y) { setFrameValues(view, fx(view), y, fw(view), fh(view)); }
void y_setWidth(View &view, float width) { setFrameValues(view, fx(view), fy(view), width, fh(view)); }
void y_setHeight(View &view, float height) { setFrameValues(view, fx(view), fy(view), fw(view), height); }

void y_setRight(View &view, float distance) {
  float width = 0, height = 0;
  // Without a parent, logs and leaves the frame.
  if (!parentSize(view, &width, &height)) {
    Log::info(QStringLiteral("请先加入到某个VIEW 中!"));
    return;
  }
  // Parent 320 wide, view 100 wide, distance 10: x becomes 210.
  y_setLeft(view, width - distance - fw(view));
}

void y_setBottom(View &view, float distance) {
  float width = 0, height = 0;
  // Unlike y_setRight, a missing parent is not logged.
  if (!parentSize(view, &width, &height)) return;
  y_setTop(view, height - fh(view) - distance);
}

void y_bottomFromView_distance(View &view, const View &other, float distance) {
  y_setTop(view, y_BottomY(other) + distance);
}

void y_topFromView_distance(View &view, const View &other, float distance) {
  // Other's top at 100, distance 10, height 30: this view's top goes to 60.
  y_setTop(view, y_TopY(other) - distance - fh(view));
}

void y_leftFromView_distance(View &view, const View &other, float distance) {
  // The view's right edge ends distance points left of the other's left edge.
  y_setLeft(view, y_LeftX(other) - distance - fw(view));
}

void y_rightFromView_distance(View &view, const View &other, float distance) {
  y_setLeft(view, y_RightX(other) + distance);
}

void y_setAlign(View &view, int position) {
  float W = 0, H = 0;
  // The parent is checked before the range, so an out-of-range position on a parentless view still
  // logs.
  if (!parentSize(view, &W, &H)) {
    Log::info(QStringLiteral("error:先加入到父Viw"));
    return;
  }
  if (position < 1 || position > 9) return;
  const float w = fw(view);
  const float h = fh(view);
  const int column = (position - 1) % 3;  // 0 left, 1 centre, 2 right
  const int row = (position - 1) / 3;     // 0 bottom, 1 middle, 2 top
  const float x = column == 0 ? 0 : column == 1 ? W / 2 - w / 2 : W - w;
  // Parent 320 by 480, view 100 by 40, position 5: x 110, y 220; position 3 gives x 220, y 440.
  const float y = row == 2 ? 0 : row == 1 ? H / 2 - h / 2 : H - h;
  setFrameValues(view, x, y, w, h);
}

float y_LeftX(const View &view) { return fx(view); }
float y_TopY(const View &view) { return fy(view); }
float y_RightX(const View &view) { return fx(view) + fw(view); }
float y_BottomY(const View &view) { return fy(view) + fh(view); }
float y_Width(const View &view) { return fw(view); }
float y_Height(const View &view) { return fh(view); }
// Mid values are in the parent's coordinates, since they come from the frame.
float y_MidX(const View &view) { return fx(view) + fw(view) / 2; }
float y_MidY(const View &view) { return fy(view) + fh(view) / 2; }

}  // namespace KXStyle
