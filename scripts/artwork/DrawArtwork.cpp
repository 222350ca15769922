// Draws the application's simple artwork at 1x, 2x and 3x, and the pictures
// that the stand-in server hands out for the home page and the payment page.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Artwork.h"

namespace artwork {

// The vector is a function-local static, so it is constructed on its first call. That holds even
// when add runs during another file's static initialisation, before main reads the list.
std::vector<Group> &groups() {
  static std::vector<Group> all;
  return all;
}

// The bool return exists only so a namespace-scope constant can make the call. Each call appends,
// duplicates included. Groups from different files run in static initialisation order, which the
// language leaves unspecified.
bool add(Group group) {
  groups().push_back(std::move(group));
  return true;
}

void writeAllDensities(const QString &folder, const QString &name, QSizeF points, const Drawing &draw) {
  for (int scale = 1; scale <= 3; ++scale) {
    // QSizeF::toSize rounds each side. 375 x 59 points gives 375 x 59, 750 x 118 and 1125 x 177
    // pixels, and the 1 x 90 rule gives 1, 2 and 3 pixels wide.
    QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are not initialised, so it is cleared first. Anything the drawing
    // leaves untouched stays transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing always works in points; the scale alone maps them to pixels.
    painter.scale(scale, scale);
    draw(painter);
    painter.end();
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    image.save(folder + QLatin1Char('/') + name + suffix + QStringLiteral(".png"));
  }
}

// Round caps and joins round off the ends and corners of open polylines such as chevrons and
// ticks.
QPen linePen(const QColor &color, double width) {
  QPen pen(color, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

QImage newPicture(QSize pixels, const QColor &background) {
  // RGB32 has no alpha, so these pictures are opaque. fill gives every pixel the background before
  // any drawing.
  QImage image(pixels, QImage::Format_RGB32);
  image.fill(background);
  return image;
}

void savePicture(QImage &image, const QString &folder, const QString &name) {
  // The test is case-sensitive. Only a lowercase .jpg ending gives JPEG at quality 82; every other
  // name is written as PNG, with -1 for the default quality.
  const bool jpeg = name.endsWith(QLatin1String(".jpg"));
  image.save(folder + QLatin1Char('/') + name, jpeg ? "JPG" : "PNG", jpeg ? 82 : -1);
}

void writeWhitePicture(const QString &folder, const QString &name, QSize pixels, const Drawing &draw) {
  QImage image = newPicture(pixels, Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  p.end();
  savePicture(image, folder, name);
}

// Two grids are kept. fixed marks modules taken by a pattern, so the data loop skips them. dark
// holds the result, and later patterns overwrite earlier ones where they cross.
std::vector<std::vector<bool>> squareCodeModules(int modules, quint32 seed) {
  const std::vector<bool> lightRow(static_cast<size_t>(modules));
  std::vector<std::vector<bool>> dark(static_cast<size_t>(modules), lightRow);
  std::vector<std::vector<bool>> fixed(static_cast<size_t>(modules), lightRow);
  // A finder square: dark ring, light ring, dark 3 x 3 core, and a light border
  // around it where it does not touch the picture's edge.
  const auto finder = [&](int top, int left) {
    for (int row = top - 1; row <= top + 7; ++row) {
      for (int column = left - 1; column <= left + 7; ++column) {
        // A border module outside the picture is skipped. At (0, 0) the loops start at -1, so only
        // the border's right and lower sides are kept.
        if (row < 0 || column < 0 || row >= modules || column >= modules) continue;
        fixed[row][column] = true;
        // ring is the module's distance inward from the 7 x 7 outline. With top = 0, module (3, 3)
        // gives min(3, 3, 3, 3) = 3, the dark core. Ring 1 is light, and -1, the border, is light
        // too.
        const int ring = std::min({row - top, column - left, top + 6 - row, left + 6 - column});
        dark[row][column] = ring == 0 || ring >= 2;
      }
    }
  };
  finder(0, 0);
  // These two calls place the top-right and bottom-left finders. With 25 modules they start at
  // column 18 and row 18.
  finder(0, modules - 7);
  finder(modules - 7, 0);
  // The timing lines run along row 6 and column 6, between the finders' borders. For 25 modules, i
  // runs from 8 to 16, with even positions dark.
  for (int i = 8; i < modules - 8; ++i) {
    fixed[6][i] = fixed[i][6] = true;
    dark[6][i] = dark[i][6] = i % 2 == 0;
  }
  // The alignment square: dark ring, light ring, dark centre.
  const int align = modules - 7;
  for (int row = align - 2; row <= align + 2; ++row) {
    for (int column = align - 2; column <= align + 2; ++column) {
      fixed[row][column] = true;
      // The Chebyshev distance from the centre is 0 for the dark centre, 1 for the light ring and
      // 2 for the dark ring.
      dark[row][column] = std::max(std::abs(row - align), std::abs(column - align)) != 1;
    }
  }
  // A 32-bit xorshift with shifts 13, 17 and 5 steps once per free module, in row-major order. The
  // lowest bit decides each module, so the same seed and size always give the same grid.
  quint32 state = seed;
  for (int row = 0; row < modules; ++row) {
    for (int column = 0; column < modules; ++column) {
      if (fixed[row][column]) continue;
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      dark[row][column] = (state & 1u) != 0;
    }
  }
  return dark;
}

QFont artworkFont(double pixels, bool bold, bool italic) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  // Pixel sizes are rounded to whole pixels, so a computed 35.6 becomes 36.
  font.setPixelSize(qRound(pixels));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace artwork

namespace {

using namespace artwork;

void drawReturn(QPainter &p) {
  p.setPen(linePen(Qt::white, 2.6));
  p.drawPolyline(QPolygonF({QPointF(19, 8), QPointF(11, 16), QPointF(19, 24)}));
}

void drawSearch(QPainter &p) {
  p.setPen(linePen(Qt::white, 2.4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(14, 14), 7, 7);
  p.drawLine(QPointF(19.2, 19.2), QPointF(25, 25));
}

void drawHome(QPainter &p) {
  p.setPen(linePen(Qt::white, 2.2));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(6, 16), QPointF(16, 7), QPointF(26, 16)}));
  p.drawPolyline(QPolygonF({QPointF(9.5, 14), QPointF(9.5, 25), QPointF(22.5, 25), QPointF(22.5, 14)}));
  p.drawPolyline(QPolygonF({QPointF(14, 25), QPointF(14, 19), QPointF(18, 19), QPointF(18, 25)}));
}

// The web page's bar buttons, drawn dark on the light navigation bar and in
// the bar's orange while pressed.
void drawWebBack(QPainter &p, const QColor &color) {
  p.setPen(linePen(color, 2.4));
  p.drawPolyline(QPolygonF({QPointF(17, 6), QPointF(9, 14), QPointF(17, 22)}));
}

void drawWebHome(QPainter &p, const QColor &color) {
  p.setPen(linePen(color, 2));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(4, 14), QPointF(14, 5), QPointF(24, 14)}));
  p.drawPolyline(QPolygonF({QPointF(7.5, 12), QPointF(7.5, 23), QPointF(20.5, 23), QPointF(20.5, 12)}));
  p.drawPolyline(QPolygonF({QPointF(12, 23), QPointF(12, 17), QPointF(16, 17), QPointF(16, 23)}));
}

