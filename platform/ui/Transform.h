#pragma once

#include <QPointF>
#include <QTransform>

// An affine transform of a view, as the phone's: a point (x, y) goes to
// (a x + c y + tx, b x + d y + ty), in points, y pointing down, so a positive
// angle turns clockwise on screen. A view applies it about its centre.
class Transform {
 public:
  // The identity.
  Transform() = default;
  Transform(double a, double b, double c, double d, double tx, double ty)
      : a_(a), b_(b), c_(c), d_(d), tx_(tx), ty_(ty) {}

  static Transform identity() { return {}; }
  static Transform makeTranslation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
  static Transform makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Transform makeRotation(double radians);

  // This transform, then `next`.
  Transform concat(const Transform &next) const;
  // The translation, scale or rotation first, then this transform.
  Transform translatedBy(double tx, double ty) const { return makeTranslation(tx, ty).concat(*this); }
  Transform scaledBy(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
  Transform rotatedBy(double radians) const { return makeRotation(radians).concat(*this); }

  bool isIdentity() const { return *this == Transform(); }
  bool operator==(const Transform &other) const = default;

  double a() const { return a_; }
  double b() const { return b_; }
  double c() const { return c_; }
  double d() const { return d_; }
  double tx() const { return tx_; }
  double ty() const { return ty_; }

  QPointF map(const QPointF &point) const {
    return {a_ * point.x() + c_ * point.y() + tx_, b_ * point.x() + d_ * point.y() + ty_};
  }
  QTransform toQTransform() const { return QTransform(a_, b_, c_, d_, tx_, ty_); }

 private:
  double a_ = 1;
  double b_ = 0;
  double c_ = 0;
  double d_ = 1;
  double tx_ = 0;
  double ty_ = 0;
};
