/*
 * Animates a view's frame, alpha, background colour and transform from the value it shows to the
 * value set on it, in animation blocks. run pushes a block onto a static stack and runs the
 * caller's code. Setters inside that code call modelChanged, which starts a ViewPropertyAnimation
 * for the innermost block and counts it in that block's shared group. Each Qt tick mixes from_ and
 * to_ into the view's presented_ and shows the result; finish clears the view's slot and takes the
 * part off its group. Once the block's code has returned and no part runs, the completion is
 * posted to the event loop with whether every part reached its end.
 */
#include "platform/ui/ViewAnimation.h"

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/Clock.h"
#include "platform/Dispatch.h"
#include "platform/ui/View.h"

// Not file-local: ViewPropertyAnimation, which View knows by name, holds them.
// What one block's completion waits for.
struct ViewAnimationGroup {
  // Moved out when the completion is sent, so it runs at most once.
  std::function<void(bool)> completion;
  // Parts started in the block and not yet ended; the completion waits while this is above 0.
  int running = 0;
  bool open = true;  // the block's code runs still: more may come
  // Stays true only while every part that ended reached its end; one interrupted part makes the
  // completion get false.
  bool finished = true;
  // Set by whichever comes first: the last part's end, run itself or the clock alarm. Later calls
  // then do nothing.
  bool called = false;
};
using ViewAnimationGroupPtr = std::shared_ptr<ViewAnimationGroup>;

// The settings of a block whose code is running, copied into each animation the block starts.
struct OpenViewAnimationBlock {
  int durationMs = 0;
  int delayMs = 0;
  AnimationCurve curve = AnimationCurve::EaseInOut;
  ViewAnimationGroupPtr group;
};

