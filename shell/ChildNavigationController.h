#pragma once

#include "platform/ui/NavigationController.h"

// The navigation stack of each tab: it never rotates by itself and passes
// the orientation questions to its top screen.
class ChildNavigationController : public NavigationController {
  Q_OBJECT

 public:
  explicit ChildNavigationController(ViewController *root, QObject *parent = nullptr);

  bool shouldAutorotate() const override { return false; }
  int supportedInterfaceOrientations() const override;
  int preferredInterfaceOrientationForPresentation() const override;
  // The older question: portrait only.
  bool shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == kOrientationPortrait;
  }
};
