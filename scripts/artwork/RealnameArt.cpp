// The real-name filing page: the grey stand-in for the card holder's photo
// until a card is read, and the filing button's document-with-tick icon.
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

// 102 by 126 points, the size of the photo the ID card carries: a pale frame
// with the outline of a head and shoulders.
void drawPhotoBackground(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRectF(0, 0, 102, 126), QColor(0xF2, 0xF2, 0xF2));
  p.setPen(linePen(QColor(0xD0, 0xD0, 0xD0), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0.5, 0.5, 101, 125));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xC8, 0xC8, 0xC8));
  p.drawEllipse(QPointF(51, 48), 19, 23);
  QPainterPath shoulders;
  shoulders.moveTo(12, 126);
  shoulders.cubicTo(14, 92, 34, 80, 51, 80);
  shoulders.cubicTo(68, 80, 88, 92, 90, 126);
  shoulders.closeSubpath();
  p.drawPath(shoulders);
}

// 20 by 20 points: a white sheet with a folded corner and a tick, for the
// orange filing button.
void drawFilingIcon(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath sheet;
  sheet.moveTo(4, 1.5);
  sheet.lineTo(12.5, 1.5);
  sheet.lineTo(16.5, 5.5);
  sheet.lineTo(16.5, 18.5);
  sheet.lineTo(4, 18.5);
  sheet.closeSubpath();
  p.setPen(linePen(Qt::white, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(sheet);
  p.drawLine(QPointF(12.5, 1.5), QPointF(12.5, 5.5));
  p.drawLine(QPointF(12.5, 5.5), QPointF(16.5, 5.5));
  QPainterPath tick;
  tick.moveTo(7, 11);
  tick.lineTo(9.5, 13.5);
  tick.lineTo(14, 8.5);
  QPen pen = linePen(Qt::white, 1.8);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.drawPath(tick);
}

void writeRealnameImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("imageBackground"), QSizeF(102, 126), drawPhotoBackground);
  writeAllDensities(folder, QStringLiteral("fandang"), QSizeF(20, 20), drawFilingIcon);
}

[[maybe_unused]] const bool registered = artwork::add({writeRealnameImages, {}});

}  // namespace
