// The on-site order list's pictures: the mark beside an order's open state
// and the arrow that opens and closes an order.
#include "Artwork.h"

namespace {

using namespace artwork;

const QColor kOnSiteOrderArtRed(0xE6, 0x3C, 0x2E);
const QColor kOnSiteOrderArtGrey(0x99, 0x99, 0x99);

// A red disc with a white cross, 13 points square.
void drawOnSiteOrderCha(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kOnSiteOrderArtRed);
  p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
  QPen pen = linePen(Qt::white, 1.5);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.drawLine(QPointF(4.2, 4.2), QPointF(8.8, 8.8));
  p.drawLine(QPointF(8.8, 4.2), QPointF(4.2, 8.8));
}

// A grey chevron pointing down, 11.5 by 8 points.
void drawOnSiteOrderDown(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen = linePen(kOnSiteOrderArtGrey, 1.5);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QPointF points[] = {QPointF(1.2, 1.5), QPointF(5.75, 6.5), QPointF(10.3, 1.5)};
  p.drawPolyline(points, 3);
}

void writeOnSiteOrderImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("cha"), QSizeF(13, 13), drawOnSiteOrderCha);
  writeAllDensities(folder, QStringLiteral("down"), QSizeF(11.5, 8), drawOnSiteOrderDown);
}

[[maybe_unused]] const bool registered = artwork::add({writeOnSiteOrderImages, {}});

}  // namespace
