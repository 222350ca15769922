/*
 * Answers each tab stack's orientation questions from the screen on top of it. An empty stack
 * falls back to portrait, so a stack with no screen allows no other orientation.
 */
#include "shell/ChildNavigationController.h"

ChildNavigationController::ChildNavigationController(ViewController *root, QObject *parent)
    : NavigationController(root, parent) {}

int ChildNavigationController::supportedInterfaceOrientations() const {
  ViewController *top = topViewController();
  return top != nullptr ? top->supportedInterfaceOrientations() : kOrientationMaskPortrait;
}

int ChildNavigationController::preferredInterfaceOrientationForPresentation() const {
  ViewController *top = topViewController();
  return top != nullptr ? top->preferredInterfaceOrientationForPresentation() : kOrientationPortrait;
}
