/*
 * A circular button that, while not selected, keeps sending out rings: StartWave runs a repeating
 * timer at kFramesPerSecond that counts frames, and every timeInterval_ frames sendRing adds a
 * BMWaveRing over the parent widget, centred on the button's frame and styled by the button type.
 * borderColor_ is the colour the caller sets, while View's border colour is the rim actually
 * drawn; layoutSubviews and setSelected derive the second from the first at alpha 0.7 or 1.
 * Painting renders background, pictures, title and optional strips into an offscreen image cut to
 * the circle, then strokes the rim on top.
 */
#include "tools/BMWaveButton.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "platform/ui/ApplicationWindow.h"
#include "tools/BMWaveRing.h"

namespace {

constexpr double kWaveButtonSide = 80;
constexpr double kWaveButtonRimAlpha = 0.7;

// Centred 90 points above the window's centre.
QRectF waveButtonFrame() {
  const QSize screen = ApplicationWindow::screenSize();
  // Example on an 844-point-high screen: the top is 422 − 130 = 292, so the centre is at 292 + 40
  // = 332, which is 90 points above the screen's centre.
  return QRectF(screen.width() / 2.0 - kWaveButtonSide / 2, screen.height() / 2.0 - 130, kWaveButtonSide,
                kWaveButtonSide);
}

QColor waveButtonWithAlpha(QColor color, double alpha) {
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}

// A vertical gradient over `strip`, as the shading strips are.
void waveButtonFillStrip(QPainter &painter, const QRectF &strip, const QColor &top, const QColor &bottom) {
  QLinearGradient gradient(strip.topLeft(), strip.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  painter.fillRect(strip, gradient);
}

// Type 0 gives a yellow fill with a 0.25-point outline, and type 2 gives no outline and a
// waveColor or light grey fill. Any other type keeps Look's defaults, which is a black fill with a
// 1-point outline in borderColor.
BMWaveRing::Look waveButtonRingLook(quint8 type, const QColor &outline, const QColor &waveColor) {
  BMWaveRing::Look look;
  look.outline = outline;
  if (type == 0) {
    look.outlineWidth = 0.25;
    look.fill = QColor(255, 255, 0);
  } else if (type == 2) {
    look.outlineWidth = 0;
    look.fill = waveColor.isValid() ? waveColor : QColor::fromRgbF(0.821f, 0.832f, 0.842f);
  }
  return look;
}

}  // namespace

BMWaveButton::BMWaveButton(quint8 type, QWidget *parent)
    : Button(waveButtonFrame(), parent), myButtonType_(type), timeInterval_(type == 2 ? 35 : 45) {
  setShadowOffset(QPointF(0.25, 0.25));
  setShadowRadius(0);
  setShadowColor(Qt::black);
  setShadowOpacity(0.5);
  // Sets the corner radius and rim from the start, so the button is already a circle before any
  // resize.
  layoutSubviews();
}

BMWaveButton::BMWaveButton(quint8 type, const QString &imageName, QWidget *parent)
    : BMWaveButton(type, parent) {
  // The phone tints only template pictures; this background keeps its colours.
  setBackgroundImage(Image::named(imageName), Normal);
}

BMWaveButton::~BMWaveButton() { StopWave(); }

void BMWaveButton::StartWave() {
  // Invalidates any running timer first, so a repeated start never leaves two timers sending
  // rings.
  StopWave();
  waveFrames_ = 0;
  // The interval is clamped to at least 1 because it is the modulus below. An interval of 0 or
  // less therefore sends a ring every frame.
  const qint64 interval = std::max<qint64>(timeInterval_, 1);
  waveTimer_ = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      1.0 / kFramesPerSecond, this,
      [this, interval](Timer &) {
        // Example: with an interval of 45 at 60 frames a second, the first ring leaves at frame 45
        // (0.75 s after the start) and another every 0.75 s after that. For type 2 the interval is
        // 35 frames, about 0.58 s.
        if (++waveFrames_ % interval == 0) sendRing();
      },
      QVariant(), true);
}

void BMWaveButton::StopWave() {
  // waveTimer_ is a QPointer, so a timer that has already been deleted reads as null here.
  if (waveTimer_) waveTimer_->invalidate();
  waveTimer_ = nullptr;
}

void BMWaveButton::setSelected(bool selected) {
  if (selected) {
    // Goes through View's setter, not this class's, so borderColor_ is left as it was and a later
    // unselect can still derive the 0.7 rim from it.
    View::setBorderColor(waveButtonWithAlpha(borderColor_, 1));
    StopWave();
  } else {
    View::setBorderColor(waveButtonWithAlpha(borderColor_, kWaveButtonRimAlpha));
    StartWave();
  }
  update();
}

void BMWaveButton::setDisplayShading(bool display) {
  displayShading_ = display;
  layoutSubviews();
}

