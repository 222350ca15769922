/*
 * Lists scanned Bluetooth devices in one table that this view feeds as its own data source and
 * delegate. reloadViewData replaces the device list and reloads the table, which then asks back
 * for the row count and the cells. A cell gets its tagged name label and grey bottom line only
 * when it is first made, and reused cells only get new text. Choosing a row hands that entry's
 * uuid to the listener, if one is set and still alive.
 */
#include "reader/BLEDeviceListView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tools/UIColor+UIColorWithString.h"

namespace {
const QString kCellIdentifier = QStringLiteral("BLEDeviceCell");
}  // namespace

BLEDeviceListView::BLEDeviceListView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  // The table is sized to the bounds at construction, and resizeEvent keeps it filling the view
  // afterwards.
  deviceTable_ = new TableView(bounds(), TableViewStyle::Plain);
  deviceTable_->setBackgroundColor(Qt::transparent);
  deviceTable_->setSeparatorStyle(TableViewSeparatorStyle::None);
  deviceTable_->setRowHeight(kRowHeight);
  deviceTable_->setDataSource(this);
  deviceTable_->setDelegate(this);
  addSubview(deviceTable_);
}

void BLEDeviceListView::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  deviceTable_->setFrame(QRectF(QPointF(), frame().size()));
}

void BLEDeviceListView::reloadViewData(const QVariantList &devices) {
  deviceList_ = devices;
  deviceTable_->reloadData();
}

int BLEDeviceListView::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(deviceList_.size());
}

TableViewCell *BLEDeviceListView::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                  const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  // Subviews are added only to new cells, so any layout change belongs in this branch; reused
  // cells find their label again through kNameTag.
  if (cell == nullptr) {
    cell = new TableViewCell(TableViewCellStyle::Default, kCellIdentifier);
    auto *name = new Label(QRectF(10, 0, 200, kRowHeight));
    name->setFont(Font::systemFont(13));
    name->setTextColor(Qt::black);
    name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name->setTag(kNameTag);
    cell->contentView()->addSubview(name);
    // The line takes this view's width when the cell is made, so reused cells keep that width
    // after a resize.
    auto *line = new View(QRectF(0, kRowHeight - 1, width(), 1));
    line->setBackgroundColor(UIColorWithString::colorWithHexString(QStringLiteral("#DDDDDD")));
    cell->contentView()->addSubview(line);
  }
  auto *name = static_cast<Label *>(cell->contentView()->viewWithTag(kNameTag));
  // value() gives an empty variant for a row outside the list, so a stale index shows an empty
  // name instead of failing.
  name->setText(deviceList_.value(indexPath.row()).toMap().value(QStringLiteral("name")).toString());
  return cell;
}

double BLEDeviceListView::tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                                           const IndexPath & /*indexPath*/) {
  return kRowHeight;
}

double BLEDeviceListView::tableView_heightForHeaderInSection(TableView & /*tableView*/, int /*section*/) {
  return 0;
}

double BLEDeviceListView::tableView_heightForFooterInSection(TableView & /*tableView*/, int /*section*/) {
  return 0;
}

void BLEDeviceListView::tableView_didSelectRowAtIndexPath(TableView & /*tableView*/, const IndexPath &indexPath) {
  if (BLEDeviceListViewDelegate *listener = delegate_.get()) {
    // The same rule applies here: an unknown row, or an entry without a uuid, reports an empty
    // string.
    listener->bleDeviceDidSelectbLE(deviceList_.value(indexPath.row()).toMap().value(QStringLiteral("uuid")).toString());
  }
}
