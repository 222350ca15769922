// Draws the application's simple line artwork at 1x, 2x and 3x.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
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
  return 0;
}
