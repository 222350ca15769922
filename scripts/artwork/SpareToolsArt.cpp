// The spare toolbox's pictures: the picker bar's two buttons, the hint bubble
// and the timed notice's plate.
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

// A rounded button face, 60 by 36 points, lighter at the top.
void drawSpareButton(QPainter &p, const QColor &top, const QColor &bottom) {
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, 36);
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.setPen(linePen(bottom.darker(140), 1));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(0.5, 0.5, 59, 35), 6, 6);
}

// A white speech bubble with a grey rim and its tail at the bottom left;
// stretched from a point 20 in and 14 down, so the corners and the tail keep
// their shape.
void drawSpareBubble(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(1, 1, 48, 28), 8, 8);
  QPainterPath tail;
  tail.moveTo(8, 28);
  tail.lineTo(10, 37);
  tail.lineTo(18, 28);
  tail.closeSubpath();
  p.setPen(linePen(QColor(0xB0, 0xB0, 0xB0), 1));
  p.setBrush(QColor(0xFF, 0xFF, 0xF4));
  p.drawPath(bubble.united(tail));
}

// A dark translucent plate for a notice's white text.
void drawSpareNotice(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 190));
  p.drawRoundedRect(QRectF(0, 0, 200, 60), 10, 10);
}

void writeSpareToolsImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("button"), QSizeF(60, 36), [](QPainter &p) {
    drawSpareButton(p, QColor(0x8A, 0x8A, 0x8A), QColor(0x4A, 0x4A, 0x4A));
  });
  writeAllDensities(folder, QStringLiteral("button2"), QSizeF(60, 36), [](QPainter &p) {
    drawSpareButton(p, QColor(0x5C, 0x9D, 0xF0), QColor(0x1F, 0x5F, 0xC4));
  });
  writeAllDensities(folder, QStringLiteral("bubble"), QSizeF(50, 38), drawSpareBubble);
  writeAllDensities(folder, QStringLiteral("notice"), QSizeF(200, 60), drawSpareNotice);
}

[[maybe_unused]] const bool registered = artwork::add({writeSpareToolsImages, {}});

}  // namespace
