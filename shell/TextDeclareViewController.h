#pragma once

#include "platform/ui/ViewController.h"

class TitleBar;

// The featured tab's root screen from its start date on.
class TextDeclareViewController : public ViewController {
  Q_OBJECT

 public:
  explicit TextDeclareViewController(QObject *parent = nullptr);

  TitleBar *titleBar() const { return titleBar_; }

 protected:
  void viewDidLoad() override;

 private:
  TitleBar *titleBar_ = nullptr;
};
