#include "platform/ui/NavigationBar.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {
const QColor kTint(0x00, 0x7a, 0xff);
const QColor kHairline(0xb2, 0xb2, 0xb2);
constexpr double kTitleFontSize = 17;
constexpr double kChevronLeft = 9;
constexpr double kChevronWidth = 11;
constexpr double kChevronHeight = 20;
// From the bar's left edge to the back button's text.
constexpr double kBackTextLeft = kChevronLeft + kChevronWidth + 6;
constexpr double kItemPadding = 8;
constexpr double kEdgeMargin = 4;

// "返回" after a chevron in the tint colour, paler while pressed.
class BackButton : public Button {
 public:
  explicit BackButton(QWidget *parent) : Button(parent) {
    setTitle(QStringLiteral("返回"));
    setTitleFont(Font::systemFont(kTitleFontSize));
    setTitleColor(kTint);
    QColor pressed = kTint;
    pressed.setAlphaF(0.3f);
    setTitleColor(pressed, Highlighted);
    setContentEdgeInsets({0, kBackTextLeft, 0, kItemPadding});
    const double width = kBackTextLeft + Label::textWidth(currentTitle(), titleFont()) + kItemPadding;
    setFrame(QRectF(0, 0, std::ceil(width), NavigationBar::kRowHeight));
  }

 protected:
  void paintEvent(QPaintEvent *event) override {
    Button::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(currentTitleColor(), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const double middle = height() / 2.0;
    QPainterPath chevron;
    chevron.moveTo(kChevronLeft + kChevronWidth, middle - kChevronHeight / 2);
    chevron.lineTo(kChevronLeft + 1.5, middle);
    chevron.lineTo(kChevronLeft + kChevronWidth, middle + kChevronHeight / 2);
    painter.drawPath(chevron);
  }
};
}  // namespace

NavigationBar::NavigationBar(QWidget *parent) : View(parent) {
  setBackgroundColor(QColor(0xf6, 0xf6, 0xf6));
  titleLabel_ = new Label(this);
  titleLabel_->setFont(Font::boldSystemFont(kTitleFontSize));
  titleLabel_->setTextAlignment(Qt::AlignHCenter);
  backButton_ = new BackButton(this);
  backButton_->setHidden(true);
  backButton_->addTarget(
      Button::Event::TouchUpInside,
      [this] {
        if (onBackTapped) onBackTapped();
      },
      this);
  layoutItems();
}

QString NavigationBar::title() const { return titleLabel_->text(); }

void NavigationBar::setTitle(const QString &title) {
  titleLabel_->setText(title);
  layoutItems();
}

void NavigationBar::setBackgroundImage(const Image &image) {
  backgroundImage_ = image;
  update();
}

QFont NavigationBar::titleFont() const { return titleLabel_->font(); }

void NavigationBar::setTitleFont(const QFont &font) {
  titleLabel_->setFont(font);
  layoutItems();
}

QColor NavigationBar::titleColor() const { return titleLabel_->textColor(); }

void NavigationBar::setTitleColor(const QColor &color) { titleLabel_->setTextColor(color); }

void NavigationBar::setBackShown(bool shown) {
  backShown_ = shown;
  backButton_->setHidden(!shown || leftButton_);
  layoutItems();
}

void NavigationBar::setRightButton(Button *button) { replaceItem(rightButton_, button); }

void NavigationBar::setLeftButton(Button *button) {
  replaceItem(leftButton_, button);
  backButton_->setHidden(!backShown_ || leftButton_);
}

void NavigationBar::replaceItem(QPointer<Button> &slot, Button *button) {
  if (slot == button) return;
  if (slot) slot->setHidden(true);
  slot = button;
  if (button != nullptr) {
    if (button->parentWidget() != this) addSubview(button);
    // A button made without a size gets room for its title or picture.
    if (button->frame().size().isEmpty()) {
      const double content = Label::textWidth(button->currentTitle(), button->titleFont()) +
                             button->currentImage().size().width();
      button->setFrame(QRectF(0, 0, std::max(kRowHeight, std::ceil(content) + 2 * kItemPadding), kRowHeight));
    }
    button->setHidden(false);
  }
  layoutItems();
}

void NavigationBar::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  layoutItems();
}

void NavigationBar::layoutItems() {
  const double rowTop = height() - kRowHeight;
  backButton_->setFrame(QRectF(QPointF(0, rowTop), backButton_->frame().size()));
  double leftEnd = backShown_ ? backButton_->frame().right() : 0;
  if (leftButton_) {
    const QSizeF size = leftButton_->frame().size();
    leftButton_->setFrame(QRectF(QPointF(kEdgeMargin, rowTop + (kRowHeight - size.height()) / 2), size));
    leftEnd = leftButton_->frame().right();
  }
  double rightStart = width();
  if (rightButton_) {
    const QSizeF size = rightButton_->frame().size();
    rightButton_->setFrame(QRectF(
        QPointF(width() - kEdgeMargin - size.width(), rowTop + (kRowHeight - size.height()) / 2), size));
    rightStart = rightButton_->frame().left();
  }
  // The title stays centred on the bar, clear of the items on either side.
  const double side = std::max(leftEnd, width() - rightStart) + kEdgeMargin;
  titleLabel_->setFrame(QRectF(side, rowTop, std::max(0.0, width() - 2 * side), kRowHeight));
}

void NavigationBar::paintEvent(QPaintEvent *event) {
  View::paintEvent(event);
  QPainter painter(this);
  if (!backgroundImage_.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    backgroundImage_.draw(painter, QRectF(rect()));
  }
  painter.setPen(kHairline);
  painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}
