/*
 * Routes left-button presses, moves and releases to gesture recognisers attached to views, through
 * one application-wide event filter. addTo registers a recogniser under its view. On each press,
 * the tracker collects the recognisers on the pressed widget and on its ancestors up to the
 * window, and keeps those that take the touch and that their delegate allows. The move and the
 * release that follow go only to those. setState is where a recogniser leaves the possible state:
 * its delegate can veto it, the rival recognisers fail, buttons lose the touch, and then the
 * targets run. finish then resets each recogniser that is no longer in progress.
 */
#include "platform/ui/GestureRecognizer.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace {
// Ended, cancelled and failed recognisers get no further touch steps until they are reset.
bool inProgress(GestureRecognizer::State state) {
  using State = GestureRecognizer::State;
  return state == State::Possible || state == State::Began || state == State::Changed;
}
}  // namespace

View *Touch::view() const {
  // Answers the nearest View at or above the pressed widget, which may be an ordinary widget
  // inside a view.
  for (QWidget *widget = widget_; widget != nullptr; widget = widget->parentWidget()) {
    if (auto *view = qobject_cast<View *>(widget)) return view;
  }
  return nullptr;
}

QPointF Touch::locationInView(const QWidget *view) const {
  if (view == nullptr) {
    const QWidget *window = widget_ != nullptr ? widget_->window() : nullptr;
    // With no view given, the point is in window coordinates; with no widget, it is the global
    // position.
    return window != nullptr ? window->mapFromGlobal(global_) : global_;
  }
  QPointF location = view->mapFromGlobal(global_);
  // A view's own coordinates start at its bounds origin.
  if (const auto *asView = qobject_cast<const View *>(view)) location += asView->boundsOrigin();
  return location;
}

// Follows the left button through the application for every recogniser; see
// GestureRecognizer. One filter on the application sees the presses on any
// descendant of a view without a filter per widget, also on widgets added
// later. It is installed with the first recogniser and stays: installing or
// removing an application filter while an event passes the filters can make
// another filter miss it.
class GestureTouchTracker : public QObject {
 public:
  static GestureTouchTracker *existing() { return instance(); }
  static GestureTouchTracker &shared() {
    QPointer<GestureTouchTracker> &tracker = instance();
    if (tracker == nullptr) {
      // Parenting to qApp deletes the tracker with the application, and the guarded pointer then
      // reads null.
      tracker = new GestureTouchTracker(qApp);
      qApp->installEventFilter(tracker);
    }
    return *tracker;
  }

  // Nothing checks for duplicates here; addTo returns early when the recogniser already belongs to
  // the view.
  void attach(GestureRecognizer *recognizer, const View &view) { byView_[&view].append(recognizer); }

  void detach(GestureRecognizer *recognizer) {
    // The lookup uses owner_, so owner_ must still name the view when this runs, which is why
    // removeFrom clears it only afterwards.
    const auto found = byView_.find(recognizer->owner_);
    if (found != byView_.end()) {
      found->removeAll(recognizer);
      // Dropping empty lists keeps byView_.isEmpty() accurate for the filter's early exit.
      if (found->isEmpty()) byView_.erase(found);
    }
    active_.removeAll(recognizer);
  }

  QList<GestureRecognizer *> recognizersOf(const QObject *view) const { return byView_.value(view); }

  // See GestureRecognizer::cancelPendingTouchIn.
  void cancelPendingIn(const QWidget &container) {
    if (!down_) return;
    // Runs over a copy because the recognisers' callbacks may change active_.
    const QList<QPointer<GestureRecognizer>> receivers = active_;
    for (const QPointer<GestureRecognizer> &recognizer : receivers) {
      // Only recognisers still deciding are cancelled; a gesture that has already begun keeps its
      // touch.
      if (recognizer == nullptr || !recognizer->enabled_ ||
          recognizer->state_ != GestureRecognizer::State::Possible)
        continue;
      const View *view = recognizer->view_;
      // Skips recognisers whose view is gone or lies outside the container.
      if (view == nullptr || (view != &container && !container.isAncestorOf(view))) continue;
      recognizer->touch_ = touch_;
      recognizer->touchCancelled(touch_);
    }
  }

