#pragma once

#include <QRectF>
#include <QString>
#include <functional>

// The phone's keyboard as the screens hear of it. It shows while a text input
// is first responder: the will/did show and hide notifications are posted
// through NotificationCenter's default centre, with the end frame (a QRectF,
// in window points) and the animation duration (seconds, a double) in the
// user info under the keys below. The end frame is the part of the window an
// on-screen keyboard panel covers; a desktop has none, so there it is empty,
// at the window's bottom, and nothing needs to make room.
class Keyboard {
 public:
  static inline const QString willShowNotification = QStringLiteral("UIKeyboardWillShowNotification");
  static inline const QString didShowNotification = QStringLiteral("UIKeyboardDidShowNotification");
  static inline const QString willHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
  static inline const QString didHideNotification = QStringLiteral("UIKeyboardDidHideNotification");
  static inline const QString frameEndUserInfoKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
  static inline const QString animationDurationUserInfoKey =
      QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");

  static constexpr double animationDuration = 0.25;

  // What the input method tells of its on-screen panel: whether it shows,
  // and where (window coordinates).
  struct Panel {
    bool visible = false;
    QRectF rectangle;
  };
  using PanelSource = std::function<Panel()>;
  // Where the panel is read from; an empty source goes back to Qt's input
  // method (tests put a panel of their own in place).
  static void setPanelSource(PanelSource source);

  static bool isVisible();
  // The part of the window a shown panel covers, or an empty frame at the
  // window's bottom when none does.
  static QRectF coveredFrame();
  // The covered height: what a screen may lift its fields by, 0 on a desktop.
  static double coveredHeight();

  // Post will-show then did-show (will-hide then did-hide); nothing when the
  // keyboard is already in that state. Called by the first-responder tracking.
  static void show();
  static void hide();
  // The panel moved, came or went: while shown, will-show and did-show are
  // posted again with the new frame.
  static void panelChanged();

 private:
  static void post(const QString &willName, const QString &didName, const QRectF &endFrame);
  static void watchInputMethod();
  static bool visible_;
};
