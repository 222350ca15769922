#pragma once

#include "platform/ui/View.h"

// A red progress arc: from 1 o'clock clockwise over `progress` of 330
// degrees, so a full one leaves a gap between 12 and 1 o'clock.
class CircleView : public View {
  Q_OBJECT

 public:
  explicit CircleView(const QRectF &frame, QWidget *parent = nullptr);
  ~CircleView() override;

  float progress() const { return progress_; }
  // The owner asks for the redraw (update()).
  void setProgress(float progress) { progress_ = progress; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  float progress_ = 0;
};
