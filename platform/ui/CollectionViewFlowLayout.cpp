#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDelegate.h"

namespace {
// Item sizes computed to fill a line exactly may add up a hair over it.
constexpr double kFitTolerance = 1e-6;

// The half-open rectangle: a point on the edge between two items is the later one's.
bool holds(const QRectF &rect, const QPointF &point) {
  return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
         point.y() < rect.bottom();
}
}  // namespace

QSizeF CollectionViewDelegate::collectionView_layout_sizeForItemAtIndexPath(CollectionView &,
                                                                            CollectionViewFlowLayout &layout,
                                                                            const IndexPath &) {
  return layout.itemSize();
}

EdgeInsets CollectionViewDelegate::collectionView_layout_insetForSectionAtIndex(
    CollectionView &, CollectionViewFlowLayout &layout, int) {
  return layout.sectionInset();
}

double CollectionViewDelegate::collectionView_layout_minimumLineSpacingForSectionAtIndex(
    CollectionView &, CollectionViewFlowLayout &layout, int) {
  return layout.minimumLineSpacing();
}

double CollectionViewDelegate::collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
    CollectionView &, CollectionViewFlowLayout &layout, int) {
  return layout.minimumInteritemSpacing();
}

QSizeF CollectionViewDelegate::collectionView_layout_referenceSizeForHeaderInSection(
    CollectionView &, CollectionViewFlowLayout &layout, int) {
  return layout.headerReferenceSize();
}

void CollectionViewFlowLayout::setItemSize(const QSizeF &size) {
  itemSize_ = size;
  invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing) {
  minimumLineSpacing_ = spacing;
  invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing) {
  minimumInteritemSpacing_ = spacing;
  invalidateLayout();
}

void CollectionViewFlowLayout::setSectionInset(const EdgeInsets &inset) {
  sectionInset_ = inset;
  invalidateLayout();
}

void CollectionViewFlowLayout::setHeaderReferenceSize(const QSizeF &size) {
  headerReferenceSize_ = size;
  invalidateLayout();
}

void CollectionViewFlowLayout::setScrollDirection(CollectionViewScrollDirection direction) {
  scrollDirection_ = direction;
  invalidateLayout();
}

void CollectionViewFlowLayout::invalidateLayout() {
  if (collectionView_ != nullptr) collectionView_->layoutInvalidated();
}

// Measured along the scrolling direction ("length") and across it
// ("breadth"); frame() turns the two back into a rectangle.
void CollectionViewFlowLayout::prepareLayout(CollectionView &collectionView,
                                             const std::vector<int> &itemCounts) {
  const bool vertical = scrollDirection_ == CollectionViewScrollDirection::Vertical;
  const auto length = [vertical](const QSizeF &size) {
    return std::max(0.0, vertical ? size.height() : size.width());
  };
  const auto breadth = [vertical](const QSizeF &size) {
    return std::max(0.0, vertical ? size.width() : size.height());
  };
  const auto frame = [vertical](double along, double across, double alongSize, double acrossSize) {
    return vertical ? QRectF(across, along, acrossSize, alongSize)
                    : QRectF(along, across, alongSize, acrossSize);
  };
  const double room = vertical ? collectionView.width() : collectionView.height();
  CollectionViewDelegate *delegate = collectionView.delegate();

  sections_.assign(itemCounts.size(), Section());
  double position = 0;
  for (size_t index = 0; index < itemCounts.size(); ++index) {
    const int number = static_cast<int>(index);
    Section &section = sections_[index];
    section.from = position;
    const double header =
        length(delegate != nullptr ? delegate->collectionView_layout_referenceSizeForHeaderInSection(
                                         collectionView, *this, number)
                                   : headerReferenceSize_);
    if (header > 0) section.header = frame(position, 0, header, room);
    position += header;

    const int count = itemCounts[index];
    if (count > 0) {
      const EdgeInsets inset = delegate != nullptr ? delegate->collectionView_layout_insetForSectionAtIndex(
                                                         collectionView, *this, number)
                                                   : sectionInset_;
      const double lineSpacing = delegate != nullptr
                                     ? delegate->collectionView_layout_minimumLineSpacingForSectionAtIndex(
                                           collectionView, *this, number)
                                     : minimumLineSpacing_;
      const double spacing = delegate != nullptr
                                 ? delegate->collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
                                       collectionView, *this, number)
                                 : minimumInteritemSpacing_;
      const double lineStart = vertical ? inset.left : inset.top;
      const double lineRoom = room - lineStart - (vertical ? inset.right : inset.bottom);
      std::vector<QSizeF> sizes(static_cast<size_t>(count));
      for (int item = 0; item < count; ++item) {
        sizes[static_cast<size_t>(item)] =
            delegate != nullptr
                ? delegate->collectionView_layout_sizeForItemAtIndexPath(
                      collectionView, *this, IndexPath::indexPathForItem_inSection(item, number))
                : itemSize_;
      }

      position += vertical ? inset.top : inset.left;
      section.items.resize(static_cast<size_t>(count));
      // The spread spacing of the line before, when it held more than one item.
      std::optional<double> spreadBefore;
      for (int first = 0; first < count;) {
        double filled = breadth(sizes[static_cast<size_t>(first)]);
        double depth = length(sizes[static_cast<size_t>(first)]);
        int end = first + 1;
        for (; end < count; ++end) {
          const QSizeF &next = sizes[static_cast<size_t>(end)];
          if (filled + spacing + breadth(next) > lineRoom + kFitTolerance) break;
          filled += spacing + breadth(next);
          depth = std::max(depth, length(next));
        }
        const int inLine = end - first;
        const bool last = end == count;
        const double itemsBreadth = filled - spacing * (inLine - 1);
        double gap = spacing;
        if (!last && inLine > 1) {
          gap = (lineRoom - itemsBreadth) / (inLine - 1);
        } else if (last && spreadBefore &&
                   itemsBreadth + *spreadBefore * (inLine - 1) <= lineRoom + kFitTolerance) {
          gap = *spreadBefore;
        }
        spreadBefore = !last && inLine > 1 ? std::optional<double>(gap) : std::nullopt;

        double across = lineStart;
        for (int item = first; item < end; ++item) {
          const QSizeF &size = sizes[static_cast<size_t>(item)];
          section.items[static_cast<size_t>(item)] =
              frame(position + (depth - length(size)) / 2, across, length(size), breadth(size));
          across += breadth(size) + gap;
        }
        section.lines.push_back({position, position + depth, first, end});
        position += depth + (last ? 0 : lineSpacing);
        first = end;
      }
      position += vertical ? inset.bottom : inset.right;
    }
    section.to = position;
  }
  contentSize_ = vertical ? QSizeF(room, position) : QSizeF(position, room);
}

