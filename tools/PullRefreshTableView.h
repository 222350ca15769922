/*
 * Declares the plain pull-refresh table. It adds its header when built and answers the base
 * class's questions through a delegate held by WeakRef rather than owned.
 */
#pragma once

#include "platform/WeakRef.h"
#include "tools/PullRefreshHeaderTable.h"
#include "tools/PullRefreshTableViewDelegate.h"

// A scrolling table with a pull-down refresh header.
class PullRefreshTableView : public PullRefreshHeaderTable {
  Q_OBJECT

 public:
  // Plain style with scrolling enabled.
  explicit PullRefreshTableView(const QRectF &frame, QWidget *parent = nullptr);
  PullRefreshTableView(const QRectF &frame, TableViewStyle style, QWidget *parent = nullptr);

  PullRefreshTableViewDelegate *pullDelegate() const { return pullDelegate_.get(); }
  void setPullDelegate(PullRefreshTableViewDelegate *delegate) { pullDelegate_ = delegate; }

  // Puts the refresh header on.
  void layoutview();

 protected:
  // Each hook forwards to pullDelegate_ or returns the default.
  void askRefresh() override;
  void askRowTapped(const IndexPath &indexPath) override;
  double askHeaderHeight(int section) override;
  double askRowHeight(const IndexPath &indexPath) override;

 private:
  // Held weakly, so the table does not keep its owner alive.
  WeakRef<PullRefreshTableViewDelegate> pullDelegate_;
};
