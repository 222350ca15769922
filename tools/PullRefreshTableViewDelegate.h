#pragma once

#include "platform/WeakRef.h"
#include "platform/ui/IndexPath.h"

class PullRefreshTableView;

// What a pull-refresh table asks its owner. Every operation is optional.
class PullRefreshTableViewDelegate : public virtual Trackable {
 public:
  virtual ~PullRefreshTableViewDelegate() = default;

  // Pulled and let go: refresh, then call stopLoading.
  virtual void pullRefreshTableViewRefreshData() {}
  virtual void pullRefreshTableView_didSelectRowAtIndexPath(PullRefreshTableView & /*table*/,
                                                            const IndexPath & /*indexPath*/) {}
  virtual double pullRefreshTableView_heightForHeaderInSection(PullRefreshTableView & /*table*/,
                                                               int /*section*/) {
    return 0;
  }
  virtual double pullRefreshTableView_heightForRowAtIndexPath(PullRefreshTableView & /*table*/,
                                                              const IndexPath & /*indexPath*/) {
    return 35;
  }
};
