// The catalogue share sheet's eight targets: a round badge per platform in
// its own colour with a simple white sign, on a clear ground, 32 points at
// double density only, as the sheet names them.
#include <QPainterPath>
#include <cmath>

#include "Artwork.h"

namespace {

using namespace artwork;

// Side of each badge in points; every drawing below works in this 32-point space, and
// writeShareTarget scales it by 2, so each saved image is 64 pixels square.
constexpr double kBadge = 32;  // points

// Fills a disc inset one point from every edge (from 1 to 31), then leaves the pen off and the
// brush white, so each caller can draw its white sign straight after without setting a brush.
void drawBadge(QPainter &p, const QColor &colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QRectF(1, 1, kBadge - 2, kBadge - 2));
  p.setBrush(Qt::white);
}

// Two overlapping speech bubbles with eyes: the chat app.
void drawChatBubbles(QPainter &p, const QColor &colour) {
  drawBadge(p, colour);
  p.drawEllipse(QRectF(6, 8, 14, 11));
  p.drawPolygon(QPolygonF({QPointF(9, 17), QPointF(8, 21), QPointF(12, 18)}));
  // The second bubble is filled and stroked in the badge colour, then filled again without a pen,
  // which covers the stroke's inner half; only the outer half stays, as a thin gap where it
  // overlaps the first bubble.
  p.setPen(linePen(colour, 1.2));
  p.drawEllipse(QRectF(12, 13, 14, 11));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(12, 13, 14, 11));
  p.drawPolygon(QPolygonF({QPointF(23, 22), QPointF(24.5, 26), QPointF(20, 23)}));
  // The eyes take the badge colour so they read as holes in the white bubbles.
  p.setBrush(colour);
  for (const QPointF eye : {QPointF(10.5, 12.5), QPointF(15, 12.5), QPointF(16.5, 17.5), QPointF(21, 17.5)})
    p.drawEllipse(eye, 1, 1);
}

// A six-bladed shutter: the chat app's moments.
void drawShutter(QPainter &p) {
  drawBadge(p, QColor(0xf5, 0xf5, 0xf5));
  const QColor blades[] = {QColor(0xf2, 0x4b, 0x3f), QColor(0xf9, 0xa8, 0x25), QColor(0xfb, 0xd8, 0x2e),
                           QColor(0x5c, 0xc3, 0x4b), QColor(0x2d, 0x9c, 0xdb), QColor(0x8e, 0x5c, 0xd9)};
  const QPointF centre(kBadge / 2, kBadge / 2);
  // Blades start every 60 degrees but each spans 1.2 radians (about 69 degrees), so each one
  // overlaps the previous one, and the middle inside radius 4 stays open.
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3;
    QPainterPath blade;
    blade.moveTo(centre + QPointF(4 * std::cos(a), 4 * std::sin(a)));
    blade.lineTo(centre + QPointF(12 * std::cos(a), 12 * std::sin(a)));
    blade.lineTo(centre + QPointF(12 * std::cos(a + 1.2), 12 * std::sin(a + 1.2)));
    blade.closeSubpath();
    p.setBrush(blades[i]);
    p.drawPath(blade);
  }
}

// A penguin: QQ.
void drawPenguin(QPainter &p) {
  const QColor blue(0x12, 0xb7, 0xf5);
  drawBadge(p, blue);
  // The dark body goes first, so the white belly and eyes, the beak and the red scarf paint over
  // it.
  p.setBrush(QColor(0x22, 0x22, 0x22));
  p.drawEllipse(QRectF(10, 6, 12, 20));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(12, 13, 8, 12));
  p.drawEllipse(QRectF(12.5, 9, 3, 3.5));
  p.drawEllipse(QRectF(16.5, 9, 3, 3.5));
  p.setBrush(QColor(0xf9, 0xa8, 0x25));
  p.drawEllipse(QRectF(14, 12, 4, 2.4));
  p.setBrush(QColor(0xe6, 0x16, 0x2d));
  p.drawRect(QRectF(11, 15, 10, 2));
}

// A five-pointed star: QZone.
void drawStar(QPainter &p) {
  drawBadge(p, QColor(0xfe, 0xc3, 0x00));
  QPolygonF star;
  // Ten points alternate between radius 11 and 4.6 every 36 degrees, starting straight up; the
  // centre sits one point low, at y 17, and the fill is drawBadge's white brush.
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 == 0 ? 11 : 4.6;
    star << QPointF(kBadge / 2 + r * std::cos(a), kBadge / 2 + 1 + r * std::sin(a));
  }
  p.drawPolygon(star);
}

