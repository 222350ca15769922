#pragma once

#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"

// A navigation stack whose every push and pop turns a page (half a second)
// instead of sliding, whatever the caller asks for. It stays upright.
class UIMyNavigationController : public NavigationController {
  Q_OBJECT

 public:
  explicit UIMyNavigationController(ViewController *root, QObject *parent = nullptr);

  static constexpr double kPageTurnSeconds = 0.5;

  Transition createPushAnimation() const;
  Transition createPopAnimation() const;

  // Turn the page, then change the stack without the slide; the pops answer
  // what the plain stack answers.
  void pushViewController(ViewController *controller, bool animated) override;
  ViewController *popViewControllerAnimated(bool animated) override;
  QList<ViewController *> popToRootViewControllerAnimated(bool animated) override;
  QList<ViewController *> popToViewController(ViewController *controller, bool animated) override;

  bool shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == kOrientationPortrait;
  }

 private:
  void turnPage(bool curl);
};
