// The evaluations' pictures: the lit and unlit star of a rating, the faces
// beside the good, neutral and bad bars, and the thin divider between the
// category tabs.
#include <QPainterPath>
#include <cmath>

#include "Artwork.h"

namespace {

using namespace artwork;

// A five-pointed star filling a square of `size` points.
void drawStar(QPainter &p, const QColor &fill, double size) {
  // The centre sits 4% of the size below the middle because the lower tips reach less far from the
  // centre than the top tip. For size 20 this gives a centre of (10, 10.8), an outer radius of 9.6
  // and an inner radius of 4.32.
  const QPointF centre(size / 2, size / 2 + size * 0.04);
  const double outer = size * 0.48;
  const double inner = outer * 0.45;
  QPolygonF star;
  // The ten corners are 36° apart, starting straight up at -π/2, and even i are the tips. For size
  // 20, i = 0 puts the top tip at (10, 1.2).
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? outer : inner;
    const double angle = -M_PI / 2 + i * M_PI / 5;
    star << QPointF(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPolygon(star);
}

enum class Mood { Good, Neutral, Bad };

// A round face in the bar's colour: smiling, straight or frowning.
void drawFace(QPainter &p, const QColor &color, Mood mood) {
  // The 20-point disc sits in the 22.5 x 23 canvas with equal margins: 1.25 + 20 + 1.25 across and
  // 1.5 + 20 + 1.5 down, so its centre is (11.25, 11.5).
  const QRectF face(1.25, 1.5, 20, 20);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawEllipse(face);
  p.setBrush(Qt::white);
  // The eyes lie 3.25 either side of x 11.25, the face's centre line, and are slightly taller than
  // wide.
  p.drawEllipse(QPointF(8, 9), 1.6, 1.8);
  p.drawEllipse(QPointF(14.5, 9), 1.6, 1.8);
  p.setPen(linePen(Qt::white, 1.6));
  p.setBrush(Qt::NoBrush);
  QPainterPath mouth;
  // Every mouth ends symmetrically about x 11.25. The smile's control point lies below its ends
  // (18 against 13), which bows it downward; the frown's lies above (12.5 against 17).
  switch (mood) {
    case Mood::Good:
      mouth.moveTo(6.5, 13);
      mouth.quadTo(11.25, 18, 16, 13);
      break;
    case Mood::Neutral:
      mouth.moveTo(7, 15);
      mouth.lineTo(15.5, 15);
      break;
    case Mood::Bad:
      mouth.moveTo(6.5, 17);
      mouth.quadTo(11.25, 12.5, 16, 17);
      break;
  }
  p.drawPath(mouth);
}

void writeEvaluationImages(const QString &folder) {
  // The canvas size given here matches the size passed to drawStar, so the star fills its picture.
  writeAllDensities(folder, QStringLiteral("star"), QSizeF(20, 20),
                    [](QPainter &p) { drawStar(p, QColor(0xff, 0xa8, 0x00), 20); });
  writeAllDensities(folder, QStringLiteral("star_-gray"), QSizeF(20, 20),
                    [](QPainter &p) { drawStar(p, QColor(0xdd, 0xdd, 0xdd), 20); });
  writeAllDensities(folder, QStringLiteral("red"), QSizeF(22.5, 23),
                    [](QPainter &p) { drawFace(p, QColor(0xe6, 0x15, 0x15), Mood::Good); });
  writeAllDensities(folder, QStringLiteral("yellow"), QSizeF(22.5, 23),
                    [](QPainter &p) { drawFace(p, QColor(0xff, 0xae, 0x00), Mood::Neutral); });
  writeAllDensities(folder, QStringLiteral("blue"), QSizeF(22.5, 23),
                    [](QPainter &p) { drawFace(p, QColor(0x35, 0x98, 0xdd), Mood::Bad); });
  writeAllDensities(folder, QStringLiteral("list_nav_line_s"), QSizeF(1, 23),
                    [](QPainter &p) { p.fillRect(QRectF(0, 0, 1, 23), QColor(0xe0, 0xe0, 0xe0)); });
}

// The call runs while this file's statics are initialised, so artwork::add receives the writer
// without any caller naming it.
[[maybe_unused]] const bool registered = artwork::add({writeEvaluationImages, {}});

}  // namespace
