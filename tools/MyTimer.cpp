/*
 * Runs two independent repeating platform timers. The one-second timer counts ticks in iSeconds_
 * and calls its action once the count reaches iRefeshTime_, then starts counting again. The
 * interval timer calls its own action on every tick. Each start stops the earlier timer of its
 * kind first.
 */
#include "tools/MyTimer.h"

#include "platform/Timer.h"

MyTimer::MyTimer(QObject *parent) : QObject(parent) {}

MyTimer::~MyTimer() = default;

void MyTimer::setSecondTarget_actionSecondRun(QObject *target, Action action) {
  targetSecond_ = target;
  actionSecond_ = std::move(action);
}

void MyTimer::StartSecondTimer() {
  StopSecondTimer();
  iTimer_ = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      1.0, this, [this](Timer &timer) { Run(timer); }, {}, true);
}

void MyTimer::Run(Timer &timer) {
  iSeconds_ += 1;
  // With the default iRefeshTime_ of 10, the action runs on ticks 10, 20 and so on. Without a
  // target or action the count keeps growing and the call is skipped.
  if (targetSecond_.isNull() || !actionSecond_ || iSeconds_ < iRefeshTime_) return;
  iSeconds_ = 0;
  // A copy: the action may replace itself or delete this object.
  const Action action = actionSecond_;
  action(timer);
}

void MyTimer::ResetSecondTimer() {
  iSeconds_ = 0;
  StartSecondTimer();
}

void MyTimer::ContinueSecondTimer() { StartSecondTimer(); }

void MyTimer::StopSecondTimer() {
  // Invalidates before dropping the pointer, so the stopped timer fires no further ticks into this
  // object.
  if (!iTimer_.isNull()) iTimer_->invalidate();
  iTimer_ = nullptr;
}

void MyTimer::setTarget_actionRun(QObject *target, Action action) {
  target_ = target;
  action_ = std::move(action);
}

void MyTimer::StartTimer(double seconds) {
  StopTimer();
  iMyTimer_ = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      seconds, this, [this](Timer &timer) { Run2(timer); }, {}, true);
}

void MyTimer::Run2(Timer &timer) {
  if (target_.isNull() || !action_) return;
  // A copy: the action may replace itself or delete this object.
  const Action action = action_;
  action(timer);
}

void MyTimer::StopTimer() {
  if (!iMyTimer_.isNull()) iMyTimer_->invalidate();
  iMyTimer_ = nullptr;
}
