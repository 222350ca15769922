#pragma once

#include "platform/ui/ViewController.h"

// A screen with nothing of its own yet: the plain screen alone.
class SystemSetVC : public ViewController {
  Q_OBJECT

 public:
  explicit SystemSetVC(QObject *parent = nullptr);
};
