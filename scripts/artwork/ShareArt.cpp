// The share pages opened by links: the fans invitation card with room for
// the agent's ID, the product voucher with room for its amount,
// the panel's "分享到" caption and the six platform buttons,
// each a coloured disc with a simple glyph over the platform's name.
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

QFont shareArtFont(double pixels, bool bold) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(qRound(pixels));
  font.setBold(bold);
  return font;
}

// 250 x 180 points: an open envelope with the invitation card standing out
// of it; the card keeps a pale band at (40, 108, 170, 15) for the ID.
void drawInvitation(QPainter &p) {
  const QColor paper(255, 248, 232);
  const QColor envelope(232, 70, 45);
  const QColor envelopeDark(200, 52, 34);
  // The card.
  p.setPen(Qt::NoPen);
  p.setBrush(paper);
  p.drawRoundedRect(QRectF(28, 8, 194, 150), 8, 8);
  p.setPen(QColor(190, 110, 40));
  p.setFont(shareArtFont(22, true));
  p.drawText(QRectF(28, 22, 194, 30), Qt::AlignCenter, QStringLiteral("邀请函"));
  p.setFont(shareArtFont(11, false));
  p.setPen(QColor(150, 110, 80));
  p.drawText(QRectF(28, 56, 194, 16), Qt::AlignCenter, QStringLiteral("诚邀您成为我的粉丝"));
  p.drawText(QRectF(28, 74, 194, 16), Qt::AlignCenter, QStringLiteral("一起分享好物"));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(222, 244, 246));
  p.drawRoundedRect(QRectF(44, 104, 162, 22), 11, 11);
  // The envelope's pocket in front of the card's foot.
  QPainterPath pocket;
  pocket.moveTo(0, 120);
  pocket.lineTo(125, 150);
  pocket.lineTo(250, 120);
  pocket.lineTo(250, 180);
  pocket.lineTo(0, 180);
  pocket.closeSubpath();
  p.setBrush(envelope);
  p.drawPath(pocket);
  QPainterPath fold;
  fold.moveTo(0, 180);
  fold.lineTo(125, 140);
  fold.lineTo(250, 180);
  fold.closeSubpath();
  p.setBrush(envelopeDark);
  p.drawPath(fold);
  // A seal.
  p.setBrush(QColor(255, 206, 84));
  p.drawEllipse(QPointF(125, 152), 10, 10);
}

void drawCaption(QPainter &p) {
  p.setPen(QColor(0x66, 0x66, 0x66));
  p.setFont(shareArtFont(11, false));
  p.drawText(QRectF(0, -2, 35, 14), Qt::AlignCenter, QStringLiteral("分享到"));
}

// A two-bubble chat glyph centred at c.
void drawChatGlyph(QPainter &p, QPointF c) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(c.x() - 4, c.y() - 3), 10, 8);
  p.drawEllipse(QPointF(c.x() + 6, c.y() + 4), 8, 6.5);
  p.setBrush(QColor(43, 174, 72));
  for (const QPointF dot : {QPointF(-7, -4), QPointF(-1, -4), QPointF(3, 3), QPointF(9, 3)})
    p.drawEllipse(c + dot, 1.3, 1.3);
}

// A shutter of six blades centred at c.
void drawMomentsGlyph(QPainter &p, QPointF c) {
  const QColor blades[6] = {QColor(255, 196, 0),  QColor(255, 106, 61), QColor(226, 73, 144),
                            QColor(90, 120, 230), QColor(40, 180, 220), QColor(110, 200, 80)};
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 6; ++i) {
    p.save();
    p.translate(c);
    p.rotate(60 * i);
    p.setBrush(blades[i]);
    p.drawPie(QRectF(-13, -13, 26, 26), 0, 60 * 16);
    p.restore();
  }
  p.setBrush(Qt::white);
  p.drawEllipse(c, 5, 5);
}

// A cube-like box centred at c.
void drawFavouriteGlyph(QPainter &p, QPointF c) {
  p.setPen(linePen(Qt::white, 2.2));
  p.setBrush(Qt::NoBrush);
  QPainterPath cube;
  cube.moveTo(c + QPointF(0, -12));
  cube.lineTo(c + QPointF(11, -6));
  cube.lineTo(c + QPointF(11, 7));
  cube.lineTo(c + QPointF(0, 13));
  cube.lineTo(c + QPointF(-11, 7));
  cube.lineTo(c + QPointF(-11, -6));
  cube.closeSubpath();
  cube.moveTo(c + QPointF(-11, -6));
  cube.lineTo(c);
  cube.lineTo(c + QPointF(11, -6));
  cube.moveTo(c);
  cube.lineTo(c + QPointF(0, 13));
  p.drawPath(cube);
}

