#include "platform/ui/AlertView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "platform/ui/ApplicationWindow.h"

namespace {
QList<AlertView *> &shownAlerts() {
  static QList<AlertView *> alerts;
  return alerts;
}
constexpr int kBoxWidth = 270;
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
  box->setObjectName(QStringLiteral("AlertViewBox"));
  box->setStyleSheet(
      QStringLiteral("#AlertViewBox { background: white; border-radius: 12px; }"
                     "QPushButton { border: none; color: #007aff; padding: 10px; }"));
  auto *column = new QVBoxLayout(box);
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
  box->adjustSize();
  box->move((width() - box->width()) / 2, (height() - box->height()) / 2);
}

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
