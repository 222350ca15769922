// The tools tab's and the settings pages' pictures: the settings button of
// the title bar, and the electronic-agreement page's account code and divider.
#include <QPainterPath>
#include <cmath>

#include "Artwork.h"

namespace {

using namespace artwork;

// A gear of eight teeth in white, as the title bar's other buttons.
void drawSettingsGear(QPainter &p) {
  const QPointF centre(16, 16);
  QPainterPath gear;
  constexpr int kTeeth = 8;
  constexpr double kOuter = 10.5;
  constexpr double kInner = 8;
  for (int i = 0; i < kTeeth * 4; ++i) {
    // Each tooth: rise, top, fall, valley, in quarter steps of its pitch.
    const double angle = (i - 0.5) * M_PI * 2 / (kTeeth * 4);
    const double radius = (i % 4 == 0 || i % 4 == 1) ? kOuter : kInner;
    const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    if (i == 0) {
      gear.moveTo(point);
    } else {
      gear.lineTo(point);
    }
  }
  gear.closeSubpath();
  gear.addEllipse(centre, 3.6, 3.6);
  gear.setFillRule(Qt::OddEvenFill);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(gear);
}

// A thin grey rule that fades out towards both ends.
void drawDivider(QPainter &p, QSizeF size) {
  QLinearGradient fade(0, 0, size.width(), 0);
  const QColor line(0xcc, 0xcc, 0xcc);
  QColor clear = line;
  clear.setAlpha(0);
  fade.setColorAt(0, clear);
  fade.setColorAt(0.15, line);
  fade.setColorAt(0.85, line);
  fade.setColorAt(1, clear);
  p.fillRect(QRectF(0, size.height() / 2 - 0.5, size.width(), 1), fade);
}

// The branch's chat-app account code: a made-up 29-module code (finder
// squares, timing lines, one alignment square, data from a fixed seed) with
// the brand's orange mark in its middle, on a white card that leaves room
// below the code for the page's caption.
void writeAccountCode(const QString &folder) {
  constexpr int kModules = 29;
  constexpr int kModulePixels = 12;
  constexpr int kWidth = 450;
  constexpr int kHeight = 520;
  const std::vector<std::vector<bool>> dark = squareCodeModules(kModules, 0x4b65'6c76u);

  QImage image = newPicture(QSize(kWidth, kHeight), Qt::white);
  QPainter p(&image);
  const int side = kModules * kModulePixels;
  const int left = (kWidth - side) / 2;
  const int top = 27;
  for (int row = 0; row < kModules; ++row) {
    for (int column = 0; column < kModules; ++column) {
      if (dark[row][column]) {
        p.fillRect(left + column * kModulePixels, top + row * kModulePixels, kModulePixels, kModulePixels,
                   Qt::black);
      }
    }
  }
  // The mark in the middle, on a white square that clears the modules
  // beneath it, as such codes carry their owner's logo.
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF middle(left + side / 2.0, top + side / 2.0);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(middle.x() - 40, middle.y() - 40, 80, 80), 12, 12);
  p.setBrush(QColor(0xff, 0x7e, 0x0c));
  p.drawRoundedRect(QRectF(middle.x() - 32, middle.y() - 32, 64, 64), 10, 10);
  p.setPen(linePen(Qt::white, 8));
  p.drawLine(QPointF(middle.x() - 13, middle.y() - 18), QPointF(middle.x() - 13, middle.y() + 18));
  p.drawPolyline(QPolygonF({QPointF(middle.x() + 14, middle.y() - 18), QPointF(middle.x() - 10, middle.y()),
                            QPointF(middle.x() + 14, middle.y() + 18)}));
  p.end();
  savePicture(image, folder, QStringLiteral("ewm.jpg"));
}

void writeSettingsImages(const QString &folder) {
  writeAllDensities(folder, QStringLiteral("icon_navbar_set"), QSizeF(32, 32), drawSettingsGear);
  const QSizeF divider(300, 5);
  writeAllDensities(folder, QStringLiteral("linec"), divider, [&](QPainter &p) { drawDivider(p, divider); });
  writeAccountCode(folder);
}

[[maybe_unused]] const bool registered = artwork::add({writeSettingsImages, {}});

}  // namespace
