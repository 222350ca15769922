#pragma once

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/View.h"

class Label;

// A load-more footer: a gray spinner at the left and "正在加载更多" beside
// it, both showing only while loading.
class LoadMoreView : public View {
  Q_OBJECT

 public:
  static constexpr int kSpinnerTag = 11;

  explicit LoadMoreView(const QRectF &frame, QWidget *parent = nullptr);

  ActivityIndicatorView *loadingView() const { return loadingView_; }
  Label *label() const { return label_; }

  void startLoading();
  void stopLoading();
  bool isAnimating() const;
  void setActivityIndicatorViewStyle(ActivityIndicatorView::Style style);

 private:
  ActivityIndicatorView *loadingView_;
  Label *label_;
};
