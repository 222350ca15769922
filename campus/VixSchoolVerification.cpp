// The campus customer's verification: an SMS code with its resend countdown,
// or the ID card read on the Bluetooth reader.
#include <QPointer>

#include "campus/VixSchoolViewController.h"
#include "platform/Dispatch.h"
#include "platform/DispatchTimerSource.h"
#include "platform/RunLoop.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "reader/IdCardRecord.h"
#include "reader/ReaderChoiceList.h"
#include "tools/QVRPopListView.h"

// Marks a reader command of the screen as running for its lifetime, so that
// taps arriving while it waits start nothing; keeps the driver alive until
// the command returns and tells whether the screen is still there then.
class VixSchoolViewController::ReaderCommand {
 public:
  explicit ReaderCommand(VixSchoolViewController &screen)
      : screen_(&screen), tool_(screen.tools_), was_(screen.readerBusy_) {
    screen.readerBusy_ = true;
  }
  ~ReaderCommand() {
    if (screen_) screen_->readerBusy_ = was_;
  }
  ReaderCommand(const ReaderCommand &) = delete;
  ReaderCommand &operator=(const ReaderCommand &) = delete;

  BleTool &tool() const { return *tool_; }
  bool screenGone() const { return screen_.isNull(); }

 private:
  QPointer<VixSchoolViewController> screen_;
  std::shared_ptr<BleTool> tool_;
  bool was_;
};

namespace {

using ReplyValues::textOf;

constexpr int kVerificationReadPauseMs = 1000;

void verificationHideSpinners() {
  for (ProgressHUD *hud : ProgressHUD::allHUDsForView(&ApplicationWindow::shared())) {
    if (hud->mode() == ProgressHUD::Mode::Indeterminate) hud->hide(true);
  }
}

}  // namespace

// ---- the way ----

void VixSchoolViewController::chooseIdentifyMode(int way) {
  flagInteger_ = way == 1 ? 1 : 0;
  applyWayLayout();
}

void VixSchoolViewController::applyWayLayout() {
  const bool reader = flagInteger_ == 1;
  if (smsView_) smsView_->setHidden(reader);
  if (readerRow_) readerRow_->setHidden(!reader);
  if (Button *readerButton = button(kReaderButtonTag)) readerButton->setHidden(!reader);
  if (readerStatus_) readerStatus_->setHidden(!reader);
  if (readerHint_) readerHint_->setHidden(!reader);
  if (choiceTable_) {
    QRectF frame = choiceTable_->frame();
    frame.moveTop(reader ? tableTop_ - kReaderTableLift : tableTop_);
    choiceTable_->setFrame(frame);
  }
  if (ownerArea_) {
    QRectF frame = ownerArea_->frame();
    frame.moveTop(reader ? ownerTop_ + kReaderOwnerDrop : ownerTop_);
    ownerArea_->setFrame(frame);
  }
}

// ---- the SMS code ----

void VixSchoolViewController::sureOrGetCodeEven(int buttonTag) {
  view()->endEditing(true);
  if (buttonTag == kGetCodeButtonTag) {
    Button *getCode = button(kGetCodeButtonTag);
    if (getCode != nullptr && getCode->titleForState(Button::Normal) == kIdleCodeTitle) getIdentifyingCode();
  } else if (buttonTag == kConfirmCodeButtonTag) {
    comfirmIdentify();
  }
}

void VixSchoolViewController::getIdentifyingCode() {
  TextField *number = field(kSmsNumberFieldTag);
  if (number == nullptr || number->text().isEmpty()) {
    ShowAlertMyView(QStringLiteral("请先输入手机号码"));
    return;
  }
  send(kMarkSmsNumberCheck, &bussineDataService::identifyManeger,
       {{QStringLiteral("svcNum"), number->text()}, {QStringLiteral("methodType"), QStringLiteral("1")}});
}

void VixSchoolViewController::smsNumberChecked(const QVariantMap &body) {
  takeProductIds(body);
  if (textOf(body.value(QStringLiteral("respCode"))) == QLatin1String("1")) {
    getIndentify();
    btnClock();
    return;
  }
  ShowAlertMyView(textOf(body.value(QStringLiteral("respDesc"))));
}

