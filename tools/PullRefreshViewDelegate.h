#pragma once

#include "platform/WeakRef.h"
#include "platform/ui/IndexPath.h"

class PullRefreshView;

// What a pull-refresh table with a load-more footer asks its owner. Every
// operation is optional.
class PullRefreshViewDelegate : public virtual Trackable {
 public:
  virtual ~PullRefreshViewDelegate() = default;

  // Pulled and let go: refresh, then call stopLoading.
  virtual void pullRefreshTableView(PullRefreshView & /*table*/) {}
  // Let go near the end of the content.
  virtual void pullLoadMoreTableView(PullRefreshView & /*table*/) {}
  virtual void pullRefreshTableView_didSelectRowAtIndexPath(PullRefreshView & /*table*/,
                                                            const IndexPath & /*indexPath*/) {}
  virtual double pullRefreshTableView_heightForHeaderInSection(PullRefreshView & /*table*/, int /*section*/) {
    return 0;
  }
  virtual double pullRefreshTableView_heightForRowAtIndexPath(PullRefreshView & /*table*/,
                                                              const IndexPath & /*indexPath*/) {
    return 35;
  }
};
