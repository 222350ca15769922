#include "tools/UIColor+KXColor.h"

namespace KXColor {

QColor borderGrayColor() { return QColor(228, 228, 228); }
QColor MainViewbackGroundColor() { return QColor(239, 239, 239); }
QColor lowGrayColor() { return QColor(149, 149, 149); }
QColor yDeepBlueColor() { return QColor(0, 140, 206); }
QColor yYbOrangeColor() { return QColor(224, 77, 62); }
QColor yDeepGrayColor() { return QColor(181, 181, 181); }
QColor yDarkBlackColor() { return QColor(74, 74, 74); }
QColor yFontGrayColor() { return QColor(90, 90, 90); }

}  // namespace KXColor
