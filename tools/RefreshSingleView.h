#pragma once

#include <QVariant>
#include <QVariantList>

#include "platform/WeakRef.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"
#include "tools/RefreshSingleViewDataSource.h"
#include "tools/RefreshSingleViewDelegate.h"

class TableView;

// A plain table that pages its rows in from the owner. The owner fetches a
// page when asked (refreshLoadData) and hands it over with reloadViewData;
// the view keeps every row since the last reset, tells the owner of them
// (DataChange) and, after a full page (at least loadIndex rows), shows a
// load-more strip (RefreshTableHeaderView) under the last row. Letting go of
// a drag more than 10 points past the bottom asks for the next page, once
// per outstanding request. Sections, rows, heights, cells and taps are the
// owner's, through the data source and the delegate (neither owned).
class RefreshSingleView : public View, public TableViewDataSource, public TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kFooterHeight = 40;
  // A release must pull the content further than this past its end to load.
  static constexpr double kLoadMoreOverscroll = 10;

  explicit RefreshSingleView(const QRectF &frame, QWidget *parent = nullptr);
  ~RefreshSingleView() override;

  // The inner table, filling the view as it was made.
  TableView *contentTable() const { return contentTable_; }

  RefreshSingleViewDataSource *dataSource() const { return dataSource_.get(); }
  void setDataSource(RefreshSingleViewDataSource *dataSource) { dataSource_ = dataSource; }
  RefreshSingleViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(RefreshSingleViewDelegate *delegate) { delegate_ = delegate; }

  // The number of the next page to ask for; 0 at first.
  qint64 pageNumLoad() const { return pageNumLoad_; }
  void setPageNumLoad(qint64 page) { pageNumLoad_ = page; }
  // The page size: loading more is offered only with at least this many
  // rows, and the strip stays only after a page of at least this many.
  qint64 loadIndex() const { return loadIndex_; }
  void setLoadIndex(qint64 count) { loadIndex_ = count; }

  // The page handed over last.
  const QVariantList &moreDataArray() const { return moreDataArray_; }
  // Every row since the last reset, in arrival order.
  const QVariantList &dataArray() const { return dataArray_; }

  // One fetched page: a list of rows, or nothing (an invalid or null value,
  // or anything but a list, counts as an empty page). A non-empty page is
  // appended and moves to the next page number; an empty one asks for no
  // further page until a non-empty one arrives. Either way the owner hears
  // DataChange and the table reloads.
  void reloadViewData(const QVariant &page);
  // For a new search: page 0 and no rows. The table keeps showing the old
  // rows until the next reloadViewData.
  void resetViewDataStream();

  // TableViewDataSource
  int numberOfSectionsInTableView(TableView &tableView) override;
  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  // TableViewDelegate
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForHeaderInSection(TableView &tableView, int section) override;
  double tableView_heightForFooterInSection(TableView &tableView, int section) override;
  View *tableView_viewForHeaderInSection(TableView &tableView, int section) override;
  View *tableView_viewForFooterInSection(TableView &tableView, int section) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_accessoryButtonTappedForRowWithIndexPath(TableView &tableView,
                                                          const IndexPath &indexPath) override;
  // ScrollViewDelegate: the load-more trigger.
  void scrollViewDidEndDragging_willDecelerate(ScrollView &scrollView, bool decelerate) override;

 private:
  void beginLoadMore();
  void createTableFooter();
  void removeTableFooter();

  TableView *contentTable_;
  WeakRef<RefreshSingleViewDataSource> dataSource_;
  WeakRef<RefreshSingleViewDelegate> delegate_;
  // A page request is out, or an empty page ended the paging.
  bool loadingMore_ = false;
  qint64 pageNumLoad_ = 0;
  qint64 loadIndex_ = 0;
  QVariantList moreDataArray_;
  QVariantList dataArray_;
};
