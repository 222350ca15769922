// The on-site order search form's pictures: the radio marks of its choice
// rows and the magnifier on its search button.
#include "Artwork.h"

namespace {

using namespace artwork;

const QColor kOrderSearchArtOrange(0xF9, 0x6C, 0x00);
const QColor kOrderSearchArtGrey(0x95, 0x95, 0x95);

// An empty ring, 12 points square.
void drawUncheck(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(linePen(kOrderSearchArtGrey, 1));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
}

// The ring in orange with a filled dot, 12 points square.
void drawCheck(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(linePen(kOrderSearchArtOrange, 1));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
  p.setPen(Qt::NoPen);
  p.setBrush(kOrderSearchArtOrange);
  p.drawEllipse(QRectF(3, 3, 6, 6));
}

// A white magnifier, 16 points square, for a button on orange.
void drawIconSearch(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen = linePen(Qt::white, 2);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(2, 2, 9, 9));
  p.drawLine(QPointF(10, 10), QPointF(14, 14));
}

void writeOrderSearchImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("un-check"), QSizeF(12, 12), drawUncheck);
  writeAllDensities(folder, QStringLiteral("check"), QSizeF(12, 12), drawCheck);
  writeAllDensities(folder, QStringLiteral("iconSearch"), QSizeF(16, 16), drawIconSearch);
}

[[maybe_unused]] const bool registered = artwork::add({writeOrderSearchImages, {}});

}  // namespace
