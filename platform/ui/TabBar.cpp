#include "platform/ui/TabBar.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

namespace {
const QColor kUnselectedColor(0x92, 0x92, 0x92);

// The icon's shape filled with one colour, as the platform tints tab icons.
QImage tinted(const QImage &source, const QColor &color) {
  QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), color);
  return image;
}
}  // namespace

TabBar::TabBar(QWidget *parent) : View(parent) { setBackgroundColor(barTintColor_); }

void TabBar::setItems(const QList<TabBarItem> &items) {
  items_ = items;
  update();
}

void TabBar::setSelectedIndex(int index) {
  selectedIndex_ = index;
  update();
}

void TabBar::setTintColor(const QColor &color) {
  tintColor_ = color;
  update();
}

void TabBar::setBarTintColor(const QColor &color) {
  barTintColor_ = color;
  setBackgroundColor(color);
}

QRectF TabBar::itemRect(int index) const {
  if (items_.isEmpty()) {
    return {};
  }
  const double slot = width() / double(items_.size());
  return QRectF(slot * index, 0, slot, kHeight);
}

void TabBar::paintEvent(QPaintEvent *event) {
  View::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setPen(QColor(0xb2, 0xb2, 0xb2));
  painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
  painter.setFont(Font::systemFont(10));
  for (int i = 0; i < items_.size(); ++i) {
    const QRectF slot = itemRect(i);
    const QColor color = i == selectedIndex_ ? tintColor_ : kUnselectedColor;
    const Image icon = Image::named(items_[i].imageName);
    if (!icon.isNull()) {
      const QSizeF size = icon.size();
      const QRectF target(slot.center().x() - size.width() / 2, 4 + (30 - size.height()) / 2, size.width(),
                          size.height());
      painter.drawImage(target, tinted(icon.bitmap(), color));
    }
    painter.setPen(color);
    painter.drawText(QRectF(slot.left(), 34, slot.width(), 13), Qt::AlignCenter, items_[i].title);
  }
}

void TabBar::mouseReleaseEvent(QMouseEvent *event) {
  for (int i = 0; i < items_.size(); ++i) {
    if (itemRect(i).contains(event->position()) && onItemTapped) {
      onItemTapped(i);
      return;
    }
  }
  View::mouseReleaseEvent(event);
}
