/*
 * Overrides every push and pop so the stack first adds a page-turn transition on its own view,
 * curling for a push and uncurling for a pop, lasting kPageTurnSeconds. It then calls the plain
 * stack with animated false, whatever the caller passed.
 */
#include "shell/UIMyNavigationController.h"

#include "shell/UINavigationController+UINavigationAnimation.h"

UIMyNavigationController::UIMyNavigationController(ViewController *root, QObject *parent)
    : NavigationController(root, parent) {}

// The direction comes from this controller's orientation through UINavigationAnimation::pageTurn.
Transition UIMyNavigationController::createPushAnimation() const {
  return UINavigationAnimation::pageTurn(*this, true, kPageTurnSeconds);
}

Transition UIMyNavigationController::createPopAnimation() const {
  return UINavigationAnimation::pageTurn(*this, false, kPageTurnSeconds);
}

void UIMyNavigationController::turnPage(bool curl) {
  // The transition is added to the view before the stack changes, so it covers the change made
  // right after.
  Transition::add(*view(), curl ? createPushAnimation() : createPopAnimation());
}

void UIMyNavigationController::pushViewController(ViewController *controller, bool /*animated*/) {
  turnPage(true);
  // false here stops the slide from playing over the page turn.
  NavigationController::pushViewController(controller, false);
}

ViewController *UIMyNavigationController::popViewControllerAnimated(bool /*animated*/) {
  turnPage(false);
  return NavigationController::popViewControllerAnimated(false);
}

QList<ViewController *> UIMyNavigationController::popToRootViewControllerAnimated(bool /*animated*/) {
  turnPage(false);
  return NavigationController::popToRootViewControllerAnimated(false);
}

QList<ViewController *> UIMyNavigationController::popToViewController(ViewController *controller,
                                                                      bool /*animated*/) {
  turnPage(false);
  return NavigationController::popToViewController(controller, false);
}
