// The mine tab's side menu and its pages: the agent's round picture, the
// logout icon, the rows' divider, the code icon of the information page, the
// withdraw button's coin and the privileges page's "still to come" picture.
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

const QColor kMenuOrange(0xff, 0x7f, 0x00);
const QColor kPageOrange(0xf9, 0x6c, 0x00);

QFont sideMenuFont(double pixels, bool bold) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(qRound(pixels));
  font.setBold(bold);
  return font;
}

// 50 points: a white head and shoulders on an orange disc; the corners stay
// clear, so the picture is round wherever it shows.
void drawUserIcon(QPainter &p) {
  QPainterPath disc;
  disc.addEllipse(QRectF(0.5, 0.5, 49, 49));
  p.setClipPath(disc);
  p.fillPath(disc, QColor(0xff, 0x9a, 0x3c));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 235));
  p.drawEllipse(QPointF(25, 19), 9, 9);
  QPainterPath shoulders;
  shoulders.moveTo(7, 50);
  shoulders.cubicTo(7, 36, 15, 31, 25, 31);
  shoulders.cubicTo(35, 31, 43, 36, 43, 50);
  shoulders.closeSubpath();
  p.drawPath(shoulders);
}

// 20 points: a door with an arrow leaving it, in the menu's orange.
void drawExitIcon(QPainter &p) {
  p.setPen(linePen(kMenuOrange, 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(11, 4), QPointF(4, 4), QPointF(4, 16), QPointF(11, 16)}));
  p.drawLine(QPointF(8, 10), QPointF(17, 10));
  p.drawPolyline(QPolygonF({QPointF(14, 7), QPointF(17, 10), QPointF(14, 13)}));
}

// 260 x 1 points: a dark rule that fades out at its right end.
void drawMenuLine(QPainter &p) {
  QLinearGradient fade(0, 0, 260, 0);
  fade.setColorAt(0, QColor(0x48, 0x48, 0x4b));
  fade.setColorAt(0.8, QColor(0x48, 0x48, 0x4b));
  fade.setColorAt(1, QColor(0x48, 0x48, 0x4b, 0));
  p.fillRect(QRectF(0, 0, 260, 1), fade);
}

// 19 x 18 points: a small square code in near-black.
void drawCodeIcon(QPainter &p) {
  const QColor ink(0x33, 0x33, 0x33);
  const double side = 16;
  const double left = 1.5;
  const double top = 1;
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  const std::vector<std::vector<bool>> dark = squareCodeModules(21, 0x51de'b42u);
  const double module = side / 21;
  for (int row = 0; row < 21; ++row) {
    for (int column = 0; column < 21; ++column) {
      if (dark[row][column]) p.drawRect(QRectF(left + column * module, top + row * module, module, module));
    }
  }
}

// 16 points: an orange coin with the yuan sign, beside "我要提现".
void drawMoneyIcon(QPainter &p) {
  p.setPen(linePen(kPageOrange, 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(1, 1, 14, 14));
  p.setPen(linePen(kPageOrange, 1.2));
  p.drawPolyline(QPolygonF({QPointF(5.5, 4.5), QPointF(8, 8), QPointF(10.5, 4.5)}));
  p.drawLine(QPointF(8, 8), QPointF(8, 12));
  p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
  p.drawLine(QPointF(5.5, 10.5), QPointF(10.5, 10.5));
}

// 200 x 170 points: a wrapped gift above "更多特权" and "敬请期待".
void drawToBeContinued(QPainter &p) {
  const QColor light(0xfd, 0xd9, 0xb5);
  p.setPen(Qt::NoPen);
  p.setBrush(light);
  p.drawEllipse(QPointF(100, 58), 54, 54);
  // The box, its lid and the ribbon.
  p.setBrush(kPageOrange);
  p.drawRoundedRect(QRectF(66, 52, 68, 46), 4, 4);
  p.setBrush(QColor(0xff, 0x8f, 0x2e));
  p.drawRoundedRect(QRectF(60, 38, 80, 16), 4, 4);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(95, 38, 10, 60));
  p.setPen(linePen(Qt::white, 3.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(80, 24, 18, 14));
  p.drawEllipse(QRectF(102, 24, 18, 14));

  p.setPen(QColor(0x49, 0x48, 0x46));
  p.setFont(sideMenuFont(17, true));
  p.drawText(QRectF(0, 118, 200, 24), Qt::AlignCenter, QStringLiteral("更多特权"));
  p.setPen(QColor(0xac, 0xac, 0xac));
  p.setFont(sideMenuFont(13, false));
  p.drawText(QRectF(0, 144, 200, 20), Qt::AlignCenter, QStringLiteral("敬请期待"));
}

void writeSideMenuImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("userIcon"), QSizeF(50, 50), drawUserIcon);
  writeAllDensities(folder, QStringLiteral("exit"), QSizeF(20, 20), drawExitIcon);
  writeAllDensities(folder, QStringLiteral("ios_sidebar_bg_line"), QSizeF(260, 1), drawMenuLine);
  writeAllDensities(folder, QStringLiteral("erbroad_black"), QSizeF(19, 18), drawCodeIcon);
  writeAllDensities(folder, QStringLiteral("icon_money"), QSizeF(16, 16), drawMoneyIcon);
  writeAllDensities(folder, QStringLiteral("toBeContinued"), QSizeF(200, 170), drawToBeContinued);
}

[[maybe_unused]] const bool registered = artwork::add({writeSideMenuImages, {}});

}  // namespace
