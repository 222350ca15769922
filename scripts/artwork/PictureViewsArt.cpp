// The picture views' own pictures: the generic page that the page-flip view
// shows on the sheets between two distant pages (upright and on its side),
// and the stand-in that a remote picture shows until it has loaded.
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

// A printed page: paper with a margin, a heading and lines of grey text.
void drawIllusionPage(QPainter &p, QSize size) {
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), QColor(0xF7, 0xF4, 0xEC));
  const double margin = size.width() * 0.09;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x9A, 0x95, 0x8A));
  p.drawRoundedRect(QRectF(margin, margin, size.width() * 0.45, 14), 3, 3);
  p.setBrush(QColor(0xCF, 0xCA, 0xBE));
  const double lineStep = 16;
  int line = 0;
  for (double y = margin + 34; y + 8 < size.height() - margin; y += lineStep, ++line) {
    // Paragraphs end short, every seventh line.
    const double width = (line % 7 == 6) ? (size.width() - 2 * margin) * 0.55 : size.width() - 2 * margin;
    p.drawRoundedRect(QRectF(margin, y, width, 6), 3, 3);
  }
  // The fold's shadow along the spine in the middle.
  QLinearGradient spine(size.width() / 2.0 - 18, 0, size.width() / 2.0 + 18, 0);
  spine.setColorAt(0, QColor(0, 0, 0, 0));
  spine.setColorAt(0.5, QColor(0, 0, 0, 40));
  spine.setColorAt(1, QColor(0, 0, 0, 0));
  p.fillRect(QRectF(size.width() / 2.0 - 18, 0, 36, size.height()), spine);
}

// A framed landscape (hills and a sun) on light grey: "a picture goes here".
void drawDefaultPicture(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRectF(0, 0, 100, 100), QColor(0xEE, 0xEE, 0xEE));
  p.setPen(linePen(QColor(0xBB, 0xBB, 0xBB), 3));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(22, 28, 56, 44), 4, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xBB, 0xBB, 0xBB));
  p.drawEllipse(QPointF(64, 40), 5, 5);
  QPainterPath hills;
  hills.moveTo(24, 70);
  hills.lineTo(40, 50);
  hills.lineTo(52, 62);
  hills.lineTo(60, 54);
  hills.lineTo(76, 70);
  hills.closeSubpath();
  p.drawPath(hills);
}

void writePictureViewsImages(const QString &folder) {
  for (const auto &[name, size] : {std::pair{QStringLiteral("flip-illusion-oriented.jpg"), QSize(320, 480)},
                                   std::pair{QStringLiteral("flip-illusion.png"), QSize(480, 320)}}) {
    QImage page = newPicture(size, Qt::white);
    QPainter painter(&page);
    drawIllusionPage(painter, size);
    painter.end();
    savePicture(page, folder, name);
  }
  writeAllDensities(folder, QStringLiteral("defaultImage"), QSizeF(100, 100), drawDefaultPicture);
}

[[maybe_unused]] const bool registered = artwork::add({writePictureViewsImages, {}});

}  // namespace
