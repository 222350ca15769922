// The stand-in server's product catalogue pictures: phone fronts in the
// catalogue's colours, number cards, accessories and broadband boxes, 240
// pixels square on white; and the search page's group icons, grey and orange.
#include <QPainterPath>
#include <cmath>

#include "Artwork.h"
#include "PhoneDrawing.h"

namespace {

using namespace artwork;

// Product pictures are measured in pixels, not points. writeWhitePicture draws each one once at
// this size, so every coordinate below lies on a 240-pixel canvas whose middle column is x = 120.
constexpr int kProductSide = 240;
// Group icons are 60 pixels square and drawn once, without the 1x, 2x and 3x set that
// writeAllDensities makes.
constexpr int kIconSide = 60;

const QColor kShadow(0xee, 0xee, 0xee);
// drawPhone and drawRouter use this grey instead of a darkened body colour when the body's
// lightness is above 200. The charger and fibre boxes also use it as their pen.
const QColor kOutline(0xc8, 0xc8, 0xcc);
const QColor kScreen(0x26, 0x34, 0x45);

// A soft floor shadow, so that light products still stand out from the white.
void drawShadow(QPainter &p, double width) {
  // The painter is left with no pen and the shadow brush. So each caller draws the shadow first
  // and then sets its own pen and brush, and the product covers the ellipse's upper part.
  p.setPen(Qt::NoPen);
  p.setBrush(kShadow);
  // The ellipse sits on the canvas's middle column near the bottom, and width is its full span.
  // drawShadow(p, 110) spans x 65 to 175, with a fixed vertical radius of 9.
  p.drawEllipse(QPointF(120, 214), width / 2, 9);
}

void drawPhone(QPainter &p, const QColor &body) {
  drawShadow(p, 110);
  // HSL lightness, (max + min) / 2, picks the outline. The white body (0xf7 each) at 247 takes
  // kOutline. The gold body (0xe8, 0xcf, 0xa6) at (232 + 166) / 2 = 199 takes its own colour,
  // darker(125).
  const QPen outline(body.lightness() > 200 ? kOutline : body.darker(125), 2);
  // The controls switch at lightness 140. The blue body (0x4a, 0x7b, 0xd0) at (208 + 74) / 2 = 141
  // gets darker(135) controls. The grey body (0x5b, 0x5e, 0x63) at 95 gets lighter(160) ones.
  const QColor controls = body.lightness() > 140 ? body.darker(135) : body.lighter(160);
  // The three brace lists fill the parameter structs of artwork::drawPhoneFront from
  // PhoneDrawing.h, in their declared order. The first rectangle runs from x 72 to 168 and is
  // centred on x = 120, like the shadow.
  artwork::drawPhoneFront(p, {QRectF(72, 22, 96, 190), 16, outline, body},
                          {QRectF(79, 48, 82, 138), kScreen, QSizeF(58, 92), QColor(255, 255, 255, 22)},
                          {controls, QRectF(108, 34, 24, 4), QPointF(96, 36), 3, QPointF(120, 198), 7, 2});
}

void drawSimCard(QPainter &p, const QColor &colour) {
  drawShadow(p, 150);
  artwork::drawSimCard(p, {QRectF(50, 40, 146, 160), 36, colour}, {QRectF(78, 100, 72, 58), 8, 2.5, 18, 22},
                       {3, QPointF(66, 82), 12, 8, 8, 7, 2});
}

void drawCase(QPainter &p) {
  drawShadow(p, 120);
  const QColor shell(0x4a, 0x5a, 0x78);
  p.setPen(Qt::NoPen);
  p.setBrush(shell);
  p.drawRoundedRect(QRectF(68, 20, 104, 194), 22, 22);
  p.setBrush(shell.lighter(125));
  p.drawRoundedRect(QRectF(76, 28, 88, 178), 16, 16);
  // The camera opening and a small logo disc.
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(88, 40, 30, 16), 8, 8);
  p.setBrush(shell);
  p.drawEllipse(QPointF(120, 128), 12, 12);
}

void drawCharger(QPainter &p) {
  drawShadow(p, 150);
  p.setPen(linePen(QColor(0x9a, 0x9a, 0xa0), 6));
  p.setBrush(Qt::NoBrush);
  QPainterPath cable;
  cable.moveTo(120, 170);
  cable.cubicTo(120, 210, 190, 200, 186, 150);
  cable.cubicTo(182, 110, 200, 90, 200, 70);
  p.drawPath(cable);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x9a, 0x9a, 0xa0));
  p.drawRoundedRect(QRectF(193, 40, 14, 30), 3, 3);
  // The plug's pins above the block.
  p.setBrush(QColor(0xb0, 0xb0, 0xb6));
  p.drawRect(QRectF(94, 50, 8, 30));
  p.drawRect(QRectF(138, 50, 8, 30));
  p.setPen(QPen(kOutline, 2));
  p.setBrush(QColor(0xfa, 0xfa, 0xfa));
  p.drawRoundedRect(QRectF(66, 78, 108, 96), 14, 14);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xff, 0x7e, 0x0c));
  p.drawEllipse(QPointF(120, 126), 6, 6);
}

