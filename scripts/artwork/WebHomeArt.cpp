// The web home page's pictures: the bar's buttons (sign-in and the side
// list, each with its pressed look), the first-run cover, the application's
// icon that stands in for pictures still loading, the side list's
// background, the bar's background and the shadow the page casts on the list.
#include <QLinearGradient>
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

const QColor kWebHomeOrange(0xff, 0x7e, 0x0c);
const QColor kWebHomeDeepOrange(0xf0, 0x5a, 0x00);

// 28 x 28: a person's head and shoulders in a ring, white, paler when pressed.
void drawWebHomeSignIn(QPainter &p, bool pressed) {
  const QColor ink = pressed ? QColor(255, 255, 255, 140) : QColor(Qt::white);
  p.setPen(linePen(ink, 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(14, 14), 12, 12);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QPointF(14, 11), 4.2, 4.2);
  QPainterPath shoulders;
  shoulders.moveTo(6.5, 22.5);
  shoulders.cubicTo(8, 16.5, 20, 16.5, 21.5, 22.5);
  shoulders.cubicTo(19.5, 24.8, 8.5, 24.8, 6.5, 22.5);
  p.drawPath(shoulders);
}

// 28 x 28: three rounded bars, white, paler when pressed.
void drawWebHomeMenu(QPainter &p, bool pressed) {
  p.setPen(Qt::NoPen);
  p.setBrush(pressed ? QColor(255, 255, 255, 140) : QColor(Qt::white));
  for (const double y : {7.0, 13.0, 19.0}) p.drawRoundedRect(QRectF(5, y, 18, 2.6), 1.3, 1.3);
}

// 48 x 48: the application's icon, an orange tile with a white Q.
void drawWebHomeLauncher(QPainter &p) {
  QLinearGradient tile(0, 0, 0, 48);
  tile.setColorAt(0, kWebHomeOrange);
  tile.setColorAt(1, kWebHomeDeepOrange);
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
  p.setPen(linePen(Qt::white, 4.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(24, 23), 11, 11);
  p.drawLine(QPointF(28, 28), QPointF(35, 36));
}

// 320 x 64: the bar's ground, orange, darker towards its bottom edge.
void drawWebHomeBar(QPainter &p) {
  QLinearGradient ground(0, 0, 0, 64);
  ground.setColorAt(0, kWebHomeOrange);
  ground.setColorAt(1, kWebHomeDeepOrange);
  p.fillRect(QRectF(0, 0, 320, 64), ground);
  p.fillRect(QRectF(0, 63.5, 320, 0.5), QColor(0xc8, 0x48, 0x00));
}

// 85 x 480: the side list's ground, a dark slate deepening downwards.
void drawWebHomeListGround(QPainter &p) {
  QLinearGradient ground(0, 0, 0, 480);
  ground.setColorAt(0, QColor(0x3a, 0x3f, 0x47));
  ground.setColorAt(1, QColor(0x22, 0x25, 0x2b));
  p.fillRect(QRectF(0, 0, 85, 480), ground);
  p.fillRect(QRectF(0, 0, 0.5, 480), QColor(0, 0, 0, 90));
}

// 13.5 x 480: the shadow along the page's right edge, dark at the page and
// fading out over the list.
void drawWebHomeShadow(QPainter &p) {
  QLinearGradient shade(0, 0, 13.5, 0);
  shade.setColorAt(0, QColor(0, 0, 0, 150));
  shade.setColorAt(0.5, QColor(0, 0, 0, 55));
  shade.setColorAt(1, QColor(0, 0, 0, 0));
  p.fillRect(QRectF(0, 0, 13.5, 480), shade);
}

// 320 x 460: the first-run cover: the page dimmed, a phone framing a code
// under a scanning line, and the words telling the agent what to do.
void drawWebHomeCover(QPainter &p) {
  p.fillRect(QRectF(0, 0, 320, 460), QColor(0x1d, 0x20, 0x26, 235));
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF phone(110, 70, 100, 170);
  p.setPen(linePen(Qt::white, 3));
  p.setBrush(QColor(255, 255, 255, 25));
  p.drawRoundedRect(phone, 14, 14);
  p.drawLine(QPointF(148, 84), QPointF(172, 84));
  const QRectF code(128, 112, 64, 64);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  const std::vector<std::vector<bool>> modules = squareCodeModules(21, 20151012);
  const double cell = code.width() / 21;
  for (int row = 0; row < 21; ++row) {
    for (int column = 0; column < 21; ++column) {
      if (modules[row][column]) p.drawRect(QRectF(code.x() + column * cell, code.y() + row * cell, cell, cell));
    }
  }
  p.setPen(linePen(kWebHomeOrange, 2.5));
  p.drawLine(QPointF(118, 150), QPointF(202, 150));
  p.setPen(Qt::white);
  p.setFont(artworkFont(21, true));
  p.drawText(QRectF(0, 270, 320, 32), Qt::AlignCenter, QStringLiteral("扫一扫，逛网上营业厅"));
  p.setPen(QColor(255, 255, 255, 200));
  p.setFont(artworkFont(14, false));
  p.drawText(QRectF(20, 306, 280, 44), Qt::AlignCenter | Qt::TextWordWrap,
             QStringLiteral("用手机扫描门店二维码，选号、办套餐、装宽带一站办理"));
  p.setPen(linePen(QColor(255, 255, 255, 160), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(100, 380, 120, 34), 17, 17);
  p.setPen(Qt::white);
  p.setFont(artworkFont(14, false));
  p.drawText(QRectF(100, 380, 120, 34), Qt::AlignCenter, QStringLiteral("点击任意处继续"));
}

void writeWebHomeImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("Log"), QSizeF(28, 28), [](QPainter &p) { drawWebHomeSignIn(p, false); });
  writeAllDensities(folder, QStringLiteral("Log-on"), QSizeF(28, 28), [](QPainter &p) { drawWebHomeSignIn(p, true); });
  writeAllDensities(folder, QStringLiteral("caidan"), QSizeF(28, 28), [](QPainter &p) { drawWebHomeMenu(p, false); });
  writeAllDensities(folder, QStringLiteral("caidan-on"), QSizeF(28, 28), [](QPainter &p) { drawWebHomeMenu(p, true); });
  writeAllDensities(folder, QStringLiteral("ic_launcher"), QSizeF(48, 48), drawWebHomeLauncher);
  writeAllDensities(folder, QStringLiteral("top"), QSizeF(320, 64), drawWebHomeBar);
  writeAllDensities(folder, QStringLiteral("biejin"), QSizeF(85, 480), drawWebHomeListGround);
  writeAllDensities(folder, QStringLiteral("yinyin"), QSizeF(13.5, 480), drawWebHomeShadow);
  writeAllDensities(folder, QStringLiteral("kanshaomiao"), QSizeF(320, 460), drawWebHomeCover);
}

const bool registered = add({writeWebHomeImages, {}});

}  // namespace
