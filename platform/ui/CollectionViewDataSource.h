#pragma once

#include <QString>

#include "platform/WeakRef.h"
#include "platform/ui/IndexPath.h"

class CollectionView;
class CollectionViewCell;
class View;

// What a collection view shows: its sections, the items of each and their cells.
class CollectionViewDataSource : public virtual Trackable {
 public:
  virtual ~CollectionViewDataSource() = default;

  virtual int numberOfSectionsInCollectionView(CollectionView & /*collectionView*/) { return 1; }
  virtual int collectionView_numberOfItemsInSection(CollectionView &collectionView, int section) = 0;
  // The cell for an item coming into sight, from
  // dequeueReusableCellWithReuseIdentifier_forIndexPath, filled for the
  // item. The collection view owns it.
  virtual CollectionViewCell *collectionView_cellForItemAtIndexPath(CollectionView &collectionView,
                                                                    const IndexPath &indexPath) = 0;
  // The header of a section (kind CollectionView::elementKindSectionHeader,
  // item 0 of the section), asked on every reloadData for the sections the
  // layout gives a header. The collection view owns it from then on; one not
  // given again on a reload is deleted.
  virtual View *collectionView_viewForSupplementaryElementOfKind_atIndexPath(
      CollectionView & /*collectionView*/, const QString & /*kind*/, const IndexPath & /*indexPath*/) {
    return nullptr;
  }
};
