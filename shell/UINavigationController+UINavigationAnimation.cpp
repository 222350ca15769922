/*
 * Holds free functions that give any navigation stack page-turn pushes and pops. pageTurn builds
 * the transition; each helper adds it to the stack's view for 0.6 seconds and then changes the
 * stack without the slide.
 */
#include "platform/ui/NavigationController.h"
#include "shell/UINavigationController+UINavigationAnimation.h"

namespace UINavigationAnimation {

namespace {

// Slightly longer than UIMyNavigationController's own 0.5-second turn.
constexpr double kCategoryPageTurnSeconds = 0.6;

void turnPage(NavigationController &navigation, bool curl) {
  Transition::add(*navigation.view(), pageTurn(navigation, curl, kCategoryPageTurnSeconds));
}

}  // namespace

Transition pageTurn(const ViewController &controller, bool curl, double seconds) {
  Transition turn;
  turn.type = curl ? Transition::Type::PageCurl : Transition::Type::PageUnCurl;
  // Only landscape-left turns from the left. Portrait, upside-down and landscape-right all turn
  // from the right.
  turn.subtype = controller.interfaceOrientation() == kOrientationLandscapeLeft
                     ? Transition::Subtype::FromLeft
                     : Transition::Subtype::FromRight;
  turn.duration = seconds;
  turn.timing = Transition::Timing::Linear;
  return turn;
}

void pushViewControllerWithPageCurl(NavigationController &navigation, ViewController *controller) {
  turnPage(navigation, true);
  navigation.pushViewController(controller, false);
}

void popViewControllerWithPageUncurl(NavigationController &navigation) {
  turnPage(navigation, false);
  // The popped screen the stack returns is dropped.
  navigation.popViewControllerAnimated(false);
}

void popToRootViewControllerWithPageUncurl(NavigationController &navigation) {
  turnPage(navigation, false);
  navigation.popToRootViewControllerAnimated(false);
}

}  // namespace UINavigationAnimation
