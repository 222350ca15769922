// The product detail page's pictures: the gifts heading's arrows, the share
// button's background, the option buttons in both states, the stock badges
// and the accident insurance check box in both states.
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

const QColor kDetailOrange(0xff, 0x66, 0x00);
const QColor kDetailGrey(0x99, 0x99, 0x99);

// A chevron 13 x 8 points, pointing up or down.
void drawArrow(QPainter &p, bool up) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(linePen(kDetailGrey, 1.6));
  p.setBrush(Qt::NoBrush);
  if (up) {
    p.drawPolyline(QPolygonF({QPointF(1.5, 6.5), QPointF(6.5, 1.5), QPointF(11.5, 6.5)}));
  } else {
    p.drawPolyline(QPolygonF({QPointF(1.5, 1.5), QPointF(6.5, 6.5), QPointF(11.5, 1.5)}));
  }
}

void drawBox(QPainter &p, QSizeF size, const QColor &fill, const QColor &edge, double radius) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(edge.isValid() ? QPen(edge, 1) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), radius, radius);
}

// The chosen option: an orange frame with a tick in its lower right corner.
void drawChosenOption(QPainter &p, QSizeF size) {
  drawBox(p, size, Qt::white, kDetailOrange, 3);
  QPainterPath corner;
  corner.moveTo(size.width() - 0.5, size.height() - 12);
  corner.lineTo(size.width() - 0.5, size.height() - 3.5);
  corner.quadTo(size.width() - 0.5, size.height() - 0.5, size.width() - 3.5, size.height() - 0.5);
  corner.lineTo(size.width() - 12, size.height() - 0.5);
  corner.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kDetailOrange);
  p.drawPath(corner);
  p.setPen(linePen(Qt::white, 1.2));
  p.drawPolyline(QPolygonF({QPointF(size.width() - 7.5, size.height() - 3.8),
                            QPointF(size.width() - 5.6, size.height() - 2.2),
                            QPointF(size.width() - 2.4, size.height() - 6)}));
}

// A word on a coloured tag, 27 x 13 points.
void drawStockTag(QPainter &p, const QColor &fill, const QString &word) {
  drawBox(p, QSizeF(27, 13), fill, QColor(), 2);
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(9);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, 27, 13), Qt::AlignCenter, word);
}

// "有货" on a green tag.
void drawInStock(QPainter &p) { drawStockTag(p, QColor(0x3c, 0xb3, 0x71), QStringLiteral("有货")); }

// The insurance check box, 76 x 25 points: a square box and its word in a
// rounded frame; ticked, the frame and the box turn orange.
void drawInsuranceBox(QPainter &p, bool ticked) {
  const QSizeF size(76, 25);
  const QColor edge = ticked ? kDetailOrange : QColor(0xcc, 0xcc, 0xcc);
  drawBox(p, size, Qt::white, edge, 4);
  const QRectF box(8.5, 6.5, 12, 12);
  p.setPen(QPen(edge, 1));
  p.setBrush(ticked ? kDetailOrange : QColor(Qt::white));
  p.drawRoundedRect(box, 2, 2);
  if (ticked) {
    p.setPen(linePen(Qt::white, 1.6));
    p.drawPolyline(QPolygonF({QPointF(11, 12.5), QPointF(13.8, 15.2), QPointF(18.2, 9.6)}));
  }
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(12);
  p.setFont(font);
  p.setPen(ticked ? kDetailOrange : QColor(0x66, 0x66, 0x66));
  p.drawText(QRectF(24, 0, 48, 25), Qt::AlignCenter,
             ticked ? QStringLiteral("已参加") : QStringLiteral("参加"));
}

void writeDetailPageImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("btn_content_up_n"), QSizeF(13, 8),
                    [](QPainter &p) { drawArrow(p, true); });
  writeAllDensities(folder, QStringLiteral("btn_content_down_n"), QSizeF(13, 8),
                    [](QPainter &p) { drawArrow(p, false); });
  const QSizeF button(30, 33);
  writeAllDensities(folder, QStringLiteral("bnt_content_second_n"), button,
                    [&](QPainter &p) { drawBox(p, button, Qt::white, QColor(0xcc, 0xcc, 0xcc), 5); });
  const QSizeF option(30, 33);
  writeAllDensities(folder, QStringLiteral("bg_content_select_n"), option,
                    [&](QPainter &p) { drawBox(p, option, Qt::white, QColor(0xdd, 0xdd, 0xdd), 3); });
  writeAllDensities(folder, QStringLiteral("bg_content_select_hover"), option,
                    [&](QPainter &p) { drawChosenOption(p, option); });
  writeAllDensities(folder, QStringLiteral("lable_content_sku_y"), QSizeF(27, 13),
                    [](QPainter &p) { drawInStock(p); });
  writeAllDensities(folder, QStringLiteral("lable_content_sku_s"), QSizeF(27, 13),
                    [](QPainter &p) { drawStockTag(p, kDetailOrange, QStringLiteral("紧张")); });
  writeAllDensities(folder, QStringLiteral("lable_content_sku_w"), QSizeF(27, 13),
                    [](QPainter &p) { drawStockTag(p, kDetailGrey, QStringLiteral("无货")); });
  writeAllDensities(folder, QStringLiteral("btn_content_ywb_p"), QSizeF(76, 25),
                    [](QPainter &p) { drawInsuranceBox(p, false); });
  writeAllDensities(folder, QStringLiteral("btn_content_ywb_n"), QSizeF(76, 25),
                    [](QPainter &p) { drawInsuranceBox(p, true); });
}

[[maybe_unused]] const bool registered = artwork::add({writeDetailPageImages, {}});

}  // namespace
