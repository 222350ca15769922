#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/WeakRef.h"
#include "platform/ui/CellTapTracker.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/CollectionViewLayoutAttributes.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/VisibleCells.h"

// Where scrollToItemAtIndexPath_atScrollPosition_animated puts the item:
// the first three along a vertical layout, the last three along a
// horizontal one. None, or one for the other direction, scrolls the least
// that shows the item.
enum class CollectionViewScrollPosition {
  None,
  Top,
  CenteredVertically,
  Bottom,
  Left,
  CenteredHorizontally,
  Right
};

// Items in sections, from a data source, placed by a flow layout. Only the
// items in sight have cells: a cell scrolled out of sight goes, hidden, into
// the pool of its reuse identifier, from which
// dequeueReusableCellWithReuseIdentifier_forIndexPath takes it back for the
// next item. Screens register a factory per identifier for the cells the
// pool cannot give. The collection view owns its cells and section headers.
// Points and rectangles are in content coordinates, as the frames of its
// subviews. A tap (press and release on one item without a drag) selects
// the item; a drag scrolls.
class CollectionView : public ScrollView {
  Q_OBJECT

 public:
  static inline const QString elementKindSectionHeader =
      QStringLiteral("UICollectionElementKindSectionHeader");

  // Without a layout, a flow layout with the default properties.
  CollectionView(const QRectF &frame, std::unique_ptr<CollectionViewFlowLayout> layout,
                 QWidget *parent = nullptr);
  ~CollectionView() override;

  CollectionViewFlowLayout *collectionViewLayout() const { return layout_.get(); }

  // Either one set while the collection view shows reloads it at once, else
  // on first need.
  CollectionViewDataSource *dataSource() const { return dataSource_.get(); }
  void setDataSource(CollectionViewDataSource *dataSource);
  // Also the scroll view delegate.
  CollectionViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(CollectionViewDelegate *delegate);

  // The factory makes the cells of the identifier when none waits in the
  // pool; registering again replaces it.
  void registerClass_forCellWithReuseIdentifier(std::function<CollectionViewCell *()> factory,
                                                const QString &identifier);
  // A cell of the identifier that scrolled out of sight, ready to refill,
  // else a new one. An identifier never registered gives a plain cell and a
  // warning in the log.
  CollectionViewCell *dequeueReusableCellWithReuseIdentifier_forIndexPath(const QString &identifier,
                                                                          const IndexPath &indexPath);

  // Asks the data source and the delegate everything again, clears the
  // selection and keeps the offset within the new content.
  void reloadData();
  // Asks again for these items' sizes and for the cells of those in sight;
  // the other items keep their cells. The numbers of items stay.
  void reloadItemsAtIndexPaths(const QList<IndexPath> &indexPaths);

  // The item's cell while the item is in sight, else nothing.
  CollectionViewCell *cellForItemAtIndexPath(const IndexPath &indexPath);
  // In index path order.
  QList<CollectionViewCell *> visibleCells();
  QList<IndexPath> indexPathsForVisibleItems();
  // The item whose frame holds the point; none between items.
  std::optional<IndexPath> indexPathForItemAtPoint(const QPointF &point);
  // None for an item that does not exist.
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
      const IndexPath &indexPath);

  void scrollToItemAtIndexPath_atScrollPosition_animated(const IndexPath &indexPath,
                                                         CollectionViewScrollPosition position,
                                                         bool animated);

 protected:
  void layoutSubviews() override;
  void showEvent(QShowEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  friend class CollectionViewFlowLayout;

  void reloadIfNeeded();
  // A layout property changed.
  void layoutInvalidated();
  // Measures every item for the current size and item counts.
  void measure();
  // Puts the headers where the layout says, sets the content size and keeps
  // the offset within it.
  void placeLayout();
  // Cells for the items in sight, the rest into the pool.
  void layoutItems();
  void selectItemByTap(const IndexPath &indexPath);

  std::unique_ptr<CollectionViewFlowLayout> layout_;
  WeakRef<CollectionViewDataSource> dataSource_;
  WeakRef<CollectionViewDelegate> delegate_;
  QHash<QString, std::function<CollectionViewCell *()>> factories_;

  bool needsReload_ = true;
  // Set while the collection view changes its own content size or offset.
  bool laying_ = false;
  std::vector<int> itemCounts_;
  // The size the layout was measured for.
  QSize laidOutSize_;
  std::vector<QPointer<View>> headers_;
  // The press on an item waiting for its release.
  CellTapTracker<CollectionViewCell> taps_;
  VisibleCells<CollectionViewCell> cells_;
};
