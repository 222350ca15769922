/*
 * Loads or takes a picture and returns it stretchable at one pixel column and row, so the corners
 * stay fixed; a null picture comes back unchanged.
 */
#include "tools/UIImage+MQT.h"

namespace MQT {

Image resizedImage(const QString &name) { return resizedImage_xPos_yPos(name, 0.5, 0.5); }

Image resizedImage_xPos_yPos(const QString &name, double xPos, double yPos) {
  const Image image = Image::named(name);
  if (image.isNull()) return image;
  // A 20 by 30 picture with xPos and yPos 0.5 stretches at column 10 and row 15; the products are
  // cut to whole pixels.
  return image.stretchable(static_cast<int>(image.size().width() * xPos),
                           static_cast<int>(image.size().height() * yPos));
}

Image resizedUIImage(const Image &image) {
  if (image.isNull()) return image;
  // Integer halving: a 21-wide picture stretches at column 10.
  return image.stretchable(static_cast<int>(image.size().width() / 2),
                           static_cast<int>(image.size().height() / 2));
}

}  // namespace MQT
