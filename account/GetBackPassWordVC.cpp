#include "account/GetBackPassWordVC.h"

#include "account/SmsCode.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/CheckNumMessage.h"
#include "protocol/requests/GetBackPwdMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"
#include "tools/UIImage+MQT.h"

namespace {

constexpr double kGetBackTitleBarHeight = 44;
constexpr double kGetBackFieldX = 80;
constexpr int kGetBackHudMs = 1000;

}  // namespace

GetBackPassWordVC::GetBackPassWordVC(QObject *parent) : ViewController(parent) {}

GetBackPassWordVC::~GetBackPassWordVC() = default;

Button *GetBackPassWordVC::codeButton() const { return codeButton_; }

Button *GetBackPassWordVC::submitButton() const { return submitButton_; }

TextField *GetBackPassWordVC::field(int tag) const {
  if (!isViewLoaded()) return nullptr;
  return qobject_cast<TextField *>(const_cast<GetBackPassWordVC *>(this)->view()->viewWithTag(tag));
}

QVariantMap &GetBackPassWordVC::getBackPassWordDict() {
  if (!getBackPassWordDict_) getBackPassWordDict_ = QVariantMap();
  return *getBackPassWordDict_;
}

void GetBackPassWordVC::loadView() {
  setView(newScreenRoot());
  initTitleBar();
  initMainView();
}

void GetBackPassWordVC::initTitleBar() {
  titleBar_ = addTitleBar(view(), this, QStringLiteral("找回密码"), false, false, 0);
}

void GetBackPassWordVC::initMainView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double top = AppDelegate::sharePhoneBarHeight() + kGetBackTitleBarHeight;
  scrollView_ = new ScrollView(QRectF(0, top, width, AppDelegate::sharePhoneHeight() - top));
  scrollView_->setContentSize(QSizeF(width, 600));
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  view()->addSubview(scrollView_);

  auto *banner = new ImageView(QRectF(0, 0, view()->frame().width(), 100));
  banner->setImage(Image::named(QStringLiteral("banner.jpg")));
  scrollView_->addSubview(banner);

  using Keys = TextField::KeyboardType;
  View *numberRow =
      addRow({110, "手机号:", kNumberTag, 150, "请输入手机号码", Keys::NumbersAndPunctuation, true, false});
  codeButton_ = SmsCode::makeCodeButton(QRectF(width - 85, 11, 80, 28));
  connect(codeButton_, &Button::touchUpInside, this, [this] { sendCheckNumberRequest(codeButton_); });
  numberRow->addSubview(codeButton_);
  addRow({161, "验证码:", kCodeTag, 200, "请输入验证码", Keys::NumbersAndPunctuation, false, false});
  addRow({235, "新密码:", kNewPasswordTag, 180, "请输入新密码", Keys::Default, true, true});

  submitButton_ = new Button(QRectF(10, 300, width - 20, 44));
  submitButton_->setBackgroundImage(MQT::resizedImage(QStringLiteral("bnt_content_primary_n")));
  submitButton_->setTitle(QStringLiteral("提交"));
  connect(submitButton_, &Button::touchUpInside, this, &GetBackPassWordVC::getBackPassWord);
  scrollView_->addSubview(submitButton_);
}

View *GetBackPassWordVC::addRow(const SmsCode::FormRow &row) {
  View *rowView = SmsCode::makeFormRow(row, new Label(QRectF(10, 10, 70, 30)), kGetBackFieldX, this);
  scrollView_->addSubview(rowView);
  return rowView;
}

void GetBackPassWordVC::viewDidLoad() {
  view()->addGestureRecognizer(
      new TapGestureRecognizer([this](GestureRecognizer &) { resignAllFirstResponder(); }, this));
}

