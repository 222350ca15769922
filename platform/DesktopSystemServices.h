#pragma once

#include "platform/SystemServices.h"

// The real services: the desktop's URL handlers and std::exit.
class DesktopSystemServices : public SystemServices {
 public:
  bool canOpenURL(const QUrl &url) override;
  bool openURL(const QUrl &url) override;
  void exitProcess(int status) override;
};