void drawChevron(QPainter &p, bool up) {
  p.setPen(linePen(QColor(0x95, 0x95, 0x95), 2));
  if (up) {
    // The chevron is 10 points wide and 5 high, centred in the 20-point box. Only its direction
    // changes between the two calls.
    p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 7.5), QPointF(15, 12.5)}));
  } else {
    p.drawPolyline(QPolygonF({QPointF(5, 7.5), QPointF(10, 12.5), QPointF(15, 7.5)}));
  }
}

// Tab icons: 30 points square, in the title bar's orange; the tab bar tints
// them by their shape.
const QColor kTabOrange(0xff, 0x7e, 0x0c);

void drawTabHome(QPainter &p) {
  p.setPen(linePen(kTabOrange, 2));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(4, 15), QPointF(15, 5), QPointF(26, 15)}));
  p.drawPolyline(QPolygonF({QPointF(7.5, 12.5), QPointF(7.5, 26), QPointF(22.5, 26), QPointF(22.5, 12.5)}));
  p.drawPolyline(QPolygonF({QPointF(12.5, 26), QPointF(12.5, 19), QPointF(17.5, 19), QPointF(17.5, 26)}));
}

void drawTabFeatured(QPainter &p) {
  QPolygonF star;
  // Ten points alternate between the outer radius 12 and the inner radius 5.2, 36 degrees apart.
  // The first point is straight up from (15, 16), at (15, 4).
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? 12.0 : 5.2;
    const double angle = -M_PI / 2 + i * M_PI / 5;
    star << QPointF(15 + radius * std::cos(angle), 16 + radius * std::sin(angle));
  }
  p.setPen(linePen(kTabOrange, 2));
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(star);
}

void drawTabDiamond(QPainter &p) {
  p.setPen(linePen(kTabOrange, 2));
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(QPolygonF({QPointF(9, 5), QPointF(21, 5), QPointF(27, 12), QPointF(15, 26), QPointF(3, 12)}));
  p.drawLine(QPointF(3, 12), QPointF(27, 12));
  p.drawPolyline(QPolygonF({QPointF(11, 12), QPointF(15, 26), QPointF(19, 12)}));
}

void drawTabTools(QPainter &p) {
  p.setPen(linePen(kTabOrange, 2));
  p.setBrush(Qt::NoBrush);
  // Four 9-point squares with a 4-point gap fill 4 to 26 of the 30-point box.
  for (const QPointF &corner : {QPointF(4, 4), QPointF(17, 4), QPointF(4, 17), QPointF(17, 17)}) {
    p.drawRoundedRect(QRectF(corner, QSizeF(9, 9)), 2, 2);
  }
}

// Line drawings of the guide pages, white, about 120 points across, centred
// on the origin.
void drawGuideSearch(QPainter &p) {
  // The guide drawings set no pen or brush of their own. writeGuidePage sets a white 4-point round
  // pen and no brush before calling them, with the origin already at the disc's centre.
  p.drawRoundedRect(QRectF(-50, -58, 64, 112), 10, 10);  // a phone
  p.drawLine(QPointF(-28, 42), QPointF(-8, 42));
  p.drawEllipse(QPointF(22, -4), 26, 26);  // the lens over it
  p.drawLine(QPointF(41, 15), QPointF(60, 34));
}

void drawGuideSim(QPainter &p) {
  p.drawPolygon(
      QPolygonF({QPointF(-40, -56), QPointF(22, -56), QPointF(44, -34), QPointF(44, 56), QPointF(-40, 56)}));
  p.drawRoundedRect(QRectF(-22, -16, 48, 44), 6, 6);  // the chip
  p.drawLine(QPointF(-22, 6), QPointF(26, 6));
  p.drawLine(QPointF(2, -16), QPointF(2, 28));
}

