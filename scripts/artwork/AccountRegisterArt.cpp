// The registration and password recovery pages: the banner above the form,
// the line behind it, the SMS-code button in its three looks and the wide
// orange button under the form.
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Artwork.h"

namespace {

using namespace artwork;

const QColor kOrange(0xff, 0x7e, 0x0c);
const QColor kOrangePressed(0xe0, 0x66, 0x00);
const QColor kPrimary(0xff, 0x66, 0x00);

// A rounded box filling the picture, stretched at its middle by the pages.
void drawRoundedBox(QPainter &p, QSizeF size, const QColor &fill, const QColor &edge, double radius) {
  p.setPen(edge.isValid() ? QPen(edge, 1) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), radius, radius);
}

// A thin grey line across the band with a small diamond in its middle.
void drawHeaderLine(QPainter &p) {
  const QColor grey(0xcc, 0xcc, 0xcc);
  p.setPen(QPen(grey, 1));
  p.drawLine(QPointF(0, 22), QPointF(112, 22));
  p.drawLine(QPointF(138, 22), QPointF(250, 22));
  p.setPen(Qt::NoPen);
  p.setBrush(kOrange);
  p.drawPolygon(QPolygonF({QPointF(125, 15), QPointF(132, 22), QPointF(125, 29), QPointF(118, 22)}));
}

QFont bannerFont(double pixels, bool bold) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(qRound(pixels));
  font.setBold(bold);
  return font;
}

// 375 x 100 points (the login panel shows it too): an orange band with soft
// circles, a phone with a message bubble at the left, the name and a short
// line at the right.
void drawBanner(QPainter &p, double scale) {
  p.scale(scale, scale);
  QLinearGradient band(0, 0, 375, 100);
  band.setColorAt(0, QColor(0xff, 0x8a, 0x1c));
  band.setColorAt(1, QColor(0xff, 0x5e, 0x00));
  p.fillRect(QRectF(0, 0, 375, 100), band);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 36));
  p.drawEllipse(QPointF(70, 50), 46, 46);
  p.drawEllipse(QPointF(350, 8), 40, 40);
  p.drawEllipse(QPointF(300, 110), 28, 28);

  // The phone.
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(52, 22, 34, 58), 6, 6);
  p.setBrush(QColor(0xff, 0x7e, 0x0c));
  p.drawRect(QRectF(56, 30, 26, 40));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(69, 75), 2.2, 2.2);
  // The message bubble with its three dots: the SMS code.
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(78, 18, 34, 22), 6, 6);
  bubble.moveTo(84, 38);
  bubble.lineTo(82, 46);
  bubble.lineTo(92, 39);
  p.setBrush(Qt::white);
  p.drawPath(bubble.simplified());
  p.setBrush(kOrange);
  for (int dot = 0; dot < 3; ++dot) p.drawEllipse(QPointF(87 + dot * 8, 29), 2.4, 2.4);

  p.setPen(Qt::white);
  p.setFont(bannerFont(30, true));
  p.drawText(QRectF(135, 18, 230, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quelmara"));
  p.setFont(bannerFont(14, false));
  p.drawText(QRectF(137, 58, 230, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("MOBILE SALES AGENT"));
}

void writeBanner(const QString &folder) {
  for (int scale = 1; scale <= 3; ++scale) {
    QImage image = newPicture(QSize(375 * scale, 100 * scale), kOrange);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawBanner(p, scale);
    p.end();
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    savePicture(image, folder, QStringLiteral("banner%1.jpg").arg(suffix));
  }
}

void writeImages(const QString &folder) {
  writeBanner(folder);
  writeAllDensities(folder, QStringLiteral("bg_login_xline"), QSizeF(250, 44), drawHeaderLine);
  const QSizeF codeButton(24, 28);
  writeAllDensities(folder, QStringLiteral("btn_login_yzm"), codeButton,
                    [&](QPainter &p) { drawRoundedBox(p, codeButton, kOrange, QColor(), 4); });
  writeAllDensities(folder, QStringLiteral("btn_login_yzm_p"), codeButton,
                    [&](QPainter &p) { drawRoundedBox(p, codeButton, kOrangePressed, QColor(), 4); });
  writeAllDensities(folder, QStringLiteral("btn_login_yzm_lose"), codeButton, [&](QPainter &p) {
    drawRoundedBox(p, codeButton, QColor(0xe6, 0xe6, 0xe6), QColor(0xcc, 0xcc, 0xcc), 4);
  });
  const QSizeF primary(24, 44);
  writeAllDensities(folder, QStringLiteral("bnt_content_primary_n"), primary,
                    [&](QPainter &p) { drawRoundedBox(p, primary, kPrimary, QColor(), 5); });
}

[[maybe_unused]] const bool registered = artwork::add({writeImages, {}});

}  // namespace
