#pragma once

#include <QDateTime>
#include <QString>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDelegate.h"

class ActivityIndicatorView;
class ImageView;
class Label;

// A table that is its own delegate and carries a pull-down refresh header
// above its content: pulled 52 points down and let go, it reloads until its
// owner calls stopLoading. The two pull-refresh tables build on it and ask
// their own delegates.
class PullRefreshHeaderTable : public TableView, public TableViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kRefreshHeaderHeight = 52;
  static constexpr double kDefaultRowHeight = 35;

  View *refreshHeaderView() const { return refreshHeaderView_; }
  Label *refreshLabel() const { return refreshLabel_; }
  Label *lastRefreshTime() const { return lastRefreshTime_; }
  ImageView *refreshArrow() const { return refreshArrow_; }
  ActivityIndicatorView *refreshSpinner() const { return refreshSpinner_; }
  bool isDragging() const { return isDragging_; }
  bool isLoading() const { return isLoading_; }

  QString textPull() const { return textPull_; }
  void setTextPull(const QString &text) { textPull_ = text; }
  QString textRelease() const { return textRelease_; }
  void setTextRelease(const QString &text) { textRelease_ = text; }
  QString textLoading() const { return textLoading_; }
  void setTextLoading(const QString &text) { textLoading_ = text; }
  QString textUpdateTime() const { return textUpdateTime_; }
  void setTextUpdateTime(const QString &text) { textUpdateTime_ = text; }

  // The texts of a pulled header and the header itself.
  void addPullToRefreshHeader();
  // `prefix` and the moment as "MM/dd/yyyy HH:mm".
  static QString formatDate(const QString &prefix, const QDateTime &moment);

  // Holds the header open, spinning, and asks for the refresh.
  void startLoading();
  // The owner's refresh is done: the header closes and shows the time.
  void stopLoading();
  void stopLoadingComplete_finished_context(bool finished);

  void scrollViewWillBeginDragging(ScrollView &scrollView) override;
  void scrollViewDidScroll(ScrollView &scrollView) override;
  void scrollViewDidEndDragging_willDecelerate(ScrollView &scrollView, bool decelerate) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForHeaderInSection(TableView &tableView, int section) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  PullRefreshHeaderTable(const QRectF &frame, TableViewStyle style, QWidget *parent);

  // What the subclass's delegate is asked; an absent delegate answers the
  // defaults.
  virtual void askRefresh() = 0;
  virtual void askRowTapped(const IndexPath &indexPath) = 0;
  virtual double askHeaderHeight(int section) = 0;
  virtual double askRowHeight(const IndexPath &indexPath) = 0;
  // After a release that did not start a refresh.
  virtual void releasedWithoutRefresh() {}

 private:
  void showLastRefreshTime();

  View *refreshHeaderView_ = nullptr;
  Label *refreshLabel_ = nullptr;
  Label *lastRefreshTime_ = nullptr;
  ImageView *refreshArrow_ = nullptr;
  ActivityIndicatorView *refreshSpinner_ = nullptr;
  bool isDragging_ = false;
  bool isLoading_ = false;
  QString textPull_;
  QString textRelease_;
  QString textLoading_;
  QString textUpdateTime_;
};
