#pragma once

#include "platform/ui/View.h"

class ActivityIndicatorView;
class Label;

// The load-more strip under a paged table's last row: a gray spinner and the
// line "上拉加载更多" (the label has tag 11), 40 points high as made by
// RefreshSingleView.
class RefreshTableHeaderView : public View {
  Q_OBJECT

 public:
  static constexpr int kLabelTag = 11;

  explicit RefreshTableHeaderView(const QRectF &frame, QWidget *parent = nullptr);

  ActivityIndicatorView *activityView() const { return activityView_; }

  // Shown, "加载中", spinning.
  void startRefresh();
  // Spinner stopped and the whole strip hidden.
  void stopRefresh();

 private:
  ActivityIndicatorView *activityView_;
};
