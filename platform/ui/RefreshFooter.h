#pragma once

#include <QMap>
#include <functional>

#include "platform/ui/ScrollViewAttachment.h"

class ActivityIndicatorView;
class Button;

// Load more: a strip just below a scroll view's content (a table's too),
// following the content's height. Dragged fully into view past the end and
// let go, or clicked, it stays in view (the bottom inset grows by its
// height), spins and calls its action until endRefreshing(). With no more
// data it says so, stays below the content and loads nothing until reset.
// Hidden while there is no content.
class RefreshFooter : public ScrollViewAttachment {
  Q_OBJECT

 public:
  enum class State { Idle, Refreshing, NoMoreData };
  static constexpr double kHeight = 44;

  // Puts a footer below the content of `scrollView`. `action` runs when
  // loading begins while `context` lives (see ScrollViewAttachment); once
  // the context is gone nothing loads.
  static RefreshFooter *attach(ScrollView *scrollView, QObject *context, std::function<void()> action);

  State state() const { return state_; }
  bool isRefreshing() const { return state_ == State::Refreshing; }
  // As a drag let go past the end: spins and calls the action. Only from Idle.
  void beginRefreshing();
  // Loading ended: Idle again, the room given back.
  void endRefreshing();
  // Loading ended and there is nothing further: says so until reset, and
  // keeps its room at the end so the list can be scrolled to that line.
  void endRefreshingWithNoMoreData();
  void resetNoMoreData();

  // The line shown in each state.
  QString titleForState(State state) const { return titles_.value(state); }
  void setTitle(const QString &title, State state);

  // The line, as a button that loads when clicked in Idle.
  Button *stateButton() const { return stateButton_; }
  ActivityIndicatorView *activityIndicator() const { return activityIndicator_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void scrollViewResized() override { placeBelowContent(); }
  // A release with the whole footer in view past the end of the content
  // loads; the scroll view then settles into the grown inset.
  void scrollViewDraggingEnded() override;

 private:
  RefreshFooter(ScrollView *scrollView, QObject *context, std::function<void()> action);

  void setState(State state);
  void placeBelowContent();
  // The bottom inset carries the footer's height while it shows Refreshing
  // or NoMoreData.
  void updateInset();
  void layoutContent();

  State state_ = State::Idle;
  QMap<State, QString> titles_;
  bool holdsInset_ = false;
  Button *stateButton_;
  ActivityIndicatorView *activityIndicator_;
};
