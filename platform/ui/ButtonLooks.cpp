#include "platform/ui/ButtonLooks.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <map>
#include <tuple>

#include "platform/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {
using ButtonLooks::Look;

constexpr int kLookCornerRadius = 4;

struct LookColors {
  QColor fill;
  QColor pressedFill;
  QColor border;
  QColor title;
};

LookColors lookColors(Look look) {
  switch (look) {
    case Look::Default:
      return {QColor(0xff, 0xff, 0xff), QColor(0xe6, 0xe6, 0xe6), QColor(0xcc, 0xcc, 0xcc),
              QColor(0x33, 0x33, 0x33)};
    case Look::Success:
      return {QColor(0x5c, 0xb8, 0x5c), QColor(0x44, 0x9d, 0x44), QColor(0x4c, 0xae, 0x4c), Qt::white};
    case Look::Cancel:
      return {QColor(0x99, 0x99, 0x99), QColor(0x80, 0x80, 0x80), QColor(0x8c, 0x8c, 0x8c), Qt::white};
    case Look::Danger:
      return {QColor(0xd9, 0x53, 0x4f), QColor(0xc9, 0x30, 0x2c), QColor(0xd4, 0x3f, 0x3a), Qt::white};
  }
  return {};
}

// A stretchable rounded box: the corners stay, the middle stretches to any
// button size.
Image lookRoundedBox(const QColor &fill, const QColor &border) {
  const int scale = ScreenMetrics::scale();
  const int side = 2 * kLookCornerRadius + 1;
  QImage bitmap(QSize(side, side) * scale, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  QPainter painter(&bitmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  QPainterPath box;
  box.addRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), kLookCornerRadius - 0.5, kLookCornerRadius - 0.5);
  painter.fillPath(box, fill);
  painter.setPen(QPen(border, 1));
  painter.drawPath(box);
  painter.end();
  return Image(bitmap, scale).stretchable(kLookCornerRadius, kLookCornerRadius);
}

// Made once per look, state and screen density: every button of a look
// shares them.
const Image &lookBox(Look look, bool pressed) {
  static std::map<std::tuple<Look, bool, int>, Image> made;
  const auto key = std::make_tuple(look, pressed, ScreenMetrics::scale());
  auto found = made.find(key);
  if (found == made.end()) {
    const LookColors colors = lookColors(look);
    found =
        made.emplace(key, lookRoundedBox(pressed ? colors.pressedFill : colors.fill, colors.border)).first;
  }
  return found->second;
}
}  // namespace

namespace ButtonLooks {

void apply(Button &button, Look look) {
  const LookColors colors = lookColors(look);
  button.setBackgroundImage(lookBox(look, false), Button::Normal);
  button.setBackgroundImage(lookBox(look, true), Button::Highlighted);
  button.setTitleColor(colors.title, Button::Normal);
  button.setTitleColor(colors.title, Button::Highlighted);
}

}  // namespace ButtonLooks