void drawHeadset(QPainter &p) {
  drawShadow(p, 150);
  const QColor band(0x33, 0x33, 0x3d);
  p.setPen(linePen(band, 12));
  p.setBrush(Qt::NoBrush);
  // drawArc takes angles in sixteenths of a degree, counter-clockwise from three o'clock. So 0 to
  // 180 * 16 is the upper half circle: the band over the two cups drawn next.
  p.drawArc(QRectF(52, 36, 136, 136), 0, 180 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(band);
  p.drawRoundedRect(QRectF(38, 100, 40, 82), 16, 16);
  p.drawRoundedRect(QRectF(162, 100, 40, 82), 16, 16);
  p.setBrush(QColor(0xff, 0x7e, 0x0c));
  p.drawRoundedRect(QRectF(70, 110, 12, 62), 5, 5);
  p.drawRoundedRect(QRectF(158, 110, 12, 62), 5, 5);
}

void drawPowerBank(QPainter &p) {
  drawShadow(p, 130);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2d, 0x9c, 0xdb));
  p.drawRoundedRect(QRectF(70, 30, 100, 180), 18, 18);
  p.setBrush(QColor(0x24, 0x7d, 0xaf));
  p.drawRect(QRectF(104, 30, 32, 8));
  // Four level lights, three of them lit.
  for (int light = 0; light < 4; ++light) {
    p.setBrush(light < 3 ? QColor(Qt::white) : QColor(255, 255, 255, 90));
    p.drawEllipse(QPointF(100 + light * 13, 186), 4, 4);
  }
  p.setBrush(Qt::white);
  QPainterPath bolt;
  bolt.moveTo(128, 64);
  bolt.lineTo(100, 122);
  bolt.lineTo(120, 122);
  bolt.lineTo(110, 160);
  bolt.lineTo(142, 102);
  bolt.lineTo(122, 102);
  bolt.closeSubpath();
  p.drawPath(bolt);
}

void drawCable(QPainter &p) {
  drawShadow(p, 160);
  p.setPen(linePen(QColor(0xd0, 0xd0, 0xd4), 7));
  p.setBrush(Qt::NoBrush);
  // A loose coil with a plug on each end.
  for (int loop = 0; loop < 3; ++loop) {
    // Each loop shrinks by 12 pixels on every side: 120 x 110, then 96 x 86, then 72 x 62. All are
    // centred on (120, 115), where the two straight leads start on the outer loop's left and right
    // edges.
    const double inset = loop * 12;
    p.drawEllipse(QRectF(60 + inset, 60 + inset, 120 - 2 * inset, 110 - 2 * inset));
  }
  p.drawLine(QPointF(60, 115), QPointF(40, 60));
  p.drawLine(QPointF(180, 115), QPointF(200, 180));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x82, 0x82, 0x82));
  p.drawRoundedRect(QRectF(28, 28, 24, 36), 4, 4);
  p.drawRoundedRect(QRectF(188, 176, 24, 36), 4, 4);
  p.setBrush(QColor(0xe3, 0xc0, 0x6a));
  p.drawRect(QRectF(34, 18, 12, 10));
  p.drawRect(QRectF(194, 212, 12, 8));
}

void drawRouter(QPainter &p, const QColor &body) {
  drawShadow(p, 180);
  // This is the same lightness test as drawPhone. The white body (0xfa) takes a fixed grey
  // antenna, and the dark body (0x33, 0x33, 0x3d) takes a lighter(140) one.
  const QColor antenna = body.lightness() > 200 ? QColor(0xbb, 0xbb, 0xc0) : body.lighter(140);
  p.setPen(linePen(antenna, 9));
  p.drawLine(QPointF(66, 130), QPointF(52, 40));
  p.drawLine(QPointF(174, 130), QPointF(188, 40));
  p.setPen(QPen(body.lightness() > 200 ? kOutline : body.darker(120), 2));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(30, 122, 180, 72), 18, 18);
  p.setPen(Qt::NoPen);
  const QColor lit(0x27, 0xae, 0x60);
  for (int led = 0; led < 5; ++led) {
    // Five lights sit 22 pixels apart, from x = 66 to 154. Only the last one is orange.
    p.setBrush(led == 4 ? QColor(0xff, 0x7e, 0x0c) : lit);
    p.drawEllipse(QPointF(66 + led * 22, 170), 5, 5);
  }
  // The wireless waves above the box.
  p.setPen(linePen(QColor(0x56, 0xcc, 0xf2), 6));
  p.setBrush(Qt::NoBrush);
  for (int ring = 0; ring < 3; ++ring) {
    // The radii are 16, 34 and 52 around (120, 108). Each arc spans 50 to 130 degrees, the top of
    // the circle, above the box.
    const double r = 16 + ring * 18;
    p.drawArc(QRectF(120 - r, 108 - r, 2 * r, 2 * r), 50 * 16, 80 * 16);
  }
}

