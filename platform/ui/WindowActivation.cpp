/*
 * Picks how to bring a window forward from the activation token and the platform name, then does
 * it: wayFor only decides, while bringForward puts the token in the environment variable that way
 * uses and asks Qt to raise, activate or alert.
 */
#include "platform/ui/WindowActivation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

WindowActivation::Way WindowActivation::wayFor(const QString &token, const QString &platformName) {
  // An empty token means an alert on every platform, Wayland and X11 included.
  if (token.isEmpty()) return Way::Alert;
  if (platformName.startsWith(QLatin1String("wayland"))) return Way::WaylandToken;
  if (platformName == QLatin1String("xcb")) return Way::StartupId;
  return Way::Raise;
}

WindowActivation::Way WindowActivation::bringForward(QWidget &window, const QString &token) {
  const Way way = wayFor(token, QGuiApplication::platformName());
  switch (way) {
    case Way::WaylandToken:
      // Qt's Wayland window reads the token at activation and uses it once.
      qputenv("XDG_ACTIVATION_TOKEN", token.toLatin1());
      if (window.isMinimized()) window.showNormal();
      if (QWindow *handle = window.windowHandle()) handle->requestActivate();
      break;
    case Way::StartupId:
      qputenv("DESKTOP_STARTUP_ID", token.toLatin1());
      // X11 then raises and activates like any other platform, the token already in
      // DESKTOP_STARTUP_ID.
      [[fallthrough]];
    case Way::Raise:
      if (window.isMinimized()) window.showNormal();
      window.raise();
      window.activateWindow();
      break;
    case Way::Alert:
      QApplication::alert(&window);
      break;
  }
  return way;
}
