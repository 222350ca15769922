#pragma once

#include <QColor>
#include <QPointer>
#include <QRectF>

#include "platform/Timer.h"
#include "platform/ui/View.h"

// One ring of a wave button: a rounded rectangle that grows about its centre
// from `shape` to BMWaveButton::kRingGrowth times its size while its opacity
// goes from 0.3 to 0, both easing out, over the ring's life; then it takes
// itself out of its superview. It takes no touches, so what lies beneath stays
// tappable. The time is Clock's.
class BMWaveRing : public View {
  Q_OBJECT

 public:
  struct Look {
    QColor fill = Qt::black;
    QColor outline;
    double outlineWidth = 1;  // none at 0
  };

  // `shape` in the coordinates of the superview it is added to.
  BMWaveRing(const QRectF &shape, double cornerRadius, const Look &look, double seconds,
             QWidget *parent = nullptr);

  QRectF shape() const { return shape_; }
  double shapeCornerRadius() const { return cornerRadius_; }
  const Look &look() const { return look_; }

  // Where the ring is in its life: the eased fraction (0 ... 1), and the
  // scale and opacity drawn now.
  double progress() const;
  double scale() const;
  double opacity() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QRectF shape_;
  double cornerRadius_;
  Look look_;
  double seconds_;
  qint64 bornMs_;
  QPointer<Timer> frameTimer_;
};