void drawGuideIdCard(QPainter &p) {
  p.drawRoundedRect(QRectF(-60, -38, 100, 66), 8, 8);
  p.drawEllipse(QPointF(-34, -12), 10, 10);  // the holder's photo
  p.drawArc(QRectF(-50, 2, 32, 22), 0, 180 * 16);
  p.drawLine(QPointF(-6, -18), QPointF(26, -18));
  p.drawLine(QPointF(-6, -4), QPointF(26, -4));
  p.drawLine(QPointF(-6, 10), QPointF(14, 10));
  for (int wave = 0; wave < 3; ++wave) {  // read over the air
    const double r = 12 + wave * 10;
    // The radii are 12, 22 and 32 around (46, -50). Each arc spans -45 to 45 degrees, so the waves
    // open to the right, above the card.
    p.drawArc(QRectF(46 - r, -50 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
  }
}

void drawGuidePayment(QPainter &p) {
  p.drawRoundedRect(QRectF(-58, -40, 104, 76), 10, 10);  // a wallet
  p.drawRoundedRect(QRectF(14, -14, 44, 24), 8, 8);
  p.drawEllipse(QPointF(30, -2), 4, 4);
  p.drawLine(QPointF(-58, -22), QPointF(46, -22));
}

void drawGuideBag(QPainter &p) {
  p.drawRoundedRect(QRectF(-46, -28, 92, 82), 8, 8);
  p.drawArc(QRectF(-22, -58, 44, 60), 0, 180 * 16);
  p.drawPolyline(QPolygonF({QPointF(-18, 12), QPointF(-4, 26), QPointF(22, 0)}));
}

struct GuideText {
  const char *title;
  const char *subtitle;
  void (*draw)(QPainter &);
};

// The table is indexed as kGuidePages[page - 1], so pages 1 to 5 map onto these five entries. A
// page outside that range reads past the array.
const GuideText kGuidePages[] = {
    {"商品一搜即得", "手机、号卡、合约机、配件与宽带", drawGuideSearch},
    {"选号选套餐", "号码、套餐与配送地址一次选好", drawGuideSim},
    {"读证写卡 现场开户", "蓝牙读卡器读身份证、写空白卡", drawGuideIdCard},
    {"多种支付方式", "货到付款、网页支付与微信支付", drawGuidePayment},
    {"随时随地 轻松销售", "", drawGuideBag},
};

QFont guideFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// A guide page of a 320-point-wide screen, drawn at 2x only: the application
// asks for these files by their exact "@2x" names.
void writeGuidePage(const QString &file, double heightPoints, int page) {
  const GuideText &text = kGuidePages[page - 1];
  // The width is 320 points at 2x. The heights 568 and 480 give 1136 and 960 pixels. The image is
  // not cleared, but the gradient's fillRect covers every pixel once scaled.
  QImage image(QSize(640, int(heightPoints * 2)), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(2, 2);
  QLinearGradient background(0, 0, 0, heightPoints);
  background.setColorAt(0, kTabOrange);
  background.setColorAt(1, QColor(0xff, 0xa8, 0x4c));
  p.fillRect(QRectF(0, 0, 320, heightPoints), background);

  // A soft disc with the drawing, the headline and its line, the page dots.
  const QPointF centre(160, heightPoints * 0.34);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 36));
  p.drawEllipse(centre, 92, 92);
  p.save();
  p.translate(centre);
  p.setPen(linePen(Qt::white, 4));
  p.setBrush(Qt::NoBrush);
  text.draw(p);
  // restore undoes the translate and the drawing's pen, so the text below is placed in page
  // coordinates.
  p.restore();

  p.setPen(Qt::white);
  p.setFont(guideFont(26, true));
  // The title's box starts at 0.56 of the height, 318 points on the tall page. The subtitle's box
  // starts 40 points lower.
  p.drawText(QRectF(0, heightPoints * 0.56, 320, 40), Qt::AlignCenter, QString::fromUtf8(text.title));
  p.setPen(QColor(255, 255, 255, 220));
  p.setFont(guideFont(15, false));
  p.drawText(QRectF(0, heightPoints * 0.56 + 40, 320, 26), Qt::AlignCenter, QString::fromUtf8(text.subtitle));

  p.setPen(Qt::NoPen);
  for (int dot = 1; dot <= 5; ++dot) {
    p.setBrush(dot == page ? QColor(Qt::white) : QColor(255, 255, 255, 110));
    // The dots sit at x = 128, 144, 160, 176 and 192. Only the dot whose number equals page is
    // fully white.
    p.drawEllipse(QPointF(160 + (dot - 3) * 16, heightPoints * 0.76), 4, 4);
  }
  if (page == 5) {
    // Where the page's button lies: 120 by 44 around 0.86 of the height.
    const QRectF button(100, heightPoints * 0.86 - 22, 120, 44);
    p.setPen(linePen(Qt::white, 2));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(button, 22, 22);
    p.setFont(guideFont(17, false));
    p.drawText(button, Qt::AlignCenter, QStringLiteral("立即体验"));
  }
  p.end();
  image.save(file);
}

// ---- the home page's own images ----

// The home bar is the system orange; its menu and the more cell use the
// web shop's deeper orange.
const QColor kHomeBarOrange(0xff, 0x80, 0x00);
const QColor kHomeMenuOrange(0xff, 0x66, 0x00);

// A shopping bag with a smile, the shop's mark, in a 30-point box.
void drawBagMark(QPainter &p, const QColor &bag, const QColor &smile) {
  p.setPen(Qt::NoPen);
  p.setBrush(bag);
  // The bag's body runs x 8 to 22. The handle is the upper half of an ellipse, and the smile is an
  // arc from 200 to 340 degrees, the lower part, so it curves down.
  p.drawRoundedRect(QRectF(8, 12, 14, 11.5), 2.2, 2.2);
  p.setPen(linePen(bag, 1.9));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(11, 7, 8, 10), 0, 180 * 16);
  p.setPen(linePen(smile, 1.5));
  p.drawArc(QRectF(11.5, 13, 7, 6), 200 * 16, 140 * 16);
}

void drawLogo(QPainter &p) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // A white disc of radius 14 fills the 30-point box with a one-point margin. The bag is orange
  // with a white smile over it.
  p.drawEllipse(QPointF(15, 15), 14, 14);
  drawBagMark(p, kHomeBarOrange, Qt::white);
}

