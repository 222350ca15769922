#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

#include "platform/WeakRef.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/View.h"

class QWidget;

// One finger (the left mouse button) as the recognisers see it: where it
// went down and where it is now.
class Touch {
 public:
  Touch() = default;
  Touch(QWidget *widget, const QPointF &globalPosition, quint64 timestamp)
      : widget_(widget), global_(globalPosition), timestamp_(timestamp) {}

  // The widget the finger went down on.
  QWidget *widget() const { return widget_; }
  // That widget when it is a view, else the innermost view holding it (the
  // text field around its line edit).
  View *view() const;
  // Where the finger is now, in the view's own coordinates (its bounds);
  // nullptr: in the window's.
  QPointF locationInView(const QWidget *view) const;
  QPointF globalPosition() const { return global_; }
  // Event time in milliseconds.
  quint64 timestamp() const { return timestamp_; }

 private:
  QPointer<QWidget> widget_;
  QPointF global_;
  quint64 timestamp_ = 0;
};

// Turns the touches in a view, its subviews included, into a gesture: a tap,
// a long press, a pan, a swipe. The view owns the recognisers added to it.
//
// One event filter on the application follows the mouse for every
// recogniser: a press goes to the recognisers of the pressed widget's views
// and of their ancestors (innermost first), which then see the touch's moves
// and its release; the widgets get the events as usual. It never takes an
// event from the widgets: only buttons hear that a recogniser took their
// touch. The first recogniser to leave the possible state makes the others
// on the same touch fail. Scroll views follow the mouse on their own: a
// scroll view under the finger may drag along with a pan, and once it drags,
// the recognisers inside it still waiting on the touch fail.
class GestureRecognizer : public QObject {
  Q_OBJECT

 public:
  enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
  static constexpr State Recognized = State::Ended;
  using Action = std::function<void(GestureRecognizer &)>;

  // `action` (when given) is the first target, see addTarget.
  explicit GestureRecognizer(Action action = {}, QObject *context = nullptr);
  ~GestureRecognizer() override;

  // Calls `action` at each state change but to failed (a tap once, a pan at
  // its start, each move and its end), as long as `context` (when given)
  // lives.
  void addTarget(Action action, QObject *context = nullptr);

  // Gives the recogniser to the view (taken from any view it was on).
  static void addTo(View &view, GestureRecognizer *recognizer);
  // Takes it off the view and deletes it later, so this may run in its own
  // action; nothing happens when it is not on that view.
  static void removeFrom(View &view, GestureRecognizer *recognizer);
  // The view's recognisers in the order they were added.
  static QList<GestureRecognizer *> recognizersOf(const View &view);
  // A scroll view took the touch going on for its drag: the recognisers of it
  // and of the views inside it that have not recognised anything yet hear the
  // touch cancelled (a long press there no longer fires mid-scroll).
  static void cancelPendingTouchIn(const QWidget &scrollView);

  View *view() const { return view_; }
  State state() const { return state_; }

  // Off: takes no touches; a gesture going on is cancelled.
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);

  // On (the default): a button under the finger loses the touch once the
  // gesture is recognised, so it sends no touch-up.
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

  GestureRecognizerDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(GestureRecognizerDelegate *delegate) { delegate_ = delegate; }

  // Where the gesture is (the finger's last place), in the view's own
  // coordinates; nullptr: in the window's.
  QPointF locationInView(const QWidget *view) const { return touch_.locationInView(view); }

 protected:
  // The touch this recogniser takes, as it goes. Only called while the
  // state is possible, began or changed.
  virtual void touchBegan(const Touch &touch) = 0;
  virtual void touchMoved(const Touch &touch) = 0;
  virtual void touchEnded(const Touch &touch) = 0;
  // The touch went away without a release it could see.
  virtual void touchCancelled(const Touch &touch);
  // Back to possible for the next touch: forget the last gesture.
  virtual void reset() {}
  // Whether the recogniser wants a touch that went down on `touch.widget()`,
  // before the delegate is asked.
  virtual bool takesTouch(const Touch & /*touch*/) const { return true; }

  // Moves to `state` and tells the targets. Leaving possible for began or
  // ended asks the delegate first (refused: failed). False when the
  // recogniser is gone once the targets return: the caller stops there.
  bool setState(State state);

 private:
  friend class GestureTouchTracker;
  struct Target {
    Action action;
    QPointer<QObject> context;
    bool hasContext = false;
  };

  // A new touch for this recogniser; a finished gesture starts over.
  void beginTouch(const Touch &touch);
  // Back to possible once its touch is over.
  void finishTouch();

  QList<Target> targets_;
  QPointer<View> view_;
  // The view as the tracker files it; kept while the view is being destroyed.
  const QObject *owner_ = nullptr;
  State state_ = State::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  WeakRef<GestureRecognizerDelegate> delegate_;
  Touch touch_;
};
