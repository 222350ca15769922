#pragma once

#include <QStringList>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"

// The overlays on the application window, as tests of screens read them.

// The dispatcher's spinning overlay shows while a request runs.
inline bool windowRequestRunning() {
  for (ProgressHUD *hud : ProgressHUD::allHUDsForView(&ApplicationWindow::shared())) {
    if (hud->mode() == ProgressHUD::Mode::Indeterminate) return true;
  }
  return false;
}

// The texts of the text overlays showing now, oldest first.
inline QStringList windowOverlayTexts() {
  QStringList texts;
  for (ProgressHUD *hud : ProgressHUD::allHUDsForView(&ApplicationWindow::shared())) {
    if (hud->mode() == ProgressHUD::Mode::Text) texts << hud->labelText();
  }
  return texts;
}