void drawMagnifier(QPainter &p, const QColor &color, double size, double width) {
  // Coordinates belong to a 20-unit box scaled by k, but the pen width is not scaled. For size 22,
  // k = 1.1 and the ring's radius is 6.16 around (9.35, 9.35).
  const double k = size / 20.0;
  p.setPen(linePen(color, width));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(8.5 * k, 8.5 * k), 5.6 * k, 5.6 * k);
  p.drawLine(QPointF(12.7 * k, 12.7 * k), QPointF(17 * k, 17 * k));
}

// Three joined dots, the usual share sign.
void drawShareGlyph(QPainter &p, const QColor &color, double size) {
  const double k = size / 20.0;
  const QPointF top(15 * k, 4.5 * k), middle(5 * k, 10 * k), bottom(15 * k, 15.5 * k);
  // Here the stroke scales with k, unlike drawMagnifier's, so it stays at 1.5 units of the 20-unit
  // box.
  p.setPen(linePen(color, 1.5 * k));
  p.drawLine(middle, top);
  p.drawLine(middle, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  for (const QPointF &dot : {top, middle, bottom}) p.drawEllipse(dot, 2.7 * k, 2.7 * k);
}

void drawHideToggle(QPainter &p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawEllipse(QPointF(15, 15), 11, 11);
  p.setPen(linePen(Qt::white, 2));
  p.drawLine(QPointF(11, 11), QPointF(19, 19));
  p.drawLine(QPointF(19, 11), QPointF(11, 19));
}

void drawAppIcon(QPainter &p) {
  QLinearGradient fill(0, 0, 0, 57);
  fill.setColorAt(0, QColor(0xff, 0x9a, 0x2e));
  fill.setColorAt(1, kHomeMenuOrange);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(0, 0, 57, 57), 12, 12);
  // The bag's 30-point box becomes 45 points at 1.5 scale. Centring it in 57 points gives 28.5 -
  // 22.5 = 6, and the extra -1 lifts it to (6, 5).
  p.translate(28.5 - 15 * 1.5, 28.5 - 15 * 1.5 - 1);
  p.scale(1.5, 1.5);
  drawBagMark(p, Qt::white, kHomeMenuOrange);
}

// An open, empty carton in light grey, shown where the home list has nothing.
void drawNoContent(QPainter &p) {
  const QColor line(0xcc, 0xcc, 0xcc);
  const QColor face(0xf2, 0xf2, 0xf2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xe8, 0xe8, 0xe8));
  p.drawEllipse(QPointF(60, 90), 44, 6);
  p.setPen(linePen(line, 2));
  p.setBrush(face);
  // The front face goes down before the inside and flap faces. Those share its top corners, and
  // their outlines are drawn over its top edge.
  p.drawPolygon(QPolygonF({QPointF(24, 44), QPointF(96, 44), QPointF(96, 84), QPointF(24, 84)}));  // front
  p.setBrush(QColor(0xe6, 0xe6, 0xe6));
  p.drawPolygon(QPolygonF({QPointF(24, 44), QPointF(40, 30), QPointF(80, 30), QPointF(96, 44)}));  // inside
  p.setBrush(face);
  p.drawPolygon(QPolygonF({QPointF(24, 44), QPointF(10, 58), QPointF(12, 36), QPointF(40, 30)}));  // flaps
  p.drawPolygon(QPolygonF({QPointF(96, 44), QPointF(110, 58), QPointF(108, 36), QPointF(80, 30)}));
  p.drawLine(QPointF(50, 56), QPointF(70, 56));
  // A few dashes of dust above it: nothing inside.
  p.setPen(linePen(line, 1.6));
  p.drawLine(QPointF(56, 12), QPointF(56, 20));
  p.drawLine(QPointF(44, 16), QPointF(48, 22));
  p.drawLine(QPointF(68, 16), QPointF(64, 22));
}

void drawMoreDots(QPainter &p, const QColor &disc) {
  p.setPen(Qt::NoPen);
  p.setBrush(disc);
  // A disc of radius 17 fills the 35-point box, leaving half a point of margin. Four white dots
  // sit 10 points apart in a square around the centre.
  p.drawEllipse(QPointF(17.5, 17.5), 17, 17);
  p.setBrush(Qt::white);
  for (const QPointF &dot :
       {QPointF(12.5, 12.5), QPointF(22.5, 12.5), QPointF(12.5, 22.5), QPointF(22.5, 22.5)})
    p.drawEllipse(dot, 3, 3);
}

// The mid-year sale strip above the tab bar; its right end stays plain, as
// the hide button sits there.
void drawPromotionStrip(QPainter &p) {
  // The gradient runs across the full 375-point width, so the colour changes only from left to
  // right.
  QLinearGradient fill(0, 0, 375, 0);
  fill.setColorAt(0, QColor(0xe6, 0x20, 0x2a));
  fill.setColorAt(1, QColor(0xff, 0x7e, 0x0c));
  p.fillRect(QRectF(0, 0, 375, 59), fill);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 40));
  p.drawEllipse(QPointF(40, 12), 34, 34);
  p.drawEllipse(QPointF(300, 60), 40, 40);
  p.setPen(QColor(0xff, 0xe1, 0x4d));
  p.setFont(artworkFont(36, true, true));
  p.drawText(QRectF(12, 0, 90, 59), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("618"));
  p.setPen(Qt::white);
  p.setFont(artworkFont(17, true));
  p.drawText(QRectF(98, 8, 150, 24), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("年中大促 全场直降"));
  p.setFont(artworkFont(11, false));
  p.drawText(QRectF(98, 32, 150, 18), Qt::AlignVCenter | Qt::AlignLeft,
             QStringLiteral("合约机 号卡 宽带 限时特惠"));
  // The pill spans x 250 to 316. The text boxes before it end at 248.
  const QRectF pill(250, 17, 66, 25);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xff, 0xe1, 0x4d));
  p.drawRoundedRect(pill, 12.5, 12.5);
  p.setPen(QColor(0xd0, 0x1a, 0x22));
  p.setFont(artworkFont(12, true));
  p.drawText(pill, Qt::AlignCenter, QStringLiteral("立即抢购"));
}

void writeHomeImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("logo"), QSizeF(30, 30), drawLogo);
  writeAllDensities(folder, QStringLiteral("icon_search"), QSizeF(20, 20),
                    [](QPainter &p) { drawMagnifier(p, QColor(0x99, 0x99, 0x99), 20, 1.8); });
  writeAllDensities(folder, QStringLiteral("sharew"), QSizeF(20, 20),
                    [](QPainter &p) { drawShareGlyph(p, Qt::white, 20); });
  writeAllDensities(folder, QStringLiteral("618image"), QSizeF(375, 59), drawPromotionStrip);
  writeAllDensities(folder, QStringLiteral("imagebtn"), QSizeF(30, 30), drawHideToggle);
  writeAllDensities(folder, QStringLiteral("icon"), QSizeF(57, 57), drawAppIcon);
  writeAllDensities(folder, QStringLiteral("search88"), QSizeF(22, 22),
                    [](QPainter &p) { drawMagnifier(p, kHomeMenuOrange, 22, 2); });
  writeAllDensities(folder, QStringLiteral("sharee"), QSizeF(22, 22),
                    [](QPainter &p) { drawShareGlyph(p, kHomeMenuOrange, 22); });
  writeAllDensities(folder, QStringLiteral("has_no_content"), QSizeF(120, 100), drawNoContent);
  writeAllDensities(folder, QStringLiteral("btn_index_nav_more"), QSizeF(35, 35),
                    [](QPainter &p) { drawMoreDots(p, QColor(0xff, 0x9a, 0x2e)); });
  writeAllDensities(folder, QStringLiteral("btn_index_nav_more_"), QSizeF(35, 35),
                    [](QPainter &p) { drawMoreDots(p, QColor(0xcc, 0x5c, 0x00)); });
}

// ---- pictures of the stand-in server's home reply ----

// Glyphs in a 70-unit box, drawn with the painter's pen (white lines).
void glyphPhone(QPainter &p) {
  // Each glyph uses the painter's current pen and brush. drawGlyphIn sets them, along with the
  // 70-unit scale.
  p.drawRoundedRect(QRectF(24, 13, 22, 44), 4, 4);
  p.drawLine(QPointF(32, 50), QPointF(38, 50));
}

void glyphContract(QPainter &p) {
  p.drawRoundedRect(QRectF(16, 14, 20, 40), 4, 4);
  p.drawRect(QRectF(36, 24, 18, 24));
  p.drawPolyline(QPolygonF({QPointF(40, 36), QPointF(44, 41), QPointF(51, 31)}));
}

void glyphSim(QPainter &p) {
  p.drawPolygon(
      QPolygonF({QPointF(22, 14), QPointF(40, 14), QPointF(50, 24), QPointF(50, 56), QPointF(22, 56)}));
  p.drawRoundedRect(QRectF(28, 30, 16, 16), 2, 2);
}

void glyphHeadphones(QPainter &p) {
  p.drawArc(QRectF(17, 16, 36, 36), 0, 180 * 16);
  p.drawRoundedRect(QRectF(15, 34, 9, 17), 3, 3);
  p.drawRoundedRect(QRectF(46, 34, 9, 17), 3, 3);
}

