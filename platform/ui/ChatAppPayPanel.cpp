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
constexpr double kPanelMargin = 15;
constexpr double kTitleHeight = 60;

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
      [](const ChatAppPayRequest & /*request*/, const ChatAppSDKStandIn::PayAnswer &answer) {
        (new ChatAppPayPanel(answer))->show();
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
