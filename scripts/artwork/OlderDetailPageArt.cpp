// The older product detail page's pictures: the share button's icon in both
// states (grey, orange while pressed, as its title) and the accident
// insurance check box unticked and ticked.
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

const QColor kOlderDetailOrange(0xff, 0x66, 0x00);
const QColor kOlderDetailGrey(0x66, 0x66, 0x66);
const QColor kOlderDetailEdge(0xb8, 0xb8, 0xb8);

// The share icon, 22 x 22 points: three dots joined by two lines, one dot on
// the left and two on the right, the sign apps use for sharing.
void drawShareIcon(QPainter &p, const QColor &colour) {
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF left(5.5, 11);
  const QPointF top(16.5, 5);
  const QPointF bottom(16.5, 17);
  p.setPen(linePen(colour, 1.6));
  p.drawLine(left, top);
  p.drawLine(left, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  for (const QPointF &centre : {left, top, bottom}) p.drawEllipse(centre, 3.4, 3.4);
}

// The check box, 18 x 18 points: a rounded square, grey edged on white;
// ticked, orange with a white tick.
void drawCheckbox(QPainter &p, bool ticked) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ticked ? kOlderDetailOrange : kOlderDetailEdge, 1.2));
  p.setBrush(ticked ? kOlderDetailOrange : QColor(Qt::white));
  p.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 2.5, 2.5);
  if (!ticked) return;
  QPainterPath tick;
  tick.moveTo(5, 9.2);
  tick.lineTo(8, 12.2);
  tick.lineTo(13.2, 6);
  QPen pen = linePen(Qt::white, 1.8);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

void writeOlderDetailPageImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("btn_share_n"), QSizeF(22, 22),
                    [](QPainter &p) { drawShareIcon(p, kOlderDetailGrey); });
  writeAllDensities(folder, QStringLiteral("btn_share_p"), QSizeF(22, 22),
                    [](QPainter &p) { drawShareIcon(p, kOlderDetailOrange); });
  writeAllDensities(folder, QStringLiteral("checkbox_d"), QSizeF(18, 18),
                    [](QPainter &p) { drawCheckbox(p, false); });
  writeAllDensities(folder, QStringLiteral("checkbox_p"), QSizeF(18, 18),
                    [](QPainter &p) { drawCheckbox(p, true); });
}

[[maybe_unused]] const bool registered = artwork::add({writeOlderDetailPageImages, {}});

}  // namespace
