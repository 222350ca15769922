#pragma once

#include <QSizeF>

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

class CollectionView;
class CollectionViewFlowLayout;

// What a collection view tells of taps, and how its flow layout measures
// items and sections. The delegate is the collection view's scroll view
// delegate too. Every operation is optional; the measures default to the
// layout's properties of the same names.
class CollectionViewDelegate : public ScrollViewDelegate {
 public:
  // A tap selected the item.
  virtual void collectionView_didSelectItemAtIndexPath(CollectionView & /*collectionView*/,
                                                       const IndexPath & /*indexPath*/) {}

  // Default: itemSize().
  virtual QSizeF collectionView_layout_sizeForItemAtIndexPath(CollectionView &collectionView,
                                                              CollectionViewFlowLayout &layout,
                                                              const IndexPath &indexPath);
  // Default: sectionInset().
  virtual EdgeInsets collectionView_layout_insetForSectionAtIndex(CollectionView &collectionView,
                                                                  CollectionViewFlowLayout &layout,
                                                                  int section);
  // Default: minimumLineSpacing().
  virtual double collectionView_layout_minimumLineSpacingForSectionAtIndex(CollectionView &collectionView,
                                                                           CollectionViewFlowLayout &layout,
                                                                           int section);
  // Default: minimumInteritemSpacing().
  virtual double collectionView_layout_minimumInteritemSpacingForSectionAtIndex(
      CollectionView &collectionView, CollectionViewFlowLayout &layout, int section);
  // Default: headerReferenceSize().
  virtual QSizeF collectionView_layout_referenceSizeForHeaderInSection(CollectionView &collectionView,
                                                                       CollectionViewFlowLayout &layout,
                                                                       int section);
};
