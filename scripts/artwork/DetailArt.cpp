// The stand-in server's large product pictures for detail pages and their
// picture-and-text pages: a phone's front, back and box, a number card, a
// broadband router and a set of accessories, 600 pixels square, on soft
// backgrounds so that the pager shows where one picture ends.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "Artwork.h"
#include "PhoneDrawing.h"

namespace {

using namespace artwork;

// Every detail picture is 600 pixels square and drawn once, so all coordinates in this file are in
// those pixels.
constexpr int kSide = 600;

const QColor kScreenBlue(0x1e, 0x3a, 0x5f);
const QColor kOrange(0xff, 0x7e, 0x0c);

// Every picture calls this first. The vertical gradient covers the whole square, so the white that
// writeWhitePicture starts from never shows.
void drawBackdrop(QPainter &p, const QColor &top, const QColor &bottom) {
  QLinearGradient fill(0, 0, 0, kSide);
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.fillRect(QRectF(0, 0, kSide, kSide), fill);
  // A floor line where the goods stand.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 28));
  // The translucent ellipse, 380 x 44 around (300, 540), darkens whatever backdrop colour lies
  // under it.
  p.drawEllipse(QPointF(300, 540), 190, 22);
}

void drawPhoneFront(QPainter &p) {
  drawBackdrop(p, QColor(0xf3, 0xf6, 0xfa), QColor(0xdc, 0xe4, 0xee));
  // The screen spans x 196 to 404 and y 110 to 460. The glass gradient runs corner to corner
  // across it, and the app tiles are placed inside it.
  const QRectF screen(196, 110, 208, 350);
  QLinearGradient glass(screen.topLeft(), screen.bottomRight());
  glass.setColorAt(0, QColor(0x3d, 0x7e, 0xc8));
  glass.setColorAt(1, kScreenBlue);
  // App tiles on the home screen.
  const auto appTiles = [](QPainter &painter) {
    painter.setBrush(QColor(255, 255, 255, 150));
    // Four rows by four columns, 48 apart across and 60 down, give tiles from x 212 to 390 and y
    // 132 to 346, inside the screen rectangle.
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column)
        painter.drawRoundedRect(QRectF(212 + column * 48, 132 + row * 60, 34, 34), 8, 8);
  };
  const QColor controls(0x9a, 0x9e, 0xa6);
  // This call must be qualified. Inside this file's own one-argument drawPhoneFront, an
  // unqualified name would find that local function rather than the shared drawing.
  artwork::drawPhoneFront(
      p, {QRectF(180, 40, 240, 490), 38, QPen(QColor(0xa9, 0xae, 0xb6), 3), QColor(0xe8, 0xe9, 0xec)},
      {screen, glass, QSizeF(150, 240), QColor(255, 255, 255, 30), appTiles},
      {controls, QRectF(270, 72, 60, 8), QPointF(244, 76), 6, QPointF(300, 494), 18, 3});
}

void drawPhoneBack(QPainter &p) {
  drawBackdrop(p, QColor(0xfb, 0xf4, 0xea), QColor(0xee, 0xdf, 0xc8));
  const QRectF body(180, 40, 240, 490);
  // The gradient runs from the body's left edge to its right edge and is lightest at the middle
  // stop.
  QLinearGradient metal(body.topLeft(), body.topRight());
  metal.setColorAt(0, QColor(0xd9, 0xb9, 0x8c));
  metal.setColorAt(0.5, QColor(0xf1, 0xd9, 0xb5));
  metal.setColorAt(1, QColor(0xd2, 0xb0, 0x80));
  p.setPen(QPen(QColor(0xb8, 0x96, 0x66), 3));
  p.setBrush(metal);
  p.drawRoundedRect(body, 38, 38);
  // Antenna bands and the camera.
  p.setPen(QPen(QColor(0xc4, 0xa2, 0x74), 4));
  p.drawLine(QPointF(182, 96), QPointF(418, 96));
  p.drawLine(QPointF(182, 474), QPointF(418, 474));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2b, 0x2b, 0x30));
  p.drawEllipse(QPointF(300, 150), 26, 26);
  p.setBrush(QColor(0x4b, 0x62, 0x8a));
  p.drawEllipse(QPointF(300, 150), 12, 12);
  p.setBrush(QColor(0xff, 0xf2, 0xd0));
  p.drawEllipse(QPointF(344, 150), 7, 7);
  // The fingerprint reader.
  p.setPen(QPen(QColor(0xb8, 0x96, 0x66), 3));
  p.setBrush(QColor(0xe6, 0xca, 0x9f));
  p.drawEllipse(QPointF(300, 250), 30, 30);
}

void drawPhoneBox(QPainter &p) {
  drawBackdrop(p, QColor(0xf2, 0xf2, 0xf2), QColor(0xdd, 0xdd, 0xdd));
  // The box, seen from slightly above, with its lid leaning behind it.
  p.setPen(Qt::NoPen);
  // Shapes are painted back to front: the dark lid behind, then the white front, its top and right
  // faces, and last the phone picture and band on the front.
  p.setBrush(QColor(0x3a, 0x3a, 0x40));
  p.drawRect(QRectF(330, 70, 200, 400));
  p.setBrush(QColor(0xfa, 0xfa, 0xfa));
  p.drawRect(QRectF(90, 150, 300, 390));
  p.setBrush(QColor(0xe0, 0xe0, 0xe4));
  QPainterPath top;
  top.moveTo(90, 150);
  top.lineTo(130, 110);
  top.lineTo(430, 110);
  top.lineTo(390, 150);
  top.closeSubpath();
  p.drawPath(top);
  QPainterPath side;
  side.moveTo(390, 150);
  side.lineTo(430, 110);
  side.lineTo(430, 500);
  side.lineTo(390, 540);
  side.closeSubpath();
  p.setBrush(QColor(0xcc, 0xcc, 0xd2));
  p.drawPath(side);
  // The phone pictured on the lid, and an orange band.
  p.setBrush(kScreenBlue);
  p.drawRoundedRect(QRectF(185, 210, 110, 220), 16, 16);
  p.setBrush(kOrange);
  p.drawRect(QRectF(90, 470, 300, 26));
}

