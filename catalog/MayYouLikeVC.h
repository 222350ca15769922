#pragma once

#include <QList>
#include <QVariantMap>
#include <memory>

#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ViewController.h"

class CollectionView;
class CollectionViewFlowLayout;

// Recommended products as a strip of square tiles (MayYouLikeCell) that
// scrolls sideways: the records of the product detail's "maybeYourLiker",
// each shown with its price as written. A tapped tile leads nowhere.
class MayYouLikeVC : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kItemSide = 100;
  static constexpr double kLineSpacing = 5;

  explicit MayYouLikeVC(QObject *parent = nullptr);
  // The layout is not used: the strip always lays its tiles out in its own,
  // scrolling sideways.
  explicit MayYouLikeVC(std::unique_ptr<CollectionViewFlowLayout> layout, QObject *parent = nullptr);

  // One tile per record, in order; setting them reloads the strip.
  const QList<QVariantMap> &dataSources() const { return dataSources_; }
  void setDataSources(const QList<QVariantMap> &records);

  CollectionView *collectionView() const { return collectionView_; }

  // The strip
  int collectionView_numberOfItemsInSection(CollectionView &collectionView, int section) override;
  CollectionViewCell *collectionView_cellForItemAtIndexPath(CollectionView &collectionView,
                                                            const IndexPath &indexPath) override;
  QSizeF collectionView_layout_sizeForItemAtIndexPath(CollectionView &collectionView,
                                                      CollectionViewFlowLayout &layout,
                                                      const IndexPath &indexPath) override;
  double collectionView_layout_minimumLineSpacingForSectionAtIndex(CollectionView &collectionView,
                                                                   CollectionViewFlowLayout &layout,
                                                                   int section) override;
  void collectionView_didSelectItemAtIndexPath(CollectionView &collectionView,
                                               const IndexPath &indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  QList<QVariantMap> dataSources_;
  CollectionView *collectionView_ = nullptr;
};
