/*
 * A row of equal-width title buttons in a horizontal scroll view, each with a separator at its
 * left edge, and an underline view that slides under the chosen tab. A tap goes through
 * itemClicked, which recolours the titles, moves the underline and tells the delegate;
 * setCurrentItemIndex does the same without telling it. paintEvent adds hairlines along the top
 * and bottom edges.
 */
#include "tools/UnderlineTabBar.h"

#include <QPainter>
#include <algorithm>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "tools/ComponentsFactory.h"

namespace {

constexpr double kHeight = 33;
constexpr double kLineY = 30;
constexpr double kLineHeight = 3;
constexpr double kSlideSeconds = 0.3;

QColor selectedColor() { return ComponentsFactory::createColorByHex(QStringLiteral("#f96c00")); }

}  // namespace

UnderlineTabBar::UnderlineTabBar(const QRectF &frame, const QStringList &titles, QWidget *parent)
    : View(frame, parent), itemTitles_(titles) {
  // Tabs share the screen's width; the content spans the bar so the last tab
  // is never cut off on screens wider than 320 points.
  const double screenWidth = ApplicationWindow::screenSize().width();
  contentView_ = new ScrollView(QRectF(0, 0, std::max(320.0, frame.width()), kHeight));
  contentView_->setShowsHorizontalScrollIndicator(false);
  addSubview(contentView_);

  const qsizetype count = titles.size();
  // Width comes from the screen, not the bar's frame: a 375-wide screen with 3 titles gives tabs
  // 125 wide; no titles gives width 0 and no buttons.
  const double tabWidth = count > 0 ? screenWidth / static_cast<double>(count) : 0;
  const Image separator = Image::named(QStringLiteral("list_nav_line_s"));
  for (qsizetype j = 0; j < count; ++j) {
    auto *button = new Button(QRectF(tabWidth * j, 0, tabWidth, kHeight));
    button->setTitle(titles.at(j));
    button->setTitleColor(Qt::black);
    // The connection's context is the bar, so it goes away with the bar.
    button->addTarget(
        Button::Event::TouchUpInside, [this, button] { itemClicked(button); }, this);
    contentView_->addSubview(button);
    buttons_.append(button);

    // Each separator sits on its tab's left edge, the first at x 0.
    auto *line = new ImageView(QRectF(tabWidth * j, 5, 1, 23));
    line->setImage(separator);
    contentView_->addSubview(line);
  }

  // Starts under the first tab; select then animates it from there.
  lineView_ = new View(QRectF(0, kLineY, tabWidth, kLineHeight));
  lineView_->setBackgroundColor(selectedColor());
  contentView_->addSubview(lineView_);

  currentItemIndex_ = 0;
  // Nobody listens yet; this only colours the first tab.
  if (!buttons_.isEmpty()) itemClicked(buttons_.first());
}

void UnderlineTabBar::itemClicked(Button *button) {
  const qsizetype index = buttons_.indexOf(button);
  // Buttons not in the bar are ignored.
  if (index < 0) return;
  select(index);
  if (UnderlineTabBarDelegate *target = delegate()) target->tabBar_itemDidSelectedWithIndex(*this, index);
}

void UnderlineTabBar::setCurrentItemIndex(qint64 index) {
  // Out-of-range indexes are ignored, and the delegate is not told.
  if (index < 0 || index >= buttons_.size()) return;
  select(index);
}

void UnderlineTabBar::select(qint64 index) {
  // Guards the old index, which may be out of range before the first selection.
  if (currentItemIndex_ >= 0 && currentItemIndex_ < buttons_.size())
    buttons_.at(currentItemIndex_)->setTitleColor(Qt::black);
  Button *button = buttons_.at(index);
  button->setTitleColor(selectedColor());
  currentItemIndex_ = index;
  // The underline runs from y 30 to 33, the bar's height, under the tab's full width.
  const QRectF target(button->frame().x(), kLineY, button->frame().width(), kLineHeight);
  View::animateWithDuration_animations(kSlideSeconds, [this, target] { lineView_->setFrame(target); });
}

void UnderlineTabBar::setLineColor(const QColor &color) {
  lineColor_ = color;
  // Only the underline takes this colour; select still colours the title with selectedColor.
  lineView_->setBackgroundColor(color);
}

void UnderlineTabBar::paintEvent(QPaintEvent *event) {
  View::paintEvent(event);
  QPainter painter(this);
  painter.setPen(QPen(Qt::lightGray, 1));
  const double w = width();
  // Half a pixel in, so the 1-wide pen falls on the first and last pixel rows.
  painter.drawLine(QPointF(0, 0.5), QPointF(w, 0.5));
  painter.drawLine(QPointF(0, height() - 0.5), QPointF(w, height() - 0.5));
}
