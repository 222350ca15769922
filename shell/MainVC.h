#pragma once

#include "platform/ui/ViewController.h"

class TitleBar;

// The home tab's root screen. Its content is built on top of this frame.
class MainVC : public ViewController {
  Q_OBJECT

 public:
  explicit MainVC(QObject *parent = nullptr);

  TitleBar *titleBar() const { return titleBar_; }

 protected:
  void viewDidLoad() override;

 private:
  TitleBar *titleBar_ = nullptr;
};
