#include "platform/ui/SearchBar.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

#include "platform/ScreenMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"

namespace {
const QColor kBarColor(0xc9, 0xc9, 0xce);
const QColor kIconColor(0x8e, 0x8e, 0x93);
const QColor kTintColor(0x00, 0x7a, 0xff);
constexpr double kMargin = 8;
constexpr double kFieldHeight = 28;
constexpr double kFieldCornerRadius = 5;
constexpr double kFieldFontSize = 14;
constexpr double kCancelFontSize = 17;
// Room on each side of the cancel title.
constexpr double kCancelPadding = 8;
constexpr double kIconViewWidth = 27;
constexpr int kSlideMs = 250;

// A magnifier, 13 points square, drawn at twice the density.
Image magnifierImage() {
  QImage bitmap(26, 26, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  QPainter painter(&bitmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kIconColor, 3, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(10.5, 10.5), 8, 8);
  painter.drawLine(QPointF(16.5, 16.5), QPointF(24, 24));
  return Image(bitmap, 2);
}
}  // namespace

SearchBar::SearchBar(QWidget *parent)
    : SearchBar(QRectF(0, 0, ScreenMetrics::width(), kDefaultHeight), parent) {}

SearchBar::SearchBar(const QRectF &frame, QWidget *parent)
    : View(frame, parent),
      backgroundView_(new ImageView(this)),
      field_(new TextField(this)),
      cancelButton_(new Button(this)),
      cancelAnimation_(new QVariantAnimation(this)) {
  backgroundView_->setBackgroundColor(kBarColor);

  field_->setBorderStyle(TextField::BorderStyle::RoundedRect);  // for its insets; the field has no line
  field_->setBorderWidth(0);
  field_->setBackgroundColor(Qt::white);
  field_->setCornerRadius(kFieldCornerRadius);
  field_->setFont(Font::systemFont(kFieldFontSize));
  field_->setReturnKeyType(TextField::ReturnKeyType::Search);
  field_->setClearButtonMode(TextField::ViewMode::WhileEditing);
  QPalette palette = field_->lineEdit()->palette();
  palette.setColor(QPalette::PlaceholderText, kIconColor);
  field_->lineEdit()->setPalette(palette);
  auto *icon = new ImageView(QRectF(0, 0, kIconViewWidth, kFieldHeight));
  icon->setImage(magnifierImage());
  icon->setContentMode(ImageView::ContentMode::Center);
  field_->setLeftView(icon);
  field_->setLeftViewMode(TextField::ViewMode::Always);
  field_->setDelegate(this);
  connect(field_, &TextField::textChanged, this, [this](const QString &text) {
    if (!settingText_ && delegate_) delegate_->searchBar_textDidChange(*this, text);
  });

  cancelButton_->setTitle(QStringLiteral("取消"));
  cancelButton_->setTitleFont(Font::systemFont(kCancelFontSize));
  cancelButton_->setTitleColor(kTintColor);
  cancelButton_->setTitleColor(QColor(0x00, 0x7a, 0xff, 0x4d), Button::Highlighted);
  cancelButton_->setHidden(true);
  cancelButton_->addTarget(
      Button::Event::TouchUpInside,
      [this] {
        if (delegate_) delegate_->searchBarCancelButtonClicked(*this);
      },
      this);

  cancelAnimation_->setDuration(kSlideMs);
  cancelAnimation_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(cancelAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    cancelShown_ = value.toDouble();
    layoutBar();
  });
  layoutBar();
}

SearchBar::~SearchBar() {
  // The field outlives this object's delegate part while the widgets go.
  field_->setDelegate(nullptr);
  // A background view the screen took out is no one else's.
  if (backgroundView_ != nullptr && backgroundView_->parentWidget() != this) delete backgroundView_;
}

QString SearchBar::text() const { return field_->text(); }

void SearchBar::setText(const QString &text) {
  settingText_ = true;
  field_->setText(text);
  settingText_ = false;
}

QString SearchBar::placeholder() const { return field_->placeholder(); }
void SearchBar::setPlaceholder(const QString &placeholder) { field_->setPlaceholder(placeholder); }

void SearchBar::setShowsCancelButton_animated(bool shows, bool animated) {
  showsCancelButton_ = shows;
  cancelAnimation_->stop();
  const double target = shows ? 1.0 : 0.0;
  if (animated && isVisible() && cancelShown_ != target) {
    cancelAnimation_->setStartValue(cancelShown_);
    cancelAnimation_->setEndValue(target);
    cancelAnimation_->start();
  } else {
    cancelShown_ = target;
    layoutBar();
  }
}

void SearchBar::setBarTintColor(const QColor &color) {
  barTintColor_ = color;
  if (backgroundView_ != nullptr) backgroundView_->setBackgroundColor(color.isValid() ? color : kBarColor);
}

bool SearchBar::becomeFirstResponder() { return field_->becomeFirstResponder(); }
bool SearchBar::resignFirstResponder() { return field_->resignFirstResponder(); }
bool SearchBar::isFirstResponder() const { return field_->isFirstResponder(); }

bool SearchBar::textFieldShouldBeginEditing(TextField &) {
  return !delegate_ || delegate_->searchBarShouldBeginEditing(*this);
}

void SearchBar::textFieldDidBeginEditing(TextField &) {
  if (delegate_) delegate_->searchBarTextDidBeginEditing(*this);
}

void SearchBar::textFieldDidEndEditing(TextField &) {
  if (delegate_) delegate_->searchBarTextDidEndEditing(*this);
}

bool SearchBar::textFieldShouldReturn(TextField &) {
  if (delegate_) delegate_->searchBarSearchButtonClicked(*this);
  return true;
}

void SearchBar::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  layoutBar();
}

void SearchBar::mousePressEvent(QMouseEvent *event) {
  // A tap on the field beside its text (the magnifier) begins editing too.
  if (event->button() == Qt::LeftButton && field_->frame().contains(event->position())) {
    becomeFirstResponder();
    return;
  }
  View::mousePressEvent(event);
}

double SearchBar::cancelButtonWidth() const {
  const QFontMetricsF metrics(cancelButton_->titleFont());
  return std::ceil(metrics.horizontalAdvance(cancelButton_->titleForState(Button::Normal))) +
         2 * kCancelPadding;
}

void SearchBar::layoutBar() {
  const QRectF area = bounds();
  if (backgroundView_ != nullptr && backgroundView_->parentWidget() == this) backgroundView_->setFrame(area);
  const double cancelWidth = cancelButtonWidth();
  // Shown, the button takes the right margin and its own width from the field.
  const double fieldRight = area.right() - kMargin - cancelShown_ * (cancelWidth - kMargin);
  const double fieldTop = std::round((area.height() - kFieldHeight) / 2);
  field_->setFrame(QRectF(kMargin, fieldTop, std::max(0.0, fieldRight - kMargin), kFieldHeight));
  cancelButton_->setFrame(QRectF(area.right() - cancelShown_ * cancelWidth, 0, cancelWidth, area.height()));
  cancelButton_->setAlpha(cancelShown_);
  cancelButton_->setHidden(cancelShown_ <= 0);
}
