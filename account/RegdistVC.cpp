/*
 * Builds and runs the older registration page. loadView places five field rows, the code button
 * with the strength label, and the register block in one scroll view, then puts a tap recognizer
 * on the whole view to end editing. The code button sends the typed number through the shared
 * business data service and starts the resend countdown, and the number in the reply is kept in
 * phoneNumber_. The register button runs the checks, builds registRequ_ and sends it. Replies come
 * back to requestDidFinished or requestFailed and are told apart by their business code. Each
 * request first makes this page the service's target, so its replies reach it.
 */
#include "account/RegdistVC.h"

#include "account/SmsCode.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/CheckNumMessage.h"
#include "protocol/requests/registerMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/RFPasswordStrength.h"
#include "tools/TitleBar.h"
#include "tools/UIImage+MQT.h"

const QString RegdistVC::kIdleCodeTitle = QStringLiteral("免费获取短信验证码");
const QString RegdistVC::kCountingCodeTitle = QStringLiteral("%1秒后重新发送");

namespace {

// Every text-only HUD this page shows stays on the key window for this many milliseconds.
constexpr int kRegdistHudMs = 1000;
constexpr double kRowHeight = 49;
// Both bounds are inclusive: a 6- or 20-character password passes the length check, while 5 or 21
// characters fail it.
constexpr int kShortestPassword = 6;
constexpr int kLongestPassword = 20;

// The look of each strength the password checker gives.
struct StrengthLook {
  int strength;
  QColor background;
  const char *text;
};
// textChanged looks a strength up by value here; a strength the checker returns that is missing
// from this table leaves the label as it was.
const StrengthLook kStrengthLooks[] = {
    {RFPasswordStrength::Weak, Qt::red, "密码强度：弱"},
    {RFPasswordStrength::Medium, QColor(229, 226, 3), "密码强度：中"},
    {RFPasswordStrength::Strong, Qt::green, "密码强度：高"},
};

// Builds the request and reply keys from ASCII names.
QString key(const char *name) { return QString::fromLatin1(name); }

}  // namespace

RegdistVC::RegdistVC(QObject *parent) : PushedScreen(parent) {}

RegdistVC::~RegdistVC() = default;

ScrollView *RegdistVC::scrollView() const { return scrollView_; }
Button *RegdistVC::checkBtn() const { return checkBtn_; }
Label *RegdistVC::displayPasswordStrength() const { return displayPasswordStrength_; }
Button *RegdistVC::registButton() const { return registButton_; }

void RegdistVC::loadView() {
  setView(newScreenRoot());
  titleBar_ = addTitleBar(view(), this, QStringLiteral("用户注册"), false, false, 1);

  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();
  // The frame starts under the title bar and is 60 points shorter than the screen, while the
  // content is 20 taller than the screen. On a 667-point screen that is a 607 frame over 687 of
  // content, leaving 80 points to scroll.
  scrollView_ = new ScrollView(QRectF(0, kTitleBarBottom, width, height - 60));
  scrollView_->setContentSize(QSizeF(0, height + 20));
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setBounces(true);
  scrollView_->setDelegate(this);
  scrollView_->setBackgroundColor(QColor(240, 239, 245));
  view()->addSubview(scrollView_);

  // Rows are 49 tall: the number row sits at 20, the code button and strength label at 78, then
  // the code, password, confirmation and referrer rows 50 apart from 119.
  phoneNum_ = addFieldRow(20, QStringLiteral("请输入手机号码"));
  addCodeButtonAndStrength();
  checkNum_ = addFieldRow(119, QStringLiteral("短信验证码"));
  checkNum_->setFont(Font::systemFont(16));
  secreatNum_ = addFieldRow(169, QStringLiteral("创建密码"));
  secreatNum_->setSecureTextEntry(true);
  // Only the password field drives the strength label; edits to the confirmation change nothing
  // there.
  connect(secreatNum_, &TextField::textChanged, this, [this] { textChanged(*secreatNum_); });
  sureSecreatNum_ = addFieldRow(219, QStringLiteral("确认密码"));
  sureSecreatNum_->setSecureTextEntry(true);
  people_ = addFieldRow(269, QStringLiteral("推荐人"));
  addRegisterBlock();

  view()->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer &) { tap(); }, this));
}

