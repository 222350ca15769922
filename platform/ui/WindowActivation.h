#pragma once

#include <QString>

class QWidget;

// Brings a window forward for a link or payload another process handed
// over. The desktop lets a window take the focus only with the activation
// token of the user's action (Wayland's XDG_ACTIVATION_TOKEN, X11's
// DESKTOP_STARTUP_ID); without one the window asks for attention instead.
class WindowActivation {
 public:
  enum class Way {
    WaylandToken,  // the token in XDG_ACTIVATION_TOKEN, then requestActivate
    StartupId,     // the token in DESKTOP_STARTUP_ID, then raise and activate
    Raise,         // a token on another platform: raise and activate
    Alert,         // no token: QApplication::alert
  };

  // The way for that token on that platform (QGuiApplication::platformName).
  static Way wayFor(const QString &token, const QString &platformName);
  // Brings the window forward the way wayFor says for this platform.
  static Way bringForward(QWidget &window, const QString &token);
};
