#pragma once

#include <QDateTime>
#include <optional>

#include "platform/WeakRef.h"

class MyOvrRefreshTableHeaderView;

// What the pull-down refresh header asks its owner and tells it. A delegate
// that leaves the loading question unanswered counts as idle; one that gives
// no date empties the last-refresh line.
class MyOvrRefreshTableHeaderDelegate : public virtual Trackable {
 public:
  virtual ~MyOvrRefreshTableHeaderDelegate() = default;
  // The agent released a long enough pull: start the refresh now.
  virtual void MyOvrRefreshTableHeaderDidTriggerRefresh(MyOvrRefreshTableHeaderView & /*view*/) {}
  // Whether a load is running; nothing when the owner does not say.
  virtual std::optional<bool> MyOvrRefreshTableHeaderDataSourceIsLoading(MyOvrRefreshTableHeaderView & /*view*/) {
    return std::nullopt;
  }
  // When the data was last updated; nothing when the owner does not say.
  virtual std::optional<QDateTime> MyOvrRefreshTableHeaderDataSourceLastUpdated(
      MyOvrRefreshTableHeaderView & /*view*/) {
    return std::nullopt;
  }
};
