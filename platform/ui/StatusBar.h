#pragma once

#include <QWidget>
#include <optional>

// The phone's status bar: a strip 20 points high across the top of the
// window, drawn over the screen beneath it (screens leave that strip free).
// It shows the time and the battery; it takes no touches. Hidden until the
// application shows it.
class StatusBar : public QWidget {
  Q_OBJECT
 public:
  // The platform's style numbers. From system version 7 on the black
  // styles draw light content over whatever lies beneath.
  enum Style { kDefault = 0, kLightContent = 1, kBlackOpaque = 2 };

  static constexpr double kHeight = 20.0;

  explicit StatusBar(QWidget *parent = nullptr);

  int style() const { return style_; }
  void setStatusBarStyle(int style);
  bool isStatusBarHidden() const { return isHidden(); }
  void setStatusBarHidden(bool hidden);

  // Whether the glyphs are drawn white.
  bool drawsLightContent() const { return style_ != kDefault; }

  // Shows this text in place of the time (nothing: the time again), so that
  // the tests' screenshots do not follow the clock.
  static void setFixedTimeText(std::optional<QString> text);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int style_ = kDefault;
};
