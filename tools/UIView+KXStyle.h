#pragma once

class View;

// Placing a view by one value of its frame, or next to its parent's edges or
// a sibling. Each setter changes one value and keeps the rest.
namespace KXStyle {

void y_setLeft(View &view, float x);
void y_setTop(View &view, float y);
void y_setWidth(View &view, float width);
void y_setHeight(View &view, float height);
// Distance from the parent's right / bottom edge; nothing without a parent.
void y_setRight(View &view, float distance);
void y_setBottom(View &view, float distance);
void y_bottomFromView_distance(View &view, const View &other, float distance);
void y_topFromView_distance(View &view, const View &other, float distance);
void y_leftFromView_distance(View &view, const View &other, float distance);
void y_rightFromView_distance(View &view, const View &other, float distance);
// Places the view in its parent like the keys of a numeric keypad (7 top
// left ... 3 bottom right); other values keep it where it is.
void y_setAlign(View &view, int position);

float y_LeftX(const View &view);
float y_TopY(const View &view);
float y_RightX(const View &view);
float y_BottomY(const View &view);
float y_Width(const View &view);
float y_Height(const View &view);
float y_MidX(const View &view);
float y_MidY(const View &view);

}  // namespace KXStyle
