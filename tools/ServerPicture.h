#pragma once

#include <QImage>

#include "platform/ui/Image.h"

// A picture fetched from the server as an image to show. Each screen keeps
// the density it has always drawn its pictures at, one of these two.
class ServerPicture {
 public:
  // One pixel per point: the home page's modules, the product lists, the
  // product page and its "you may like" block.
  static Image atOnePixelPerPoint(const QImage &picture);
  // The screen's pixels per point (2 or 3): the module grid's icons and the
  // pay code to scan.
  static Image atScreenScale(const QImage &picture);
};
