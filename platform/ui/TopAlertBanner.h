#pragma once

#include <QString>

#include "platform/ui/View.h"

class Label;
class QVariantAnimation;

// A short warning that slides down over the top of a window (status bar
// included) and slides away by itself after a while. One at a time: a new
// warning replaces the one shown. Touches pass through it to the screen.
class TopAlertBanner : public View {
  Q_OBJECT

 public:
  static constexpr double kHeight = 64;
  // How long the text stays, on the clock of the timers.
  static constexpr int kShownMs = 2000;

  // Shows the text across the top of `window` (the key window when null).
  // An empty or blank text shows nothing and leaves a shown banner as it is.
  // Answers the banner, which deletes itself once gone, or nothing.
  static TopAlertBanner *showInWindow(QWidget *window, const QString &text);
  // The banner on screen, or nothing.
  static TopAlertBanner *current();

  QString text() const;

 private:
  TopAlertBanner(QWidget *window, const QString &text);
  void slideTo(double y);
  void slideAway();

  Label *label_;
  QVariantAnimation *slide_;
  bool leaving_ = false;
};
