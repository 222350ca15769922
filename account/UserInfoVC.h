#pragma once

#include "tools/ScreenFrame.h"

// A screen with nothing of its own yet: the plain screen, and the title
// bar's answers of every pushed screen should it get a bar.
class UserInfoVC : public PushedScreen {
  Q_OBJECT

 public:
  explicit UserInfoVC(QObject *parent = nullptr);
};