TextField *RegdistVC::addFieldRow(double y, const QString &placeholder) {
  const double width = AppDelegate::sharePhoneWidth();
  // The field is inset 10 points on every side, so a 49-point row leaves a 29-point field.
  auto *row = new View(QRectF(0, y, width, kRowHeight));
  row->setBackgroundColor(Qt::white);
  auto *input = new TextField(QRectF(10, 10, width - 20, 29));
  input->setPlaceholder(placeholder);
  input->setBackgroundColor(Qt::white);
  input->setCornerRadius(5);
  input->setDelegate(this);
  row->addSubview(input);
  scrollView_->addSubview(row);
  return input;
}

void RegdistVC::addCodeButtonAndStrength() {
  const double half = AppDelegate::sharePhoneWidth() / 2;
  // The button and the label each take half the width less 30. On a 375-wide screen that is 157.5
  // points each, at x 10 and x 187.5.
  checkBtn_ = new Button(QRectF(10, 78, half - 30, 29));
  checkBtn_->setTitle(kIdleCodeTitle);
  checkBtn_->setTitleFont(Font::systemFont(12));
  checkBtn_->setTitleColor(Qt::white);
  // The system orange.
  checkBtn_->setBackgroundColor(QColor(255, 127, 0));
  connect(checkBtn_, &Button::touchUpInside, this, &RegdistVC::checkClicked);
  scrollView_->addSubview(checkBtn_);

  displayPasswordStrength_ = new Label(QRectF(half, 78, half - 30, 29));
  displayPasswordStrength_->setTextAlignment(Qt::AlignCenter);
  scrollView_->addSubview(displayPasswordStrength_);
}

void RegdistVC::addRegisterBlock() {
  const double width = AppDelegate::sharePhoneWidth();
  // Sits 120 points above the screen's bottom in content coordinates and is 60 tall; the button
  // inside is inset 30 on each side.
  auto *block = new View(QRectF(0, AppDelegate::sharePhoneHeight() - 120, width, 60));
  block->setBackgroundColor(Qt::white);
  registButton_ = new Button(QRectF(30, 10, width - 60, 33));
  registButton_->setTitle(QStringLiteral("立即注册"));
  registButton_->setBackgroundImage(MQT::resizedImage(QStringLiteral("btn_alter_bg_p")));
  connect(registButton_, &Button::touchUpInside, this, &RegdistVC::registClicked);
  block->addSubview(registButton_);
  scrollView_->addSubview(block);
}

void RegdistVC::checkClicked() {
  // Only the character count is checked, so any eleven characters pass. With any other count
  // nothing is sent and no countdown starts.
  if (phoneNum_->text().size() != 11) {
    ShowProgressHUDwithMessage(QStringLiteral("请输入11位手机号码！"));
    return;
  }
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // The number only: this page asks for no request type.
  phoneRequ_ = {{key("phoneNumber"), phoneNum_->text()}};
  service.checkNum(phoneRequ_);
  // Whatever the request's outcome.
  SmsCode::start(checkBtn_, kCountingCodeTitle, kIdleCodeTitle);
}

void RegdistVC::textChanged(TextField &field) {
  const int strength = RFPasswordStrength::checkPasswordStrengthWithPassword(field.text());
  for (const StrengthLook &look : kStrengthLooks) {
    if (look.strength != strength) continue;
    displayPasswordStrength_->setBackgroundColor(look.background);
    displayPasswordStrength_->setText(QString::fromUtf8(look.text));
  }
}

