#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/IndexPath.h"

class CollectionView;

// Vertical: rows fill left to right, one under another, and the content
// scrolls up and down. Horizontal: columns fill top to bottom, one beside
// another, and the content scrolls sideways.
enum class CollectionViewScrollDirection { Vertical, Horizontal };

// Lays a collection view's items out in lines across the scrolling
// direction (rows when vertical, columns when horizontal). A line takes as
// many items as fit across the collection view, between the section's
// insets, at the minimum interitem spacing (at least one; content insets
// take no room); the room left over is spread between its items,
// so a full line reaches from inset to inset. The last line of a section
// keeps the spacing of the line before it when its items fit that way, so
// items of one size stay in columns; else it uses the minimum. A line is as
// deep as its deepest item, the others centred in it; lines lie the minimum
// line spacing apart. A section is its header (reference height when
// vertical, width when horizontal; none when 0), then its items inside the
// section inset; a section without items takes its header's room only.
// The collection view asks its delegate for every measure, which falls back
// to the properties here. A property set lays the items out again.
class CollectionViewFlowLayout {
 public:
  CollectionViewFlowLayout() = default;
  CollectionViewFlowLayout(const CollectionViewFlowLayout &) = delete;
  CollectionViewFlowLayout &operator=(const CollectionViewFlowLayout &) = delete;

  QSizeF itemSize() const { return itemSize_; }
  void setItemSize(const QSizeF &size);
  double minimumLineSpacing() const { return minimumLineSpacing_; }
  void setMinimumLineSpacing(double spacing);
  double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
  void setMinimumInteritemSpacing(double spacing);
  EdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(const EdgeInsets &inset);
  QSizeF headerReferenceSize() const { return headerReferenceSize_; }
  void setHeaderReferenceSize(const QSizeF &size);
  CollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
  void setScrollDirection(CollectionViewScrollDirection direction);

 private:
  friend class CollectionView;

  // Lines and sections span from..to along the scrolling direction.
  struct Line {
    double from = 0;
    double to = 0;
    int firstItem = 0;
    int endItem = 0;  // one past the last
  };
  struct Section {
    double from = 0;
    double to = 0;
    QRectF header;
    std::vector<QRectF> items;
    std::vector<Line> lines;
  };

  void invalidateLayout();
  // Measures every section of the collection view as it is now: its item
  // counts, size and delegate.
  void prepareLayout(CollectionView &collectionView, const std::vector<int> &itemCounts);
  QSizeF contentSize() const { return contentSize_; }
  bool isValid(const IndexPath &indexPath) const;
  QRectF itemFrame(const IndexPath &indexPath) const;
  // Empty for a section without a header.
  QRectF headerFrame(int section) const;
  // In index path order.
  std::vector<IndexPath> itemsInRect(const QRectF &rect) const;
  std::optional<IndexPath> itemAtPoint(const QPointF &point) const;

  QSizeF itemSize_{50, 50};
  double minimumLineSpacing_ = 10;
  double minimumInteritemSpacing_ = 10;
  EdgeInsets sectionInset_;
  QSizeF headerReferenceSize_;
  CollectionViewScrollDirection scrollDirection_ = CollectionViewScrollDirection::Vertical;

  CollectionView *collectionView_ = nullptr;
  std::vector<Section> sections_;
  QSizeF contentSize_;
};
