// The mine tab's login panel: the account and password icons beside its
// fields, and the tab's return button in its two looks.
#include <QPainter>
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

// The icons sit at the left of the white form, in the bar's orange.
const QColor kLoginIconColour(0xff, 0x7e, 0x0c);

// A head and shoulders, 22 points square.
void drawAccountIcon(QPainter &p) {
  p.setPen(linePen(kLoginIconColour, 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(11, 7.5), 4.2, 4.2);
  QPainterPath shoulders;
  shoulders.moveTo(3.5, 19.5);
  shoulders.cubicTo(3.5, 14.5, 7, 12.8, 11, 12.8);
  shoulders.cubicTo(15, 12.8, 18.5, 14.5, 18.5, 19.5);
  shoulders.closeSubpath();
  p.drawPath(shoulders);
}

// A padlock, 22 points square.
void drawPasswordIcon(QPainter &p) {
  p.setPen(linePen(kLoginIconColour, 1.8));
  p.setBrush(Qt::NoBrush);
  QPainterPath shackle;
  shackle.moveTo(7, 10);
  shackle.lineTo(7, 7);
  shackle.arcTo(QRectF(7, 3, 8, 8), 180, -180);
  shackle.lineTo(15, 10);
  p.drawPath(shackle);
  p.drawRoundedRect(QRectF(4.5, 10, 13, 9.5), 1.8, 1.8);
  p.setPen(linePen(kLoginIconColour, 2));
  p.drawLine(QPointF(11, 13.5), QPointF(11, 16));
}

// The return chevron on the orange bar; paler while pressed.
void drawBarReturn(QPainter &p, const QColor &colour) {
  p.setPen(linePen(colour, 2.6));
  p.drawPolyline(QPolygonF({QPointF(19, 8), QPointF(11, 16), QPointF(19, 24)}));
}

void writeLoginImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("icon_login_account"), QSizeF(22, 22), drawAccountIcon);
  writeAllDensities(folder, QStringLiteral("icon_login_password"), QSizeF(22, 22), drawPasswordIcon);
  writeAllDensities(folder, QStringLiteral("btn_navbar_n"), QSizeF(32, 32),
                    [](QPainter &p) { drawBarReturn(p, Qt::white); });
  writeAllDensities(folder, QStringLiteral("btn_navbar_p"), QSizeF(32, 32),
                    [](QPainter &p) { drawBarReturn(p, QColor(255, 255, 255, 150)); });
}

[[maybe_unused]] const bool registered = artwork::add({writeLoginImages, {}});

}  // namespace