namespace {

// Innermost last.
std::vector<OpenViewAnimationBlock> &openViewAnimationBlocks() {
  // Nested run calls push their own block; modelChanged looks only at back(), so a change takes
  // the timing of the block nearest to it.
  static std::vector<OpenViewAnimationBlock> blocks;
  return blocks;
}

// One flag for all views; modelChanged reads it on every change, so flipping it affects only later
// changes.
bool &viewAnimationsInstantFlag() {
  static bool instant = false;
  return instant;
}

// Negative times count as 0 and the rest round to whole milliseconds: 0.25 s gives 250, -1 gives
// 0, 0.0004 gives 0.
int viewAnimationMs(double seconds) { return static_cast<int>(std::lround(std::max(seconds, 0.0) * 1000)); }

void callViewAnimationCompletion(const ViewAnimationGroupPtr &group) {
  if (group->called) return;
  group->called = true;
  if (!group->completion) return;
  // From the event loop: never inside the caller's block, a setter or an
  // animation step, where it could delete what is being stepped.
  Dispatch::async_main(nullptr, [completion = std::move(group->completion), finished = group->finished] {
    completion(finished);
  });
}

// While the block's code still runs (open), the count may reach 0 and rise again, so the
// completion waits for run to close the group and check it.
void endViewAnimationPart(const ViewAnimationGroupPtr &group, bool finished) {
  group->finished = group->finished && finished;
  --group->running;
  if (group->running == 0 && !group->open) callViewAnimationCompletion(group);
}

// The phone's timing curves.
QEasingCurve viewAnimationEasing(AnimationCurve curve) {
  // One cubic segment from (0,0) to (1,1); the two points given first are its control points.
  QEasingCurve easing(QEasingCurve::BezierSpline);
  switch (curve) {
    case AnimationCurve::EaseInOut:
      easing.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
      break;
    case AnimationCurve::EaseIn:
      easing.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
      break;
    case AnimationCurve::EaseOut:
      easing.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
      break;
    case AnimationCurve::Linear:
      return QEasingCurve(QEasingCurve::Linear);
  }
  return easing;
}

// Straight-line mix: t = 0 gives from, t = 1 gives to; from 10 to 20 at t = 0.25 gives 12.5.
double animationMix(double from, double to, double t) { return from + (to - from) * t; }

QRectF animationMixRects(const QRectF &from, const QRectF &to, double t) {
  return {animationMix(from.x(), to.x(), t), animationMix(from.y(), to.y(), t),
          animationMix(from.width(), to.width(), t), animationMix(from.height(), to.height(), t)};
}

// No colour fades as the other colour, transparent.
QColor animationMixColors(QColor from, QColor to, double t) {
  // Both missing: nothing to mix, and the invalid colour stays.
  if (!from.isValid() && !to.isValid()) return from;
  // From no colour to opaque red: from becomes red with alpha 0, so only alpha moves, and at t =
  // 0.5 it is red at half alpha.
  if (!from.isValid()) {
    from = to;
    from.setAlpha(0);
  }
  if (!to.isValid()) {
    to = from;
    to.setAlpha(0);
  }
  return QColor::fromRgbF(static_cast<float>(animationMix(from.redF(), to.redF(), t)),
                          static_cast<float>(animationMix(from.greenF(), to.greenF(), t)),
                          static_cast<float>(animationMix(from.blueF(), to.blueF(), t)),
                          static_cast<float>(animationMix(from.alphaF(), to.alphaF(), t)));
}

// A transform taken apart so that its parts move on their own: a half turn
// turns, a scale to (1, 0) flattens, instead of the matrix passing through 0.
// The linear part is a rotation times [[scaleX, shear], [0, scaleY]].
struct AnimationTransformParts {
  double tx = 0;
  double ty = 0;
  double angle = 0;
  double scaleX = 1;
  double shear = 0;
  double scaleY = 1;
};

// scaleX is the length of column (a, b) and angle is its direction; column (c, d) turned back by
// that angle gives shear and scaleY. A 90° turn (a 0, b 1, c -1, d 0) gives scaleX 1, angle π/2,
// shear 0, scaleY 1; a scale (2, 3) gives scaleX 2, angle 0, shear 0, scaleY 3.
AnimationTransformParts animationPartsOf(const Transform &transform) {
  AnimationTransformParts parts;
  parts.tx = transform.tx();
  parts.ty = transform.ty();
  parts.scaleX = std::hypot(transform.a(), transform.b());
  // A zero first column has no direction; angle 0 leaves (c, d) unturned.
  parts.angle = parts.scaleX > 0 ? std::atan2(transform.b(), transform.a()) : 0.0;
  const double cosine = std::cos(parts.angle);
  const double sine = std::sin(parts.angle);
  parts.shear = cosine * transform.c() + sine * transform.d();
  parts.scaleY = -sine * transform.c() + cosine * transform.d();
  return parts;
}

Transform animationMixTransforms(const Transform &from, const Transform &to, double t) {
  const AnimationTransformParts a = animationPartsOf(from);
  const AnimationTransformParts b = animationPartsOf(to);
  // Turning from 170° to -170° gives a raw turn of -340°; adding 360° makes it 20°, through 180°
  // rather than back through 0°.
  double turn = b.angle - a.angle;  // the shorter way round
  if (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
  if (turn < -std::numbers::pi) turn += 2 * std::numbers::pi;
  const double angle = a.angle + turn * t;
  const double scaleX = animationMix(a.scaleX, b.scaleX, t);
  const double shear = animationMix(a.shear, b.shear, t);
  const double scaleY = animationMix(a.scaleY, b.scaleY, t);
  const double cosine = std::cos(angle);
  const double sine = std::sin(angle);
  // Puts the mixed parts back together as rotation(angle) times [[scaleX, shear], [0, scaleY]];
  // the translation moves in a straight line.
  return {cosine * scaleX,
          sine * scaleX,
          cosine * shear - sine * scaleY,
          sine * shear + cosine * scaleY,
          animationMix(a.tx, b.tx, t),
          animationMix(a.ty, b.ty, t)};
}

// Exact comparison, used to skip starting an animation whose target already shows.
bool animationSameValue(const View::Presentation &a, const View::Presentation &b, AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::Frame:
      return a.frame == b.frame;
    case AnimatedProperty::Alpha:
      return a.alpha == b.alpha;
    case AnimatedProperty::BackgroundColor:
      return a.backgroundColor == b.backgroundColor;
    case AnimatedProperty::Transform:
      return a.transform == b.transform;
  }
  // Reached only with a value outside the enum.
  return true;
}

// Copies the one property from `values`.
void animationTakeValue(View::Presentation &into, const View::Presentation &values,
                        AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::Frame:
      into.frame = values.frame;
      break;
    case AnimatedProperty::Alpha:
      into.alpha = values.alpha;
      break;
    case AnimatedProperty::BackgroundColor:
      into.backgroundColor = values.backgroundColor;
      break;
    case AnimatedProperty::Transform:
      into.transform = values.transform;
      break;
  }
}

