#pragma once

#include <QBasicTimer>
#include <QColor>

#include "platform/ui/View.h"

// The spinning wheel of twelve spokes that says "busy". It turns only while
// animating and on screen; stopped, it hides unless told otherwise. Takes no
// touches.
class ActivityIndicatorView : public View {
  Q_OBJECT

 public:
  // Gray and White are 20 x 20 points, WhiteLarge 37 x 37.
  enum class Style { WhiteLarge, White, Gray };

  explicit ActivityIndicatorView(Style style = Style::White, QWidget *parent = nullptr);

  Style activityIndicatorViewStyle() const { return style_; }
  // Sizes the view to the style (its top-left stays) and takes its colour.
  void setActivityIndicatorViewStyle(Style style);

  // The spokes' colour; the style's until set.
  QColor color() const { return color_; }
  void setColor(const QColor &color);

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

  // On by default.
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

  static QSizeF sizeForStyle(Style style);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void timerEvent(QTimerEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  void updateTimer();

  Style style_;
  QColor color_;
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
  // The brightest spoke, counted clockwise from twelve o'clock.
  int leadingSpoke_ = 0;
  QBasicTimer timer_;
};