void VixSchoolViewController::getIndentify() {
  TextField *number = field(kSmsNumberFieldTag);
  if (number == nullptr || number->text().isEmpty()) {
    ShowAlertMyView(QStringLiteral("请先输入手机号码"));
    return;
  }
  send(kMarkCodeRequest, &bussineDataService::getIndentifyCode,
       {{QStringLiteral("svcNum"), number->text()}, {QStringLiteral("methodType"), QStringLiteral("2")}});
}

void VixSchoolViewController::codeRequested(const QVariantMap &body) {
  takeProductIds(body);
  ShowAlertMyView(textOf(body.value(QStringLiteral("respDesc"))));
}

void VixSchoolViewController::comfirmIdentify() {
  TextField *number = field(kSmsNumberFieldTag);
  TextField *code = field(kSmsCodeFieldTag);
  if (number == nullptr || number->text().isEmpty()) {
    ShowAlertMyView(QStringLiteral("请先输入手机号码"));
    return;
  }
  if (code == nullptr || code->text().isEmpty()) {
    ShowAlertMyView(QStringLiteral("请输入您手机收到的验证码"));
    return;
  }
  send(kMarkCodeConfirm, &bussineDataService::comfirmIndentifyCode,
       {{QStringLiteral("svcNum"), number->text()},
        {QStringLiteral("yzCode"), code->text()},
        {QStringLiteral("methodType"), QStringLiteral("3")}});
}

void VixSchoolViewController::codeConfirmed(const QVariantMap &body, const QVariantMap &params) {
  // A code confirms the number it was sent with, not one typed meanwhile.
  TextField *number = field(kSmsNumberFieldTag);
  const bool sameNumber = number != nullptr && textOf(params.value(QStringLiteral("svcNum"))) == number->text();
  if (ReplyValues::integerValueOf(body.value(QStringLiteral("respCode"))) == 1 && sameNumber)
    codeMSM_ = QStringLiteral("YES");
  takeProductIds(body);
  stopCountdown();
  ShowAlertMyView(textOf(body.value(QStringLiteral("respDesc"))));
}

void VixSchoolViewController::btnClock() {
  stopCountdown();
  const std::shared_ptr<DispatchTimerSource> source = DispatchTimerSource::timerWithInterval(1000);
  // Taken here and read only on the main thread: the ticks run on the global
  // queue and may outlive the button. A stop shown already is never undone
  // by a tick still on its way.
  const QPointer<Button> shown(button(kGetCodeButtonTag));
  const auto stopped = std::make_shared<bool>(false);
  const auto idle = [shown, stopped] {
    Dispatch::async_main(nullptr, [shown, stopped] {
      *stopped = true;
      if (!shown) return;
      shown->setTitle(kIdleCodeTitle);
      shown->setUserInteractionEnabled(true);
    });
  };
  const std::weak_ptr<DispatchTimerSource> self = source;
  source->setEventHandler([shown, stopped, self, idle, counter = kCountdownSeconds]() mutable {
    if (counter > 0) {
      const QString title = QStringLiteral("重新获取%1").arg(QString::asprintf("%.2d", counter % 60));
      Dispatch::async_main(nullptr, [shown, stopped, title] {
        if (*stopped || !shown) return;
        shown->setTitle(title);
        shown->setUserInteractionEnabled(false);
      });
      --counter;
      return;
    }
    if (const std::shared_ptr<DispatchTimerSource> running = self.lock()) running->cancel();
    idle();
  });
  countdown_ = source;
  countdownStopped_ = stopped;
  timeBlock_ = [self, idle] {
    if (const std::shared_ptr<DispatchTimerSource> running = self.lock()) running->cancel();
    idle();
  };
  source->resume();
}

void VixSchoolViewController::stopCountdown() {
  if (!timeBlock_) return;
  // The stop shows at once; what the timer still sends is dropped.
  if (countdownStopped_) *countdownStopped_ = true;
  timeBlock_();
  timeBlock_ = nullptr;
  countdown_.reset();
}

