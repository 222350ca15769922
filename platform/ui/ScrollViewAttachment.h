#pragma once

#include <QPointer>
#include <functional>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

// A strip a scroll view carries at an edge of its content, with an action
// that runs as long as a context object lives (RefreshHeader,
// RefreshFooter). It watches the scroll view through its signals and an
// event filter, so the screen keeps the delegate, and goes with the scroll
// view as its subview.
class ScrollViewAttachment : public View {
  Q_OBJECT

 protected:
  // `action` runs as long as `context` lives (without a context, always);
  // once the context is gone, canAct() says no.
  ScrollViewAttachment(const QRectF &frame, ScrollView *scrollView, QObject *context,
                       std::function<void()> action);

  // Null once the scroll view is gone (the strip taken out of it first).
  ScrollView *scrollView() const { return scrollView_; }

  // Adds the strip to the scroll view and starts watching it; called by the
  // subclass once its own subviews are made.
  void startWatching();

  bool canAct() const { return !hasContext_ || context_ != nullptr; }
  // The action, if there is one. It may end the screen: the last thing done.
  void runAction() {
    if (action_) action_();
  }

  // The scroll view changed size.
  virtual void scrollViewResized() = 0;
  // The finger let go of the scroll view.
  virtual void scrollViewDraggingEnded() = 0;

  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QPointer<ScrollView> scrollView_;
  QPointer<QObject> context_;
  bool hasContext_;
  std::function<void()> action_;
};
