#pragma once

#include "platform/WeakRef.h"

class PopoverListCell;
class PopoverListView;

// What a popover list shows: its rows, each filled into a cell the list made.
class PopoverListDataSource : public virtual Trackable {
 public:
  virtual ~PopoverListDataSource() = default;

  virtual int popoverListView_numberOfRows(PopoverListView &list) = 0;
  // Fills the row's cell: its picture and its text. The cell comes empty.
  virtual void popoverListView_configureCell_forRow(PopoverListView &list, PopoverListCell &cell,
                                                    int row) = 0;
};
