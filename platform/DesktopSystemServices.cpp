#include "platform/DesktopSystemServices.h"

#include <QDesktopServices>
#include <cstdlib>

bool DesktopSystemServices::canOpenURL(const QUrl &url) {
  // Only addresses with a scheme can be handed to another application.
  return url.isValid() && !url.scheme().isEmpty();
}

bool DesktopSystemServices::openURL(const QUrl &url) {
  return canOpenURL(url) && QDesktopServices::openUrl(url);
}

void DesktopSystemServices::exitProcess(int status) { std::exit(status); }