void drawFiber(QPainter &p) {
  drawShadow(p, 170);
  // Glass strands coming into the modem, each ending in a bright point.
  const QColor strands[] = {QColor(0x56, 0xcc, 0xf2), QColor(0x27, 0xae, 0x60), QColor(0xff, 0x7e, 0x0c)};
  for (int i = 0; i < 3; ++i) {
    p.setPen(linePen(strands[i], 5));
    p.setBrush(Qt::NoBrush);
    QPainterPath strand;
    strand.moveTo(20, 40 + i * 22);
    // Each strand starts 22 pixels below the one before, at the left edge. It bends to x = 96, 120
    // or 144 at y = 120, which is inside the modem box drawn after the loop, so the ends are
    // covered.
    strand.cubicTo(80, 40 + i * 22, 90, 120, 120 + (i - 1) * 24, 120);
    p.drawPath(strand);
    p.setPen(Qt::NoPen);
    p.setBrush(strands[i].lighter(130));
    p.drawEllipse(QPointF(20, 40 + i * 22), 6, 6);
  }
  p.setPen(QPen(kOutline, 2));
  p.setBrush(QColor(0xfa, 0xfa, 0xfa));
  p.drawRoundedRect(QRectF(52, 116, 136, 86), 14, 14);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x27, 0xae, 0x60));
  p.drawRoundedRect(QRectF(70, 176, 100, 8), 4, 4);
  p.setBrush(QColor(0x3f, 0x51, 0xb5));
  p.drawEllipse(QPointF(120, 150), 12, 12);
}

void drawFusion(QPainter &p) {
  // save and restore give each product its own transform. Without them, the phone's transform
  // would start from the shrunken, shifted router's.
  p.save();
  p.translate(-12, 16);
  p.scale(0.9, 0.9);
  drawRouter(p, QColor(0xfa, 0xfa, 0xfa));
  p.restore();
  // A phone in front, for the mobile half of the package.
  p.save();
  // Read the transforms from the last one back. The phone's top-left corner (72, 22) moves to the
  // origin, shrinks to 62 percent and lands at (148, 70). Its 96 x 190 body then fills about x 148
  // to 208 and y 70 to 188, and its shadow is scaled with it.
  p.translate(148, 70);
  p.scale(0.62, 0.62);
  p.translate(-72, -22);
  drawPhone(p, QColor(0xff, 0x7e, 0x0c));
  p.restore();
}

struct ProductPicture {
  const char *name;
  Drawing draw;
};

void writeProductPictures(const QString &folder) {
  // Lambdas and plain functions both convert to Drawing, so one table holds products with and
  // without a colour argument.
  const ProductPicture pictures[] = {
      {"cat_phone_gold.png", [](QPainter &p) { drawPhone(p, QColor(0xe8, 0xcf, 0xa6)); }},
      {"cat_phone_silver.png", [](QPainter &p) { drawPhone(p, QColor(0xdc, 0xdd, 0xe0)); }},
      {"cat_phone_grey.png", [](QPainter &p) { drawPhone(p, QColor(0x5b, 0x5e, 0x63)); }},
      {"cat_phone_white.png", [](QPainter &p) { drawPhone(p, QColor(0xf7, 0xf7, 0xf7)); }},
      {"cat_phone_rose.png", [](QPainter &p) { drawPhone(p, QColor(0xf2, 0xc4, 0xbf)); }},
      {"cat_phone_blue.png", [](QPainter &p) { drawPhone(p, QColor(0x4a, 0x7b, 0xd0)); }},
      {"cat_sim_orange.png", [](QPainter &p) { drawSimCard(p, QColor(0xff, 0x7e, 0x0c)); }},
      {"cat_sim_blue.png", [](QPainter &p) { drawSimCard(p, QColor(0x2d, 0x9c, 0xdb)); }},
      {"cat_sim_green.png", [](QPainter &p) { drawSimCard(p, QColor(0x27, 0xae, 0x60)); }},
      {"cat_sim_red.png", [](QPainter &p) { drawSimCard(p, QColor(0xe9, 0x1e, 0x63)); }},
      {"cat_case.png", drawCase},
      {"cat_charger.png", drawCharger},
      {"cat_headset.png", drawHeadset},
      {"cat_powerbank.png", drawPowerBank},
      {"cat_cable.png", drawCable},
      {"cat_router_white.png", [](QPainter &p) { drawRouter(p, QColor(0xfa, 0xfa, 0xfa)); }},
      {"cat_router_black.png", [](QPainter &p) { drawRouter(p, QColor(0x33, 0x33, 0x3d)); }},
      {"cat_fiber.png", drawFiber},
      {"cat_fusion.png", drawFusion},
  };
  for (const ProductPicture &picture : pictures) {
    // Every product goes through writeWhitePicture: one antialiased 240-pixel picture on opaque
    // white. It is saved as PNG because no name here ends in .jpg.
    writeWhitePicture(folder, QString::fromLatin1(picture.name), QSize(kProductSide, kProductSide),
                      picture.draw);
  }
}

