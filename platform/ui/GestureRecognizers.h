#pragma once

#include <QPointF>
#include <QPointer>
#include <deque>

#include "platform/ui/GestureRecognizer.h"

class Timer;

// A press and release in place, `numberOfTapsRequired` times in a row, each
// within the double-click time of the last; recognised (ended) at the last
// release. A single tap leaves a button inside its view alone: the button
// takes that touch.
class TapGestureRecognizer : public GestureRecognizer {
  Q_OBJECT

 public:
  using GestureRecognizer::GestureRecognizer;

  int numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps; }

 protected:
  void touchBegan(const Touch &touch) override;
  void touchMoved(const Touch &touch) override;
  void touchEnded(const Touch &touch) override;
  void reset() override { taps_ = 0; }
  bool takesTouch(const Touch &touch) const override;

 private:
  bool strayed(const Touch &touch) const;

  int tapsRequired_ = 1;
  int taps_ = 0;
  QPointF firstDown_;
  QPointF down_;
  quint64 lastUp_ = 0;
};

// A finger held in place for `minimumPressDuration` seconds (on Clock, so
// virtual time drives it): began then, changed as it moves, ended when it
// lifts. Moving more than `allowableMovement` points first, or lifting
// earlier, fails it.
class LongPressGestureRecognizer : public GestureRecognizer {
  Q_OBJECT

 public:
  using GestureRecognizer::GestureRecognizer;
  ~LongPressGestureRecognizer() override;

  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
  double allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(double points) { allowableMovement_ = points; }

 protected:
  void touchBegan(const Touch &touch) override;
  void touchMoved(const Touch &touch) override;
  void touchEnded(const Touch &touch) override;
  void touchCancelled(const Touch &touch) override;
  void reset() override { stopTimer(); }

 private:
  void held();
  void stopTimer();

  double minimumPressDuration_ = 0.5;
  double allowableMovement_ = 10;
  QPointF down_;
  QPointer<Timer> timer_;
};

// A finger dragged: began once it moved the start distance, changed on each
// move, ended when it lifts. Views are neither rotated nor scaled, so the
// translation and the velocity are the same in every view.
class PanGestureRecognizer : public GestureRecognizer {
  Q_OBJECT

 public:
  using GestureRecognizer::GestureRecognizer;

  // How far the finger moved since it went down (or since the translation
  // was last set), in points.
  QPointF translationInView(const View *view) const;
  void setTranslation_inView(const QPointF &translation, const View *view);
  // The finger's speed over its last moves, in points per second.
  QPointF velocityInView(const View *view) const;

 protected:
  void touchBegan(const Touch &touch) override;
  void touchMoved(const Touch &touch) override;
  void touchEnded(const Touch &touch) override;

 private:
  struct Sample {
    quint64 time;
    QPointF global;
  };
  void addSample(const Touch &touch);

  QPointF down_;
  // The finger's place where the translation is zero.
  QPointF origin_;
  QPointF current_;
  std::deque<Sample> samples_;
};

// A quick straight stroke in one of the allowed directions; recognised
// (ended) as soon as it is long enough.
class SwipeGestureRecognizer : public GestureRecognizer {
  Q_OBJECT

 public:
  // Flags; Right by default.
  enum Direction { Right = 1, Left = 2, Up = 4, Down = 8 };

  using GestureRecognizer::GestureRecognizer;

  int direction() const { return direction_; }
  void setDirection(int directions) { direction_ = directions; }

 protected:
  void touchBegan(const Touch &touch) override;
  void touchMoved(const Touch &touch) override { judge(touch); }
  void touchEnded(const Touch &touch) override;

 private:
  bool judge(const Touch &touch);

  int direction_ = Right;
  QPointF down_;
  quint64 downTime_ = 0;
};
