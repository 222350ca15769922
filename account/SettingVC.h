#pragma once

#include "platform/ui/ViewController.h"

class TitleBar;

// The tools tab's root screen.
class SettingVC : public ViewController {
  Q_OBJECT

 public:
  explicit SettingVC(QObject *parent = nullptr);

  TitleBar *titleBar() const { return titleBar_; }

 protected:
  void viewDidLoad() override;

 private:
  TitleBar *titleBar_ = nullptr;
};
