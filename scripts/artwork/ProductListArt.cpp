// The product list's pictures: the back-to-top button, the sort bar's
// divider, the two layout icons and the picture of a product whose picture
// could not be fetched.
#include <QPainter>
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

const QColor kListGrey(0x99, 0x99, 0x99);
const QColor kListOrange(0xff, 0x80, 0x00);

// A round button with an arrow up to a bar, 34 points; darker while pressed.
void drawTopButton(QPainter &p, int alpha) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x33, 0x33, 0x33, alpha));
  p.drawEllipse(QRectF(1, 1, 32, 32));
  p.setPen(linePen(Qt::white, 2));
  p.drawLine(QPointF(11, 10), QPointF(23, 10));
  p.drawPolyline(QPolygonF({QPointF(11.5, 19.5), QPointF(17, 14), QPointF(22.5, 19.5)}));
  p.drawLine(QPointF(17, 14.5), QPointF(17, 25));
}

// A hairline that fades at both ends, 1 x 36 points.
void drawSortDivider(QPainter &p) {
  QLinearGradient fade(0, 0, 0, 36);
  QColor clear(0xdd, 0xdd, 0xdd, 0);
  const QColor line(0xdd, 0xdd, 0xdd);
  fade.setColorAt(0, clear);
  fade.setColorAt(0.2, line);
  fade.setColorAt(0.8, line);
  fade.setColorAt(1, clear);
  p.fillRect(QRectF(0, 0, 1, 36), fade);
}

// Four squares: the grid in use (orange).
void drawGridIcon(QPainter &p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kListOrange);
  for (double x : {2.0, 12.0}) {
    for (double y : {2.0, 12.0}) p.drawRoundedRect(QRectF(x, y, 8, 8), 1.2, 1.2);
  }
}

// Three rows, each a small picture and a line: the one-product rows (grey,
// offered as the other layout).
void drawRowsIcon(QPainter &p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kListGrey);
  for (double y : {2.0, 8.5, 15.0}) {
    p.drawRoundedRect(QRectF(2, y, 5, 5), 1, 1);
    p.drawRoundedRect(QRectF(9, y + 1, 11, 3), 1, 1);
  }
}

// A grey frame with a mountain and a sun crossed out: the picture did not load.
void drawLoadFailed(QPainter &p) {
  p.fillRect(QRectF(0, 0, 120, 120), QColor(0xf4, 0xf4, 0xf4));
  p.setPen(linePen(QColor(0xcc, 0xcc, 0xcc), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(30, 36, 60, 46), 4, 4);
  QPainterPath hills;
  hills.moveTo(34, 78);
  hills.lineTo(50, 58);
  hills.lineTo(60, 68);
  hills.lineTo(70, 56);
  hills.lineTo(86, 78);
  p.drawPath(hills);
  p.drawEllipse(QPointF(44, 48), 5, 5);
  p.setPen(linePen(QColor(0xbb, 0xbb, 0xbb), 2.4));
  p.drawLine(QPointF(26, 90), QPointF(94, 30));
}

void writeProductListImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("btn_list_top_n"), QSizeF(34, 34),
                    [](QPainter &p) { drawTopButton(p, 140); });
  writeAllDensities(folder, QStringLiteral("btn_list_top_p"), QSizeF(34, 34),
                    [](QPainter &p) { drawTopButton(p, 220); });
  writeAllDensities(folder, QStringLiteral("sifeBar_line_s"), QSizeF(1, 36), drawSortDivider);
  writeAllDensities(folder, QStringLiteral("icon_list_td"), QSizeF(22, 22), drawGridIcon);
  writeAllDensities(folder, QStringLiteral("icon_list_tr"), QSizeF(22, 22), drawRowsIcon);
  writeAllDensities(folder, QStringLiteral("loadpicture"), QSizeF(120, 120), drawLoadFailed);
}

[[maybe_unused]] const bool registered = artwork::add({writeProductListImages, {}});

}  // namespace
