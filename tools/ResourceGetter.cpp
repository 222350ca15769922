/*
 * Picks artwork and scales lengths by the screen's size in points, matching only exact known
 * sizes. Image lookup tries the densest file the width allows and falls back to less dense ones.
 */
#include "tools/ResourceGetter.h"

#include <QStringList>

#include "platform/ScreenMetrics.h"

Image ResourceGetter::getAddustImageResourceWitnId(const QString &name) {
  QStringList candidates;
  // The width is cut to an integer, so 414.5 counts as 414, while 412 gets no picture.
  switch (static_cast<int>(ScreenMetrics::width())) {
    case 414:
      candidates = {name + QStringLiteral("@3x.png"), name + QStringLiteral("@2x.png"),
                    name + QStringLiteral(".png")};
      break;
    case 375:
      candidates = {name + QStringLiteral("@2x.png"), name + QStringLiteral(".png")};
      break;
    case 320:
      candidates = {name + QStringLiteral(".png")};
      break;
    default:
      return {};
  }
  for (const QString &file : candidates) {
    if (Image::resourceExists(file)) return Image::fromResourceFile(file);
  }
  return {};
}

float ResourceGetter::getAddustWidthWithDefault(float x) {
  const int width = static_cast<int>(ScreenMetrics::width());
  // Both 375 and 414 use the same factor: a 100-point width becomes 129.375.
  return width == 375 || width == 414 ? x / 320.0f * 414.0f : x;
}

float ResourceGetter::getAddustHeightWithDefault(float x) {
  const int height = static_cast<int>(ScreenMetrics::height());
  // A 100-point height becomes about 129.2 on 667- and 734-high screens.
  return height == 667 || height == 734 ? x / 568.0f * 734.0f : x;
}
