#pragma once

#include <QDateTime>
#include <QMap>
#include <functional>

#include "platform/ui/ScrollViewAttachment.h"

class ActivityIndicatorView;
class Label;
class QVariantAnimation;
class RefreshArrow;

// Pull to refresh: a strip above a scroll view's content (a table's too)
// that the user pulls into view. Pulled past its height it says so; let go
// there, it stays in view (the top inset grows by its height), spins and
// calls its action until endRefreshing(). Under the state it shows when the
// last refresh ended, kept in the user defaults so it survives a restart.
class RefreshHeader : public ScrollViewAttachment {
  Q_OBJECT

 public:
  enum class State { Idle, Pulling, Refreshing };
  static constexpr double kHeight = 60;
  static constexpr const char *kDefaultLastUpdatedTimeKey = "RefreshHeaderLastUpdatedTime";

  // Puts a header above the content of `scrollView`. `action` runs when a
  // refresh begins while `context` lives (see ScrollViewAttachment); once
  // the context is gone a pull refreshes nothing.
  static RefreshHeader *attach(ScrollView *scrollView, QObject *context, std::function<void()> action);

  State state() const { return state_; }
  bool isRefreshing() const { return state_ == State::Refreshing; }
  // As a pull let go: scrolls the header into view, spins, calls the action.
  void beginRefreshing();
  // Gives the room back, records the time and says Idle again.
  void endRefreshing();

  // The line shown in each state.
  QString titleForState(State state) const { return titles_.value(state); }
  void setTitle(const QString &title, State state);

  // Headers sharing a key share their last refresh time.
  QString lastUpdatedTimeKey() const { return lastUpdatedTimeKey_; }
  void setLastUpdatedTimeKey(const QString &key);
  // Invalid before the first refresh under the key ended.
  QDateTime lastUpdatedTime() const;

  Label *stateLabel() const { return stateLabel_; }
  Label *lastUpdatedTimeLabel() const { return lastUpdatedTimeLabel_; }
  ActivityIndicatorView *activityIndicator() const { return activityIndicator_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void scrollViewResized() override;
  // The scroll view settles into the grown inset on its own after a release.
  void scrollViewDraggingEnded() override;

 private:
  RefreshHeader(ScrollView *scrollView, QObject *context, std::function<void()> action);

  void contentOffsetChanged();
  void startRefreshing(bool scrollIntoView);
  void setState(State state);
  void turnArrow(double degrees, bool animated);
  void updateLastUpdatedTimeText();
  void layoutContent();

  State state_ = State::Idle;
  QMap<State, QString> titles_;
  QString lastUpdatedTimeKey_ = QString::fromLatin1(kDefaultLastUpdatedTimeKey);
  // The top inset carries the header's height.
  bool holdsInset_ = false;
  Label *stateLabel_;
  Label *lastUpdatedTimeLabel_;
  RefreshArrow *arrow_;
  ActivityIndicatorView *activityIndicator_;
  QVariantAnimation *arrowTurn_;
};
