// The key-mode home page: the key in a white disc on the ripple button, the
// "戳我" bubble that points at it, the application's name and the partner
// key's copyright lines at the foot of the orange page.
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

// The page's orange, so the key reads as cut out of the disc.
const QColor kKeyOrange(240, 112, 33);

QFont keyModeFont(double pixels, bool bold) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(qRound(pixels));
  font.setBold(bold);
  return font;
}

// 80 points square: a white disc with a pale ring and a key lying across it.
void drawKeyDisc(QPainter &p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawEllipse(QPointF(40, 40), 39, 39);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(40, 40), 34, 34);

  p.translate(40, 40);
  p.rotate(-45);
  // The bow with its hole, the shaft and two bits.
  p.setBrush(kKeyOrange);
  QPainterPath bow;
  bow.addEllipse(QPointF(-13, 0), 10, 10);
  bow.addEllipse(QPointF(-15, 0), 3.6, 3.6);
  bow.setFillRule(Qt::OddEvenFill);
  p.drawPath(bow);
  p.drawRoundedRect(QRectF(-4, -3, 26, 6), 2, 2);
  p.drawRect(QRectF(12, 3, 4, 6));
  p.drawRect(QRectF(18, 3, 4, 8));
}

// 50 x 40 points: a white bubble with its tail to the left, towards the
// button, and "戳我" in it.
void drawPokeBubble(QPainter &p) {
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(9, 4, 39, 26), 9, 9);
  QPainterPath tail;
  tail.moveTo(14, 14);
  tail.lineTo(1, 28);
  tail.lineTo(20, 25);
  tail.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(bubble.united(tail));
  p.setPen(kKeyOrange);
  p.setFont(keyModeFont(13, true));
  p.drawText(QRectF(9, 4, 39, 26), Qt::AlignCenter, QStringLiteral("戳我"));
}

// 120 x 32 points: a diamond mark and the name, in white.
void drawAppName(QPainter &p) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPolygon(
      QPolygonF({QPointF(6, 10), QPointF(11, 5), QPointF(21, 5), QPointF(26, 10), QPointF(16, 27)}));
  p.setBrush(kKeyOrange);
  p.drawPolygon(QPolygonF({QPointF(10, 11), QPointF(22, 11), QPointF(16, 21)}));
  p.setPen(Qt::white);
  p.setFont(keyModeFont(18, true));
  p.drawText(QRectF(31, 0, 89, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quelmara"));
}

// 225 x 35 points: two centred lines, pale on the orange page.
void drawCopyright(QPainter &p) {
  p.setPen(QColor(255, 255, 255, 210));
  p.setFont(keyModeFont(11, false));
  p.drawText(QRectF(0, 1, 225, 17), Qt::AlignCenter, QStringLiteral("Brelvik钥匙 · Quelmara 提供技术支持"));
  p.setFont(keyModeFont(9, false));
  p.drawText(QRectF(0, 18, 225, 15), Qt::AlignCenter,
             QStringLiteral("Copyright © 2015 Quelmara. All Rights Reserved."));
}

void writeKeyModeImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("logo_key_safari2"), QSizeF(80, 80), drawKeyDisc);
  writeAllDensities(folder, QStringLiteral("chuowo"), QSizeF(50, 40), drawPokeBubble);
  writeAllDensities(folder, QStringLiteral("logo_key_qlmr"), QSizeF(120, 32), drawAppName);
  writeAllDensities(folder, QStringLiteral("txt_key_coryright"), QSizeF(225, 35), drawCopyright);
}

[[maybe_unused]] const bool registered = artwork::add({writeKeyModeImages, {}});

}  // namespace
