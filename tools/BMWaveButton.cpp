#include "tools/BMWaveButton.h"

#include <QImage>
#include <QPainter>

#include "platform/ui/ApplicationWindow.h"

namespace {

QRectF waveButtonFrame() {
  const QSize screen = ApplicationWindow::screenSize();
  return QRectF(screen.width() / 2.0 - 40, screen.height() / 2.0 - 130, 80, 80);
}

}  // namespace

BMWaveButton::BMWaveButton(quint8 type, QWidget *parent)
    : Button(waveButtonFrame(), parent), myButtonType_(type), timeInterval_(type == 2 ? 35 : 45) {}

BMWaveButton::BMWaveButton(quint8 type, const QString &imageName, QWidget *parent)
    : BMWaveButton(type, parent) {
  setBackgroundImage(Image::named(imageName), Normal);
}

BMWaveButton::~BMWaveButton() = default;

void BMWaveButton::StartWave() {}

void BMWaveButton::StopWave() {}

void BMWaveButton::setSelected(bool selected) { layoutRim(selected); }

void BMWaveButton::setDisplayShading(bool display) { displayShading_ = display; }

void BMWaveButton::setBorderColor(const QColor &color) { borderColor_ = color; }

void BMWaveButton::setBorderSize(double size) { borderSize_ = size; }

void BMWaveButton::paintEvent(QPaintEvent *event) { Button::paintEvent(event); }

void BMWaveButton::resizeEvent(QResizeEvent *event) { Button::resizeEvent(event); }

void BMWaveButton::layoutRim(bool /*selected*/) {}

void BMWaveButton::frameTick() { ++framesSinceStart_; }

void BMWaveButton::sendRing() {}

QImage BMWaveButton::paintedContent() const { return {}; }
