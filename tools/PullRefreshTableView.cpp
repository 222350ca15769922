/*
 * Answers the base table's hooks from a PullRefreshTableViewDelegate, using a 0 header height and
 * 35-point rows when no delegate is held.
 */
#include "tools/PullRefreshTableView.h"

PullRefreshTableView::PullRefreshTableView(const QRectF &frame, QWidget *parent)
    : PullRefreshTableView(frame, TableViewStyle::Plain, parent) {
  // Plain style, with scrolling turned on explicitly.
  setScrollEnabled(true);
}

PullRefreshTableView::PullRefreshTableView(const QRectF &frame, TableViewStyle style, QWidget *parent)
    : PullRefreshHeaderTable(frame, style, parent) {
  // The refresh header is added during construction.
  layoutview();
}

void PullRefreshTableView::layoutview() { addPullToRefreshHeader(); }

void PullRefreshTableView::askRefresh() {
  // With no delegate the request is dropped, and the header keeps spinning until stopLoading is
  // called.
  if (auto *delegate = pullDelegate_.get()) delegate->pullRefreshTableViewRefreshData();
}

void PullRefreshTableView::askRowTapped(const IndexPath &indexPath) {
  if (auto *delegate = pullDelegate_.get())
    delegate->pullRefreshTableView_didSelectRowAtIndexPath(*this, indexPath);
}

double PullRefreshTableView::askHeaderHeight(int section) {
  auto *delegate = pullDelegate_.get();
  return delegate != nullptr ? delegate->pullRefreshTableView_heightForHeaderInSection(*this, section) : 0;
}

double PullRefreshTableView::askRowHeight(const IndexPath &indexPath) {
  auto *delegate = pullDelegate_.get();
  // Falls back to the base class's 35-point default.
  return delegate != nullptr ? delegate->pullRefreshTableView_heightForRowAtIndexPath(*this, indexPath)
                             : kDefaultRowHeight;
}
