#pragma once

#include <QPointer>

#include "platform/WeakRef.h"
#include "tools/LoadMoreView.h"
#include "tools/PullRefreshHeaderTable.h"
#include "tools/PullRefreshViewDelegate.h"

// A table with a pull-down refresh header and a load-more footer under every
// section: let go within 20 points of the end of the content, it asks its
// delegate for more.
class PullRefreshView : public PullRefreshHeaderTable {
  Q_OBJECT

 public:
  static constexpr double kLoadMoreDistance = 20;

  PullRefreshView(const QRectF &frame, TableViewStyle style, QWidget *parent = nullptr);

  PullRefreshViewDelegate *pDelegate() const { return pDelegate_.get(); }
  void setPDelegate(PullRefreshViewDelegate *delegate) { pDelegate_ = delegate; }

  // The footer made last; none once the table let it go.
  LoadMoreView *loadMoreViewTemp() const { return loadMoreViewTemp_; }
  void startLoadMore();
  void stopLoadMore();

  View *tableView_viewForFooterInSection(TableView &tableView, int section) override;

 protected:
  void askRefresh() override;
  void askRowTapped(const IndexPath &indexPath) override;
  double askHeaderHeight(int section) override;
  double askRowHeight(const IndexPath &indexPath) override;
  void releasedWithoutRefresh() override;

 private:
  QPointer<LoadMoreView> loadMoreViewTemp_;
  WeakRef<PullRefreshViewDelegate> pDelegate_;
};
