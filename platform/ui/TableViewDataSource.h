#pragma once

#include "platform/WeakRef.h"
#include "platform/ui/IndexPath.h"

class TableView;
class TableViewCell;

// What a table shows: its sections, the rows of each and the cell of a row.
class TableViewDataSource : public virtual Trackable {
 public:
  virtual ~TableViewDataSource() = default;

  virtual int numberOfSectionsInTableView(TableView & /*tableView*/) { return 1; }
  virtual int tableView_numberOfRowsInSection(TableView &tableView, int section) = 0;
  // The cell for a row coming into sight: one from
  // dequeueReusableCellWithIdentifier, refilled, or a new one. The table owns it.
  virtual TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView,
                                                         const IndexPath &indexPath) = 0;
};