void BMWaveButton::setBorderColor(const QColor &color) {
  borderColor_ = color;
  layoutSubviews();
}

void BMWaveButton::setBorderSize(double size) {
  borderSize_ = size;
  layoutSubviews();
}

void BMWaveButton::layoutSubviews() {
  // The size is recorded so that resizeEvent can tell a real size change from a mere show.
  laidOutSize_ = frame().size();
  // Half the height makes the frame a circle, and sendRing passes this radius on to each ring.
  setCornerRadius(laidOutSize_.height() / 2);
  // This resets the rim to the unselected alpha, which is why only a real size change may call
  // layout again.
  View::setBorderColor(waveButtonWithAlpha(borderColor_, kWaveButtonRimAlpha));
  View::setBorderWidth(borderSize_);
  update();
}

void BMWaveButton::resizeEvent(QResizeEvent *event) {
  Button::resizeEvent(event);
  // Only a new size lays out again: showing the button must not undo a
  // selected rim.
  if (frame().size() != laidOutSize_) layoutSubviews();
}

void BMWaveButton::sendRing() {
  // Rings go into the parent rather than the button, since a ring grows to kRingGrowth times the
  // button's size and would be clipped inside it.
  QWidget *superview = parentWidget();
  if (superview == nullptr) return;
  // frame() is in the parent's coordinates, which is the coordinate space BMWaveRing expects its
  // shape in.
  auto *ring = new BMWaveRing(frame(), cornerRadius(),
                              waveButtonRingLook(myButtonType_, borderColor_, waveColor_), waveDuration_);
  if (auto *view = qobject_cast<View *>(superview)) {
    view->addSubview(ring);
  } else {
    // On a plain QWidget parent the ring must be shown and raised by hand, because a child added
    // after its parent is visible starts hidden.
    ring->setParent(superview);
    ring->show();
    ring->raise();
  }
}

QImage BMWaveButton::paintedContent() const {
  const double ratio = devicePixelRatioF();
  const QSizeF area = size();
  // Sized in device pixels so the picture stays sharp on high-density screens. expandedTo keeps
  // the image at least 1 × 1 when the button has no size.
  QImage image((area * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  const QRectF box(QPointF(0, 0), area);
  const QColor &fill = presentation().backgroundColor;
  if (fill.isValid()) painter.fillRect(box, fill);
  currentBackgroundImage().draw(painter, box);
  currentImage().draw(painter, imageRect());
  const QString title = currentTitle();
  if (!title.isEmpty()) {
    const QRectF place = titleRect();
    painter.setFont(titleFont());
    painter.setPen(currentTitleColor());
    const QString shown = QFontMetricsF(titleFont()).elidedText(title, Qt::ElideMiddle, place.width() + 0.5);
    painter.drawText(place.adjusted(-1, 0, 1, 0), Qt::AlignCenter | Qt::TextSingleLine, shown);
  }
  if (displayShading_) {
    const QColor orange = QColor::fromRgbF(1, 0.5f, 0);
    const QColor green = QColor::fromRgbF(0, 1, 0);
    // Example: for an 80-point button each quarter is 20 points, so the strips cover 0–20 (orange
    // fading to nearly clear green) and 60–80 (nearly clear orange into green).
    const double quarter = area.height() / 4;
    waveButtonFillStrip(painter, QRectF(0, 0, area.width(), quarter), orange,
                        waveButtonWithAlpha(green, 0.01));
    waveButtonFillStrip(painter, QRectF(0, 3 * quarter, area.width(), quarter),
                        waveButtonWithAlpha(orange, 0.01), green);
  }

  // Everything outside the circle goes.
  QImage circle(image.size(), QImage::Format_ARGB32_Premultiplied);
  circle.setDevicePixelRatio(ratio);
  circle.fill(Qt::transparent);
  {
    QPainter mask(&circle);
    mask.setRenderHint(QPainter::Antialiasing);
    mask.setPen(Qt::NoPen);
    mask.setBrush(Qt::black);
    mask.drawEllipse(box);
  }
  // DestinationIn keeps each content pixel scaled by the mask's alpha, so only pixels under the
  // opaque ellipse survive and the corners become transparent.
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  painter.drawImage(QPointF(0, 0), circle);
  return image;
}

void BMWaveButton::paintEvent(QPaintEvent * /*event*/) {
  const QImage content = paintedContent();
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), content);
  // This is the width layoutSubviews copied from borderSize_.
  const double rim = View::borderWidth();
  if (rim <= 0) return;
  // The rim lies inside the circle, over the content.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(rimColor(), rim));
  painter.setBrush(Qt::NoBrush);
  // The ellipse is inset by half the pen width so the whole stroke stays inside the widget. A
  // 2-point rim on an 80-point button draws the ellipse from 1 to 79.
  painter.drawEllipse(QRectF(rect()).adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2));
}
