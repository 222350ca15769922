// The full-screen login page: the slogan under the logo, the white card the
// form sits on, the two account-type tabs on its top edge, the fields'
// underline and the orange login button in its two looks.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

// The page's orange, as its labels and the register link use it.
const QColor kFullLoginOrange(0xf9, 0x6c, 0x00);

// 320 x 11.5 points: a short grey line centred between two hairlines.
void drawSlogan(QPainter &p) {
  const QColor grey(0x9c, 0x9c, 0x9c);
  p.setPen(grey);
  p.setFont(artworkFont(9, false));
  const QRectF line(0, 0, 320, 11.5);
  p.drawText(line, Qt::AlignCenter, QStringLiteral("随时随地 · 轻松开单 · 用心服务"));
  p.setPen(QPen(QColor(0xd8, 0xd8, 0xd8), 0.5));
  p.drawLine(QPointF(40, 5.75), QPointF(88, 5.75));
  p.drawLine(QPointF(232, 5.75), QPointF(280, 5.75));
}

// 271 x 168.5 points: a white card with a grey edge; the account-type tabs
// stand on the orange line near its top.
void drawCard(QPainter &p) {
  const QRectF card(0.5, 0.5, 270, 167.5);
  p.setPen(QPen(QColor(0xe2, 0xe2, 0xe2), 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(card, 6, 6);
  p.setPen(QPen(kFullLoginOrange, 1));
  p.drawLine(QPointF(12, 26.5), QPointF(259, 26.5));
}

// 92 x 32 points: a tab with round upper corners, open at the bottom.
void drawTypeTab(QPainter &p, const QColor &fill, const QColor &edge) {
  QPainterPath tab;
  tab.moveTo(0.5, 32);
  tab.lineTo(0.5, 6.5);
  tab.arcTo(QRectF(0.5, 0.5, 12, 12), 180, -90);
  tab.lineTo(85.5, 0.5);
  tab.arcTo(QRectF(79.5, 0.5, 12, 12), 90, -90);
  tab.lineTo(91.5, 32);
  p.setPen(edge.isValid() ? QPen(edge, 1) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawPath(tab);
}

// 168 x 30.5 points: the line a field's text sits on, with short ends.
void drawFieldLine(QPainter &p) {
  p.setPen(QPen(QColor(0xd6, 0xd6, 0xd6), 1));
  p.drawLine(QPointF(0.5, 29.5), QPointF(167.5, 29.5));
  p.drawLine(QPointF(0.5, 24.5), QPointF(0.5, 29.5));
  p.drawLine(QPointF(167.5, 24.5), QPointF(167.5, 29.5));
}

// 223 x 31 points: the login button, orange, darker while pressed.
void drawLoginButton(QPainter &p, const QColor &top, const QColor &bottom) {
  QLinearGradient fill(0, 0, 0, 31);
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(0, 0, 223, 31), 4, 4);
}

void writeFullLoginImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("biaoyu"), QSizeF(320, 11.5), drawSlogan);
  writeAllDensities(folder, QStringLiteral("beijin"), QSizeF(271, 168.5), drawCard);
  writeAllDensities(folder, QStringLiteral("login_type_sheet_a"), QSizeF(92, 32),
                    [](QPainter &p) { drawTypeTab(p, kFullLoginOrange, QColor()); });
  writeAllDensities(folder, QStringLiteral("login_type_sheet"), QSizeF(92, 32),
                    [](QPainter &p) { drawTypeTab(p, QColor(0xf2, 0xf2, 0xf2), QColor(0xdd, 0xdd, 0xdd)); });
  writeAllDensities(folder, QStringLiteral("shuru"), QSizeF(168, 30.5), drawFieldLine);
  writeAllDensities(folder, QStringLiteral("Anniu"), QSizeF(223, 31),
                    [](QPainter &p) { drawLoginButton(p, QColor(0xff, 0x8a, 0x1c), kFullLoginOrange); });
  writeAllDensities(folder, QStringLiteral("Anniu-on"), QSizeF(223, 31), [](QPainter &p) {
    drawLoginButton(p, QColor(0xe0, 0x66, 0x00), QColor(0xc4, 0x55, 0x00));
  });
}

[[maybe_unused]] const bool registered = artwork::add({writeFullLoginImages, {}});

}  // namespace
