#include "platform/ui/ChatAppPayPanel.h"

#include <QMouseEvent>
#include <QPointer>
#include <utility>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLooks.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {
const QColor kPanelBackdropColor(0, 0, 0, 102);
const QColor kPanelTitleColor(0x33, 0x33, 0x33);
const QColor kPanelNoteColor(0x88, 0x88, 0x88);
constexpr double kPanelMargin = 15;
constexpr double kTitleHeight = 50;
constexpr double kAmountHeight = 40;
constexpr double kDescriptionHeight = 40;
constexpr double kPayeeHeight = 30;

QPointer<ChatAppPayPanel> &shownPanel() {
  static QPointer<ChatAppPayPanel> panel;
  return panel;
}
}  // namespace

ChatAppPayPanel::ChatAppPayPanel(ChatAppSDKStandIn::PayAnswer onAnswer)
    : View(QRectF(ApplicationWindow::keyWindow().rect()), &ApplicationWindow::keyWindow()),
      answer_(std::move(onAnswer)),
      panel_(new View(this)),
      titleLabel_(new Label(panel_)),
      amountLabel_(new Label(panel_)),
      descriptionLabel_(new Label(panel_)),
      payeeLabel_(new Label(panel_)),
      paidButton_(new Button(panel_)),
      cancelButton_(new Button(panel_)) {
  setHidden(true);
  setBackgroundColor(kPanelBackdropColor);
  const QRectF screen = bounds();
  panel_->setBackgroundColor(Qt::white);
  panel_->setCornerRadius(8);
  panel_->setFrame(QRectF((screen.width() - kPanelWidth) / 2, (screen.height() - kPanelHeight) / 2,
                          kPanelWidth, kPanelHeight));

  titleLabel_->setFrame(QRectF(kPanelMargin, 0, kPanelWidth - 2 * kPanelMargin, kTitleHeight));
  titleLabel_->setText(QStringLiteral("微信支付"));
  titleLabel_->setFont(Font::boldSystemFont(17));
  titleLabel_->setTextColor(kPanelTitleColor);
  titleLabel_->setTextAlignment(Qt::AlignCenter);

  const double textWidth = kPanelWidth - 2 * kPanelMargin;
  amountLabel_->setFrame(QRectF(kPanelMargin, kTitleHeight, textWidth, kAmountHeight));
  amountLabel_->setFont(Font::boldSystemFont(28));
  amountLabel_->setTextColor(kPanelTitleColor);
  amountLabel_->setTextAlignment(Qt::AlignCenter);

  descriptionLabel_->setFrame(
      QRectF(kPanelMargin, kTitleHeight + kAmountHeight, textWidth, kDescriptionHeight));
  descriptionLabel_->setFont(Font::systemFont(13));
  descriptionLabel_->setTextColor(kPanelNoteColor);
  descriptionLabel_->setTextAlignment(Qt::AlignCenter);
  descriptionLabel_->setNumberOfLines(2);
  descriptionLabel_->setText(QStringLiteral("正在获取订单信息…"));

  payeeLabel_->setFrame(
      QRectF(kPanelMargin, kTitleHeight + kAmountHeight + kDescriptionHeight, textWidth, kPayeeHeight));
  payeeLabel_->setFont(Font::systemFont(13));
  payeeLabel_->setTextColor(kPanelNoteColor);
  payeeLabel_->setTextAlignment(Qt::AlignCenter);

  const double buttonWidth = (kPanelWidth - 3 * kPanelMargin) / 2;
  const double buttonTop = kPanelHeight - kPanelMargin - kButtonHeight;
  cancelButton_->setFrame(QRectF(kPanelMargin, buttonTop, buttonWidth, kButtonHeight));
  cancelButton_->setTitle(QStringLiteral("取消支付"));
  ButtonLooks::apply(*cancelButton_, ButtonLooks::Look::Cancel);
  cancelButton_->addTarget(
      Button::Event::TouchUpInside, [this] { answer(false); }, this);

  paidButton_->setFrame(QRectF(2 * kPanelMargin + buttonWidth, buttonTop, buttonWidth, kButtonHeight));
  paidButton_->setTitle(QStringLiteral("已支付"));
  ButtonLooks::apply(*paidButton_, ButtonLooks::Look::Success);
  paidButton_->addTarget(
      Button::Event::TouchUpInside, [this] { answer(true); }, this);
}

ChatAppPayPanel::~ChatAppPayPanel() = default;

void ChatAppPayPanel::install() {
  ChatAppSDKStandIn::setPayShower(
      [](const ChatAppPayRequest &request, const ChatAppSDKStandIn::PayAnswer &answer) {
        auto *panel = new ChatAppPayPanel(answer);
        panel->show();
        ChatAppSDKStandIn::fetchPayDetails(request,
                                           [shown = QPointer<ChatAppPayPanel>(panel)](
                                               const std::optional<ChatAppSDKStandIn::PayDetails> &details) {
                                             if (shown) shown->showDetails(details);
                                           });
      });
}

ChatAppPayPanel *ChatAppPayPanel::visiblePanel() { return shownPanel(); }

void ChatAppPayPanel::show() {
  // One request at a time: an older panel no longer answers.
  if (ChatAppPayPanel *older = shownPanel(); older != nullptr && older != this) {
    older->answer_ = nullptr;
    older->setHidden(true);
    older->deleteLater();
  }
  shownPanel() = this;
  raise();
  setHidden(false);
}

void ChatAppPayPanel::showDetails(const std::optional<ChatAppSDKStandIn::PayDetails> &details) {
  if (!details) {
    amountLabel_->setText(QString());
    descriptionLabel_->setText(QStringLiteral("未能获取订单信息"));
    payeeLabel_->setText(QString());
    return;
  }
  amountLabel_->setText(details->price.isEmpty() ? QString() : QStringLiteral("¥") + details->price);
  const QString order = QStringLiteral("订单号：") + details->orderCode;
  descriptionLabel_->setText(
      details->productName.isEmpty() ? order : details->productName + QLatin1Char('\n') + order);
  payeeLabel_->setText(details->payee.isEmpty() ? QString() : QStringLiteral("收款方：") + details->payee);
}

void ChatAppPayPanel::answer(bool paid) {
  if (!answer_) return;
  ChatAppSDKStandIn::PayAnswer answer = std::exchange(answer_, nullptr);
  setHidden(true);
  if (shownPanel() == this) shownPanel() = nullptr;
  // Later: the tap that led here is still under way in one of the buttons.
  deleteLater();
  answer(paid);
}

void ChatAppPayPanel::mousePressEvent(QMouseEvent *event) { event->accept(); }

void ChatAppPayPanel::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }
