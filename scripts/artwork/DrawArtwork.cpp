// Draws the application's simple line artwork at 1x, 2x and 3x.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace {

using Drawing = std::function<void(QPainter &)>;  // draws in points

void writeAllDensities(const QString &folder, const QString &name, QSizeF points, const Drawing &draw) {
  for (int scale = 1; scale <= 3; ++scale) {
    QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    draw(painter);
    painter.end();
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    image.save(folder + QLatin1Char('/') + name + suffix + QStringLiteral(".png"));
  }
}

QPen linePen(const QColor &color, double width) {
  QPen pen(color, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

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

void drawChevron(QPainter &p, bool up) {
  p.setPen(linePen(QColor(0x95, 0x95, 0x95), 2));
  if (up) {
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
  for (const QPointF &corner : {QPointF(4, 4), QPointF(17, 4), QPointF(4, 17), QPointF(17, 17)}) {
    p.drawRoundedRect(QRectF(corner, QSizeF(9, 9)), 2, 2);
  }
}

// Line drawings of the guide pages, white, about 120 points across, centred
// on the origin.
void drawGuideSearch(QPainter &p) {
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
  p.restore();

  p.setPen(Qt::white);
  p.setFont(guideFont(26, true));
  p.drawText(QRectF(0, heightPoints * 0.56, 320, 40), Qt::AlignCenter, QString::fromUtf8(text.title));
  p.setPen(QColor(255, 255, 255, 220));
  p.setFont(guideFont(15, false));
  p.drawText(QRectF(0, heightPoints * 0.56 + 40, 320, 26), Qt::AlignCenter, QString::fromUtf8(text.subtitle));

  p.setPen(Qt::NoPen);
  for (int dot = 1; dot <= 5; ++dot) {
    p.setBrush(dot == page ? QColor(Qt::white) : QColor(255, 255, 255, 110));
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

}  // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/images");
  QDir().mkpath(folder);
  writeAllDensities(folder, QStringLiteral("btn_navbar_return_n"), QSizeF(32, 32), drawReturn);
  writeAllDensities(folder, QStringLiteral("btn_navbar_search_n"), QSizeF(32, 32), drawSearch);
  writeAllDensities(folder, QStringLiteral("btn_navbar_home_n"), QSizeF(32, 32), drawHome);
  writeAllDensities(folder, QStringLiteral("arrow"), QSizeF(20, 20),
                    [](QPainter &p) { drawChevron(p, false); });
  writeAllDensities(folder, QStringLiteral("arrowingg"), QSizeF(20, 20),
                    [](QPainter &p) { drawChevron(p, true); });
  writeAllDensities(folder, QStringLiteral("icon_navbar_home"), QSizeF(30, 30), drawTabHome);
  writeAllDensities(folder, QStringLiteral("icon_navbar_tool_j"), QSizeF(30, 30), drawTabFeatured);
  writeAllDensities(folder, QStringLiteral("icon_navbar_Diamond"), QSizeF(30, 30), drawTabDiamond);
  writeAllDensities(folder, QStringLiteral("icon_navbar_tool"), QSizeF(30, 30), drawTabTools);
  for (int page = 1; page <= 5; ++page) {
    writeGuidePage(folder + QStringLiteral("/GuidePage%1@2x.png").arg(page), 568, page);
    writeGuidePage(folder + QStringLiteral("/GuidePage4s_%1@2x.png").arg(page), 480, page);
  }
  return 0;
}
