#pragma once

#include <QVariantList>

#include "platform/WeakRef.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"

class SearchTypeBar;
class TableView;

class SearchTypeBarDelegate : public virtual Trackable {
 public:
  virtual ~SearchTypeBarDelegate() = default;
  // A group was chosen: by a tap, or row 0 as the groups arrive.
  virtual void searchTypeBar_didSelectAtIndex(SearchTypeBar & /*bar*/, qint64 /*index*/) {}
};

// The search page's left column: one 86-point row per search group, with
// the group's icon above its name. The chosen row shows the hover
// background and the group's chosen-state icon until another is chosen.
// Server groups bring icon addresses, shown at half their pixel size; the
// history group names application images, shown at their own size.
class SearchTypeBar : public View, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  enum Tag {
    kNameTag = 4000,
    kChosenIconTag = 4001,
    kIconTag = 4002,
    kTableTag = 4003,
  };
  static constexpr double kWidth = 90;
  static constexpr double kRowHeight = 86;
  static constexpr const char *kCellIdentifier = "SearchTypeCell";
  // The group name that marks the local history group.
  static const QString &historyGroupName();
  static bool isHistoryGroup(const QVariantMap &group);

  explicit SearchTypeBar(const QRectF &frame, QWidget *parent = nullptr);

  const QVariantList &searchTypes() const { return searchTypes_; }
  // Reloads the rows; with at least one group, row 0 is chosen and reported.
  void setSearchTypes(const QVariantList &searchTypes);

  SearchTypeBarDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(SearchTypeBarDelegate *delegate) { delegate_ = delegate; }

  TableView *tableView() const { return tableView_; }

  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void initMainView();
  // The rows in sight show whether they are the chosen one.
  void showChosenRow();
  void report(qint64 index);

  QVariantList searchTypes_;
  WeakRef<SearchTypeBarDelegate> delegate_;
  TableView *tableView_ = nullptr;
};
