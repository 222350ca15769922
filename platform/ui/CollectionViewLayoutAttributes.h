#pragma once

#include <QRectF>

#include "platform/ui/IndexPath.h"

// Where the layout puts an item, in content coordinates.
struct CollectionViewLayoutAttributes {
  IndexPath indexPath;
  QRectF frame;

  bool operator==(const CollectionViewLayoutAttributes &) const = default;
};
