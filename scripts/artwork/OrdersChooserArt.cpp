// The contract-package chooser's pictures: the grey arrow at the end of a
// choice row and the orange background of its save button.
#include <QLinearGradient>
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

// A thin chevron pointing right, 8 by 13 points.
void drawOrdersChooserArrowRight(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath chevron;
  chevron.moveTo(1.5, 1.5);
  chevron.lineTo(6.5, 6.5);
  chevron.lineTo(1.5, 11.5);
  QPen pen = linePen(QColor(0xb0, 0xb0, 0xb0), 1.6);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(chevron);
}

// An orange rounded box, 20 by 33 points, stretched across the button.
void drawOrdersChooserButtonBackground(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0.5, 0.5, 19, 32);
  QLinearGradient fill(box.topLeft(), box.bottomLeft());
  fill.setColorAt(0, QColor(0xff, 0x8c, 0x1a));
  fill.setColorAt(1, QColor(0xf0, 0x6e, 0x00));
  p.setPen(linePen(QColor(0xd9, 0x62, 0x00), 1));
  p.setBrush(fill);
  p.drawRoundedRect(box, 4, 4);
}

void writeOrdersChooserImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("icon_item_right"), QSizeF(8, 13), drawOrdersChooserArrowRight);
  writeAllDensities(folder, QStringLiteral("btn_alter_bg_p"), QSizeF(20, 33),
                    drawOrdersChooserButtonBackground);
}

[[maybe_unused]] const bool registered = artwork::add({writeOrdersChooserImages, {}});

}  // namespace