void glyphWifi(QPainter &p) {
  for (int ring = 0; ring < 3; ++ring) {
    const double r = 8 + ring * 9;
    // The radii are 8, 17 and 26 around (35, 48), each spanning the upward quarter. The point just
    // below is drawn with the round pen as a dot.
    p.drawArc(QRectF(35 - r, 48 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
  }
  p.drawPoint(QPointF(35, 50));
}

void glyphHouse(QPainter &p) {
  p.drawPolyline(QPolygonF({QPointF(14, 34), QPointF(35, 16), QPointF(56, 34)}));
  p.drawPolyline(QPolygonF({QPointF(20, 30), QPointF(20, 55), QPointF(50, 55), QPointF(50, 30)}));
  p.drawArc(QRectF(28, 38, 14, 14), 45 * 16, 90 * 16);
  p.drawPoint(QPointF(35, 47));
}

void glyphOrderSearch(QPainter &p) {
  p.drawRect(QRectF(18, 14, 26, 36));
  p.drawLine(QPointF(24, 24), QPointF(38, 24));
  p.drawLine(QPointF(24, 32), QPointF(32, 32));
  p.drawEllipse(QPointF(43, 44), 8, 8);
  p.drawLine(QPointF(49, 50), QPointF(55, 56));
}

void glyphPerson(QPainter &p) {
  p.drawEllipse(QPointF(35, 26), 9, 9);
  p.drawArc(QRectF(18, 38, 34, 30), 0, 180 * 16);
}

void glyphNumber(QPainter &p) {
  p.drawLine(QPointF(29, 16), QPointF(25, 54));
  p.drawLine(QPointF(45, 16), QPointF(41, 54));
  p.drawLine(QPointF(17, 28), QPointF(54, 28));
  p.drawLine(QPointF(16, 42), QPointF(53, 42));
}

void glyphTopUp(QPainter &p) {
  p.drawEllipse(QPointF(35, 35), 19, 19);
  p.drawLine(QPointF(35, 25), QPointF(35, 45));
  p.drawLine(QPointF(25, 35), QPointF(45, 35));
}

void glyphData(QPainter &p) {
  p.drawLine(QPointF(27, 16), QPointF(27, 54));
  p.drawPolyline(QPolygonF({QPointF(19, 24), QPointF(27, 16), QPointF(35, 24)}));
  p.drawLine(QPointF(43, 16), QPointF(43, 54));
  p.drawPolyline(QPolygonF({QPointF(35, 46), QPointF(43, 54), QPointF(51, 46)}));
}

void glyphGrid(QPainter &p) {
  for (const QPointF &corner : {QPointF(17, 17), QPointF(37, 17), QPointF(17, 37), QPointF(37, 37)})
    p.drawRoundedRect(QRectF(corner, QSizeF(16, 16)), 3, 3);
}

void glyphRouter(QPainter &p) {
  p.drawRoundedRect(QRectF(13, 38, 44, 16), 4, 4);
  p.drawLine(QPointF(22, 38), QPointF(18, 18));
  p.drawLine(QPointF(48, 38), QPointF(52, 18));
  p.drawPoint(QPointF(23, 46));
  p.drawPoint(QPointF(31, 46));
}

void glyphPowerBank(QPainter &p) {
  p.drawRoundedRect(QRectF(22, 12, 26, 46), 5, 5);
  p.drawPolyline(QPolygonF({QPointF(37, 22), QPointF(30, 36), QPointF(40, 36), QPointF(33, 49)}));
}

using Glyph = void (*)(QPainter &);

// A glyph of the 70-unit box drawn into `box`, white, with lines that stay
// about as heavy as on an icon.
void drawGlyphIn(QPainter &p, Glyph glyph, const QRectF &box, const QColor &color = Qt::white) {
  // k fits the 70-unit box into the shorter side of box. For a 144-pixel square, k is about 2.06
  // and the 3.5-unit pen is about 7.2 pixels.
  const double k = std::min(box.width(), box.height()) / 70.0;
  p.save();
  // Moving the 70-unit box's centre, (35, 35) scaled by k, onto box's centre keeps the glyph
  // centred when box is not square.
  p.translate(box.center().x() - 35 * k, box.center().y() - 35 * k);
  p.scale(k, k);
  QPen pen = linePen(color, 3.5);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  glyph(p);
  p.restore();
}

struct ServerIcon {
  const char *name;
  QColor colour;
  Glyph glyph;
};

// The icon grid's icons, 70 pixels square (35 points at 2x): a coloured disc
// with a white glyph, on white like the grid's cells.
void writeServerIcons(const QString &folder) {
  const ServerIcon icons[] = {
      {"icon_contract.png", QColor(0xff, 0x7e, 0x0c), glyphContract},
      {"icon_card.png", QColor(0x2d, 0x9c, 0xdb), glyphSim},
      {"icon_phone.png", QColor(0xeb, 0x57, 0x57), glyphPhone},
      {"icon_accessory.png", QColor(0x9b, 0x51, 0xe0), glyphHeadphones},
      {"icon_broadband.png", QColor(0x27, 0xae, 0x60), glyphWifi},
      {"icon_fusion.png", QColor(0x00, 0xa8, 0x9d), glyphHouse},
      {"icon_order.png", QColor(0xf2, 0x99, 0x4a), glyphOrderSearch},
      {"icon_customer.png", QColor(0x56, 0xcc, 0xf2), glyphPerson},
      {"icon_number.png", QColor(0xe9, 0x1e, 0x63), glyphNumber},
      {"icon_topup.png", QColor(0xf2, 0xc9, 0x4c), glyphTopUp},
      {"icon_data.png", QColor(0x3f, 0x51, 0xb5), glyphData},
      {"icon_all.png", QColor(0x82, 0x82, 0x82), glyphGrid},
  };
  for (const ServerIcon &icon : icons) {
    QImage image = newPicture(QSize(70, 70), Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(icon.colour);
    // A disc of radius 34 in the 70-pixel picture leaves a 1-pixel white margin at the edges.
    p.drawEllipse(QPointF(35, 35), 34, 34);
    drawGlyphIn(p, icon.glyph, QRectF(0, 0, 70, 70));
    p.end();
    savePicture(image, folder, QString::fromLatin1(icon.name));
  }
}

struct ServerTile {
  const char *name;
  QSize pixels;
  QColor colour;
  Glyph glyph;
  const char *headline;  // a few latin letters and numbers
  const char *detail;
};

// Banners and product tiles: a flat colour, a soft disc, the glyph on one
// side and a short latin caption on the other. Sizes are twice the points
// the home modules give them on a 375-point screen.
void writeServerTiles(const QString &folder) {
  const ServerTile tiles[] = {
      // banners, 375 x 100 points
      {"home_banner_iphone6s.jpg", QSize(750, 200), QColor(0x33, 0x33, 0x3d), glyphPhone, "iPhone 6s",
       "CONTRACT"},
      {"home_banner_feiyoung.jpg", QSize(750, 200), QColor(0x2d, 0x9c, 0xdb), glyphSim, "4G SIM",
       "76 / MONTH"},
      {"home_banner_broadband.jpg", QSize(750, 200), QColor(0x27, 0xae, 0x60), glyphRouter, "100M", "FIBER"},
      // two-column strips, 187.5 x 44 points
      {"promo_newuser.png", QSize(375, 88), QColor(0xff, 0x9a, 0x2e), glyphPerson, "NEW", "+1G"},
      {"promo_points.png", QSize(375, 88), QColor(0xeb, 0x57, 0x57), glyphTopUp, "VIP", "x2"},
      // three phones, 125 x 121 points
      {"p10245.png", QSize(250, 242), QColor(0xf4, 0xf4, 0xf4), glyphPhone, "Mate 7", "2999"},
      {"p10231.png", QSize(250, 242), QColor(0xf4, 0xf4, 0xf4), glyphPhone, "6s", "4999"},
      {"p10262.png", QSize(250, 242), QColor(0xf4, 0xf4, 0xf4), glyphPhone, "Note", "1999"},
      // plans two by two, 187.5 x 126.5 points
      {"plan_56.png", QSize(375, 253), QColor(0xff, 0xf3, 0xe6), glyphSim, "56", "500M"},
      {"plan_76.png", QSize(375, 253), QColor(0xe8, 0xf4, 0xfd), glyphSim, "76", "2G"},
      {"plan_106.png", QSize(375, 253), QColor(0xea, 0xf7, 0xee), glyphSim, "106", "3G"},
      {"plan_136.png", QSize(375, 253), QColor(0xfd, 0xec, 0xec), glyphSim, "136", "4G"},
      // broadband, one tall and two stacked: 187.5 x 195 and 187.5 x 92.5 points
      {"bb_100m.png", QSize(375, 390), QColor(0x27, 0xae, 0x60), glyphRouter, "100M", "FTTH"},
      {"bb_50m.png", QSize(375, 185), QColor(0x00, 0xa8, 0x9d), glyphWifi, "50M", "1 YEAR"},
      {"bb_20m.png", QSize(375, 185), QColor(0x56, 0xcc, 0xf2), glyphWifi, "20M", "2 YEARS"},
      // one full-width picture, 375 x 64 points
      {"wide_4gplus.png", QSize(750, 128), QColor(0x3f, 0x51, 0xb5), glyphData, "4G+", "300 Mbps"},
      // accessories, 246 x 151 and 246 x 75.5 points
      {"acc_powerbank.png", QSize(492, 302), QColor(0x9b, 0x51, 0xe0), glyphPowerBank, "10000", "mAh"},
      {"acc_headset.png", QSize(492, 151), QColor(0xf2, 0x99, 0x4a), glyphHeadphones, "HiFi", "STEREO"},
      {"acc_case.png", QSize(492, 151), QColor(0x82, 0x82, 0x82), glyphPhone, "CASE", "SLIM"},
  };
  for (const ServerTile &tile : tiles) {
    QImage image = newPicture(tile.pixels, tile.colour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double w = tile.pixels.width();
    const double h = tile.pixels.height();
    // Tiles lighter than 200 switch to orange ink. The grey phone tiles (0xf4 each, lightness 244)
    // get orange glyphs and text, and the coloured tiles get white.
    const bool light = tile.colour.lightness() > 200;
    const QColor ink = light ? QColor(0xff, 0x66, 0x00) : QColor(Qt::white);
    const QColor soft = light ? QColor(0xff, 0x66, 0x00, 28) : QColor(255, 255, 255, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(soft);
    p.drawEllipse(QPointF(w * 0.28, h * 0.5), h * 0.46, h * 0.46);
    // The second disc's centre is near the top-right corner, so most of it falls outside the
    // picture.
    p.drawEllipse(QPointF(w * 0.95, h * 0.05), h * 0.35, h * 0.35);
    const double glyphSide = h * 0.72;
    // A tile is tall only if its height exceeds 0.9 of its width. The phone tiles pass (242 >
    // 225), as does bb_100m (390 > 337.5). The plan tiles do not (253 < 337.5).
    const bool tall = h > w * 0.9;  // glyph above the caption
    // A tall 250 x 242 tile gets a 174.24-wide glyph box, centred across and starting at y 19.36.
    // A wide tile puts a square glyph box around x = 0.28 of the width, over the first soft disc.
    const QRectF glyphBox = tall
                                ? QRectF((w - glyphSide) / 2, h * 0.08, glyphSide, glyphSide * 0.8)
                                : QRectF(w * 0.28 - glyphSide / 2, (h - glyphSide) / 2, glyphSide, glyphSide);
    drawGlyphIn(p, tile.glyph, glyphBox, ink);
    const QRectF textBox = tall ? QRectF(0, h * 0.66, w, h * 0.32) : QRectF(w * 0.5, 0, w * 0.48, h);
    p.setPen(ink);
    const double headlineShare = tall ? 0.46 : 0.36;
    const double detailShare = tall ? 0.28 : 0.2;
    // For a 750 x 200 banner, the text box is 360 x 200, so the headline size is min(72, 72) = 72
    // pixels. The detail line below it is min(40, 43.2) = 40 pixels.
    p.setFont(artworkFont(std::min(textBox.height() * headlineShare, textBox.width() * 0.2), true));
    // The headline sits at the bottom of the upper 58 percent of the text box. The detail hangs
    // from the top of the lower 42 percent, so the two meet near that line.
    const QRectF top(textBox.x(), textBox.y(), textBox.width(), textBox.height() * 0.58);
    const QRectF bottom(textBox.x(), top.bottom(), textBox.width(), textBox.height() * 0.42);
    p.drawText(top, Qt::AlignCenter | Qt::AlignBottom, QString::fromLatin1(tile.headline));
    p.setFont(artworkFont(std::min(textBox.height() * detailShare, textBox.width() * 0.12), false));
    p.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(tile.detail));
    p.end();
    savePicture(image, folder, QString::fromLatin1(tile.name));
  }
}

// The scan-to-pay page's code: a 25-module square with the three finder
// squares, the timing lines and the small alignment square of a real code, and
// data modules from a fixed seed, so that every run draws the same picture.
// Pure black and white, without antialiasing, like a printed code.
void writePaymentCode(const QString &folder) {
  constexpr int kModules = 25;
  constexpr int kQuietZone = 4;
  constexpr int kModulePixels = 8;
  const std::vector<std::vector<bool>> dark = squareCodeModules(kModules, 0x2015'1009u);

  // The 4-module quiet zone sits on each side. (25 + 8) * 8 = 264 pixels square, and no
  // antialiasing hint is set, so module edges fall on whole pixels.
  const int side = (kModules + 2 * kQuietZone) * kModulePixels;
  QImage image = newPicture(QSize(side, side), Qt::white);
  QPainter p(&image);
  for (int row = 0; row < kModules; ++row) {
    for (int column = 0; column < kModules; ++column) {
      if (!dark[row][column]) continue;
      // Module (row, column) fills the 8-pixel square starting at ((column + 4) * 8, (row + 4) *
      // 8). Module (0, 0) starts at (32, 32).
      p.fillRect((column + kQuietZone) * kModulePixels, (row + kQuietZone) * kModulePixels, kModulePixels,
                 kModulePixels, Qt::black);
    }
  }
  p.end();
  savePicture(image, folder, QStringLiteral("pay_qr.png"));
}

// What the photo decoding service gives back for an ID card's photo: a
// card-sized portrait (102 x 126 pixels) of a made-up holder.
void writeIdPortrait(const QString &folder) {
  QImage image = newPicture(QSize(102, 126), QColor(0xf4, 0xf6, 0xf8));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2f, 0x3a, 0x4a));
  // The shoulders' ellipse overruns the picture's left, right and bottom edges, so only its top
  // curve shows.
  p.drawEllipse(QRectF(-4, 84, 110, 80));  // shoulders
  p.setBrush(QColor(0xe8, 0xc4, 0xa4));
  p.drawRect(QRectF(42, 70, 18, 20));     // neck
  p.drawEllipse(QRectF(28, 22, 46, 56));  // face
  p.setBrush(QColor(0x22, 0x22, 0x22));
  QPainterPath hair;
  hair.moveTo(27, 46);
  hair.cubicTo(24, 14, 78, 10, 75, 46);
  hair.cubicTo(68, 30, 40, 28, 27, 46);
  p.drawPath(hair);
  p.drawEllipse(QRectF(40, 46, 5, 4));
  p.drawEllipse(QRectF(57, 46, 5, 4));
  p.setPen(QPen(QColor(0xa0, 0x60, 0x50), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(QRectF(44, 56, 14, 10), 200 * 16, 140 * 16);
  p.end();
  savePicture(image, folder, QStringLiteral("id_portrait.png"));
}

void writeServerPictures(const QString &folder) {
  // main creates only the images folder, so the server folder is made here. The groups'
  // serverPictures calls later in main write into this folder too.
  QDir().mkpath(folder);
  writeIdPortrait(folder);
  writeServerIcons(folder);
  writeServerTiles(folder);
  writePaymentCode(folder);
}

}  // namespace

// draw_artwork [IMAGES [SERVER_PICTURES]]: the application's images go to
// IMAGES (default resources/images); the stand-in server's pictures to
// SERVER_PICTURES, when given.
int main(int argc, char **argv) {
  // Text is drawn with QFont on QImage painters, which needs a QGuiApplication to exist first.
  QGuiApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/images");
  QDir().mkpath(folder);
  writeHomeImages(folder);
  // This runs before the groups loop, so the server folder exists before any group's
  // serverPictures writes into it.
  if (argc > 2) writeServerPictures(QString::fromLocal8Bit(argv[2]));
  writeAllDensities(folder, QStringLiteral("btn_navbar_return_n"), QSizeF(32, 32), drawReturn);
  writeAllDensities(folder, QStringLiteral("btn_navbar_search_n"), QSizeF(32, 32), drawSearch);
  writeAllDensities(folder, QStringLiteral("btn_navbar_home_n"), QSizeF(32, 32), drawHome);
  writeAllDensities(folder, QStringLiteral("arrow"), QSizeF(20, 20),
                    [](QPainter &p) { drawChevron(p, false); });
  writeAllDensities(folder, QStringLiteral("arrowingg"), QSizeF(20, 20),
                    [](QPainter &p) { drawChevron(p, true); });
  const QColor webButton(0x55, 0x55, 0x55);
  const QColor webButtonPressed(0xff, 0x7e, 0x0c);
  writeAllDensities(folder, QStringLiteral("back"), QSizeF(28, 28),
                    [&](QPainter &p) { drawWebBack(p, webButton); });
  writeAllDensities(folder, QStringLiteral("back-on"), QSizeF(28, 28),
                    [&](QPainter &p) { drawWebBack(p, webButtonPressed); });
  writeAllDensities(folder, QStringLiteral("home"), QSizeF(28, 28),
                    [&](QPainter &p) { drawWebHome(p, webButton); });
  writeAllDensities(folder, QStringLiteral("home-on"), QSizeF(28, 28),
                    [&](QPainter &p) { drawWebHome(p, webButtonPressed); });
  writeAllDensities(folder, QStringLiteral("icon_navbar_home"), QSizeF(30, 30), drawTabHome);
  writeAllDensities(folder, QStringLiteral("icon_navbar_tool_j"), QSizeF(30, 30), drawTabFeatured);
  writeAllDensities(folder, QStringLiteral("icon_navbar_Diamond"), QSizeF(30, 30), drawTabDiamond);
  writeAllDensities(folder, QStringLiteral("icon_navbar_tool"), QSizeF(30, 30), drawTabTools);
  for (int page = 1; page <= 5; ++page) {
    writeGuidePage(folder + QStringLiteral("/GuidePage%1@2x.png").arg(page), 568, page);
    writeGuidePage(folder + QStringLiteral("/GuidePage4s_%1@2x.png").arg(page), 480, page);
  }
  for (const Group &group : groups()) {
    // An empty std::function tests false, so the catalogue and detail groups, which set no images
    // function, are skipped here.
    if (group.images) group.images(folder);
    // A group's server pictures run only when a second folder was given, matching how
    // writeServerPictures is gated above.
    if (group.serverPictures && argc > 2) group.serverPictures(QString::fromLocal8Bit(argv[2]));
  }
  return 0;
}
