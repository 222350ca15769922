#pragma once

#include <QVariantList>
#include <QVariantMap>

#include "platform/WeakRef.h"
#include "platform/ui/Retained.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"

class AddressComBox;
class Button;
class ImageView;
class Label;

// Told which row of an AddressComBox the agent chose.
class AddressComBoxDelegate : public virtual Trackable {
 public:
  virtual ~AddressComBoxDelegate() = default;
  virtual void addressComBox_didSelectAtIndex_withData(AddressComBox &box, int index,
                                                       const QVariantMap &data) {
    (void)box;
    (void)index;
    (void)data;
  }
};

// A one-line box showing the current choice, with a list that drops down
// under it when tapped. The list lives in the box's superview while open, so
// it drops over the views below the box (and is cut off where that view
// clips). Rows are maps shown by their "areaName".
class AddressComBox : public View, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kListHeight = 300;
  static constexpr double kAnimationSeconds = 0.3;

  explicit AddressComBox(const QRectF &frame, QWidget *parent = nullptr);
  // Without the list's shadow; in package mode a chosen row's "packDesc"
  // becomes the title instead of its "areaName".
  AddressComBox(const QRectF &frame, bool isPacke, QWidget *parent = nullptr);
  ~AddressComBox() override;

  // Read when the list next draws; the title stays as it is.
  const QVariantList &dataSources() const { return dataSources_; }
  void setDataSources(const QVariantList &rows) { dataSources_ = rows; }
  void setData(const QVariantList &rows) { dataSources_ = rows; }

  AddressComBoxDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(AddressComBoxDelegate *delegate) { delegate_ = delegate; }

  bool isShow() const { return isShow_; }
  bool isPacke() const { return isPacke_; }
  Label *titleLabel() const { return titleLabel_; }
  ImageView *imageView() const { return imageView_; }
  TableView *tableView() const { return tableView_.get(); }

  void setLabelToLeft();
  void reloadTbData();
  // The tap on the box: opens the list, or closes it when open.
  void btnClicked();

  // The list.
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 private:
  void build(bool withShadow);

  bool isShow_ = false;
  bool isPacke_ = false;
  QVariantList dataSources_;
  WeakRef<AddressComBoxDelegate> delegate_;
  Label *titleLabel_ = nullptr;
  ImageView *imageView_ = nullptr;
  Button *button_ = nullptr;
  // Kept while closed, out of every superview.
  Retained<TableView> tableView_;
};
