#pragma once

#include "platform/ui/TabBarController.h"

// The four-tab frame; the orientation questions go to the selected tab.
class ChildTabBarController : public TabBarController {
  Q_OBJECT

 public:
  explicit ChildTabBarController(QObject *parent = nullptr);

  bool shouldAutorotate() const override;
  int supportedInterfaceOrientations() const override;
  int preferredInterfaceOrientationForPresentation() const override;
};
