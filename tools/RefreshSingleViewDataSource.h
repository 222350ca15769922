#pragma once

#include "platform/WeakRef.h"
#include "platform/ui/IndexPath.h"

class RefreshSingleView;

// The shape of a RefreshSingleView's table: sections, rows and heights.
// Every operation is optional; what is not answered counts as 0.
class RefreshSingleViewDataSource : public virtual Trackable {
 public:
  virtual ~RefreshSingleViewDataSource() = default;

  virtual double refreshSingleView_heightForFooterInSection(RefreshSingleView & /*view*/,
                                                            qint64 /*section*/) {
    return 0.0;
  }
  virtual double refreshSingleView_heightForHeaderInSection(RefreshSingleView & /*view*/,
                                                            qint64 /*section*/) {
    return 0.0;
  }
  virtual double refreshSingleView_heightForRowAtIndexPath(RefreshSingleView & /*view*/,
                                                           const IndexPath & /*indexPath*/) {
    return 0.0;
  }
  virtual qint64 refreshSingleView_numberOfRowsInSection(RefreshSingleView & /*view*/, qint64 /*section*/) {
    return 0;
  }
  virtual qint64 numberOfSectionsInRefreshSingleView(RefreshSingleView & /*view*/) { return 0; }
};
