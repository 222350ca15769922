// The tick that marks the chosen row of a list: an orange check mark without
// a background, so it sits on any row colour.
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

// A check mark 18 by 15 points: a short stroke down to the right, then a long
// one up to the top right corner.
void drawSelectionTick(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath tick;
  tick.moveTo(2, 8);
  tick.lineTo(7, 12.5);
  tick.lineTo(16, 2.5);
  QPen pen = linePen(QColor(0xF9, 0x6C, 0x00), 2.2);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

void writeSelectionTickImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("iocn_right"), QSizeF(18, 15), drawSelectionTick);
}

[[maybe_unused]] const bool registered = artwork::add({writeSelectionTickImages, {}});

}  // namespace
