#pragma once

#include <QRectF>
#include <QString>

// The stand-in for the phone's on-screen keyboard. The desktop has none, so
// it takes no room, but the screens still hear it come and go: it shows while
// a text input is first responder, as a fixed-height panel at the bottom of
// the screen, and the will/did show and hide notifications are posted through
// NotificationCenter's default centre, with the panel's end frame (a QRectF,
// in screen points) and the animation duration (seconds, a double) in the
// user info under the keys below.
class Keyboard {
 public:
  static inline const QString willShowNotification = QStringLiteral("UIKeyboardWillShowNotification");
  static inline const QString didShowNotification = QStringLiteral("UIKeyboardDidShowNotification");
  static inline const QString willHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
  static inline const QString didHideNotification = QStringLiteral("UIKeyboardDidHideNotification");
  static inline const QString frameEndUserInfoKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
  static inline const QString animationDurationUserInfoKey =
      QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");

  // The height of the phone's keyboard in portrait.
  static constexpr double height = 216;
  static constexpr double animationDuration = 0.25;

  static bool isVisible();
  // Where the keyboard is when shown: the bottom of the screen.
  static QRectF shownFrame();
  // Where it goes when hidden: just below the screen.
  static QRectF hiddenFrame();

  // Post will-show then did-show (will-hide then did-hide); nothing when the
  // keyboard is already in that state. Called by the first-responder tracking.
  static void show();
  static void hide();

 private:
  static void post(const QString &willName, const QString &didName, const QRectF &endFrame);
  static bool visible_;
};
