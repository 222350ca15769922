// The account-opening progress marks: a green tick and a red cross in
// circles for done and failed steps, and the spinning "wait.gif" for the
// steps still waiting.
#include <QPainterPath>
#include <cmath>

#include "Artwork.h"
#include "GifWriter.h"

namespace {

using namespace artwork;

constexpr double kOpeningProgressMark = 30;
constexpr int kOpeningProgressSpinnerFrames = 8;
const QColor kOpeningProgressSpinnerGrey(0x80, 0x80, 0x80);

void drawOpeningProgressDisc(QPainter &p, const QColor &fill) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(QRectF(1, 1, kOpeningProgressMark - 2, kOpeningProgressMark - 2));
}

void drawOpeningProgressTick(QPainter &p) {
  drawOpeningProgressDisc(p, QColor(0x2e, 0xb8, 0x4b));
  QPainterPath tick;
  tick.moveTo(8, 15.5);
  tick.lineTo(13, 20.5);
  tick.lineTo(22, 10);
  p.setPen(linePen(Qt::white, 3));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

void drawOpeningProgressCross(QPainter &p) {
  drawOpeningProgressDisc(p, QColor(0xe0, 0x3c, 0x31));
  p.setPen(linePen(Qt::white, 3));
  p.drawLine(QPointF(10, 10), QPointF(20, 20));
  p.drawLine(QPointF(20, 10), QPointF(10, 20));
}

// Eight dots round a circle on white, fading behind the brightest one, which
// moves on a dot each frame.
QImage drawOpeningProgressSpinnerFrame(int frame) {
  QImage image = newPicture(QSize(30, 30), Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QPointF centre(15, 15);
  for (int dot = 0; dot < kOpeningProgressSpinnerFrames; ++dot) {
    const int behind = (frame - dot + kOpeningProgressSpinnerFrames) % kOpeningProgressSpinnerFrames;
    QColor colour = kOpeningProgressSpinnerGrey;
    colour.setAlphaF(1.0 - 0.11 * behind);
    p.setBrush(colour);
    const double angle = 2 * M_PI * dot / kOpeningProgressSpinnerFrames - M_PI / 2;
    const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * 10;
    p.drawEllipse(at, 2.6, 2.6);
  }
  return image;
}

void writeOpeningProgressImages(const QString &folder) {
  const QSizeF mark(kOpeningProgressMark, kOpeningProgressMark);
  writeAllDensities(folder, QStringLiteral("icon_right"), mark, drawOpeningProgressTick);
  writeAllDensities(folder, QStringLiteral("icon_wrong"), mark, drawOpeningProgressCross);

  // The spinner only blends grey into white, so its colours are those shades.
  QList<QRgb> shades;
  for (int step = 0; step < 256; ++step) {
    const double t = step / 255.0;
    const auto blend = [t](int grey) { return static_cast<int>(std::lround(255 + (grey - 255) * t)); };
    shades.append(qRgb(blend(kOpeningProgressSpinnerGrey.red()), blend(kOpeningProgressSpinnerGrey.green()),
                       blend(kOpeningProgressSpinnerGrey.blue())));
  }
  QList<QImage> frames;
  for (int frame = 0; frame < kOpeningProgressSpinnerFrames; ++frame)
    frames.append(drawOpeningProgressSpinnerFrame(frame));
  writeLoopingGif(folder + QStringLiteral("/wait.gif"), frames, shades, 10);
}

[[maybe_unused]] const bool registered = artwork::add({writeOpeningProgressImages, {}});

}  // namespace
