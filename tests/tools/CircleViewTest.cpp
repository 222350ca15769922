#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <numbers>
#include <vector>

#include "tests/support/Screenshots.h"
#include "tools/CircleView.h"

namespace {

// Whether the circle of the view is red at a clock angle (degrees clockwise
// from 3 o'clock, as on screen).
bool redAt(const QImage &image, double degrees) {
  const double radians = degrees * std::numbers::pi / 180.0;
  const double radius = 60.0 / 2 - 3;
  const QPoint point(static_cast<int>(std::lround(30 + radius * std::cos(radians))),
                     static_cast<int>(std::lround(30 + radius * std::sin(radians))));
  // Any pixel next to the point: the two-point stroke is smoothed at its edges.
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const QColor colour = image.pixelColor(point + QPoint(dx, dy));
      if (colour.alpha() > 128 && colour.red() > 200 && colour.green() < 80) return true;
    }
  }
  return false;
}

// The arc from 1 o'clock clockwise: at 1 it leaves the gap between 12 and
// 1 o'clock, at 0 nothing shows.
TEST(CircleViewTest, DrawsItsShareOfTheArcClockwiseFromOneOClock) {
  struct Case {
    float progress;
    double degrees;  // -90 is 12 o'clock, -60 1 o'clock, 0 3 o'clock
    bool red;
  };
  const std::vector<Case> cases = {
      {1, -55, true},     {1, -30, true},      {1, 0, true},    {1, 90, true},     {1, 180, true},
      {1, 250, true},     {1, -75, false},     {1, -85, false}, {0.5f, -30, true}, {0.5f, 90, true},
      {0.5f, 180, false}, {0.5f, -120, false}, {0, -55, false}, {0, 90, false},    {0, 180, false},
  };
  for (const float progress : {0.0f, 0.5f, 1.0f}) {
    CircleView circle(QRectF(0, 0, 60, 60));
    EXPECT_EQ(circle.backgroundColor().alpha(), 0);
    circle.setProgress(progress);
    const QImage image = circle.renderImage();
    EXPECT_TRUE(
        matchesReferencePicture(image, QStringLiteral("circle-view-%1").arg(static_cast<double>(progress))));
    for (const Case &c : cases) {
      if (c.progress != progress) continue;
      EXPECT_EQ(redAt(image, c.degrees), c.red) << "progress " << progress << " at " << c.degrees;
    }
  }
}

}  // namespace
