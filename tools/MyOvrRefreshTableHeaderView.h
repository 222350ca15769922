#pragma once

#include <QString>

#include "platform/WeakRef.h"
#include "platform/ui/View.h"
#include "tools/MyOvrRefreshTableHeaderDelegate.h"

class ActivityIndicatorView;
class Label;
class ScrollView;

// The pull-down refresh strip of a scroll view, placed just above its
// content (e.g. at 0, -60, 320, 60 inside it): it tells the agent to pull,
// to release, and that a refresh runs, with the time of the last refresh.
// It does not watch the scroll view itself: the scroll view's delegate
// forwards its events to the four hooks below.
class MyOvrRefreshTableHeaderView : public View {
  Q_OBJECT

 public:
  enum State { Pulling = 0, Normal = 1, Loading = 2 };

  // How far a pull must reach to refresh, and the strip kept in view while loading.
  static constexpr double kTriggerDistance = 65;
  static constexpr double kLoadingInset = 60;
  static constexpr const char *kLastRefreshKey = "MyOvrRefreshTableView_LastRefresh";

  // Normal, with the last-refresh line set from the current time (and written
  // to the user default).
  explicit MyOvrRefreshTableHeaderView(const QRectF &frame, QWidget *parent = nullptr);

  MyOvrRefreshTableHeaderDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(MyOvrRefreshTableHeaderDelegate *delegate) { delegate_ = delegate; }

  int state() const { return state_; }
  void setState(int state);

  // The last-refresh line from the delegate's date; empty when it gives none.
  void refreshLastUpdatedDate();

  // From the scroll view's delegate: will-begin-dragging, did-scroll and
  // did-end-dragging; the last when the owner's load has finished.
  void MyOvrRefreshScrollViewWillBeginScroll(ScrollView &scrollView);
  void MyOvrRefreshScrollViewDidScroll(ScrollView &scrollView);
  void MyOvrRefreshScrollViewDidEndDragging(ScrollView &scrollView);
  void MyOvrRefreshScrollViewDataSourceDidFinishedLoading(ScrollView &scrollView);

  Label *lastUpdatedLabel() const { return lastUpdatedLabel_; }
  Label *statusLabel() const { return statusLabel_; }
  ActivityIndicatorView *activityView() const { return activityView_; }

  // The status texts pass through the application's string table, so a
  // translation could replace them.
  static QString localizedText(const char *text);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void setLastUpdatedText(const QString &date);
  bool dataSourceIsLoading();

  WeakRef<MyOvrRefreshTableHeaderDelegate> delegate_;
  int state_ = Normal;
  bool loadFinished_ = false;  // the owner reported the load of this loading state over
  Label *lastUpdatedLabel_;
  Label *statusLabel_;
  ActivityIndicatorView *activityView_;
};
