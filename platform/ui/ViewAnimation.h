#pragma once

#include <functional>

class View;
class ViewPropertyAnimation;

// The pace of an animation block's changes.
enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// How the changes of an animation block run (View::animateWithDuration...).
struct AnimationOptions {
  AnimationCurve curve = AnimationCurve::EaseInOut;
  // Touches reach animating views whether or not this is set: nothing here
  // holds them back.
  bool allowUserInteraction = false;
  // Every animation starts from what shows at the moment, set or not.
  bool beginFromCurrentState = false;
};

// The properties of a view that animation blocks animate.
enum class AnimatedProperty { Frame, Alpha, BackgroundColor, Transform };
inline constexpr int kAnimatedPropertyCount = 4;

// The engine behind View's animation blocks, for View's setters: a view
// keeps two values of each animated property, the one set (what its getters
// answer) and the one shown, which follows the set one over an animation.
class ViewAnimator {
 public:
  // The set value of `property` changed. Inside a block (and unless
  // animations are instant) what shows moves there over the block's
  // duration; outside one it shows at once, or, while an animation of the
  // property runs, that animation heads for the new value instead.
  static void modelChanged(View &view, AnimatedProperty property);
  // The view is going: its animations end unfinished.
  static void viewDestroyed(View &view);

 private:
  friend class View;
  friend class ViewPropertyAnimation;
  static void run(double seconds, double delay, AnimationOptions options, std::function<void()> animations,
                  std::function<void(bool)> completion);
  static void step(ViewPropertyAnimation &animation);
  static void finish(ViewPropertyAnimation *animation, bool finished);
};
