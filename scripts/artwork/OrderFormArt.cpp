// The order form's pictures: the round marks of the pay methods (orange
// with a tick when chosen, a grey ring otherwise) and the dashed ID-card
// outline with a camera of the photo buttons.
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

const QColor kOrderFormOrange(0xff, 0x7e, 0x0c);
const QColor kOrderFormGrey(0xb4, 0xb4, 0xb8);

// 20 by 20 points: an orange disc with a white tick.
void drawOrderFormMarkSelected(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kOrderFormOrange);
  p.drawEllipse(QRectF(1, 1, 18, 18));
  QPainterPath tick;
  tick.moveTo(5.5, 10.2);
  tick.lineTo(8.8, 13.4);
  tick.lineTo(14.6, 7);
  QPen pen = linePen(Qt::white, 2);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

// 20 by 20 points: a grey ring.
void drawOrderFormMarkNormal(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(linePen(kOrderFormGrey, 1.4));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
}

// 150 by 100 points: a dashed card outline with a camera in the middle.
void drawOrderFormPhotoButton(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  QPen dashed = linePen(kOrderFormGrey, 1.5);
  dashed.setDashPattern({4, 3});
  p.setPen(dashed);
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(1, 1, 148, 98), 8, 8);

  const QColor camera(0x99, 0x99, 0x99);
  p.setPen(Qt::NoPen);
  p.setBrush(camera);
  QPainterPath body;
  body.addRoundedRect(QRectF(53, 38, 44, 30), 5, 5);
  body.addRoundedRect(QRectF(66, 33, 18, 8), 2, 2);
  p.drawPath(body.simplified());
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(75, 53), 9.5, 9.5);
  p.setBrush(camera);
  p.drawEllipse(QPointF(75, 53), 6.5, 6.5);
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(88, 42, 4, 4));
}

void writeOrderFormImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("fs_main_login_selected"), QSizeF(20, 20),
                    drawOrderFormMarkSelected);
  writeAllDensities(folder, QStringLiteral("fs_main_login_normal"), QSizeF(20, 20), drawOrderFormMarkNormal);
  writeAllDensities(folder, QStringLiteral("btn_order_photo_n"), QSizeF(150, 100), drawOrderFormPhotoButton);
}

[[maybe_unused]] const bool registered = artwork::add({writeOrderFormImages, {}});

}  // namespace