void RegdistVC::registClicked() {
  const QString phone = phoneNum_->text();
  const QString password = secreatNum_->text();
  const QString confirmation = sureSecreatNum_->text();
  // Each entry pairs a condition that blocks registration with its message. The lambda is how
  // SmsCode::passes shows a message as a HUD, and nothing is sent unless passes returns true.
  const bool passes = SmsCode::passes(
      {{phone.isEmpty(), "请输入手机号码！", nullptr},
       {checkNum_->text().isEmpty(), "请输入验证码！", nullptr},
       {password.isEmpty(), "请输入密码！", nullptr},
       {password.size() < kShortestPassword || password.size() > kLongestPassword, "密码6-20位之间", nullptr},
       {confirmation.isEmpty(), "请输入确认密码！", nullptr},
       {confirmation != password, "确认密码输入有误！", nullptr},
       {phone.size() != 11, "请输入有效的手机号！", nullptr},
       // Also when no code reply has come yet.
       {phone != phoneNumber_, "输入的手机验证码无效！", nullptr}},
      [this](const QString &text) { ShowProgressHUDwithMessage(text); });
  if (!passes) return;
  // The typed code goes to the server, which knows the code it sent.
  registRequ_ = {{key("phoneNumber"), phone},
                 {key("identifyCode"), checkNum_->text()},
                 {key("passWord"), password},
                 {key("userType"), QStringLiteral("1")},
                 {key("recommendCode"), people_->text()}};
  // registRequ_ is kept as a member so the retry alert can resend this same request. userType
  // always goes as "1", and the referrer goes as typed, empty included.
  sendRegistration();
}

void RegdistVC::sendRegistration() {
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.regist(registRequ_);
}

// The fields are QPointers, so a field that was already destroyed reads as null and is skipped.
void RegdistVC::tap() {
  for (TextField *input :
       {phoneNum_.data(), checkNum_.data(), secreatNum_.data(), sureSecreatNum_.data(), people_.data()}) {
    if (input != nullptr) input->resignFirstResponder();
  }
}

void RegdistVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kRegdistHudMs);
}

bool RegdistVC::textFieldShouldReturn(TextField &field) {
  field.resignFirstResponder();
  return true;
}

void RegdistVC::requestDidFinished(const QVariantMap &result) {
  // Every reply first hides the HUD on the application window, whichever request it answers.
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  const QString code = result.value(key("bussineCode")).toString();
  if (code == CheckNumMessage::getBizCode()) {
    // The code itself ("phoneCode") stays with the server.
    const QVariantMap reply = bussineDataService::sharedDataService().rspInfo().toMap();
    // Cleared before reading, so a reply without a phoneNumber leaves none. Registration then
    // fails its last check until a later reply carries a number.
    phoneNumber_.reset();
    if (SmsCode::hasValue(reply, key("phoneNumber")))
      phoneNumber_ = reply.value(key("phoneNumber")).toString();
  } else if (code == registerMessage::getBizCode()) {
    ShowProgressHUDwithMessage(QStringLiteral("恭喜您注册成功！"));
    // The number that registered, whatever the field says by now.
    UserDefaults &defaults = UserDefaults::standard();
    // The number is stored under UserName and written out at once, before backAction closes the
    // page.
    defaults.setObject(registRequ_.value(key("phoneNumber")), key("UserName"));
    defaults.synchronize();
    backAction();
  }
}

void RegdistVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  const QString code = result.value(key("bussineCode")).toString();
  // Uses the server's MSG when the reply has one, else the page's own fallback text.
  const auto messageOr = [&result](const QString &fallback) {
    return SmsCode::hasValue(result, key("MSG")) ? result.value(key("MSG")).toString() : fallback;
  };
  if (code == registerMessage::getBizCode()) {
    ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
        QStringLiteral("提示"), messageOr(QStringLiteral("注册失败！")), this, kRetryAlertTag,
        QStringLiteral("取消"), {QStringLiteral("重试")});
  } else if (code == CheckNumMessage::getBizCode()) {
    // The countdown runs on.
    ShowProgressHUDwithMessage(messageOr(QStringLiteral("获取失败请重新获取验证码！")));
  }
}

void RegdistVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // Only the retry button of this page's alert acts; 取消, or a button on any other alert, does
  // nothing.
  if (alert.tag() != kRetryAlertTag || alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("重试"))
    return;
  // Exactly what failed, whatever the fields say now.
  sendRegistration();
}
