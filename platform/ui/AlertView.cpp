#include "platform/ui/AlertView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/TextField.h"

namespace {
QList<AlertView *> &shownAlerts() {
  static QList<AlertView *> alerts;
  return alerts;
}
constexpr int kBoxWidth = 270;
constexpr int kTextFieldHeight = 30;
}  // namespace

AlertView::AlertView(const QString &title, const QString &message, AlertViewDelegate *delegate,
                     const QString &cancelButtonTitle, const QStringList &otherButtonTitles)
    : QWidget(&ApplicationWindow::keyWindow()), title_(title), message_(message), delegate_(delegate) {
  setObjectName(QStringLiteral("AlertView"));
  hasCancel_ = !cancelButtonTitle.isEmpty();
  if (hasCancel_) buttonTitles_.append(cancelButtonTitle);
  buttonTitles_.append(otherButtonTitles);
  setGeometry(parentWidget()->rect());
  setAttribute(Qt::WA_NoSystemBackground);
  QWidget::hide();
  buildContent();
}

AlertView::~AlertView() { shownAlerts().removeAll(this); }

void AlertView::buildContent() {
  auto *box = new QWidget(this);
  box_ = box;
  box->setObjectName(QStringLiteral("AlertViewBox"));
  box->setStyleSheet(
      QStringLiteral("#AlertViewBox { background: white; border-radius: 12px; }"
                     "QPushButton { border: none; color: #007aff; padding: 10px; }"));
  auto *column = new QVBoxLayout(box);
  column_ = column;
  column->setContentsMargins(16, 18, 16, 6);
  auto *titleLabel = new QLabel(title_, box);
  titleLabel->setObjectName(QStringLiteral("AlertViewTitle"));
  titleLabel->setAlignment(Qt::AlignCenter);
  titleLabel->setWordWrap(true);
  QFont bold = titleLabel->font();
  bold.setBold(true);
  titleLabel->setFont(bold);
  column->addWidget(titleLabel);
  auto *messageLabel = new QLabel(message_, box);
  messageLabel->setObjectName(QStringLiteral("AlertViewMessage"));
  messageLabel->setAlignment(Qt::AlignCenter);
  messageLabel->setWordWrap(true);
  column->addWidget(messageLabel);

  // Two buttons side by side, more in a column, as the phone lays them out.
  QBoxLayout *row = buttonTitles_.size() <= 2 ? static_cast<QBoxLayout *>(new QHBoxLayout)
                                              : static_cast<QBoxLayout *>(new QVBoxLayout);
  for (int i = 0; i < buttonTitles_.size(); ++i) {
    auto *button = new QPushButton(buttonTitles_[i], box);
    connect(button, &QPushButton::clicked, this, [this, i] { dismissWithClickedButtonIndex(i, true); });
    row->addWidget(button);
    buttons_.append(button);
  }
  column->addLayout(row);
  box->setFixedWidth(kBoxWidth);
  placeBox();
}

void AlertView::placeBox() {
  box_->adjustSize();
  box_->move((width() - box_->width()) / 2, (height() - box_->height()) / 2);
}

void AlertView::setAlertViewStyle(Style style) {
  style_ = style;
  if (style == Style::PlainTextInput && textField_ == nullptr) {
    textField_ = new TextField(box_);
    textField_->setBorderStyle(TextField::BorderStyle::RoundedRect);
    textField_->setFixedHeight(kTextFieldHeight);
    // Under the title and the message, above the buttons.
    column_->insertWidget(2, textField_);
  } else if (style == Style::Default && textField_ != nullptr) {
    delete textField_;
    textField_ = nullptr;
  }
  placeBox();
}

TextField *AlertView::textFieldAtIndex(int index) const { return index == 0 ? textField_ : nullptr; }

void AlertView::show() {
  if (dismissed_ || shownAlerts().contains(this)) return;
  shownAlerts().append(this);
  raise();
  QWidget::show();
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool /*animated*/) {
  if (dismissed_) return;
  dismissed_ = true;
  // Leaves the list first, so a delegate that shows a new alert finds only that one.
  shownAlerts().removeAll(this);
  if (auto *d = delegate_.get()) d->alertView_clickedButtonAtIndex(*this, buttonIndex);
  QWidget::hide();
  if (auto *d = delegate_.get()) d->alertView_didDismissWithButtonIndex(*this, buttonIndex);
  deleteLater();
}

QList<AlertView *> AlertView::visibleAlerts() { return shownAlerts(); }

AlertView *AlertView::visibleAlertWithTag(int tag) {
  const auto &alerts = shownAlerts();
  for (auto it = alerts.crbegin(); it != alerts.crend(); ++it) {
    if ((*it)->tag() == tag) return *it;
  }
  return nullptr;
}

void AlertView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 100));
}
