#pragma once

#include <QString>

#include "platform/ui/Image.h"

// Artwork and sizes of the title bar for the screen the application runs on.
class ResourceGetter {
 public:
  // 414 wide: name@3x.png, else @2x, else plain; 375 wide: @2x, else plain;
  // 320 wide: plain; other widths: no picture.
  static Image getAddustImageResourceWitnId(const QString &name);
  // 375- and 414-wide screens scale widths by 414/320.
  static float getAddustWidthWithDefault(float x);
  // 667- and 734-high screens scale heights by 734/568 (a 736-high one not).
  static float getAddustHeightWithDefault(float x);
};
