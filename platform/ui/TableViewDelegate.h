#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

class TableView;
class View;

// How a table's rows and sections measure and what it tells of taps. A table's
// delegate is its scroll view delegate too. Every operation is optional.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  // Default: the table's rowHeight().
  virtual double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath);
  // Default: the table's sectionHeaderHeight() / sectionFooterHeight().
  virtual double tableView_heightForHeaderInSection(TableView &tableView, int section);
  virtual double tableView_heightForFooterInSection(TableView &tableView, int section);
  // Views above and below a section's rows, as high as the heights above; the
  // table owns them from then on (see TableView::reloadData).
  virtual View *tableView_viewForHeaderInSection(TableView & /*tableView*/, int /*section*/) {
    return nullptr;
  }
  virtual View *tableView_viewForFooterInSection(TableView & /*tableView*/, int /*section*/) {
    return nullptr;
  }
  // A tap selected the row (not told for selectRowAtIndexPath_animated_scrollPosition).
  virtual void tableView_didSelectRowAtIndexPath(TableView & /*tableView*/, const IndexPath & /*indexPath*/) {
  }
  // A tap on the detail disclosure button of a row's cell.
  virtual void tableView_accessoryButtonTappedForRowWithIndexPath(TableView & /*tableView*/,
                                                                  const IndexPath & /*indexPath*/) {}
};
