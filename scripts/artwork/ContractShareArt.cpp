// The contract share page's rebate strip: the ID badge before the agent's
// ID, a numbered medal over each column, the thin rule between columns and
// the yuan sign before each amount, all light on the page's orange.
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

QFont contractArtFont(double pixels, bool bold) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(qRound(pixels));
  font.setBold(bold);
  return font;
}

// 30 points square: a white card with a head and two lines of text.
void drawIdBadge(QPainter &p) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(2, 6, 26, 18), 3, 3);
  p.setBrush(QColor(255, 126, 12));
  p.drawEllipse(QPointF(9.5, 13), 3, 3);
  p.drawChord(QRectF(5, 16, 9, 8), 0, 180 * 16);
  p.setPen(linePen(QColor(255, 126, 12), 1.6));
  p.drawLine(QPointF(17, 12), QPointF(25, 12));
  p.drawLine(QPointF(17, 17), QPointF(23, 17));
}

// 20 points square: a medal with the column's number; the first three in
// gold, silver and bronze, the others white.
Drawing numberMedal(int number) {
  return [number](QPainter &p) {
    static const QColor medals[3] = {QColor(255, 204, 51), QColor(226, 232, 240), QColor(222, 150, 90)};
    const QColor fill = number <= 3 ? medals[number - 1] : QColor(Qt::white);
    p.setPen(linePen(QColor(255, 255, 255, 200), 1.2));
    p.setBrush(fill);
    p.drawEllipse(QPointF(10, 10), 9, 9);
    p.setPen(QColor(214, 84, 0));
    p.setFont(contractArtFont(number >= 10 ? 10 : 12, true));
    p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QString::number(number));
  };
}

// 1 by 90 points: a white rule fading out at both ends.
void drawColumnRule(QPainter &p) {
  QLinearGradient fade(QPointF(0, 0), QPointF(0, 90));
  fade.setColorAt(0, QColor(255, 255, 255, 0));
  fade.setColorAt(0.2, QColor(255, 255, 255, 220));
  fade.setColorAt(0.8, QColor(255, 255, 255, 220));
  fade.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRectF(0, 0, 1, 90), fade);
}

// 20 points square: the yuan sign in a white ring.
void drawMoneySymbol(QPainter &p) {
  p.setPen(linePen(Qt::white, 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(10, 10), 8.5, 8.5);
  p.setPen(Qt::white);
  p.setFont(contractArtFont(12, true));
  p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("¥"));
}

void writeContractShareImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("share_icon_ID"), QSizeF(30, 30), drawIdBadge);
  for (int number = 1; number <= 12; ++number)
    writeAllDensities(folder, QStringLiteral("share_%1").arg(number), QSizeF(20, 20), numberMedal(number));
  writeAllDensities(folder, QStringLiteral("line_s"), QSizeF(1, 90), drawColumnRule);
  writeAllDensities(folder, QStringLiteral("share_money_symbol"), QSizeF(20, 20), drawMoneySymbol);
}

[[maybe_unused]] const bool contractShareArtRegistered = artwork::add({writeContractShareImages, nullptr});

}  // namespace