// A box standing on its corner: the chat app's favourites.
void drawCube(QPainter &p) {
  const QColor green(0x2d, 0xc1, 0x00);
  drawBadge(p, QColor(0xf9, 0xa8, 0x25));
  const QPointF top(16, 7), left(8, 11.5), right(24, 11.5), middle(16, 16), bottomLeft(8, 21),
      bottomRight(24, 21), bottom(16, 25.5);
  // The top face uses the white brush left by drawBadge, the left face is cream and the right face
  // is a lightened green.
  p.drawPolygon(QPolygonF({top, right, middle, left}));
  p.setBrush(QColor(0xff, 0xe8, 0xc0));
  p.drawPolygon(QPolygonF({left, middle, bottom, bottomLeft}));
  p.setBrush(green.lighter(170));
  p.drawPolygon(QPolygonF({middle, right, bottomRight, bottom}));
}

// An eye with a brow of two arcs: Weibo.
void drawWeiboEye(QPainter &p) {
  const QColor red(0xe6, 0x16, 0x2d);
  drawBadge(p, red);
  p.drawEllipse(QRectF(6, 12, 17, 12));
  p.setBrush(QColor(0x22, 0x22, 0x22));
  p.drawEllipse(QRectF(11, 15, 7, 6));
  p.setBrush(Qt::NoBrush);
  p.setPen(linePen(QColor(0xf9, 0xa8, 0x25), 1.8));
  // Angles are in sixteenths of a degree, so 0 to 90 * 16 draws the upper-right quarter of each
  // circle.
  p.drawArc(QRectF(16, 6, 12, 12), 0, 90 * 16);
  p.drawArc(QRectF(19, 9, 6, 6), 0, 90 * 16);
}

// A bowl on a stand under a lid, as the bean's character is drawn: Douban.
void drawDoubanBowl(QPainter &p) {
  const QColor green(0x2f, 0x96, 0x3b);
  drawBadge(p, green);
  p.drawRect(QRectF(8, 8, 16, 2));
  p.drawRect(QRectF(10, 12, 12, 7));
  p.setBrush(green);
  // Repainting the bowl's middle in the badge colour leaves a white rim around it.
  p.drawRect(QRectF(12, 14, 8, 3));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(8, 23, 16, 2));
  p.drawPolygon(QPolygonF({QPointF(11, 20), QPointF(13, 20), QPointF(14, 23), QPointF(12, 23)}));
  p.drawPolygon(QPolygonF({QPointF(19, 20), QPointF(21, 20), QPointF(20, 23), QPointF(18, 23)}));
}

// A speech bubble with three dots: text messages.
void drawTextBubble(QPainter &p) {
  const QColor green(0x4c, 0xd9, 0x64);
  drawBadge(p, green);
  p.drawRoundedRect(QRectF(7, 8, 18, 13), 5, 5);
  p.drawPolygon(QPolygonF({QPointF(10, 19), QPointF(8.5, 25), QPointF(15, 20)}));
  p.setBrush(green);
  // The dots take the badge colour so they read as holes in the white bubble.
  for (const double x : {11.5, 16.0, 20.5}) p.drawEllipse(QPointF(x, 14.5), 1.3, 1.3);
}

void writeShareTarget(const QString &folder, const QString &name, const Drawing &draw) {
  constexpr int kScale = 2;
  // Transparent premultiplied ARGB keeps the clear ground outside the disc.
  QImage image(QSize(kBadge * kScale, kBadge * kScale), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(kScale, kScale);
  draw(p);
  // The painter is ended before saving so that all drawing is finished in the image.
  p.end();
  savePicture(image, folder, name);
}

void writeShareSheetImages(const QString &folder) {
  const QColor chatGreen(0x2d, 0xc1, 0x00);
  // The name already carries "@2x"; only this one density is written for each target.
  writeShareTarget(folder, QStringLiteral("IOS-微信@2x.png"),
                   [&](QPainter &p) { drawChatBubbles(p, chatGreen); });
  writeShareTarget(folder, QStringLiteral("IOS-朋友圈@2x.png"), drawShutter);
  writeShareTarget(folder, QStringLiteral("IOS-qq@2x.png"), drawPenguin);
  writeShareTarget(folder, QStringLiteral("IOS-空间@2x.png"), drawStar);
  writeShareTarget(folder, QStringLiteral("IOS-微信收藏@2x.png"), drawCube);
  writeShareTarget(folder, QStringLiteral("IOS-微博@2x.png"), drawWeiboEye);
  writeShareTarget(folder, QStringLiteral("IOS-豆瓣@2x.png"), drawDoubanBowl);
  writeShareTarget(folder, QStringLiteral("IOS-短信@2x.png"), drawTextBubble);
}

// Runs during static initialisation, so the sheet's writer is added to the list before any code
// uses it.
const bool registered = artwork::add({writeShareSheetImages, nullptr});

}  // namespace
