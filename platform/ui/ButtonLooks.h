#pragma once

class Button;

// The set of button looks the sheets and forms share: a box with rounded
// corners filled in the look's colour, darker while pressed, and the title in
// white (dark grey on the default look's white box).
namespace ButtonLooks {

enum class Look { Default, Success, Cancel, Danger };

// Gives the button the look: backgrounds for the normal and the pressed
// state and the title colour; its frame, title and font stay.
void apply(Button &button, Look look);

}  // namespace ButtonLooks