// An eye with a sparkle, centred at c.
void drawWeiboGlyph(QPainter &p, QPointF c) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(c.x() - 2, c.y() + 3), 13, 9);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(c.x() - 3, c.y() + 4), 4.5, 4);
  p.setPen(linePen(QColor(255, 200, 60), 2.2));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() + 2, c.y() - 14, 14, 14), 0, 90 * 16);
}

// A round little figure centred at c.
void drawQqGlyph(QPainter &p, QPointF c) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(c.x(), c.y() - 5), 9, 9);
  p.drawEllipse(QPointF(c.x(), c.y() + 8), 11, 8);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(c.x() - 3, c.y() - 6), 1.6, 2.2);
  p.drawEllipse(QPointF(c.x() + 3, c.y() - 6), 1.6, 2.2);
  p.setBrush(QColor(240, 60, 40));
  p.drawRect(QRectF(c.x() - 9, c.y() + 1, 18, 3));
}

// A five-pointed star centred at c.
void drawQzoneGlyph(QPainter &p, QPointF c) {
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? 14 : 6;
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const QPointF point = c + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    if (i == 0) {
      star.moveTo(point);
    } else {
      star.lineTo(point);
    }
  }
  star.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 214, 40));
  p.drawPath(star);
}

using Glyph = void (*)(QPainter &, QPointF);

// 70 points square: the disc in the upper part, the name under it.
Drawing shareButton(const QColor &disc, Glyph glyph, const QString &name) {
  return [disc, glyph, name](QPainter &p) {
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QPointF(35, 27), 23, 23);
    glyph(p, QPointF(35, 27));
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.setFont(shareArtFont(11, false));
    p.drawText(QRectF(0, 54, 70, 16), Qt::AlignCenter, name);
  };
}

// 200 x 150 points: the product card of the product share page, a gift
// voucher with a cream window at (50, 40, 100, 70) where the amount goes,
// "元" after it and a ribbon under it.
void drawProductVoucher(QPainter &p) {
  const QColor voucher(255, 236, 200);
  const QColor edge(236, 96, 40);
  p.setPen(Qt::NoPen);
  p.setBrush(edge);
  p.drawRoundedRect(QRectF(4, 10, 192, 130), 12, 12);
  p.setBrush(voucher);
  p.drawRoundedRect(QRectF(12, 18, 176, 114), 8, 8);
  // Notches on both sides, as on a torn-off coupon.
  p.setBrush(QColor(255, 126, 12));
  p.drawEllipse(QPointF(4, 75), 9, 9);
  p.drawEllipse(QPointF(196, 75), 9, 9);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(50, 40, 100, 70), 10, 10);
  p.setPen(QColor(200, 120, 60));
  p.setFont(shareArtFont(13, true));
  p.drawText(QRectF(150, 62, 30, 26), Qt::AlignCenter, QStringLiteral("元"));
  p.setFont(shareArtFont(11, false));
  p.drawText(QRectF(12, 20, 176, 18), Qt::AlignCenter, QStringLiteral("分享好礼"));
  p.setPen(Qt::NoPen);
  p.setBrush(edge);
  p.drawRect(QRectF(40, 116, 120, 6));
}

void writeShareImages(const QString &folder) {
  QImage card(QSize(500, 360), QImage::Format_ARGB32_Premultiplied);
  card.fill(Qt::transparent);
  {
    QPainter p(&card);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    drawInvitation(p);
  }
  savePicture(card, folder, QStringLiteral("envolope@2x.png"));
  writeAllDensities(folder, QStringLiteral("share"), QSizeF(35, 12), drawCaption);
  writeAllDensities(folder, QStringLiteral("xf"), QSizeF(200, 150), drawProductVoucher);
  writeAllDensities(folder, QStringLiteral("weixin"), QSizeF(70, 70),
                    shareButton(QColor(43, 174, 72), drawChatGlyph, QStringLiteral("微信")));
  writeAllDensities(folder, QStringLiteral("pyq"), QSizeF(70, 70),
                    shareButton(QColor(245, 245, 245), drawMomentsGlyph, QStringLiteral("朋友圈")));
  writeAllDensities(folder, QStringLiteral("sc"), QSizeF(70, 70),
                    shareButton(QColor(250, 170, 30), drawFavouriteGlyph, QStringLiteral("收藏")));
  writeAllDensities(folder, QStringLiteral("weibo"), QSizeF(70, 70),
                    shareButton(QColor(230, 60, 50), drawWeiboGlyph, QStringLiteral("微博")));
  writeAllDensities(folder, QStringLiteral("qq"), QSizeF(70, 70),
                    shareButton(QColor(30, 150, 235), drawQqGlyph, QStringLiteral("QQ")));
  writeAllDensities(folder, QStringLiteral("qqkj"), QSizeF(70, 70),
                    shareButton(QColor(60, 120, 220), drawQzoneGlyph, QStringLiteral("QQ空间")));
}

[[maybe_unused]] const bool shareArtRegistered = artwork::add({writeShareImages, nullptr});

}  // namespace