  // `recognizer` left the possible state: the others on its touch fail, and
  // the buttons under the finger lose the touch when it cancels them.
  void recognised(GestureRecognizer *recognizer) {
    // A recogniser that is not on the current touch changes nothing for the others.
    if (!active_.contains(recognizer)) return;
    for (const QPointer<GestureRecognizer> &other : active_) {
      if (other != nullptr && other != recognizer && other->state_ == GestureRecognizer::State::Possible) {
        // Rivals are set to Failed directly, so none of their targets run.
        other->state_ = GestureRecognizer::State::Failed;
      }
    }
    if (!recognizer->cancelsTouchesInView_) return;
    const QPointer<View> view = recognizer->view_;
    // Walks from the pressed widget up to the recogniser's view and cancels each Button on the
    // way; it stops at the view, so buttons above it keep their tracking.
    for (QWidget *widget = touch_.widget(); widget != nullptr; widget = widget->parentWidget()) {
      if (auto *button = qobject_cast<Button *>(widget)) button->cancelTrackingWithEvent(nullptr);
      if (widget == view) break;
    }
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    QEvent::Type type = event->type();
    // A widget gets the second press of a double click as a double click.
    if (type == QEvent::MouseButtonDblClick) type = QEvent::MouseButtonPress;
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
      return false;
    }
    // With no recognisers and no touch in progress, the filter does no work.
    if ((byView_.isEmpty() && !down_) || !watched->isWidgetType()) return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // Qt hands an event nobody took to each parent in turn: follow it once.
    if (type == lastType_ && mouse->timestamp() == lastTime_ && mouse->globalPosition() == lastGlobal_) {
      return false;
    }
    // Remembers this event so that the same event reaching a parent is skipped.
    lastType_ = type;
    lastTime_ = mouse->timestamp();
    lastGlobal_ = mouse->globalPosition();
    if (type == QEvent::MouseButtonPress) {
      press(static_cast<QWidget *>(watched), mouse);
    } else if (down_ && type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
      touch_ = Touch(touch_.widget(), mouse->globalPosition(), mouse->timestamp());
      forward(&GestureRecognizer::touchMoved);
    } else if (down_ && type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
      touch_ = Touch(touch_.widget(), mouse->globalPosition(), mouse->timestamp());
      forward(&GestureRecognizer::touchEnded);
      // The end is forwarded before finish so the recognisers see it before they are reset.
      finish();
    }
    return false;
  }

 private:
  using QObject::QObject;

  static QPointer<GestureTouchTracker> &instance() {
    static QPointer<GestureTouchTracker> tracker;
    return tracker;
  }

  void press(QWidget *receiver, QMouseEvent *event) {
    // The last touch ended where nobody saw it (a window that went away).
    if (down_) {
      forward(&GestureRecognizer::touchCancelled);
      finish();
    }
    // A press of another button closes any old touch but starts none.
    if (event->button() != Qt::LeftButton) return;
    down_ = true;
    touch_ = Touch(receiver, event->globalPosition(), event->timestamp());
    // Candidates are ordered from the innermost widget outward and held as guarded pointers,
    // because a delegate may delete one.
    QList<QPointer<GestureRecognizer>> candidates;
    for (QWidget *widget = receiver; widget != nullptr; widget = widget->parentWidget()) {
      const auto found = byView_.constFind(widget);
      if (found != byView_.cend()) {
        for (GestureRecognizer *recognizer : *found) candidates.append(recognizer);
      }
      // Stops at the window, so recognisers on an outer window never see presses inside a child
      // window.
      if (widget->isWindow()) break;
    }
    for (const QPointer<GestureRecognizer> &recognizer : candidates) {
      if (recognizer == nullptr || !recognizer->enabled_ || !recognizer->takesTouch(touch_)) continue;
      GestureRecognizerDelegate *delegate = recognizer->delegate();
      if (delegate != nullptr && !delegate->gestureRecognizer_shouldReceiveTouch(*recognizer, touch_))
        continue;
      // The delegate's call may have deleted the recogniser.
      if (recognizer == nullptr) continue;
      active_.append(recognizer);
      recognizer->beginTouch(touch_);
    }
  }

  void forward(void (GestureRecognizer::*step)(const Touch &)) {
    const QList<QPointer<GestureRecognizer>> receivers = active_;
    for (const QPointer<GestureRecognizer> &recognizer : receivers) {
      // Each receiver's touch_ is updated before the step, so it reads the same touch the tracker
      // holds.
      if (recognizer == nullptr || !recognizer->enabled_ || !inProgress(recognizer->state_)) continue;
      recognizer->touch_ = touch_;
      (recognizer->*step)(touch_);
    }
  }

  void finish() {
    const QList<QPointer<GestureRecognizer>> receivers = active_;
    // active_ is cleared and down_ reset before any finishTouch runs, so those calls see no touch
    // in progress.
    active_.clear();
    down_ = false;
    for (const QPointer<GestureRecognizer> &recognizer : receivers) {
      if (recognizer != nullptr) recognizer->finishTouch();
    }
  }

  QHash<const QObject *, QList<GestureRecognizer *>> byView_;
  // The recognisers that took the touch going on.
  QList<QPointer<GestureRecognizer>> active_;
  Touch touch_;
  bool down_ = false;
  QEvent::Type lastType_ = QEvent::None;
  quint64 lastTime_ = 0;
  QPointF lastGlobal_;
};