// ---- the reader ----

void VixSchoolViewController::getMessage() {
  if (readerBusy_ || !tools_) return;
  QVariantList found;
  {
    ReaderCommand command(*this);
    ProgressHUD::showHUDAddedTo(&ApplicationWindow::shared(), true);
    found = command.tool().ScanDeiceList(kScanSeconds);
    if (command.screenGone()) return;
    verificationHideSpinners();
  }
  const QVariantList readers = ReaderChoiceList::namedDevices(found);
  if (readers.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("搜索不到蓝牙,请重试"));
    return;
  }
  readerList_ = ReaderChoiceList::show(readers, this);
}

void VixSchoolViewController::sureDoneWith(const QVariantMap &row) {
  ReaderChoiceList::close(readerList_);
  if (readerBusy_ || !tools_) return;
  blootDic_ = row;
  ReaderCommand command(*this);
  connectResultHeard_ = false;
  // A new connection: its failure is told again.
  failStat_ = false;
  readEnded_ = false;
  const bool connected = command.tool().connectBt(textOf(row.value(QStringLiteral("uuid"))));
  if (command.screenGone()) return;
  // A connect that ends without telling its outcome is a failed one.
  if (!connected && !connectResultHeard_) BR_connectResult(false);
}

void VixSchoolViewController::BR_connectResult(bool connected) {
  connectResultHeard_ = true;
  if (!connected) {
    // The link goes at the end of every read, and may go during one: the
    // read tells what came of it.
    if (failStat_ || readEnded_) {
      failStat_ = false;
      return;
    }
    ShowProgressHUDwithMessage(QStringLiteral("链接蓝牙读卡器失败,请重试"));
    return;
  }
  ShowProgressHUDwithMessage(QStringLiteral("链接蓝牙读卡器成功"));
  if (readerStatus_)
    readerStatus_->setText(
        QStringLiteral("您当前连接蓝牙设备: %1").arg(textOf(blootDic_.value(QStringLiteral("name")))));
  if (!tools_) return;
  // The connect still holds the reader now: the read waits until it has let go.
  readQueued_ = true;
  const QPointer<VixSchoolViewController> self(this);
  tools_->afterConnectReturns([self] {
    if (self) self->readCard();
  });
}

void VixSchoolViewController::readCard() {
  if (!tools_ || (readerBusy_ && !readQueued_)) return;
  readQueued_ = false;
  readEnded_ = true;
  // The previous card's holder goes first: a failed read must not leave it
  // to be ordered under.
  if (TextField *nameField = field(kNameFieldTag)) nameField->setText(QString());
  if (TextField *idField = field(kIdFieldTag)) idField->setText(QString());
  QString baseInfo;
  {
    ReaderCommand command(*this);
    const QVariantMap card = command.tool().readIDCardS();
    if (command.screenGone()) return;
    baseInfo = textOf(card.value(QStringLiteral("baseInfo")));
    verificationHideSpinners();
    failStat_ = true;
    command.tool().disconnectBt();
    if (command.screenGone()) return;
    // The reader gets a moment before the next command; the window keeps answering.
    RunLoop::waitUntil(std::function<bool()>([] { return false; }), kVerificationReadPauseMs);
    if (command.screenGone()) return;
  }
  const QVariantMap fields =
      baseInfo.isEmpty() ? QVariantMap() : IdCardRecord::parseBaseInfo(baseInfo).value_or(QVariantMap());
  const QString name = textOf(fields.value(QStringLiteral("name"))).trimmed();
  const QString idNum = textOf(fields.value(QStringLiteral("idNum"))).trimmed();
  verificationHideSpinners();
  // A read that gave no holder leaves the fields empty.
  if (name.isEmpty() && idNum.isEmpty()) {
    ShowProgressHUDwithMessage(QStringLiteral("读取身份证信息失败，请重试"));
    return;
  }
  if (TextField *nameField = field(kNameFieldTag)) nameField->setText(name);
  if (TextField *idField = field(kIdFieldTag)) idField->setText(idNum);
}
