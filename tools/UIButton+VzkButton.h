#pragma once

class Button;

// Effects for buttons of the order and campus forms: a red glow while held,
// and a drop-down arrow that flips on each tap. All arrow buttons share one
// arrow state for the whole process.
namespace VzkButton {

// With true, glows on touch-down and stops on touch-up inside; false adds
// and removes nothing.
void setMagiaShow(Button &button, bool show);
void btnTouchDown(Button &button);
void btnTouchUp(Button &button);
// Adds the arrow (an image view with tag 1024 at the right end).
void setUpDownBtn(Button &button);
// Flips the shared arrow state and shows it on this button.
void UpDownBtnUp(Button &button);
// The shared arrow state: true after an odd number of flips.
bool arrowIsFlipped();

inline constexpr int kArrowTag = 1024;

}  // namespace VzkButton
