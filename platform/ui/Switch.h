#pragma once

#include "platform/ui/Button.h"

class QVariantAnimation;

// An on/off switch the size of the phone's: a rounded track, filled with the
// on tint when on, and a white knob that slides to the side it stands for.
// A tap toggles it and sends value-changed; setting it from code sends
// nothing.
class Switch : public Button {
  Q_OBJECT

 public:
  static constexpr double kWidth = 51;
  static constexpr double kHeight = 31;

  explicit Switch(QWidget *parent = nullptr);
  // Only the origin counts: the switch keeps its own size, whatever the frame.
  explicit Switch(const QRectF &frame, QWidget *parent = nullptr);

  bool isOn() const { return on_; }
  void setOn(bool on) { setOn_animated(on, false); }
  // Animated, the knob slides and the track fades into the new colour.
  void setOn_animated(bool on, bool animated);

  QColor onTintColor() const { return onTintColor_; }
  void setOnTintColor(const QColor &color);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  bool on_ = false;
  // 0 with the knob at the left (off), 1 at the right (on).
  double position_ = 0;
  QColor onTintColor_;
  QVariantAnimation *animation_;
};
