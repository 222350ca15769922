/*
 * Forwards the frame's orientation questions to the controller of the selected tab. With no tab
 * selected, the frame answers portrait for both the mask and the presentation.
 */
#include "shell/ChildTabBarController.h"

ChildTabBarController::ChildTabBarController(QObject *parent) : TabBarController(parent) {}

// Rotating needs both a selected tab and that tab's own consent; with no selection the answer is
// false.
bool ChildTabBarController::shouldAutorotate() const {
  ViewController *selected = selectedViewController();
  return selected != nullptr && selected->shouldAutorotate();
}

int ChildTabBarController::supportedInterfaceOrientations() const {
  ViewController *selected = selectedViewController();
  return selected != nullptr ? selected->supportedInterfaceOrientations() : kOrientationMaskPortrait;
}

int ChildTabBarController::preferredInterfaceOrientationForPresentation() const {
  ViewController *selected = selectedViewController();
  return selected != nullptr ? selected->preferredInterfaceOrientationForPresentation()
                             : kOrientationPortrait;
}
