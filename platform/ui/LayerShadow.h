#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

// The drop shadow of an opaque rounded box, drawn by the box's superview
// beneath it. The blurred picture is kept until the look changes, so a list
// of shadowed rows costs one blur, not one off-screen pass per paint.
class LayerShadow {
 public:
  struct Look {
    QSize size;  // the box in pixels
    double cornerRadius = 0;
    QColor color;  // alpha already multiplied by the shadow opacity
    QPointF offset;
    double blurRadius = 0;
    bool operator==(const Look &) const = default;
  };

  // Draws the shadow of a box whose top-left corner lies at `origin`.
  void draw(QPainter &painter, QPoint origin, const Look &look);
  // Where the shadow falls, relative to the box's top-left corner.
  static QRect area(const Look &look);

 private:
  Look look_;
  QImage picture_;
};
