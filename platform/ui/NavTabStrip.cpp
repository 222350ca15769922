#include "platform/ui/NavTabStrip.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

#include "platform/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {
const QColor kStripTitleColor(0x33, 0x33, 0x33);
const QColor kStripCurrentColor(244, 86, 9);
const QColor kStripSeparatorColor(0xdd, 0xdd, 0xdd);
constexpr double kStripTitleFontSize = 15;
constexpr double kStripMenuFontSize = 14;
// Room on each side of a title in the bar.
constexpr double kStripItemPadding = 12;
constexpr double kStripLineHeight = 2;
constexpr int kStripMenuColumns = 4;
constexpr double kStripMenuCellHeight = 30;
constexpr double kStripMenuSpacing = 10;
constexpr int kStripLineMoveMs = 200;

// A chevron pointing down, for a strip given no arrow picture.
Image stripArrow() {
  const int scale = ScreenMetrics::scale();
  QImage bitmap(QSize(14, 8) * scale, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  QPainter painter(&bitmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  painter.setPen(QPen(QColor(0x66, 0x66, 0x66), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QList<QPointF>{{1, 1}, {7, 7}, {13, 1}});
  painter.end();
  return Image(bitmap, scale);
}
}  // namespace

NavTabStrip::NavTabStrip(const QRectF &frame, bool showsArrowButton, QWidget *parent)
    : View(frame, parent),
      showsArrowButton_(showsArrowButton),
      barHeight_(frame.height()),
      lineColor_(kStripCurrentColor),
      bar_(new ScrollView(QRectF(0, 0, frame.width(), frame.height()), this)),
      line_(new View()),
      lineAnimation_(new QVariantAnimation(this)),
      menu_(new View(this)) {
  bar_->setShowsHorizontalScrollIndicator(false);
  bar_->setShowsVerticalScrollIndicator(false);
  line_->setUserInteractionEnabled(false);
  bar_->addSubview(line_);
  lineAnimation_->setEasingCurve(QEasingCurve::OutCubic);
  connect(lineAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &value) { line_->setFrame(value.toRectF()); });
  if (showsArrowButton_) {
    arrowButton_ = new Button(this);
    arrowButton_->addTarget(
        Button::Event::TouchUpInside, [this] { setMenuOpen(!menuOpen_); }, this);
    arrowSeparator_ = new View(this);
    arrowSeparator_->setBackgroundColor(kStripSeparatorColor);
    arrowSeparator_->setUserInteractionEnabled(false);
  }
  menu_->setHidden(true);
  updateArrow();
  layoutBar();
}

NavTabStrip::~NavTabStrip() {
  // The animation is a child that would outlive the line it moves.
  lineAnimation_->stop();
}

void NavTabStrip::setItemTitles(const QStringList &titles) {
  setMenuOpen(false);
  titles_ = titles;
  rebuildItems();
}

void NavTabStrip::rebuildItems() {
  // Later: the tap that led here may still be under way in an old item.
  for (Button *old : items_ + menuItems_) {
    old->setHidden(true);
    old->deleteLater();
  }
  items_.clear();
  menuItems_.clear();
  for (int index = 0; index < titles_.size(); ++index) {
    auto *item = new Button();
    item->setTitle(titles_[index]);
    item->setTitleFont(Font::systemFont(kStripTitleFontSize));
    item->setTitleColor(kStripTitleColor);
    item->setTitleColor(kStripCurrentColor, Button::Selected);
    item->addTarget(
        Button::Event::TouchUpInside, [this, index] { itemTapped(index); }, this);
    bar_->addSubview(item);
    items_.append(item);

    auto *cell = new Button(menu_);
    cell->setTitle(titles_[index]);
    cell->setTitleFont(Font::systemFont(kStripMenuFontSize));
    cell->setTitleColor(kStripTitleColor);
    cell->setTitleColor(kStripCurrentColor, Button::Selected);
    cell->setCornerRadius(4);
    cell->setBorderWidth(1);
    cell->addTarget(
        Button::Event::TouchUpInside, [this, index] { itemTapped(index); }, this);
    menuItems_.append(cell);
  }
  line_->raise();
  current_ = titles_.isEmpty() ? -1 : 0;
  bar_->setContentOffset(QPointF(0, 0));
  layoutBar();
  layoutMenu();
  markCurrent();
}

void NavTabStrip::setCurrentItemIndex(int index) {
  if (index < 0 || index >= items_.size()) return;
  current_ = index;
  markCurrent();
  moveLine(true);
  // A little of each neighbour shows, so the bar reads as one that scrolls.
  const QRectF item = items_[index]->frame();
  bar_->scrollRectToVisible_animated(item.adjusted(-2 * kStripItemPadding, 0, 2 * kStripItemPadding, 0),
                                     true);
}

void NavTabStrip::setLineColor(const QColor &color) {
  lineColor_ = color;
  line_->setBackgroundColor(color);
}

void NavTabStrip::setArrowImage(const Image &image) {
  arrowImage_ = image;
  updateArrow();
}

double NavTabStrip::menuHeight() const {
  const auto rows = static_cast<int>((titles_.size() + kStripMenuColumns - 1) / kStripMenuColumns);
  if (rows == 0) return 0;
  return rows * kStripMenuCellHeight + (rows + 1) * kStripMenuSpacing;
}

QRectF NavTabStrip::itemRect(int index) const {
  if (index < 0 || index >= items_.size()) return {};
  return items_[index]->frame().translated(bar_->frame().topLeft() - bar_->contentOffset());
}

QRectF NavTabStrip::lineRect() const {
  if (line_->isHidden() || lineColor_.alpha() == 0) return {};
  return line_->frame().translated(bar_->frame().topLeft() - bar_->contentOffset());
}

QRectF NavTabStrip::arrowButtonRect() const {
  return arrowButton_ != nullptr ? arrowButton_->frame() : QRectF();
}

QRectF NavTabStrip::menuItemRect(int index) const {
  if (!menuOpen_ || index < 0 || index >= menuItems_.size()) return {};
  return menuItems_[index]->frame().translated(menu_->frame().topLeft());
}

void NavTabStrip::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  // An owner that sets the frame while the menu is closed sets the bar.
  if (!menuOpen_ && !resizingForMenu_) barHeight_ = frame().height();
  layoutBar();
  layoutMenu();
}

