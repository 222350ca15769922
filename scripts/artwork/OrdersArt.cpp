// The order screens' pictures: the dark arrow of the drop-down list's box.
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

// A small filled triangle pointing down, in dark grey, 15 points square.
void drawDownDark(QPainter &p) {
  QPainterPath arrow;
  arrow.moveTo(3, 5);
  arrow.lineTo(12, 5);
  arrow.lineTo(7.5, 10.5);
  arrow.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x55, 0x55, 0x55));
  p.drawPath(arrow);
}

void writeOrdersImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("down_dark0"), QSizeF(15, 15), drawDownDark);
}

[[maybe_unused]] const bool registered = artwork::add({writeOrdersImages, {}});

}  // namespace
