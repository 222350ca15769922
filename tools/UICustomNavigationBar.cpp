#include "tools/UICustomNavigationBar.h"

#include <QPainter>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kCustomBarButtonTop = 7;
constexpr double kCustomBarButtonGap = 20;

// A button's picture: its normal image, else its normal background.
QSizeF customBarButtonSize(const Button &button) {
  const Image image = button.imageForState(Button::Normal);
  return !image.isNull() ? image.size() : button.backgroundImageForState(Button::Normal).size();
}

QList<Button *> customBarShown(const QList<QPointer<Button>> &buttons) {
  QList<Button *> shown;
  for (const QPointer<Button> &button : buttons) {
    if (button) shown.append(button);
  }
  return shown;
}

}  // namespace

UICustomNavigationBar::UICustomNavigationBar(QWidget *parent) : NavigationBar(parent) {}

UICustomNavigationBar::UICustomNavigationBar(const QRectF &frame, QWidget *parent) : NavigationBar(parent) {
  setFrame(frame);
  titleLabel_ = new Label(QRectF(0, 2, kLayoutWidth, 40));
  titleLabel_->setTextAlignment(Qt::AlignHCenter);
  titleLabel_->setFont(Font::boldSystemFont(30));
  titleLabel_->setBackgroundColor(Qt::transparent);
  addSubview(titleLabel_);
}

QString UICustomNavigationBar::title() const {
  return titleLabel_ != nullptr ? titleLabel_->text() : QString();
}

void UICustomNavigationBar::setTitle(const QString &title) {
  if (titleLabel_ != nullptr) titleLabel_->setText(title);
}

QFont UICustomNavigationBar::titleFont() const {
  return titleLabel_ != nullptr ? titleLabel_->font() : QFont();
}

void UICustomNavigationBar::setTitleFont(const QFont &font) {
  if (titleLabel_ != nullptr) titleLabel_->setFont(font);
}

QColor UICustomNavigationBar::titleColor() const {
  return titleLabel_ != nullptr ? titleLabel_->textColor() : QColor();
}

void UICustomNavigationBar::setTitleColor(const QColor &color) {
  if (titleLabel_ != nullptr) titleLabel_->setTextColor(color);
}

void UICustomNavigationBar::setBackgroundImage(const QString &name) {
  backgroundImage_ = name;
  update();
}

void UICustomNavigationBar::paintEvent(QPaintEvent *event) {
  NavigationBar::paintEvent(event);
  if (backgroundImage_.isEmpty()) return;
  const Image image = Image::named(backgroundImage_);
  if (image.isNull()) return;
  QPainter painter(this);
  image.draw(painter, QRectF(rect()));
}

QList<Button *> UICustomNavigationBar::leftButtons() const { return customBarShown(lButtons_); }

QList<Button *> UICustomNavigationBar::rightButtons() const { return customBarShown(rButtons_); }

void UICustomNavigationBar::setLeftButtons(const QList<Button *> &buttons) {
  showButtons(lButtons_, buttons, 10);
}

void UICustomNavigationBar::setRightButtons(const QList<Button *> &buttons) {
  // The row ends 30 points before the right edge, measured by the first
  // button's picture.
  const double n = double(buttons.size());
  const double w =
      buttons.isEmpty() || buttons.first() == nullptr ? 0 : customBarButtonSize(*buttons.first()).width();
  showButtons(rButtons_, buttons, kLayoutWidth - ((n - 1) * kCustomBarButtonGap + n * w + 30));
}

void UICustomNavigationBar::showButtons(QList<QPointer<Button>> &shown, const QList<Button *> &buttons,
                                        double x) {
  for (const QPointer<Button> &old : shown) {
    if (old && !buttons.contains(old.data())) old->removeFromSuperview();
  }
  shown.clear();
  for (Button *button : buttons) {
    if (button == nullptr) continue;
    const QSizeF size = customBarButtonSize(*button);
    button->setFrame(QRectF(QPointF(x, kCustomBarButtonTop), size));
    button->setImageContentMode(Button::ImageContentMode::ScaleAspectFill);
    button->setAlpha(1);
    addSubview(button);
    shown.append(button);
    x += size.width() + kCustomBarButtonGap;
  }
}
