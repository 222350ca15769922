/*
 * Shared helpers for the SMS-code pages. requestCode greys out the button, sends the check-number
 * request through the shared data service and calls start. start then runs a one-second timer that
 * counts down on a background queue. Each title change is posted to the main thread, and the
 * handler reaches the button only through a QPointer. keepCodeReply copies the server's number and
 * code into the page's dictionary. passes and makeFormRow hold the shared form checks and the row
 * layout.
 */
#include "account/SmsCode.h"

#include <QPointer>
#include <memory>

#include "platform/Dispatch.h"
#include "platform/DispatchTimerSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/UIImage+MQT.h"

const QString SmsCode::kIdleTitle = QStringLiteral("发送验证码");
const QString SmsCode::kCountingTitle = QStringLiteral("%1秒后重发");

namespace {
constexpr double kFormFont = 17;
}  // namespace

Button *SmsCode::makeCodeButton(const QRectF &frame) {
  auto *button = new Button(frame);
  button->setTitle(kIdleTitle);
  button->setTitleFont(Font::systemFont(14));
  button->setTitleColor(Qt::white);
  button->setBackgroundImage(MQT::resizedImage(QStringLiteral("btn_login_yzm")));
  button->setBackgroundImage(MQT::resizedImage(QStringLiteral("btn_login_yzm_p")), Button::Highlighted);
  return button;
}

void SmsCode::requestCode(Button &button, const QString &number, const QString &requestType,
                          HttpBackDelegate *target) {
  showWaiting(button);
  bussineDataService &service = bussineDataService::sharedDataService();
  // The target is set just before checkNum so the reply for this request goes to the calling page.
  service.setTarget(target);
  service.checkNum({{QStringLiteral("requestType"), requestType}, {QStringLiteral("phoneNumber"), number}});
  // The countdown starts right away and does not depend on the request succeeding.
  start(&button, kCountingTitle, kIdleTitle, showReady);
}

bool SmsCode::passes(std::initializer_list<FormCheck> checks,
                     const std::function<void(const QString &)> &show) {
  // Checks are tested in list order. An empty list passes.
  for (const FormCheck &check : checks) {
    if (!check.failed) continue;
    show(QString::fromUtf8(check.text));
    if (check.field != nullptr) check.field->becomeFirstResponder();
    // Returning here means only the first failure is shown and focused, even if later checks would
    // also fail.
    return false;
  }
  return true;
}

void SmsCode::showWaiting(Button &button) {
  button.setBackgroundImage(MQT::resizedImage(QStringLiteral("btn_login_yzm_lose")));
  button.setTitleColor(ComponentsFactory::createColorByHex(QStringLiteral("#666666")));
}

void SmsCode::showReady(Button &button) {
  button.setTitleColor(Qt::white);
  button.setBackgroundImage(MQT::resizedImage(QStringLiteral("btn_login_yzm")));
}

void SmsCode::start(Button *button, const QString &countingTitle, const QString &idleTitle,
                    const std::function<void(Button &)> &whenIdle) {
  const std::shared_ptr<DispatchTimerSource> source = DispatchTimerSource::timerWithInterval(1000);
  // Taken here, on the main thread, and read only there: the handler runs on
  // the global queue and may outlive the button.
  const QPointer<Button> shown(button);
  // The source keeps itself alive while it runs; the handler only cancels it.
  const std::weak_ptr<DispatchTimerSource> self = source;
  // The counter is a per-handler copy starting at kSeconds, and `mutable` lets each tick decrement
  // it. The weak capture means the handler never owns the source it is stored in.
  source->setEventHandler([shown, self, countingTitle, idleTitle, whenIdle, counter = kSeconds]() mutable {
    if (counter >= 1) {
      // % 60 does not change values up to 59, and padding to two digits gives "05" for 5, for
      // example. After 59 ticks showing 59 down to 1, the counter reaches 0.
      const QString title = countingTitle.arg(counter % 60, 2, 10, QLatin1Char('0'));
      Dispatch::async_main(nullptr, [shown, title] {
        if (!shown) return;
        shown->setTitle(title);
        shown->setUserInteractionEnabled(false);
      });
      // The decrement happens on the timer's queue right after posting, so the next tick builds
      // its title from the new value.
      --counter;
      return;
    }
    // The source is cancelled once the counter reaches 0. If it is already gone, there is nothing
    // to cancel.
    if (const std::shared_ptr<DispatchTimerSource> running = self.lock()) running->cancel();
    Dispatch::async_main(nullptr, [shown, idleTitle, whenIdle] {
      if (!shown) return;
      // whenIdle runs before the title and the tap state are restored, so it sees the button still
      // disabled.
      if (whenIdle) whenIdle(*shown);
      shown->setTitle(idleTitle);
      shown->setUserInteractionEnabled(true);
    });
  });
  source->resume();
}

bool SmsCode::hasValue(const QVariantMap &map, const QString &key) {
  return !ReplyValues::isNothing(map.value(key));
}

void SmsCode::keepCodeReply(const QVariant &body, QVariantMap &dict) {
  // A body that is not a map becomes an empty map, so nothing is inserted and earlier dict entries
  // stay as they were.
  const QVariantMap reply = body.toMap();
  if (hasValue(reply, QStringLiteral("phoneNumber"))) {
    dict.insert(QStringLiteral("serverPhone"), reply.value(QStringLiteral("phoneNumber")));
  }
  if (hasValue(reply, QStringLiteral("phoneCode"))) {
    dict.insert(QStringLiteral("serverCode"), reply.value(QStringLiteral("phoneCode")));
  }
}

View *SmsCode::makeFormRow(const FormRow &row, Label *label, double fieldX, TextFieldDelegate *delegate) {
  // Each row is 50 high and spans the full phone width. The 30-high field placed at y 10 is
  // centred vertically in it.
  auto *rowView = new View(QRectF(0, row.y, AppDelegate::sharePhoneWidth(), 50));
  rowView->setBackgroundColor(Qt::white);
  // The label's frame comes from the caller. Here it only gets its text, colour and font.
  label->setText(QString::fromUtf8(row.label));
  label->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#666666")));
  label->setFont(Font::systemFont(kFormFont));
  rowView->addSubview(label);
  auto *input = new TextField(QRectF(fieldX, 10, row.fieldWidth, 30));
  input->setTag(row.tag);
  input->setPlaceholder(QString::fromUtf8(row.placeholder));
  input->setKeyboardType(row.keyboard);
  if (row.clearButton) input->setClearButtonMode(TextField::ViewMode::WhileEditing);
  input->setSecureTextEntry(row.secure);
  input->setReturnKeyType(TextField::ReturnKeyType::Done);
  input->setDelegate(delegate);
  rowView->addSubview(input);
  return rowView;
}
