#pragma once

#include "platform/ui/ViewController.h"

class TitleBar;

// The mine tab's root screen.
class MyQlmrVC : public ViewController {
  Q_OBJECT

 public:
  explicit MyQlmrVC(QObject *parent = nullptr);

  TitleBar *titleBar() const { return titleBar_; }

 protected:
  void viewDidLoad() override;

 private:
  TitleBar *titleBar_ = nullptr;
};
