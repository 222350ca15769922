/*
 * Abstract base for the SMS-code form pages. A subclass passes a Form and implements initMainView
 * and the two form-request callbacks. loadView builds the root, title bar and scroll view, then
 * calls initMainView, where the page uses addNumberRow, addRow and addWideButton. The code button
 * calls sendCheckNumberRequest. The code reply arrives at requestDidFinished, which stores the
 * server's number and code in formDict(). The page's own submit then runs checkFields,
 * hasCodeReply and putTypedFields before sending. Replies are told apart by business code, and any
 * that are not the check-number request go to formRequestDidFinish or formRequestFailed.
 */
#include "account/SmsCodeFormVC.h"

#include <utility>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/CheckNumMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"
#include "tools/UIImage+MQT.h"

namespace {

constexpr int kSmsFormHudMs = 1000;

}  // namespace

SmsCodeFormVC::SmsCodeFormVC(Form form, QObject *parent) : PushedScreen(parent), form_(std::move(form)) {}

SmsCodeFormVC::~SmsCodeFormVC() = default;

Button *SmsCodeFormVC::codeButton() const { return codeButton_; }

ScrollView *SmsCodeFormVC::scrollView() const { return scrollView_; }

TextField *SmsCodeFormVC::field(int tag) const {
  // Until the view is loaded there are no fields to find, so every lookup answers null.
  if (!isViewLoaded()) return nullptr;
  // The const_cast is there because view() is not const. qobject_cast gives null when the tag
  // belongs to a view that is not a TextField.
  return qobject_cast<TextField *>(const_cast<SmsCodeFormVC *>(this)->view()->viewWithTag(tag));
}

QVariantMap &SmsCodeFormVC::formDict() {
  // The first call copies firstDict, and later calls return that same map. This way serverPhone
  // and serverCode stored by the reply are still there when putTypedFields adds to it.
  if (!dict_) dict_ = form_.firstDict;
  return *dict_;
}

void SmsCodeFormVC::loadView() {
  setView(newScreenRoot());
  titleBar_ = addTitleBar(view(), this, form_.title, false, false, 0);

  const double width = AppDelegate::sharePhoneWidth();
  const double top = kTitleBarBottom;
  scrollView_ = new ScrollView(QRectF(0, top, width, AppDelegate::sharePhoneHeight() - top));
  // The content height is fixed at 600 whatever rows the page adds.
  scrollView_->setContentSize(QSizeF(width, 600));
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  view()->addSubview(scrollView_);
  // initMainView runs last, once scrollView_ exists, because the row helpers add their rows to it.
  initMainView();
}

void SmsCodeFormVC::viewDidLoad() {
  view()->addGestureRecognizer(
      new TapGestureRecognizer([this](GestureRecognizer &) { resignAllFirstResponder(); }, this));
}

Label *SmsCodeFormVC::newRowLabel(const SmsCode::FormRow & /*row*/, const QRectF &frame) {
  return new Label(frame);
}

View *SmsCodeFormVC::addRow(const SmsCode::FormRow &row) {
  // Every row's label has the same frame: x 10, y 10, 70 wide and 30 high.
  Label *label = newRowLabel(row, QRectF(10, 10, 70, 30));
  View *rowView = SmsCode::makeFormRow(row, label, form_.fieldX, this);
  scrollView_->addSubview(rowView);
  return rowView;
}

void SmsCodeFormVC::addNumberRow(const SmsCode::FormRow &row) {
  View *numberRow = addRow(row);
  // The button is 80 wide and placed 85 from the right edge, leaving a 5-point margin. It sits at
  // y 11 and is 28 high inside the 50-high row.
  codeButton_ = SmsCode::makeCodeButton(QRectF(AppDelegate::sharePhoneWidth() - 85, 11, 80, 28));
  // The lambda reads codeButton_ at tap time rather than capturing the pointer.
  connect(codeButton_, &Button::touchUpInside, this, [this] { sendCheckNumberRequest(codeButton_); });
  numberRow->addSubview(codeButton_);
}

Button *SmsCodeFormVC::addWideButton(double y, const QString &title) {
  auto *button = new Button(QRectF(10, y, AppDelegate::sharePhoneWidth() - 20, 44));
  button->setBackgroundImage(MQT::resizedImage(QStringLiteral("bnt_content_primary_n")));
  button->setTitle(title);
  scrollView_->addSubview(button);
  return button;
}