void drawCard(QPainter &p) {
  drawBackdrop(p, QColor(0xff, 0xf3, 0xe6), QColor(0xff, 0xdc, 0xb8));
  // This is the same shared card drawing as the catalogue picture, at about two and a half times
  // its size: 360 x 400 against 146 x 160.
  artwork::drawSimCard(p, {QRectF(120, 110, 360, 400), 80, kOrange},
                       {QRectF(190, 260, 180, 150), 18, 5, 45, 55},
                       {4, QPointF(160, 220), 30, 20, 20, 18, 5});
}

void drawRouter(QPainter &p) {
  drawBackdrop(p, QColor(0xee, 0xf5, 0xfb), QColor(0xd2, 0xe4, 0xf2));
  // Waves above the antennas.
  p.setBrush(Qt::NoBrush);
  for (int wave = 0; wave < 3; ++wave) {
    // Alpha falls through 200, 150 and 100 as the radius grows through 60, 105 and 150 around
    // (300, 190), so each outer wave is fainter than the last.
    p.setPen(QPen(QColor(0x2d, 0x9c, 0xdb, 200 - wave * 50), 10, Qt::SolidLine, Qt::RoundCap));
    const double radius = 60 + wave * 45;
    p.drawArc(QRectF(300 - radius, 190 - radius, radius * 2, radius * 2), 45 * 16, 90 * 16);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x44, 0x44, 0x4c));
  p.drawRoundedRect(QRectF(170, 210, 18, 180), 9, 9);
  p.drawRoundedRect(QRectF(412, 210, 18, 180), 9, 9);
  p.setBrush(QColor(0xfa, 0xfa, 0xfa));
  p.setPen(QPen(QColor(0xb8, 0xc0, 0xc8), 3));
  p.drawRoundedRect(QRectF(110, 370, 380, 140), 30, 30);
  p.setPen(Qt::NoPen);
  for (int light = 0; light < 5; ++light) {
    p.setBrush(light < 3 ? QColor(0x27, 0xae, 0x60) : kOrange);
    p.drawEllipse(QPointF(190 + light * 55, 440), 9, 9);
  }
}

void drawAccessories(QPainter &p) {
  drawBackdrop(p, QColor(0xf6, 0xf1, 0xfa), QColor(0xe4, 0xd8, 0xee));
  // A case on the left, a power bank on the right and a cable across.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x4a, 0x5a, 0x78));
  p.drawRoundedRect(QRectF(90, 90, 180, 390), 40, 40);
  p.setBrush(QColor(0x61, 0x74, 0x98));
  p.drawRoundedRect(QRectF(104, 104, 152, 362), 30, 30);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(124, 124, 60, 32), 16, 16);
  QLinearGradient shell(330, 160, 510, 160);
  shell.setColorAt(0, QColor(0xf5, 0xf5, 0xf7));
  shell.setColorAt(1, QColor(0xd7, 0xd9, 0xde));
  p.setPen(QPen(QColor(0xb8, 0xba, 0xc0), 3));
  p.setBrush(shell);
  p.drawRoundedRect(QRectF(330, 160, 180, 300), 26, 26);
  p.setPen(Qt::NoPen);
  for (int light = 0; light < 4; ++light) {
    p.setBrush(light < 3 ? QColor(0x27, 0xae, 0x60) : QColor(0xcc, 0xcc, 0xcc));
    p.drawEllipse(QPointF(375 + light * 30, 420), 7, 7);
  }
  p.setPen(QPen(QColor(0x88, 0x88, 0x90), 9, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath cable;
  cable.moveTo(200, 500);
  cable.cubicTo(260, 560, 380, 470, 420, 520);
  p.drawPath(cable);
}

void writeDetailPictures(const QString &folder) {
  struct Picture {
    const char *name;
    void (*draw)(QPainter &);
  };
  // Every name ends in .jpg, so savePicture writes each one as JPEG at quality 82. The opaque
  // RGB32 picture has no alpha to lose.
  const Picture pictures[] = {
      {"detail_phone_front.jpg", drawPhoneFront}, {"detail_phone_back.jpg", drawPhoneBack},
      {"detail_phone_box.jpg", drawPhoneBox},     {"detail_card.jpg", drawCard},
      {"detail_router.jpg", drawRouter},          {"detail_accessory.jpg", drawAccessories},
  };
  for (const Picture &picture : pictures) {
    writeWhitePicture(folder, QString::fromLatin1(picture.name), QSize(kSide, kSide), picture.draw);
  }
}

// Only serverPictures is set, so these pictures are written only when main gets a second folder.
[[maybe_unused]] const bool registered = artwork::add({{}, writeDetailPictures});

}  // namespace
