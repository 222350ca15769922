// The phone-reservation page's picture: a promotional poster for a new phone
// without any brand, two phones (front and back) over a dark stage, a
// headline and the reservation hours. It fills the page under the title bar
// (375 x 603 points on a 375-point screen), drawn at twice that.
#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "Artwork.h"
#include "PhoneDrawing.h"

namespace {

using namespace artwork;

// All coordinates below are pixels in this canvas, whose middle x is 375.
constexpr int kReservationWidth = 750;
constexpr int kReservationHeight = 1206;

const QColor kReservationGold(0xf1, 0xd9, 0xb5);
const QColor kReservationOrange(0xff, 0x7e, 0x0c);

QFont reservationFont(double pixels, bool bold) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  // The size is truncated toward zero, so fractional sizes would lose their fraction; every call
  // here passes a whole number.
  font.setPixelSize(static_cast<int>(pixels));
  font.setBold(bold);
  return font;
}

void drawReservationStage(QPainter &p) {
  QLinearGradient night(0, 0, 0, kReservationHeight);
  night.setColorAt(0, QColor(0x1b, 0x1f, 0x2e));
  night.setColorAt(0.6, QColor(0x2c, 0x33, 0x4a));
  night.setColorAt(1, QColor(0x12, 0x14, 0x1c));
  p.fillRect(QRectF(0, 0, kReservationWidth, kReservationHeight), night);
  // A spotlight behind the phones and the floor they stand on.
  QRadialGradient light(QPointF(375, 640), 420);
  // The disc is drawn with the gradient's own centre and radius, so it fades to zero alpha exactly
  // at its rim.
  light.setColorAt(0, QColor(255, 236, 200, 90));
  light.setColorAt(1, QColor(255, 236, 200, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(light);
  p.drawEllipse(QPointF(375, 640), 420, 420);
  p.setBrush(QColor(0, 0, 0, 70));
  // This is the floor shadow, 520 x 52, centred at y 1000. The back phone ends at 980 and the
  // front phone at 950, so both seem to stand on it.
  p.drawEllipse(QPointF(375, 1000), 260, 26);
}

void drawReservationPhoneBack(QPainter &p) {
  // The back phone spans x 170–420 and the front body spans 330–580, so the front, drawn later,
  // covers the overlap from 330 to 420.
  const QRectF body(170, 420, 250, 560);
  QLinearGradient metal(body.topLeft(), body.topRight());
  metal.setColorAt(0, QColor(0xd9, 0xb9, 0x8c));
  metal.setColorAt(0.5, kReservationGold);
  metal.setColorAt(1, QColor(0xd2, 0xb0, 0x80));
  p.setPen(QPen(QColor(0xb8, 0x96, 0x66), 3));
  p.setBrush(metal);
  p.drawRoundedRect(body, 40, 40);
  p.setPen(QPen(QColor(0xc4, 0xa2, 0x74), 4));
  // The bands run 60 from the top and the bottom and start 2 inside each side edge.
  p.drawLine(QPointF(body.left() + 2, body.top() + 60), QPointF(body.right() - 2, body.top() + 60));
  p.drawLine(QPointF(body.left() + 2, body.bottom() - 60), QPointF(body.right() - 2, body.bottom() - 60));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2b, 0x2b, 0x30));
  // The lens rings sit at (220, 466) and the flash at (254, 466), measured from the body's top
  // left corner.
  p.drawEllipse(QPointF(body.left() + 50, body.top() + 46), 18, 18);
  p.setBrush(QColor(0x4b, 0x62, 0x8a));
  p.drawEllipse(QPointF(body.left() + 50, body.top() + 46), 8, 8);
  p.setBrush(QColor(0xff, 0xf2, 0xd0));
  p.drawEllipse(QPointF(body.left() + 84, body.top() + 46), 6, 6);
}