GestureRecognizer::GestureRecognizer(Action action, QObject *context) {
  if (action) addTarget(std::move(action), context);
}

GestureRecognizer::~GestureRecognizer() {
  // existing() is used rather than shared(), so destroying a recogniser never creates the tracker.
  if (GestureTouchTracker *tracker = GestureTouchTracker::existing();
      tracker != nullptr && owner_ != nullptr) {
    tracker->detach(this);
  }
}

void GestureRecognizer::addTarget(Action action, QObject *context) {
  // hasContext records that a context was given, so a target whose context later reads null is
  // skipped instead of run.
  targets_.append({std::move(action), context, context != nullptr});
}

void GestureRecognizer::addTo(View &view, GestureRecognizer *recognizer) {
  // Adding a recogniser to its own view does nothing; adding it to another view moves it there.
  if (recognizer == nullptr || recognizer->owner_ == &view) return;
  GestureTouchTracker &tracker = GestureTouchTracker::shared();
  if (recognizer->owner_ != nullptr) tracker.detach(recognizer);
  recognizer->view_ = &view;
  recognizer->owner_ = &view;
  recognizer->setParent(&view);
  tracker.attach(recognizer, view);
}

void GestureRecognizer::removeFrom(View &view, GestureRecognizer *recognizer) {
  if (recognizer == nullptr || recognizer->owner_ != &view) return;
  GestureTouchTracker::shared().detach(recognizer);
  recognizer->view_ = nullptr;
  recognizer->owner_ = nullptr;
  // The state is reset directly rather than through setState, so no target runs.
  recognizer->state_ = State::Possible;
  recognizer->reset();
  recognizer->setParent(nullptr);
  // Deletion is deferred, so a removal made from inside the recogniser's own action returns before
  // the object goes away.
  recognizer->deleteLater();
}

QList<GestureRecognizer *> GestureRecognizer::recognizersOf(const View &view) {
  const GestureTouchTracker *tracker = GestureTouchTracker::existing();
  return tracker != nullptr ? tracker->recognizersOf(&view) : QList<GestureRecognizer *>();
}

void GestureRecognizer::cancelPendingTouchIn(const QWidget &scrollView) {
  if (GestureTouchTracker *tracker = GestureTouchTracker::existing()) tracker->cancelPendingIn(scrollView);
}

void GestureRecognizer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) return;
  // Disabling mid-gesture cancels it, which runs the targets; a recogniser that has not begun is
  // only reset.
  if (state_ == State::Began || state_ == State::Changed) {
    setState(State::Cancelled);
  } else if (state_ == State::Possible) {
    reset();
  }
}

void GestureRecognizer::touchCancelled(const Touch & /*touch*/) {
  if (state_ == State::Began || state_ == State::Changed) {
    setState(State::Cancelled);
  } else {
    // Anything that has not begun simply fails, and no target is called.
    state_ = State::Failed;
  }
}

bool GestureRecognizer::setState(State state) {
  const QPointer<GestureRecognizer> self(this);
  // The delegate is asked only when leaving Possible for Began or Ended, so a tap that goes
  // straight to Ended is asked too.
  if (state_ == State::Possible && (state == State::Began || state == State::Ended)) {
    GestureRecognizerDelegate *delegate = delegate_.get();
    const bool begins = delegate == nullptr || delegate->gestureRecognizerShouldBegin(*this);
    // The delegate may have deleted this recogniser; false tells the caller it is gone.
    if (self == nullptr) return false;
    state_ = begins ? state : State::Failed;
    // A veto leaves the recogniser Failed without telling the tracker or running any targets.
    if (!begins) return true;
    if (GestureTouchTracker *tracker = GestureTouchTracker::existing()) tracker->recognised(this);
  } else {
    state_ = state;
  }
  // Returning to Possible or failing runs no targets.
  if (state == State::Possible || state == State::Failed) return true;
  // Targets added by an action wait for the next change.
  const QList<Target> targets = targets_;
  for (const Target &target : targets) {
    if (target.hasContext && target.context == nullptr) continue;
    target.action(*this);
    // An action may delete the recogniser, and the loop then stops and answers false.
    if (self == nullptr) return false;
  }
  return true;
}

void GestureRecognizer::beginTouch(const Touch &touch) {
  // A recogniser left Ended, Failed or Cancelled by the last touch is reset before it takes the
  // new one.
  if (!inProgress(state_)) finishTouch();
  touch_ = touch;
  touchBegan(touch);
}

void GestureRecognizer::finishTouch() {
  // A recogniser still in progress after the release keeps its state.
  if (inProgress(state_)) return;
  state_ = State::Possible;
  reset();
}
