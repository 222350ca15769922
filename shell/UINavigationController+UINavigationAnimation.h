#pragma once

#include "platform/ui/Transition.h"

class NavigationController;
class ViewController;

// Pushing and popping any navigation stack with a page turning over instead
// of the slide: the page curls away to show the pushed screen and uncurls
// back over it on the way back.
namespace UINavigationAnimation {

// The page turn over `controller`'s view: curling or uncurling for
// `seconds`, evenly paced, from the left while the controller's interface is
// landscape-left and from the right in every other orientation.
Transition pageTurn(const ViewController &controller, bool curl, double seconds);

// These turn the page for 0.6 seconds and then change the stack without the
// slide.
void pushViewControllerWithPageCurl(NavigationController &navigation, ViewController *controller);
void popViewControllerWithPageUncurl(NavigationController &navigation);
void popToRootViewControllerWithPageUncurl(NavigationController &navigation);

}  // namespace UINavigationAnimation
