// The search page's pictures: the history group's icon in its normal and
// chosen colours, the chosen row's background of the group column, and the
// picture of an empty history.
#include <QFont>
#include <QPainterPath>
#include <cmath>

#include "Artwork.h"

namespace {

using namespace artwork;

const QColor kSearchOrange(0xff, 0x66, 0x00);
const QColor kSearchGrey(0x99, 0x99, 0x99);

// A clock face with an arrow running back round it: the usual sign of a
// history, in one colour, `size` points square.
void drawHistoryGlyph(QPainter &p, const QColor &color, double size) {
  const double k = size / 35.0;
  const QPointF centre(17.5 * k, 17.5 * k);
  const double radius = 11 * k;
  p.setPen(linePen(color, 2.2 * k));
  p.setBrush(Qt::NoBrush);
  // The rim, open at the upper left where the arrow starts.
  const QRectF rim(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  p.drawArc(rim, 150 * 16, -300 * 16);
  // The arrowhead at the open end, pointing back along the rim.
  const double end = 150 * M_PI / 180;
  const QPointF tip(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
  p.drawPolyline(QPolygonF({tip + QPointF(-1.5 * k, -4.5 * k), tip, tip + QPointF(4.5 * k, -1 * k)}));
  // The hands.
  p.drawPolyline(QPolygonF(
      {QPointF(centre.x(), centre.y() - 6.5 * k), centre, QPointF(centre.x() + 5 * k, centre.y() + 3 * k)}));
}

// White with the brand's orange strip along the left edge; it stretches at
// its middle, so the strip keeps its width on any row.
void drawSidebarHover(QPainter &p) {
  p.fillRect(QRectF(0, 0, 12, 12), Qt::white);
  p.fillRect(QRectF(0, 0, 3, 12), kSearchOrange);
}

QFont searchArtFont(double pixels) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(qRound(pixels));
  return font;
}

// A soft grey disc with a magnifier over a clock, and the words "no search
// history" under it: the right column of an empty history.
void drawNoSearchHistory(QPainter &p) {
  const QColor line(0xcc, 0xcc, 0xcc);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xf2, 0xf2, 0xf2));
  p.drawEllipse(QPointF(75, 52), 46, 46);

  const QPointF lens(68, 46);
  p.setPen(linePen(line, 4));
  p.setBrush(Qt::white);
  p.drawEllipse(lens, 20, 20);
  p.setPen(linePen(line, 7));
  p.drawLine(QPointF(83, 61), QPointF(98, 76));
  // The clock inside the lens.
  p.setPen(linePen(line, 3));
  p.drawPolyline(QPolygonF({QPointF(lens.x(), lens.y() - 11), lens, QPointF(lens.x() + 8, lens.y() + 5)}));

  p.setPen(kSearchGrey);
  p.setFont(searchArtFont(14));
  p.drawText(QRectF(0, 108, 150, 24), Qt::AlignCenter, QStringLiteral("暂无搜索记录"));
}

void writeSearchImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("icon_search_history_search_n"), QSizeF(35, 35),
                    [](QPainter &p) { drawHistoryGlyph(p, kSearchGrey, 35); });
  writeAllDensities(folder, QStringLiteral("icon_search_history_search_p"), QSizeF(35, 35),
                    [](QPainter &p) { drawHistoryGlyph(p, kSearchOrange, 35); });
  writeAllDensities(folder, QStringLiteral("bg_search_sidebar_hoverBg"), QSizeF(12, 12), drawSidebarHover);
  writeAllDensities(folder, QStringLiteral("no_search_history"), QSizeF(150, 140), drawNoSearchHistory);
}

[[maybe_unused]] const bool registered = artwork::add({writeSearchImages, {}});

}  // namespace