void SmsCodeFormVC::sendCheckNumberRequest(Button *sender) {
  TextField *number = field(form_.numberTag);
  // With no view loaded or no number field, the tap is ignored without any message.
  if (number == nullptr || sender == nullptr) return;
  // Only the length is tested; the server judges the rest.
  if (number->text().size() != 11) {
    // A 10-digit number, for example, shows this text and returns, so no request goes out and no
    // countdown starts.
    ShowProgressHUDwithMessage(QStringLiteral("请输入11位手机号码！"));
    return;
  }
  number->resignFirstResponder();
  SmsCode::requestCode(*sender, number->text(), form_.requestType, this);
}

bool SmsCodeFormVC::checkFields(const char *noPasswordText) {
  TextField *number = field(form_.numberTag);
  TextField *code = field(form_.codeTag);
  TextField *password = field(form_.passwordTag);
  // The empty check comes before the length check, so an empty number shows the empty-field text
  // rather than the length text.
  return SmsCode::passes({{number->text().isEmpty(), "手机号码不能为空！", number},
                          {number->text().size() != 11, "请输入11位手机号码！", number},
                          {code->text().isEmpty(), "验证码不能为空！", code},
                          {password->text().isEmpty(), noPasswordText, password}},
                         [this](const QString &text) { ShowProgressHUDwithMessage(text); });
}

bool SmsCodeFormVC::hasCodeReply() {
  const QVariantMap &dict = formDict();
  // Both keys are present only after a code reply that carried both members with non-null values.
  if (dict.contains(QStringLiteral("serverPhone")) && dict.contains(QStringLiteral("serverCode")))
    return true;
  ShowProgressHUDwithMessage(QStringLiteral("请先获取手机验证码"));
  return false;
}

void SmsCodeFormVC::putTypedFields() {
  QVariantMap &dict = formDict();
  // The fields are read again on every call, so a number or code edited after the reply is what
  // gets sent.
  dict.insert(QStringLiteral("phoneNumber"), field(form_.numberTag)->text());
  dict.insert(QStringLiteral("identifyCode"), field(form_.codeTag)->text());
  dict.insert(QStringLiteral("passWord"), field(form_.passwordTag)->text());
}

void SmsCodeFormVC::resignAllFirstResponder() {
  for (int tag : form_.resignedTags) {
    if (TextField *input = field(tag)) input->resignFirstResponder();
  }
}

void SmsCodeFormVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kSmsFormHudMs);
}

void SmsCodeFormVC::showSimpleAlertView(const QString &message) {
  ComponentsFactory::showSimpleAlertView(message, ComponentsFactory::NoticeButton::Other);
}

void SmsCodeFormVC::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
    const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
    const QString &cancelButtonTitle, const QStringList &otherButtonTitles) {
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      title, message, delegate, tag, cancelButtonTitle, otherButtonTitles);
}

void SmsCodeFormVC::changeSecureTextEntry(Button *sender) {
  if (sender == nullptr) return;
  sender->setSelected(!sender->isSelected());
  // A selected button turns secure entry off, so the password is shown in clear.
  if (TextField *password = field(form_.passwordTag)) password->setSecureTextEntry(!sender->isSelected());
}

bool SmsCodeFormVC::textFieldShouldReturn(TextField &field) {
  field.resignFirstResponder();
  return true;
}

void SmsCodeFormVC::requestDidFinished(const QVariantMap &result) {
  // The overlay on the app window is hidden before any reply is handled, whichever request it
  // belongs to.
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  if (code == CheckNumMessage::getBizCode()) {
    // The stored values come from the service's rspInfo, not from result.
    SmsCode::keepCodeReply(bussineDataService::sharedDataService().rspInfo(), formDict());
    return;
  }
  formRequestDidFinish(code);
}

void SmsCodeFormVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  std::optional<QString> message;
  // MSG is taken only when it is present and not null. Otherwise the page gets an empty optional.
  if (SmsCode::hasValue(result, QStringLiteral("MSG")))
    message = result.value(QStringLiteral("MSG")).toString();
  // The countdown runs on.
  if (code == CheckNumMessage::getBizCode()) {
    // The built-in text is used only when the server sent no MSG.
    ShowProgressHUDwithMessage(message.value_or(QStringLiteral("获取失败请重新获取验证码！")));
    return;
  }
  formRequestFailed(code, message);
}
