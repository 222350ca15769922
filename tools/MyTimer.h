#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/Timer.h"

// Two repeating timers calling a target: a one-second timer that calls it
// every iRefeshTime seconds, and an interval timer that calls it on every
// tick. Targets are not owned: a target that has gone is not called. The
// timers stop and go with this object.
class MyTimer : public QObject {
 public:
  using Action = std::function<void(Timer &)>;

  explicit MyTimer(QObject *parent = nullptr);
  ~MyTimer() override;

  void setSecondTarget_actionSecondRun(QObject *target, Action action);
  // Replaces a running one-second timer.
  void StartSecondTimer();
  void Run(Timer &timer);
  // Counts again from 0.
  void ResetSecondTimer();
  // Goes on from the count reached.
  void ContinueSecondTimer();
  void StopSecondTimer();

  void setTarget_actionRun(QObject *target, Action action);
  // Replaces a running interval timer.
  void StartTimer(double seconds);
  void Run2(Timer &timer);
  void StopTimer();

  Timer *iTimer() const { return iTimer_; }
  Timer *iMyTimer() const { return iMyTimer_; }
  double iSeconds() const { return iSeconds_; }
  void setiSeconds(double seconds) { iSeconds_ = seconds; }
  double iRefeshTime() const { return iRefeshTime_; }
  void setiRefeshTime(double seconds) { iRefeshTime_ = seconds; }

 private:
  QPointer<QObject> targetSecond_;
  Action actionSecond_;
  QPointer<QObject> target_;
  Action action_;
  QPointer<Timer> iTimer_;
  QPointer<Timer> iMyTimer_;
  double iSeconds_ = 0;
  double iRefeshTime_ = 10;
};
