#pragma once

#include <QVariantList>

#include "platform/WeakRef.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"

class BrandChooseBar;
class TableView;

class BrandChooseBarDelegate : public virtual Trackable {
 public:
  virtual ~BrandChooseBarDelegate() = default;
  // A category row was chosen.
  virtual void brandChooseBar_didSelectedRowAtIndex(BrandChooseBar & /*bar*/, qint64 /*row*/) {}
};

// The slide-in category bar of the product lists: one row per category,
// showing its "name"; choosing a row reports its index.
class BrandChooseBar : public View, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  explicit BrandChooseBar(const QRectF &frame, QWidget *parent = nullptr);

  // Each a map with "id" and "name".
  const QVariantList &brands() const { return brands_; }
  // Reloads the rows, so they always show the current categories.
  void setBrands(const QVariantList &brands);

  BrandChooseBarDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(BrandChooseBarDelegate *delegate) { delegate_ = delegate; }

  TableView *tableView() const { return tableView_; }

  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void initMainContentView();

  QVariantList brands_;
  WeakRef<BrandChooseBarDelegate> delegate_;
  TableView *tableView_ = nullptr;
};
