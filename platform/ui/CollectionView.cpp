#include "platform/ui/CollectionView.h"

#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSet>
#include <algorithm>

#include "platform/Log.h"
#include "platform/ui/ListScrolling.h"

CollectionView::CollectionView(const QRectF &frame, std::unique_ptr<CollectionViewFlowLayout> layout,
                               QWidget *parent)
    : ScrollView(frame, parent),
      layout_(layout != nullptr ? std::move(layout) : std::make_unique<CollectionViewFlowLayout>()),
      cells_([this](CollectionViewCell *cell) { taps_.cellLeaving(cell); }) {
  layout_->collectionView_ = this;
}

CollectionView::~CollectionView() { layout_->collectionView_ = nullptr; }

void CollectionView::setDataSource(CollectionViewDataSource *dataSource) {
  dataSource_ = dataSource;
  needsReload_ = true;
  if (isVisible()) reloadData();
}

void CollectionView::setDelegate(CollectionViewDelegate *delegate) {
  delegate_ = delegate;
  ScrollView::setDelegate(delegate);
  needsReload_ = true;
  if (isVisible()) reloadData();
}

void CollectionView::registerClass_forCellWithReuseIdentifier(std::function<CollectionViewCell *()> factory,
                                                              const QString &identifier) {
  factories_.insert(identifier, std::move(factory));
}

CollectionViewCell *CollectionView::dequeueReusableCellWithReuseIdentifier_forIndexPath(
    const QString &identifier, const IndexPath &) {
  if (CollectionViewCell *pooled = cells_.dequeue(identifier)) return pooled;
  CollectionViewCell *cell = nullptr;
  const auto factory = factories_.constFind(identifier);
  if (factory != factories_.cend() && *factory) {
    cell = (*factory)();
  } else {
    Log::info(
        QStringLiteral("Warning: no cell class registered for the reuse identifier \"%1\"").arg(identifier));
  }
  if (cell == nullptr) cell = new CollectionViewCell();
  cell->reuseIdentifier_ = identifier;
  // Kept, hidden, below the headers until the data source hands it over, so
  // it goes with the collection view even if it never does.
  cell->setParent(contentView());
  cell->setHidden(true);
  cell->lower();
  return cell;
}

void CollectionView::reloadIfNeeded() {
  if (needsReload_) reloadData();
}

void CollectionView::reloadData() {
  needsReload_ = false;
  taps_.cancel();
  cells_.clear();

  CollectionViewDataSource *source = dataSource_.get();
  const int sections = source != nullptr ? std::max(0, source->numberOfSectionsInCollectionView(*this)) : 0;
  itemCounts_.assign(static_cast<size_t>(sections), 0);
  for (int section = 0; section < sections; ++section) {
    itemCounts_[static_cast<size_t>(section)] =
        std::max(0, source->collectionView_numberOfItemsInSection(*this, section));
  }
  measure();

  // Headers for the sections the layout gives room for; views not given
  // again go (a screen may hand the same view back each time).
  std::vector<QPointer<View>> former = std::move(headers_);
  headers_.assign(itemCounts_.size(), nullptr);
  for (int section = 0; section < sections; ++section) {
    if (layout_->headerFrame(section).isEmpty()) continue;
    View *header = source->collectionView_viewForSupplementaryElementOfKind_atIndexPath(
        *this, elementKindSectionHeader, IndexPath::indexPathForItem_inSection(0, section));
    if (header == nullptr) continue;
    if (header->parentWidget() != contentView()) header->setParent(contentView());
    header->raise();
    headers_[static_cast<size_t>(section)] = header;
  }
  QSet<View *> kept;
  for (const QPointer<View> &header : headers_) kept.insert(header.data());
  for (const QPointer<View> &header : former) {
    if (header == nullptr || kept.contains(header.data())) continue;
    header->setHidden(true);
    header->deleteLater();
  }
  placeLayout();
  layoutItems();
}

void CollectionView::reloadItemsAtIndexPaths(const QList<IndexPath> &indexPaths) {
  if (needsReload_) {
    reloadData();
    return;
  }
  taps_.cancel();
  cells_.renew(indexPaths);
  measure();
  placeLayout();
  layoutItems();
}

void CollectionView::layoutInvalidated() {
  // The reload to come measures anyway.
  if (needsReload_) return;
  taps_.cancel();
  measure();
  placeLayout();
  layoutItems();
}

void CollectionView::measure() {
  laidOutSize_ = size();
  layout_->prepareLayout(*this, itemCounts_);
}

void CollectionView::placeLayout() {
  for (size_t section = 0; section < headers_.size(); ++section) {
    View *header = headers_[section];
    if (header == nullptr) continue;
    const QRectF frame = layout_->headerFrame(static_cast<int>(section));
    header->setFrame(frame);
    header->setHidden(frame.isEmpty());
  }
  QScopedValueRollback<bool> guard(laying_, true);
  setContentSize(layout_->contentSize());
  // Content that shrank under the finger springs back when let go.
  if (isDragging() || isDecelerating()) return;
  const QPointF offset = contentOffset();
  const QPointF clamped = offsetWithinContent(*this, offset);
  if (clamped != offset) setContentOffset(clamped);
}

