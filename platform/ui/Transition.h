#pragma once

#include <functional>

class View;

// A change of a view's whole look, animated as the phone's layer
// transitions. Add one to a view, then change the view in the same turn of
// the event loop (swap its subviews, push a screen without animation): an
// overlay on top of the view shows the old look going and the new one coming
// over the duration, and goes at the end. Meanwhile the view and its
// subviews paint nothing themselves, and touches pass through the overlay to
// them. The looks are pictures taken at the start: what changes during the
// transition shows once it ended.
struct Transition {
  enum class Type {
    Fade,  // the old look fades into the new one
    // The new look slides in from the subtype's side and pushes the old one
    // out at the other.
    Push,
    // The old look lifts from the subtype's side along a slanted fold,
    // uncovering the new one; uncurling brings the new one down over the old.
    PageCurl,
    PageUnCurl,
    // The view turns about its vertical axis, the new look on its back.
    FlipFromLeft,
    FlipFromRight,
    // Rings spread from the middle, as on water, while the old look fades.
    Ripple,
  };
  enum class Subtype { FromLeft, FromRight, FromTop, FromBottom };
  enum class Timing { Linear, EaseInEaseOut };

  Type type = Type::Fade;
  Subtype subtype = Subtype::FromLeft;
  double duration = 0.25;  // seconds
  Timing timing = Timing::Linear;
  // Once, from the event loop, after the overlay went: `finished` is false
  // when another transition added to the view, or the view's deletion, cut
  // it short. With no duration, or animations instant (View), nothing is
  // drawn and it runs on the next turn.
  std::function<void(bool finished)> didStop;

  // The overlay's object name.
  static constexpr const char *kOverlayName = "transition";

  // Takes the view's picture now. A transition running on the view stops
  // there, its current frame the old look.
  static void add(View &view, const Transition &transition);
};