// Only the field of `property` is written; the other fields of `into` keep what they had.
void animationMixValue(View::Presentation &into, const View::Presentation &from, const View::Presentation &to,
                       AnimatedProperty property, double t) {
  switch (property) {
    case AnimatedProperty::Frame:
      into.frame = animationMixRects(from.frame, to.frame, t);
      break;
    case AnimatedProperty::Alpha:
      // Clamped so alpha stays in [0, 1] whatever t is.
      into.alpha = std::clamp(animationMix(from.alpha, to.alpha, t), 0.0, 1.0);
      break;
    case AnimatedProperty::BackgroundColor:
      into.backgroundColor = animationMixColors(from.backgroundColor, to.backgroundColor, t);
      break;
    case AnimatedProperty::Transform:
      into.transform = animationMixTransforms(from.transform, to.transform, t);
      break;
  }
}

}  // namespace

// One property of one view on its way from one value to another. A child of
// the view, so it goes with it.
class ViewPropertyAnimation : public QAbstractAnimation {
 public:
  // Timing and curve are fixed from the block at creation; the easing curve is built once here.
  ViewPropertyAnimation(View &view, AnimatedProperty property, const OpenViewAnimationBlock &block)
      : QAbstractAnimation(&view),
        view_(view),
        property_(property),
        group_(block.group),
        delayMs_(block.delayMs),
        durationMs_(block.durationMs),
        easing_(viewAnimationEasing(block.curve)) {
    // Reaching the end of delay plus duration ends the part as finished, which also schedules its
    // deletion.
    connect(this, &QAbstractAnimation::finished, this, [this] { ViewAnimator::finish(this, true); });
  }

  // Deleted before its end while the view lives on (the view ends its
  // animations itself before it goes).
  ~ViewPropertyAnimation() override {
    // Set before finish, so finish only clears the view's slot and settles the group part, without
    // stopping or deleting an object already being destroyed.
    dying_ = true;
    ViewAnimator::finish(this, false);
  }

  // The delay runs inside the same Qt animation, so its time counts from start() and includes the
  // delay.
  int duration() const override { return delayMs_ + durationMs_; }

  View &view_;
  const AnimatedProperty property_;
  const ViewAnimationGroupPtr group_;
  View::Presentation from_;
  View::Presentation to_;
  // Where the animation was when it was sent to a new value: it covers the
  // rest of the way from there.
  double restartedAt_ = 0;
  // Eased progress of the last step, 0 until the delay has passed.
  double progress_ = 0;
  // Once set, finish returns at once and further ticks are ignored.
  bool ended_ = false;
  bool dying_ = false;

 protected:
  void updateCurrentTime(int currentTime) override {
    // During the delay nothing is written, so the view keeps showing its current value.
    if (currentTime < delayMs_ || ended_) return;
    // durationMs_ is above 0, because modelChanged creates animations only for blocks with a
    // duration. With delay 100 and duration 400, time 300 gives raw 0.5, which is then eased.
    progress_ = easing_.valueForProgress(static_cast<double>(currentTime - delayMs_) / durationMs_);
    ViewAnimator::step(*this);
  }

 private:
  const int delayMs_;
  const int durationMs_;
  const QEasingCurve easing_;
};

// Maps eased progress onto the part of the way left after the last redirect: restarted at 0.6 with
// progress 0.8 gives t = (0.8 − 0.6) / 0.4 = 0.5, halfway from from_ to to_.
void ViewAnimator::step(ViewPropertyAnimation &animation) {
  View::Presentation &shown = animation.view_.presented_;
  const double span = 1 - animation.restartedAt_;
  // At the end, or when a redirect came so near the end that span is about 0, the target is taken
  // exactly instead of dividing by a tiny span.
  if (animation.progress_ >= 1 || span <= 1e-9) {
    animationTakeValue(shown, animation.to_, animation.property_);
  } else {
    const double t = (animation.progress_ - animation.restartedAt_) / span;
    animationMixValue(shown, animation.from_, animation.to_, animation.property_, std::max(t, 0.0));
  }
  // Pushes the shown value of this one property to the screen.
  animation.view_.showPresented(animation.property_);
}

// Ends a part once only. It clears the view's slot so later changes no longer see the part,
// settles the group, then stops the part and schedules its deletion unless the object is already
// being destroyed.
void ViewAnimator::finish(ViewPropertyAnimation *animation, bool finished) {
  if (animation->ended_) return;
  animation->ended_ = true;
  animation->view_.animations_[static_cast<int>(animation->property_)] = nullptr;
  endViewAnimationPart(animation->group_, finished);
  if (animation->dying_) return;
  // Stops further ticks when the part ends early; harmless after the finished signal.
  animation->stop();
  // Later: this may run inside the animation's own signal.
  animation->deleteLater();
}