void CollectionView::layoutSubviews() {
  // The finger took the touch from the item to scroll.
  if (isDragging()) taps_.cancel();
  if (laying_) return;
  QScopedValueRollback<bool> guard(laying_, true);
  if (needsReload_) {
    reloadData();
    return;
  }
  if (size() != laidOutSize_) {
    measure();
    placeLayout();
  }
  layoutItems();
}

void CollectionView::showEvent(QShowEvent *event) {
  ScrollView::showEvent(event);
  reloadIfNeeded();
}

void CollectionView::layoutItems() {
  std::vector<IndexPath> wanted;
  if (width() > 0 && height() > 0) wanted = layout_->itemsInRect(QRectF(contentOffset(), QSizeF(size())));
  CollectionViewDataSource *source = dataSource_.get();
  cells_.showOnly(wanted, contentView(), [this, source](const IndexPath &path) {
    return source != nullptr ? source->collectionView_cellForItemAtIndexPath(*this, path) : nullptr;
  });
  for (const auto &[path, cell] : cells_) {
    cell->setFrame(layout_->itemFrame(path));
    cell->fitContentView();
    cell->setHidden(false);
  }
  cells_.trimPool();
}

CollectionViewCell *CollectionView::cellForItemAtIndexPath(const IndexPath &indexPath) {
  reloadIfNeeded();
  return cells_.cellAt(indexPath);
}

QList<CollectionViewCell *> CollectionView::visibleCells() {
  reloadIfNeeded();
  return cells_.cells();
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() {
  reloadIfNeeded();
  return cells_.indexPaths();
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF &point) {
  reloadIfNeeded();
  return layout_->itemAtPoint(point);
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(
    const IndexPath &indexPath) {
  reloadIfNeeded();
  if (!layout_->isValid(indexPath)) return std::nullopt;
  return CollectionViewLayoutAttributes{indexPath, layout_->itemFrame(indexPath)};
}

void CollectionView::scrollToItemAtIndexPath_atScrollPosition_animated(const IndexPath &indexPath,
                                                                       CollectionViewScrollPosition position,
                                                                       bool animated) {
  reloadIfNeeded();
  if (!layout_->isValid(indexPath)) return;
  const QRectF item = layout_->itemFrame(indexPath);
  const QPointF offset = contentOffset();
  // The top (left) inset covers the start of the view, as a header would.
  const EdgeInsets inset = contentInset();
  double x = leastOffsetShowing(offset.x(), item.left(), item.right(), width(), inset.left);
  double y = leastOffsetShowing(offset.y(), item.top(), item.bottom(), height(), inset.top);
  switch (position) {
    case CollectionViewScrollPosition::Top:
      y = item.top() - inset.top;
      break;
    case CollectionViewScrollPosition::CenteredVertically:
      y = item.center().y() - height() / 2.0;
      break;
    case CollectionViewScrollPosition::Bottom:
      y = item.bottom() - height();
      break;
    case CollectionViewScrollPosition::Left:
      x = item.left() - inset.left;
      break;
    case CollectionViewScrollPosition::CenteredHorizontally:
      x = item.center().x() - width() / 2.0;
      break;
    case CollectionViewScrollPosition::Right:
      x = item.right() - width();
      break;
    case CollectionViewScrollPosition::None:
      break;
  }
  const QPointF target = offsetWithinContent(*this, QPointF(x, y));
  if (target != offset) setContentOffset_animated(target, animated);
}

// A press on an item highlights it; the release on the same item selects it,
// unless the finger moved far enough to scroll (or try to) in between.
void CollectionView::mousePressEvent(QMouseEvent *event) {
  ScrollView::mousePressEvent(event);
  taps_.cancel();
  if (event->button() != Qt::LeftButton) return;
  reloadIfNeeded();
  const std::optional<IndexPath> path = layout_->itemAtPoint(event->position() + contentOffset());
  if (!path) return;
  CollectionViewCell *cell = cellForItemAtIndexPath(*path);
  if (cell == nullptr) return;
  taps_.press(cell, *path, event->position());
}

void CollectionView::mouseMoveEvent(QMouseEvent *event) {
  ScrollView::mouseMoveEvent(event);
  taps_.move(event->position());
}

void CollectionView::mouseReleaseEvent(QMouseEvent *event) {
  ScrollView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const auto tap = taps_.release();
  if (tap && cellForItemAtIndexPath(tap->indexPath) == tap->cell) selectItemByTap(tap->indexPath);
}

void CollectionView::selectItemByTap(const IndexPath &indexPath) {
  cells_.select(indexPath);
  if (delegate_) delegate_->collectionView_didSelectItemAtIndexPath(*this, indexPath);
}
