#pragma once

#include <QVariantList>

#include "platform/WeakRef.h"
#include "platform/ui/IndexPath.h"

class TableView;
class TableViewCell;
class View;

// What a RefreshSingleView's table shows and tells, and its paging. The
// table operations receive the inner table, from which cells are dequeued.
// Every operation is optional.
class RefreshSingleViewDelegate : public virtual Trackable {
 public:
  virtual ~RefreshSingleViewDelegate() = default;

  // The table owns the cell, and the section views, once returned.
  virtual TableViewCell *refreshSingleView_cellForRowAtIndexPath(TableView & /*table*/,
                                                                 const IndexPath & /*indexPath*/) {
    return nullptr;
  }
  virtual View *refreshSingleView_viewForFooterInSection(TableView & /*table*/, qint64 /*section*/) {
    return nullptr;
  }
  virtual View *refreshSingleView_viewForHeaderInSection(TableView & /*table*/, qint64 /*section*/) {
    return nullptr;
  }
  virtual void refreshSingleView_didSelectRowAtIndexPath(TableView & /*table*/,
                                                         const IndexPath & /*indexPath*/) {}
  virtual void refreshSingleView_accessoryButtonTappedForRowWithIndexPath(TableView & /*table*/,
                                                                          const IndexPath & /*indexPath*/) {}
  // The rows changed after a page arrived: every row since the last reset,
  // always the view's own list (RefreshSingleView::dataArray()).
  virtual void DataChange(const QVariantList & /*rows*/) {}
  // Fetch page `page` and hand it back with RefreshSingleView::reloadViewData.
  virtual void refreshLoadData(qint64 /*page*/) {}
};
