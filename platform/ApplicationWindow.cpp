/*
 * Makes the single window lazily and keeps its fixed size in step with the configured screen size.
 */
#include "platform/ApplicationWindow.h"

namespace {
QSize &configuredSize() {
  static QSize size(375, 667);
  return size;
}
ApplicationWindow *&sharedWindow() {
  static ApplicationWindow *window = nullptr;
  return window;
}
}  // namespace

ApplicationWindow::ApplicationWindow() {
  setFixedSize(configuredSize());
  setWindowTitle(QStringLiteral("salesapp"));
}

ApplicationWindow &ApplicationWindow::shared() {
  // Lives as long as the process; Qt tears it down with the application.
  if (sharedWindow() == nullptr) sharedWindow() = new ApplicationWindow();
  return *sharedWindow();
}

QSize ApplicationWindow::screenSize() { return configuredSize(); }

// Also works before the window exists: shared() then builds it at this size.
void ApplicationWindow::setScreenSize(QSize size) {
  configuredSize() = size;
  if (sharedWindow() != nullptr) sharedWindow()->setFixedSize(size);
}
