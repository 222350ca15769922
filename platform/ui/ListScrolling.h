#pragma once

#include <QPointF>
#include <algorithm>

#include "platform/ui/ScrollView.h"

// Where TableView and CollectionView scroll to: both keep their offset within
// the content after the content changed under it, and both scroll an
// element into sight the same way along a direction.

// `offset` moved into the range the scroll view's content size and inset
// allow.
inline QPointF offsetWithinContent(const ScrollView &scrollView, const QPointF &offset) {
  const QPointF minimum = scrollView.minimumContentOffset();
  const QPointF maximum = scrollView.maximumContentOffset();
  return {std::clamp(offset.x(), minimum.x(), maximum.x()), std::clamp(offset.y(), minimum.y(), maximum.y())};
}

// Along one direction, the offset nearest `from` that shows the element
// spanning `near` to `far` in a view `extent` long whose first `covered`
// (a header, the inset) hides content: `from` itself when it already does.
inline double leastOffsetShowing(double from, double near, double far, double extent, double covered) {
  if (near < from + covered) return near - covered;
  if (far > from + extent) return far - extent;
  return from;
}
