#pragma once

#include <QColor>

// The application's named greys, blues and orange.
namespace KXColor {

QColor borderGrayColor();
QColor MainViewbackGroundColor();
QColor lowGrayColor();
QColor yDeepBlueColor();
QColor yYbOrangeColor();
QColor yDeepGrayColor();
QColor yDarkBlackColor();
QColor yFontGrayColor();

}  // namespace KXColor