void GetBackPassWordVC::sendCheckNumberRequest(Button *sender) {
  TextField *number = field(kNumberTag);
  if (number == nullptr || sender == nullptr) return;
  // Only the length is tested; the server judges the rest.
  if (number->text().size() != 11) {
    ShowProgressHUDwithMessage(QStringLiteral("请输入11位手机号码！"));
    return;
  }
  number->resignFirstResponder();
  SmsCode::requestCode(*sender, number->text(), QStringLiteral("1"), this);
}

void GetBackPassWordVC::getBackPassWord() {
  resignAllFirstResponder();
  if (inputCheck()) sendGetBackPwdRequest();
}

bool GetBackPassWordVC::inputCheck() {
  TextField *number = field(kNumberTag);
  TextField *code = field(kCodeTag);
  TextField *password = field(kNewPasswordTag);
  return SmsCode::passes({{number->text().isEmpty(), "手机号码不能为空！", number},
                          {number->text().size() != 11, "请输入11位手机号码！", number},
                          {code->text().isEmpty(), "验证码不能为空！", code},
                          {password->text().isEmpty(), "新密码不能为空！", password}},
                         [this](const QString &text) { ShowProgressHUDwithMessage(text); });
}

void GetBackPassWordVC::sendGetBackPwdRequest() {
  QVariantMap &dict = getBackPassWordDict();
  if (!dict.contains(QStringLiteral("serverPhone")) || !dict.contains(QStringLiteral("serverCode"))) {
    ShowProgressHUDwithMessage(QStringLiteral("请先获取手机验证码"));
    return;
  }
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  dict.insert(QStringLiteral("phoneNumber"), field(kNumberTag)->text());
  dict.insert(QStringLiteral("identifyCode"), field(kCodeTag)->text());
  dict.insert(QStringLiteral("passWord"), field(kNewPasswordTag)->text());
  service.getBackPwd(dict);
}

void GetBackPassWordVC::resignAllFirstResponder() {
  for (int tag : {kNumberTag, kCodeTag, kNewPasswordTag}) {
    if (TextField *input = field(tag)) input->resignFirstResponder();
  }
}

void GetBackPassWordVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kGetBackHudMs);
}

void GetBackPassWordVC::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
    const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
    const QString &cancelButtonTitle, const QStringList &otherButtonTitles) {
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      title, message, delegate, tag, cancelButtonTitle, otherButtonTitles);
}

void GetBackPassWordVC::showSimpleAlertView(const QString &text) {
  showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示信息"), text, nullptr, 0, QStringLiteral("确定"), {});
}

void GetBackPassWordVC::changeSecureTextEntry(Button *sender) {
  if (sender == nullptr) return;
  sender->setSelected(!sender->isSelected());
  if (TextField *password = field(kNewPasswordTag)) password->setSecureTextEntry(!sender->isSelected());
}

void GetBackPassWordVC::backAction() {
  if (NavigationController *nav = navigationController()) nav->popViewControllerAnimated(true);
}

bool GetBackPassWordVC::textFieldShouldReturn(TextField &field) {
  field.resignFirstResponder();
  return true;
}

void GetBackPassWordVC::requestDidFinished(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  if (code == CheckNumMessage::getBizCode()) {
    SmsCode::keepCodeReply(bussineDataService::sharedDataService().rspInfo(), getBackPassWordDict());
    return;
  }
  if (code == GetBackPwdMessage::getBizCode()) {
    ShowProgressHUDwithMessage(QStringLiteral("修改密码成功！"));
    backAction();
  }
}

void GetBackPassWordVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  const bool hasMessage = SmsCode::hasValue(result, QStringLiteral("MSG"));
  const QString message = hasMessage ? result.value(QStringLiteral("MSG")).toString() : QString();
  // The countdown runs on.
  if (code == CheckNumMessage::getBizCode()) {
    ShowProgressHUDwithMessage(hasMessage ? message : QStringLiteral("获取失败请重新获取验证码！"));
    return;
  }
  // No retry here, and no text of its own: the server's, as it came.
  ShowProgressHUDwithMessage(message);
}
