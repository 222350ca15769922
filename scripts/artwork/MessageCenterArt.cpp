// The message centre's pictures: the date plate at the left of a row, the
// bubble the message text lies in, and the timeline's dot, plain and pressed.
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

const QColor kMessageOrange(0xff, 0x7e, 0x0c);
const QColor kMessageEdge(0xdd, 0xdd, 0xdd);

// 90 x 60: an orange band for the date over a white field for the time.
void drawDatePlate(QPainter &p) {
  const QRectF plate(0.5, 0.5, 89, 59);
  QPainterPath outline;
  outline.addRoundedRect(plate, 5, 5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(outline);
  p.save();
  p.setClipPath(outline);
  p.fillRect(QRectF(0, 0, 90, 20), kMessageOrange);
  p.restore();
  p.setPen(linePen(kMessageEdge, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(outline);
}

// 40 x 40, stretched at its middle: a white box with a pointer on its left
// edge whose tip lies 15 points down, level with the timeline's dot.
void drawBubble(QPainter &p) {
  QPainterPath box;
  box.addRoundedRect(QRectF(6, 0.5, 33.5, 39), 5, 5);
  QPainterPath pointer;
  pointer.moveTo(6.5, 9);
  pointer.lineTo(0.5, 15);
  pointer.lineTo(6.5, 21);
  pointer.closeSubpath();
  const QPainterPath bubble = box.united(pointer);
  p.setPen(linePen(kMessageEdge, 1));
  p.setBrush(Qt::white);
  p.drawPath(bubble);
}

// 14 x 14: a ring on the timeline, grey, or orange while the row is pressed.
void drawTimelineDot(QPainter &p, bool pressed) {
  const QPointF centre(7, 7);
  p.setPen(linePen(pressed ? kMessageOrange : QColor(0xcc, 0xcc, 0xcc), 2));
  p.setBrush(pressed ? kMessageOrange : QColor(Qt::white));
  p.drawEllipse(centre, 5.5, 5.5);
  p.setPen(Qt::NoPen);
  p.setBrush(pressed ? QColor(Qt::white) : QColor(0xcc, 0xcc, 0xcc));
  p.drawEllipse(centre, 2.5, 2.5);
}

void writeMessageCenterImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("bg_settingNews_leftData"), QSizeF(90, 60), drawDatePlate);
  writeAllDensities(folder, QStringLiteral("bg_settingNews_newsBg"), QSizeF(40, 40), drawBubble);
  writeAllDensities(folder, QStringLiteral("icon_settingNews_round"), QSizeF(14, 14),
                    [](QPainter &p) { drawTimelineDot(p, false); });
  writeAllDensities(folder, QStringLiteral("icon_settingNews_round_p"), QSizeF(14, 14),
                    [](QPainter &p) { drawTimelineDot(p, true); });
}

[[maybe_unused]] const bool registered = artwork::add({writeMessageCenterImages, {}});

}  // namespace
