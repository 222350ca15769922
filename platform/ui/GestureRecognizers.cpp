#include "platform/ui/GestureRecognizers.h"

#include <QApplication>
#include <QLineF>
#include <QStyleHints>
#include <cmath>

#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace {
// A tap's finger may wander this far (points) and still tap.
constexpr double kTapMovement = 10;
// The next tap of a series starts within the double-click time of the last
// release, and this near the first.
constexpr double kTapSeriesMovement = 40;
// A swipe covers this distance within this time, and strays from its line
// by at most half its length.
constexpr double kSwipeDistance = 50;
constexpr quint64 kSwipeDurationMs = 500;
// The finger's speed is measured over its last moves within this time.
constexpr quint64 kVelocityWindowMs = 100;

double distance(const QPointF &a, const QPointF &b) { return QLineF(a, b).length(); }
}  // namespace

// Tap

bool TapGestureRecognizer::takesTouch(const Touch &touch) const {
  if (tapsRequired_ != 1) return true;
  // A button, and a text view (which begins editing on the press), answer a
  // single tap themselves, as on the phone: a tap around them must not undo it.
  for (QWidget *widget = touch.widget(); widget != nullptr && widget != view();
       widget = widget->parentWidget()) {
    if (qobject_cast<Button *>(widget) != nullptr || qobject_cast<TextView *>(widget) != nullptr) return false;
  }
  return true;
}

bool TapGestureRecognizer::strayed(const Touch &touch) const {
  return distance(touch.globalPosition(), down_) > kTapMovement;
}

void TapGestureRecognizer::touchBegan(const Touch &touch) {
  // Too late or too far from the taps before: a new series.
  const auto gapMs = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  if (taps_ > 0 && (touch.timestamp() > lastUp_ + gapMs ||
                    distance(touch.globalPosition(), firstDown_) > kTapSeriesMovement)) {
    taps_ = 0;
  }
  if (taps_ == 0) firstDown_ = touch.globalPosition();
  down_ = touch.globalPosition();
}

void TapGestureRecognizer::touchMoved(const Touch &touch) {
  if (strayed(touch)) setState(State::Failed);
}

void TapGestureRecognizer::touchEnded(const Touch &touch) {
  if (strayed(touch)) {
    setState(State::Failed);
    return;
  }
  lastUp_ = touch.timestamp();
  if (++taps_ >= tapsRequired_) setState(State::Ended);
}

// Long press

LongPressGestureRecognizer::~LongPressGestureRecognizer() { stopTimer(); }

void LongPressGestureRecognizer::touchBegan(const Touch &touch) {
  down_ = touch.globalPosition();
  stopTimer();
  timer_ = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      minimumPressDuration_, this, [this](Timer &) { held(); }, QVariant(), false);
}

void LongPressGestureRecognizer::held() {
  timer_ = nullptr;
  if (state() == State::Possible) setState(State::Began);
}

void LongPressGestureRecognizer::touchMoved(const Touch &touch) {
  if (state() == State::Possible) {
    if (distance(touch.globalPosition(), down_) > allowableMovement_) {
      stopTimer();
      setState(State::Failed);
    }
    return;
  }
  setState(State::Changed);
}

void LongPressGestureRecognizer::touchEnded(const Touch & /*touch*/) {
  stopTimer();
  setState(state() == State::Possible ? State::Failed : State::Ended);
}

void LongPressGestureRecognizer::touchCancelled(const Touch &touch) {
  stopTimer();
  GestureRecognizer::touchCancelled(touch);
}

void LongPressGestureRecognizer::stopTimer() {
  if (timer_ != nullptr) timer_->invalidate();
  timer_ = nullptr;
}

// Pan

QPointF PanGestureRecognizer::translationInView(const View * /*view*/) const { return current_ - origin_; }

void PanGestureRecognizer::setTranslation_inView(const QPointF &translation, const View * /*view*/) {
  origin_ = current_ - translation;
}

QPointF PanGestureRecognizer::velocityInView(const View * /*view*/) const {
  if (samples_.empty()) return {};
  const Sample &last = samples_.back();
  for (const Sample &sample : samples_) {
    if (last.time - sample.time > kVelocityWindowMs) continue;
    const auto elapsed = static_cast<double>(last.time - sample.time);
    return elapsed > 0 ? (last.global - sample.global) * 1000.0 / elapsed : QPointF();
  }
  return {};
}

void PanGestureRecognizer::addSample(const Touch &touch) {
  current_ = touch.globalPosition();
  samples_.push_back({touch.timestamp(), current_});
  while (samples_.size() > 2 && samples_.back().time - samples_.front().time > kVelocityWindowMs) {
    samples_.pop_front();
  }
}

void PanGestureRecognizer::touchBegan(const Touch &touch) {
  samples_.clear();
  down_ = touch.globalPosition();
  origin_ = down_;
  addSample(touch);
}

void PanGestureRecognizer::touchMoved(const Touch &touch) {
  addSample(touch);
  if (state() != State::Possible) {
    setState(State::Changed);
    return;
  }
  if ((current_ - down_).manhattanLength() < QApplication::startDragDistance()) return;
  setState(State::Began);
}

void PanGestureRecognizer::touchEnded(const Touch &touch) {
  addSample(touch);
  setState(state() == State::Possible ? State::Failed : State::Ended);
}

// Swipe

void SwipeGestureRecognizer::touchBegan(const Touch &touch) {
  down_ = touch.globalPosition();
  downTime_ = touch.timestamp();
}

bool SwipeGestureRecognizer::judge(const Touch &touch) {
  if (touch.timestamp() > downTime_ + kSwipeDurationMs) return setState(State::Failed);
  const QPointF stroke = touch.globalPosition() - down_;
  const bool horizontal = std::abs(stroke.x()) >= std::abs(stroke.y());
  const double length = std::abs(horizontal ? stroke.x() : stroke.y());
  const double stray = std::abs(horizontal ? stroke.y() : stroke.x());
  if (length < kSwipeDistance) return true;
  const Direction way = horizontal ? (stroke.x() > 0 ? Right : Left) : (stroke.y() > 0 ? Down : Up);
  return setState((direction_ & way) != 0 && stray <= length / 2 ? State::Ended : State::Failed);
}

void SwipeGestureRecognizer::touchEnded(const Touch &touch) {
  if (judge(touch) && state() == State::Possible) setState(State::Failed);
}