// ---- search group icons, drawn in a 60-pixel box with the given ink ----

void iconHot(QPainter &p, const QColor &ink) {
  QPainterPath flame;
  flame.moveTo(30, 8);
  flame.cubicTo(44, 22, 48, 32, 46, 40);
  flame.cubicTo(44, 50, 36, 54, 30, 54);
  flame.cubicTo(22, 54, 14, 48, 14, 38);
  flame.cubicTo(14, 30, 20, 26, 22, 18);
  flame.cubicTo(26, 24, 26, 30, 28, 32);
  flame.cubicTo(32, 24, 32, 16, 30, 8);
  // The flame's hollow core.
  flame.addEllipse(QPointF(30, 44), 6, 7);
  // Odd-even fill leaves the area inside both the flame outline and the added ellipse unpainted.
  // That unpainted area is the hollow core.
  flame.setFillRule(Qt::OddEvenFill);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(flame);
}

void iconBrand(QPainter &p, const QColor &ink) {
  // A price tag with its hole.
  QPainterPath tag;
  tag.moveTo(10, 30);
  tag.lineTo(30, 10);
  tag.lineTo(50, 10);
  tag.lineTo(50, 30);
  tag.lineTo(30, 50);
  tag.closeSubpath();
  // The hole works like the flame's core: a second subpath under odd-even fill.
  tag.addEllipse(QPointF(41, 19), 4, 4);
  tag.setFillRule(Qt::OddEvenFill);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(tag);
}

void iconCard(QPainter &p, const QColor &ink) {
  p.setPen(linePen(ink, 4));
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(
      QPolygonF({QPointF(16, 8), QPointF(36, 8), QPointF(46, 18), QPointF(46, 52), QPointF(16, 52)}));
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawRoundedRect(QRectF(22, 28, 18, 16), 3, 3);
}

void iconBroadband(QPainter &p, const QColor &ink) {
  p.setPen(linePen(ink, 4.5));
  p.setBrush(Qt::NoBrush);
  for (int ring = 0; ring < 3; ++ring) {
    const double r = 8 + ring * 10;
    // The radii are 8, 18 and 28 around (30, 46). Each arc spans 45 to 135 degrees, the upward
    // quarter. The dot sits just below the arcs' centre.
    p.drawArc(QRectF(30 - r, 46 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QPointF(30, 48), 4, 4);
}

struct GroupIcon {
  const char *name;  // the "_n" and "_p" files follow it
  void (*draw)(QPainter &, const QColor &);
};

void writeGroupIcons(const QString &folder) {
  const GroupIcon icons[] = {
      {"search_hot", iconHot},
      {"search_brand", iconBrand},
      {"search_card", iconCard},
      {"search_broadband", iconBroadband},
  };
  const QColor normal(0x99, 0x99, 0x99);
  const QColor chosen(0xff, 0x7e, 0x0c);
  for (const GroupIcon &icon : icons) {
    for (const bool on : {false, true}) {
      // Unlike the product pictures, icons keep alpha. The ARGB image is cleared to transparent
      // first, because a new QImage's pixels are not initialised.
      QImage image(QSize(kIconSide, kIconSide), QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      // Each icon is drawn twice: grey for the plain state and orange for the chosen one. The
      // false-then-true order writes the _n file before the _p file.
      icon.draw(p, on ? chosen : normal);
      // The painter is ended before savePicture reads the image.
      p.end();
      savePicture(image, folder, QString::fromLatin1(icon.name) + (on ? "_p.png" : "_n.png"));
    }
  }
}

void writeCataloguePictures(const QString &folder) {
  writeProductPictures(folder);
  writeGroupIcons(folder);
}

// Only serverPictures is set, so main runs this group only when a second folder is given. main's
// check skips the empty images function.
[[maybe_unused]] const bool registered = artwork::add({{}, writeCataloguePictures});

}  // namespace
