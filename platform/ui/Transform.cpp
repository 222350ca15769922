#include "platform/ui/Transform.h"

#include <cmath>

namespace {
// sin(pi) is 1.2e-16, not 0: quarter and half turns come out exact, so a
// half turn and its square compare equal to what they should be.
double snappedToZero(double value) { return std::abs(value) < 1e-12 ? 0.0 : value; }
}  // namespace

Transform Transform::makeRotation(double radians) {
  const double cosine = snappedToZero(std::cos(radians));
  const double sine = snappedToZero(std::sin(radians));
  return {cosine, sine, -sine, cosine, 0, 0};
}

Transform Transform::concat(const Transform &next) const {
  return {a_ * next.a_ + b_ * next.c_,
          a_ * next.b_ + b_ * next.d_,
          c_ * next.a_ + d_ * next.c_,
          c_ * next.b_ + d_ * next.d_,
          tx_ * next.a_ + ty_ * next.c_ + next.tx_,
          tx_ * next.b_ + ty_ * next.d_ + next.ty_};
}
