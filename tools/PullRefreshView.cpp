/*
 * Adds a load-more footer to the pull-refresh table, keeps a guarded pointer to the footer made
 * last, and passes refresh, load-more, tap and height questions to a weakly held
 * PullRefreshViewDelegate.
 */
#include "tools/PullRefreshView.h"

PullRefreshView::PullRefreshView(const QRectF &frame, TableViewStyle style, QWidget *parent)
    : PullRefreshHeaderTable(frame, style, parent) {
  addPullToRefreshHeader();
}

void PullRefreshView::startLoadMore() {
  // Acts only on the footer made last; once that footer is gone, nothing happens.
  if (loadMoreViewTemp_) loadMoreViewTemp_->startLoading();
}

void PullRefreshView::stopLoadMore() {
  if (loadMoreViewTemp_) loadMoreViewTemp_->stopLoading();
}

View *PullRefreshView::tableView_viewForFooterInSection(TableView & /*tableView*/, int /*section*/) {
  // A new footer is made for every section asked for, so with several sections only the last one
  // can be reached through loadMoreViewTemp_.
  auto *footer = new LoadMoreView(QRectF(0, 0, 320, 30));
  loadMoreViewTemp_ = footer;
  return footer;
}

void PullRefreshView::releasedWithoutRefresh() {
  if (isLoading() || isDragging()) return;
  const double y = contentOffset().y();
  // The distance left below the visible area is content height minus offset minus frame height.
  // For example, 1000 - 590 - 400 = 10, which is under 20, so the delegate is asked for more.
  if (contentSize().height() - y - frame().height() < kLoadMoreDistance) {
    if (auto *delegate = pDelegate_.get()) delegate->pullLoadMoreTableView(*this);
  }
}

void PullRefreshView::askRefresh() {
  // With no delegate the header keeps spinning until stopLoading is called.
  if (auto *delegate = pDelegate_.get()) delegate->pullRefreshTableView(*this);
}

void PullRefreshView::askRowTapped(const IndexPath &indexPath) {
  if (auto *delegate = pDelegate_.get())
    delegate->pullRefreshTableView_didSelectRowAtIndexPath(*this, indexPath);
}

double PullRefreshView::askHeaderHeight(int section) {
  auto *delegate = pDelegate_.get();
  return delegate != nullptr ? delegate->pullRefreshTableView_heightForHeaderInSection(*this, section) : 0;
}

double PullRefreshView::askRowHeight(const IndexPath &indexPath) {
  auto *delegate = pDelegate_.get();
  return delegate != nullptr ? delegate->pullRefreshTableView_heightForRowAtIndexPath(*this, indexPath)
                             : kDefaultRowHeight;
}
