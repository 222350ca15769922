/*
 * Shows records as a sideways-scrolling strip of square tiles, kItemSide points on a side and
 * kLineSpacing apart. loadView builds the collection view with a horizontal flow layout and makes
 * the controller both its data source and its delegate. viewDidLoad registers the tile factory
 * under the tile's reuse identifier, and cellForItem later dequeues by that identifier.
 * setDataSources replaces the records and reloads the strip once the view exists.
 */
#include "catalog/MayYouLikeVC.h"

#include "catalog/MayYouLikeCell.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"

MayYouLikeVC::MayYouLikeVC(QObject *parent) : ViewController(parent) {}

MayYouLikeVC::MayYouLikeVC(std::unique_ptr<CollectionViewFlowLayout> /*layout*/, QObject *parent)
    : MayYouLikeVC(parent) {}

void MayYouLikeVC::loadView() {
  auto layout = std::make_unique<CollectionViewFlowLayout>();
  layout->setScrollDirection(CollectionViewScrollDirection::Horizontal);
  // The collection view spans the whole screen size, and the layout is moved into it.
  collectionView_ = new CollectionView(QRectF(QPointF(), ApplicationWindow::screenSize()), std::move(layout));
  collectionView_->setDataSource(this);
  collectionView_->setDelegate(this);
  setView(collectionView_);
}

void MayYouLikeVC::viewDidLoad() {
  collectionView_->setShowsVerticalScrollIndicator(false);
  collectionView_->setBackgroundColor(Qt::transparent);
  // This must happen before any dequeue, because cellForItem asks for exactly this identifier.
  collectionView_->registerClass_forCellWithReuseIdentifier([] { return new MayYouLikeCell(); },
                                                            MayYouLikeCell::kReuseIdentifier);
}

void MayYouLikeVC::setDataSources(const QList<QVariantMap> &records) {
  dataSources_ = records;
  // Before loadView there is no collection view; the records are kept and are read by the data
  // source calls when the strip first loads.
  if (collectionView_) collectionView_->reloadData();
}

int MayYouLikeVC::collectionView_numberOfItemsInSection(CollectionView & /*collectionView*/,
                                                        int /*section*/) {
  return static_cast<int>(dataSources_.size());
}

CollectionViewCell *MayYouLikeVC::collectionView_cellForItemAtIndexPath(CollectionView &collectionView,
                                                                        const IndexPath &indexPath) {
  CollectionViewCell *cell = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
      MayYouLikeCell::kReuseIdentifier, indexPath);
  // A cell of another class is returned unfilled. For an index past the records, QList::value
  // gives an empty map, so the tile shows blank fields.
  if (auto *tile = qobject_cast<MayYouLikeCell *>(cell))
    tile->setDataDict(dataSources_.value(indexPath.item()));
  return cell;
}

QSizeF MayYouLikeVC::collectionView_layout_sizeForItemAtIndexPath(CollectionView & /*collectionView*/,
                                                                  CollectionViewFlowLayout & /*layout*/,
                                                                  const IndexPath & /*indexPath*/) {
  // Every tile is the same size, whatever its record, so the strip's length is the record count ×
  // 100 plus the gaps.
  return {kItemSide, kItemSide};
}

double MayYouLikeVC::collectionView_layout_minimumLineSpacingForSectionAtIndex(
    CollectionView & /*collectionView*/, CollectionViewFlowLayout & /*layout*/, int /*section*/) {
  return kLineSpacing;
}

// The tiles are for looking only.
void MayYouLikeVC::collectionView_didSelectItemAtIndexPath(CollectionView & /*collectionView*/,
                                                           const IndexPath & /*indexPath*/) {}
