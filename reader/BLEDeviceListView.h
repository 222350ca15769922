#pragma once

#include <QString>
#include <QVariantList>

#include "platform/WeakRef.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"

class TableView;

// Hears which Bluetooth device was chosen in a BLEDeviceListView.
class BLEDeviceListViewDelegate : public virtual Trackable {
 public:
  virtual ~BLEDeviceListViewDelegate() = default;
  virtual void bleDeviceDidSelectbLE(const QString &uuid) = 0;
};

// A plain list of found Bluetooth devices ({"name", "uuid"}), one 30-point
// row each: the name over a thin grey line. Choosing a row reports its uuid.
class BLEDeviceListView : public View, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kRowHeight = 30;
  static constexpr int kNameTag = 101;

  explicit BLEDeviceListView(const QRectF &frame, QWidget *parent = nullptr);

  void reloadViewData(const QVariantList &devices);
  void setDelegate(BLEDeviceListViewDelegate *delegate) { delegate_ = delegate; }
  BLEDeviceListViewDelegate *delegate() const { return delegate_.get(); }
  TableView *deviceTable() const { return deviceTable_; }
  const QVariantList &deviceList() const { return deviceList_; }

  // TableViewDataSource / TableViewDelegate
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForHeaderInSection(TableView &tableView, int section) override;
  double tableView_heightForFooterInSection(TableView &tableView, int section) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  TableView *deviceTable_;
  QVariantList deviceList_;
  WeakRef<BLEDeviceListViewDelegate> delegate_;
};