void ViewAnimator::modelChanged(View &view, AnimatedProperty property) {
  // The values the getters answer, which the shown values head for.
  const View::Presentation target = view.setValues();
  ViewPropertyAnimation *running = view.animations_[static_cast<int>(property)];
  const auto &blocks = openViewAnimationBlocks();
  const bool instant = viewAnimationsInstantFlag();
  // A zero-duration block, instant mode or no block at all take the paths below.
  if (!blocks.empty() && !instant && blocks.back().durationMs > 0) {
    const OpenViewAnimationBlock &block = blocks.back();
    // A second change in the same block does not cut the block short.
    if (running != nullptr) finish(running, running->group_ == block.group);
    // Nothing to move: the slot stays empty and the view keeps showing whatever value the old part
    // left.
    if (animationSameValue(view.presented_, target, property)) return;
    auto *animation = new ViewPropertyAnimation(view, property, block);
    // Starts from what shows now, mid-way if an earlier animation was cut; only the field for
    // property_ is read later.
    animation->from_ = view.presented_;
    animation->to_ = target;
    ++block.group->running;
    view.animations_[static_cast<int>(property)] = animation;
    animation->start();
    return;
  }
  // Outside a block, a running part is sent to the new value: it starts again from what shows and
  // covers the rest of its curve from its current progress.
  if (running != nullptr && !instant) {
    running->from_ = view.presented_;
    running->to_ = target;
    running->restartedAt_ = running->progress_;
    return;
  }
  // Instant mode, or nothing running: the part, if any, ends unfinished and the value shows at
  // once.
  if (running != nullptr) finish(running, false);
  animationTakeValue(view.presented_, target, property);
  view.showPresented(property);
}

// Every running part ends unfinished, so each block waiting on one of them gets false.
void ViewAnimator::viewDestroyed(View &view) {
  for (ViewPropertyAnimation *animation : view.animations_) {
    if (animation != nullptr) finish(animation, false);
  }
}

void ViewAnimator::run(double seconds, double delay, AnimationOptions options,
                       std::function<void()> animations, std::function<void(bool)> completion) {
  auto group = std::make_shared<ViewAnimationGroup>();
  group->completion = std::move(completion);
  const int durationMs = viewAnimationMs(seconds);
  const int delayMs = viewAnimationMs(delay);
  {
    auto &blocks = openViewAnimationBlocks();
    blocks.push_back({durationMs, delayMs, options.curve, group});
    // Closed also when the block throws.
    struct Closer {
      std::vector<OpenViewAnimationBlock> &blocks;
      // Pops even if `animations` throws, so later changes don't pick up a dead block.
      ~Closer() { blocks.pop_back(); }
    } closer{blocks};
    if (animations) animations();
  }
  // From here on, the last part to end sends the completion.
  group->open = false;
  if (group->running > 0) return;
  // Nothing to wait for: the completion comes at once, through the event loop, with finished true.
  if (viewAnimationsInstantFlag() || durationMs == 0) {
    callViewAnimationCompletion(group);
  } else {
    // Nothing changed: the completion comes when the animations would have ended
    // (on the clock, so that virtual time brings it too).
    Clock::addAlarm(Clock::elapsedMs() + delayMs + durationMs, [group] { callViewAnimationCompletion(group); });
  }
}

void View::animateWithDuration_animations(double seconds, std::function<void()> animations) {
  ViewAnimator::run(seconds, 0, {}, std::move(animations), {});
}

void View::animateWithDuration_animations_completion(double seconds, std::function<void()> animations,
                                                     std::function<void(bool finished)> completion) {
  ViewAnimator::run(seconds, 0, {}, std::move(animations), std::move(completion));
}

void View::animateWithDuration_delay_options_animations_completion(
    double seconds, double delay, AnimationOptions options, std::function<void()> animations,
    std::function<void(bool finished)> completion) {
  ViewAnimator::run(seconds, delay, options, std::move(animations), std::move(completion));
}

// Affects every view and every later change.
void View::setAnimationsInstant(bool instant) { viewAnimationsInstantFlag() = instant; }

bool View::animationsInstant() { return viewAnimationsInstantFlag(); }
