#pragma once

#include <QString>

#include "platform/ui/Image.h"

// Pictures for button, field and panel backgrounds that stretch at one pixel
// column and row and keep their corners.
namespace MQT {

// Stretches at the middle.
Image resizedImage(const QString &name);
// Stretches at the column width * xPos and the row height * yPos.
Image resizedImage_xPos_yPos(const QString &name, double xPos, double yPos);
Image resizedUIImage(const Image &image);

}  // namespace MQT
