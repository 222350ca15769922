#pragma once

#include "platform/ui/ViewController.h"

class TitleBar;

// The search page: the featured tab's root before the featured page's start date, later pushed by the home
// page's search box.
class NewMainSearchVC : public ViewController {
  Q_OBJECT

 public:
  explicit NewMainSearchVC(QObject *parent = nullptr);

  TitleBar *titleBar() const { return titleBar_; }

 protected:
  void viewDidLoad() override;

 private:
  TitleBar *titleBar_ = nullptr;
};