void NavTabStrip::layoutBar() {
  const double width = frame().width();
  const double barWidth = std::max(0.0, width - (showsArrowButton_ ? kArrowButtonWidth : 0));
  bar_->setFrame(QRectF(0, 0, barWidth, barHeight_));
  QList<double> widths;
  double natural = 0;
  double widest = 0;
  for (const QString &title : titles_) {
    const double itemWidth =
        std::ceil(Label::textWidth(title, Font::systemFont(kStripTitleFontSize))) + 2 * kStripItemPadding;
    widths.append(itemWidth);
    natural += itemWidth;
    widest = std::max(widest, itemWidth);
  }
  const auto count = static_cast<double>(titles_.size());
  if (count > 0 && widest * count <= barWidth) {
    // Few titles share the bar evenly.
    for (double &itemWidth : widths) itemWidth = barWidth / count;
  } else if (count > 0 && natural < barWidth) {
    for (double &itemWidth : widths) itemWidth += (barWidth - natural) / count;
  }
  double x = 0;
  for (int index = 0; index < items_.size(); ++index) {
    items_[index]->setFrame(QRectF(x, 0, widths[index], barHeight_));
    x += widths[index];
  }
  bar_->setContentSize(QSizeF(x, barHeight_));
  if (arrowButton_ != nullptr) {
    arrowButton_->setFrame(QRectF(barWidth, 0, kArrowButtonWidth, barHeight_));
    arrowSeparator_->setFrame(QRectF(barWidth, 8, 1, std::max(0.0, barHeight_ - 16)));
  }
  moveLine(false);
}