bool CollectionViewFlowLayout::isValid(const IndexPath &indexPath) const {
  return indexPath.section() >= 0 && indexPath.section() < static_cast<int>(sections_.size()) &&
         indexPath.item() >= 0 &&
         indexPath.item() <
             static_cast<int>(sections_[static_cast<size_t>(indexPath.section())].items.size());
}

QRectF CollectionViewFlowLayout::itemFrame(const IndexPath &indexPath) const {
  if (!isValid(indexPath)) return {};
  return sections_[static_cast<size_t>(indexPath.section())].items[static_cast<size_t>(indexPath.item())];
}

QRectF CollectionViewFlowLayout::headerFrame(int section) const {
  if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
  return sections_[static_cast<size_t>(section)].header;
}

std::vector<IndexPath> CollectionViewFlowLayout::itemsInRect(const QRectF &rect) const {
  const bool vertical = scrollDirection_ == CollectionViewScrollDirection::Vertical;
  const double from = vertical ? rect.top() : rect.left();
  const double to = vertical ? rect.bottom() : rect.right();
  std::vector<IndexPath> found;
  auto section = std::partition_point(sections_.begin(), sections_.end(),
                                      [from](const Section &candidate) { return candidate.to <= from; });
  for (; section != sections_.end() && section->from < to; ++section) {
    const int number = static_cast<int>(section - sections_.begin());
    auto line = std::partition_point(section->lines.begin(), section->lines.end(),
                                     [from](const Line &candidate) { return candidate.to <= from; });
    for (; line != section->lines.end() && line->from < to; ++line) {
      for (int item = line->firstItem; item < line->endItem; ++item) {
        if (section->items[static_cast<size_t>(item)].intersects(rect)) {
          found.push_back(IndexPath::indexPathForItem_inSection(item, number));
        }
      }
    }
  }
  return found;
}

std::optional<IndexPath> CollectionViewFlowLayout::itemAtPoint(const QPointF &point) const {
  const bool vertical = scrollDirection_ == CollectionViewScrollDirection::Vertical;
  const double at = vertical ? point.y() : point.x();
  const auto section = std::partition_point(sections_.begin(), sections_.end(),
                                            [at](const Section &candidate) { return candidate.to <= at; });
  if (section == sections_.end() || section->from > at) return std::nullopt;
  const auto line = std::partition_point(section->lines.begin(), section->lines.end(),
                                         [at](const Line &candidate) { return candidate.to <= at; });
  if (line == section->lines.end() || line->from > at) return std::nullopt;
  for (int item = line->firstItem; item < line->endItem; ++item) {
    if (holds(section->items[static_cast<size_t>(item)], point)) {
      return IndexPath::indexPathForItem_inSection(item, static_cast<int>(section - sections_.begin()));
    }
  }
  return std::nullopt;
}