void drawReservationPhoneFront(QPainter &p) {
  // The screen is inset 18 on each side of the front body (330–580) and 80 from its top and
  // bottom, which leaves room for the speaker and camera near y 430 and the button at 910.
  const QRectF screen(348, 470, 214, 400);
  QLinearGradient glass(screen.topLeft(), screen.bottomRight());
  glass.setColorAt(0, QColor(0xf7, 0x9d, 0x4b));
  glass.setColorAt(0.5, QColor(0xd9, 0x4f, 0x7a));
  glass.setColorAt(1, QColor(0x3d, 0x3f, 0x9e));
  // Rings of light on the lock screen and its clock.
  const auto lockScreen = [screen](QPainter &painter) {
    // The lambda sets a clip, pen, brush and font. Restoring them matters because drawPhoneFront
    // goes on to draw the speaker, camera and button outside the screen, and the clip would hide
    // them.
    painter.save();
    painter.setClipRect(screen);
    painter.setBrush(Qt::NoBrush);
    // The rings have radii 40, 76, 112 and 148 with alphas 60, 48, 36 and 24, centred at (455,
    // 720). The largest rings are wider than the 214-wide screen, and the clip trims them.
    for (int ring = 0; ring < 4; ++ring) {
      painter.setPen(QPen(QColor(255, 255, 255, 60 - ring * 12), 3));
      painter.drawEllipse(QPointF(screen.center().x(), screen.top() + 250), 40.0 + ring * 36,
                          40.0 + ring * 36);
    }
    painter.setPen(QColor(255, 255, 255, 230));
    painter.setFont(reservationFont(54, false));
    painter.drawText(QRectF(screen.left(), screen.top() + 30, screen.width(), 70), Qt::AlignCenter,
                     QStringLiteral("9:41"));
    painter.restore();
  };
  const QColor controls(0x9a, 0x9e, 0xa6);
  // The arguments are, in order: body frame, corner, outline, colour; screen frame, glass, gloss
  // size, gloss colour, content; controls colour, speaker, camera, camera radius, button, button
  // radius, ring width. The speaker (425–485) and the button share x 455, the screen's centre.
  artwork::drawPhoneFront(
      p, {QRectF(330, 390, 250, 560), 40, QPen(QColor(0xa9, 0xae, 0xb6), 3), QColor(0xf2, 0xf2, 0xf4)},
      {screen, glass, QSizeF(160, 260), QColor(255, 255, 255, 36), lockScreen},
      {controls, QRectF(425, 428, 60, 8), QPointF(398, 432), 6, QPointF(455, 910), 22, 3});
}

void drawReservationTexts(QPainter &p) {
  p.setPen(kReservationGold);
  p.setFont(reservationFont(76, true));
  p.drawText(QRectF(0, 90, kReservationWidth, 100), Qt::AlignCenter, QStringLiteral("新机 火热预约"));
  p.setPen(QColor(255, 255, 255, 210));
  p.setFont(reservationFont(34, false));
  p.drawText(QRectF(0, 200, kReservationWidth, 50), Qt::AlignCenter,
             QStringLiteral("4G 全网通 · 存费送机 · 老用户换机有礼"));
  // The reservation hours on an orange ribbon.
  const QRectF ribbon(195, 280, 360, 60);
  p.setPen(Qt::NoPen);
  p.setBrush(kReservationOrange);
  // A radius of half the 60-pixel height rounds the ends fully. The ribbon spans x 195–555,
  // centred on 375.
  p.drawRoundedRect(ribbon, 30, 30);
  p.setPen(Qt::white);
  p.setFont(reservationFont(30, true));
  p.drawText(ribbon, Qt::AlignCenter, QStringLiteral("预约时间 每日 10:00"));
}

void drawPhoneReservation(QPainter &p) {
  // The stage goes first as the background. The texts end by y 340, above the phones starting at
  // 390, and the back phone is drawn before the front so the front covers it.
  drawReservationStage(p);
  drawReservationTexts(p);
  drawReservationPhoneBack(p);
  drawReservationPhoneFront(p);
}

void writePhoneReservationImages(const QString &folder) {
  QImage image = newPicture(QSize(kReservationWidth, kReservationHeight), Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  drawPhoneReservation(p);
  // The painter is ended before the image is saved, so the saved image holds all the drawing.
  p.end();
  savePicture(image, folder, QStringLiteral("iphone6IMG01.jpg"));
}

[[maybe_unused]] const bool registered = artwork::add({writePhoneReservationImages, {}});

}  // namespace