void NavTabStrip::layoutMenu() {
  const double width = frame().width();
  menu_->setFrame(QRectF(0, barHeight_, width, menuHeight()));
  const double cellWidth =
      std::max(0.0, (width - (kStripMenuColumns + 1) * kStripMenuSpacing) / kStripMenuColumns);
  for (int index = 0; index < menuItems_.size(); ++index) {
    const int column = index % kStripMenuColumns;
    const int row = index / kStripMenuColumns;
    menuItems_[index]->setFrame(QRectF(kStripMenuSpacing + column * (cellWidth + kStripMenuSpacing),
                                       kStripMenuSpacing + row * (kStripMenuCellHeight + kStripMenuSpacing),
                                       cellWidth, kStripMenuCellHeight));
  }
}

void NavTabStrip::markCurrent() {
  for (int index = 0; index < items_.size(); ++index) {
    const bool current = index == current_;
    items_[index]->setSelected(current);
    menuItems_[index]->setSelected(current);
    menuItems_[index]->setBorderColor(current ? kStripCurrentColor : kStripSeparatorColor);
  }
}

QRectF NavTabStrip::lineFrameFor(int index) const {
  if (index < 0 || index >= items_.size()) return {};
  const QRectF item = items_[index]->frame();
  // As wide as the title, a little over.
  const double titleWidth = Label::textWidth(titles_[index], Font::systemFont(kStripTitleFontSize)) + 8;
  const double lineWidth = std::min(item.width(), std::ceil(titleWidth));
  return QRectF(item.center().x() - lineWidth / 2, barHeight_ - kStripLineHeight, lineWidth,
                kStripLineHeight);
}

void NavTabStrip::moveLine(bool animated) {
  lineAnimation_->stop();
  line_->setBackgroundColor(lineColor_);
  line_->setHidden(current_ < 0);
  const QRectF target = lineFrameFor(current_);
  if (!animated || ScrollView::animationsInstant() || line_->frame().isEmpty()) {
    line_->setFrame(target);
    return;
  }
  lineAnimation_->setDuration(kStripLineMoveMs);
  lineAnimation_->setStartValue(line_->frame());
  lineAnimation_->setEndValue(target);
  lineAnimation_->start();
}

void NavTabStrip::updateArrow() {
  if (arrowButton_ == nullptr) return;
  const Image arrow = arrowImage_.isNull() ? stripArrow() : arrowImage_;
  arrowButton_->setImage(menuOpen_ ? Image(arrow.bitmap().mirrored(false, true), arrow.scale()) : arrow);
}

void NavTabStrip::setMenuOpen(bool open) {
  if (open == menuOpen_ || (open && (!showsArrowButton_ || titles_.isEmpty()))) return;
  menuOpen_ = open;
  const double height = menuHeight();
  QRectF grown = frame();
  grown.setHeight(barHeight_ + (open ? height : 0));
  resizingForMenu_ = true;
  setFrame(grown);
  resizingForMenu_ = false;
  // The menu lies over what is under the bar.
  if (open) raise();
  layoutMenu();
  // It takes the strip's background, or white on a clear strip.
  const QColor background = backgroundColor();
  menu_->setBackgroundColor(background.isValid() && background.alpha() == 255 ? background : Qt::white);
  menu_->setHidden(!open);
  updateArrow();
  if (auto *delegate = delegate_.get()) delegate->navTabStrip_menuDidToggle(*this, open, height);
}

void NavTabStrip::itemTapped(int index) {
  if (index < 0 || index >= items_.size()) return;
  setCurrentItemIndex(index);
  setMenuOpen(false);
  if (auto *delegate = delegate_.get()) delegate->navTabStrip_itemDidSelectWithIndex(*this, index);
}
