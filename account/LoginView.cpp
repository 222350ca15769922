/*
 * Builds the password sign-in panel and drives both of its sign-ins through the shared data
 * service. The constructor lays out the fields and buttons, then calls login(), which reads the
 * stored account from user defaults and the password from the keychain asynchronously before
 * sending anything. The login button goes through login(Button*), which checks the fields and sets
 * agentSignedIn_ so that a late keychain read is dropped. Both paths fill SendDic_ and go through
 * sendSignIn, where signInRunning_ lets one request out at a time. The answer comes back to
 * requestDidFinished, which stores the session and credentials, or to requestFailed, which offers
 * a retry through an alert.
 */
#include "account/LoginView.h"

#include <QPointer>

#include "platform/Keychain.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/services/PushService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHUD.h"
#include "protocol/HttpStatus.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/ZorVikLoginMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/UIImage+MQT.h"

namespace {

// Keychain item of the password; MyQlmrVC::viewDidAppear reads the same item by its literal name,
// so the two must change together.
const QString kLoginPasswordItem = QStringLiteral("PassWord");
// User-defaults key of the account; MyQlmrVC also reads it by literal, for the side menu's name
// and for prefilling the account field.
const QString kLoginUserNameKey = QStringLiteral("UserName");
// Request parameter keys: requestDidFinished reads the account and password back out of the
// answered request under these same keys.
const QString kLoginPassWdKey = QStringLiteral("passWd");
const QString kLoginUserCodeKey = QStringLiteral("userCode");
// The platform's light grey.
const QColor kLoginLightGray(170, 170, 170);

// A value of the reply as text; "" when missing or JSON null.
QString loginText(const QVariantMap &body, const QString &key) {
  return ReplyValues::textOf(body.value(key));
}

// The user default takes the reply's value; a missing value or JSON null
// takes the default away instead, so null never reaches the store.
void loginStoreReplyValue(UserDefaults &defaults, const QVariantMap &body, const QString &replyKey,
                          const QString &defaultsKey) {
  const QVariant value = body.value(replyKey);
  if (ReplyValues::isNothing(value)) {
    defaults.removeObjectForKey(defaultsKey);
  } else {
    defaults.setObject(value, defaultsKey);
  }
}

// The parameters of the request a reply answers.
QVariantMap loginAnsweredParameters(const QVariantMap &result) {
  // The reply carries the request object under kMessageObject; if no message comes back from it,
  // the result is an empty map, both sent values read as "", and the stored account and password
  // are kept.
  const MessagePtr request = messageFromVariant(result.value(HttpStatusKey::kMessageObject));
  return request ? request->requestInfo : QVariantMap();
}

// The grey text links below the login button.
Button *loginTextButton(const QRectF &frame, const QString &title) {
  auto *button = new Button(frame);
  button->setTitle(title);
  button->setTitleFont(Font::systemFont(17));
  button->setTitleColor(kLoginLightGray);
  return button;
}

ImageView *loginIcon(const QRectF &frame, const QString &name) {
  auto *icon = new ImageView(frame);
  icon->setImage(Image::named(name));
  icon->setContentMode(ImageView::ContentMode::Center);
  return icon;
}

// The Done key only dismisses the keyboard, through textFieldShouldReturn.
TextField *loginField(const QRectF &frame, const QString &placeholder) {
  auto *field = new TextField(frame);
  field->setPlaceholder(placeholder);
  field->setReturnKeyType(TextField::ReturnKeyType::Done);
  field->setClearButtonMode(TextField::ViewMode::WhileEditing);
  return field;
}

}  // namespace

LoginView::LoginView(const QRectF &frame, QWidget *parent) : View(frame, parent) {
  setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  // A tap anywhere on the panel outside a field dismisses the keyboard from both fields.
  addGestureRecognizer(
      new TapGestureRecognizer([this](GestureRecognizer &) { resignAllFirstResponder(); }, this));
  LayoutV();
  // The automatic sign-in runs once per panel: MyQlmrVC makes the panel once and afterwards only
  // scrolls back to it.
  login();
}

LoginView::~LoginView() = default;

// Absolute frames: banner 0–100, white form 105–205 with two 50-point rows split by a divider at y
// 50, login button at 220, and the two links at 274 on either side of a 1-point separator.
void LoginView::LayoutV() {
  const double width = frame().width();

  auto *banner = new ImageView(QRectF(0, 0, width, 100));
  banner->setImage(Image::named(QStringLiteral("banner.jpg")));
  addSubview(banner);

  auto *form = new View(QRectF(0, 105, width, 100));
  form->setBackgroundColor(Qt::white);
  addSubview(form);
  auto *divider = new View(QRectF(50, 50, width, 1));
  divider->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  form->addSubview(divider);
  form->addSubview(loginIcon(QRectF(0, 0, 50, 50), QStringLiteral("icon_login_account")));
  form->addSubview(loginIcon(QRectF(0, 50, 50, 50), QStringLiteral("icon_login_password")));

  // Starts at x 55, to the right of the 50-point icons; the width stays 200 whatever the panel's
  // width.
  NameTextField_ = loginField(QRectF(55, 10, 200, 33), QStringLiteral("手机号码/QQ/邮箱"));
  NameTextField_->setKeyboardType(TextField::KeyboardType::NumbersAndPunctuation);
  NameTextField_->setDelegate(this);
  form->addSubview(NameTextField_);

  PassTextField_ = loginField(QRectF(55, 60, 200, 33), QStringLiteral("请输入密码"));
  PassTextField_->setSecureTextEntry(true);
  PassTextField_->setDelegate(this);
  form->addSubview(PassTextField_);

  loginButton_ = new Button(QRectF(10, 220, width - 20, 44));
  loginButton_->setTitle(QStringLiteral("登录"));
  loginButton_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#ff6600")));
  loginButton_->setBackgroundImage(MQT::resizedImage(QStringLiteral("bnt_content_primary_n")));
  loginButton_->setCornerRadius(5);
  // Passing the button picks the typed overload, login(Button*), rather than the automatic
  // login().
  connect(loginButton_, &Button::touchUpInside, this, [this] { login(loginButton_); });
  addSubview(loginButton_);

  registerButton_ = loginTextButton(QRectF(40, 274, 90, 44), QStringLiteral("新用户注册"));
  connect(registerButton_, &Button::touchUpInside, this, &LoginView::gotoRegdistVC);
  addSubview(registerButton_);

  auto *separator = new View(QRectF(160, 289, 1, 14));
  separator->setBackgroundColor(kLoginLightGray);
  addSubview(separator);

  getBackButton_ = loginTextButton(QRectF(190, 274, 90, 44), QStringLiteral("忘记密码？"));
  connect(getBackButton_, &Button::touchUpInside, this, &LoginView::getBackPassWord);
  addSubview(getBackButton_);
}

void LoginView::login() {
  bussineDataService::sharedDataServicee().setTarget(this);
  const QString userName = UserDefaults::standard().stringForKey(kLoginUserNameKey);
  // No stored account: no keychain read and no request.
  if (userName.isEmpty()) return;
  // Read without a nested event loop: the panel is still being made.
  Keychain::readItemLater(kLoginPasswordItem, this, [this, userName](const std::optional<QString> &password) {
    // Dropped if the agent's own sign-in already went out, or if the keychain had no item or an
    // empty one.
    if (agentSignedIn_ || !password || password->isEmpty()) return;
    SendDic_ = {{kLoginPassWdKey, *password}, {kLoginUserCodeKey, userName}};
    sendSignIn();
  });
}

// The empty-field checks run before agentSignedIn_ is set, so a rejected tap still leaves the
// automatic sign-in free to go.
void LoginView::login(Button *sender) {
  Q_UNUSED(sender);
  // A tap while a request is out is ignored, not queued.
  if (signInRunning_) return;
  if (NameTextField_->text().isEmpty()) {
    showSimpleAlertView(QStringLiteral("请输入账户"));
    NameTextField_->becomeFirstResponder();
    return;
  }
  if (PassTextField_->text().isEmpty()) {
    showSimpleAlertView(QStringLiteral("请输入密码"));
    PassTextField_->becomeFirstResponder();
    return;
  }
  resignAllFirstResponder();
  // Never cleared again, so for the rest of this panel's life any keychain password that arrives
  // later is discarded.
  agentSignedIn_ = true;
  SendDic_ = {{kLoginPassWdKey, PassTextField_->text()}, {kLoginUserCodeKey, NameTextField_->text()}};
  sendSignIn();
}

void LoginView::sendSignIn() {
  // Second guard: the keychain callback and the retry alert reach this point without passing the
  // button's check.
  if (signInRunning_) return;
  signInRunning_ = true;
  bussineDataService &service = bussineDataService::sharedDataServicee();
  // Set again on each send, because MyQlmrVC::logoutUser makes itself the target of the same
  // shared service.
  service.setTarget(this);
  // The sign-in is over when the dispatcher is, whoever heard of its answer:
  // after a success only once the panel has stored it.
  service.sendTracked(
      this, [this, &service] { service.zorvikLogin(SendDic_); }, [this] { signInRunning_ = false; });
}

void LoginView::resignAllFirstResponder() {
  NameTextField_->resignFirstResponder();
  PassTextField_->resignFirstResponder();
}

void LoginView::gotoRegdistVC() {
  if (LoginViewDelegate *owner = delegate()) owner->didClickedRegister();
}

void LoginView::getBackPassWord() {
  if (LoginViewDelegate *owner = delegate()) owner->didClickedGetBackPassWord();
}

// Selected means the password is shown: after the toggle, secure entry is the opposite of the
// selection. A null sender changes nothing.
void LoginView::changeSecureTextEntry(Button *sender) {
  if (sender == nullptr) return;
  sender->setSelected(!sender->isSelected());
  PassTextField_->setSecureTextEntry(!sender->isSelected());
}

void LoginView::showSimpleAlertView(const QString &message) {
  ComponentsFactory::showSimpleAlertView(message, ComponentsFactory::NoticeButton::Other);
}

// The window overlay is hidden for every answer, before the business code is checked.
void LoginView::requestDidFinished(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  // Answers to other requests on the shared service stop here.
  if (result.value(QStringLiteral("bussineCode")).toString() != ZorVikLoginMessage::getBizCode()) return;

  bussineDataService &service = bussineDataService::sharedDataServicee();
  // What the answered request sent: the fields may say something else by now.
  const QVariantMap sent = loginAnsweredParameters(result);
  const QString sentAccount = loginText(sent, kLoginUserCodeKey);
  const QString sentPassword = loginText(sent, kLoginPassWdKey);

  PushService::current().setTags_alias({}, QString(sentAccount).remove(QLatin1Char('@')));

  // The body is read from the service's last reply, not from result.
  const QVariantMap body = service.rspInfo().toMap();
  Log::info(QStringLiteral("sign-in reply: %1").arg(Log::serverText(body)));
  // A missing loadUrl becomes "", and that "" is still passed to the delegate.
  loadUrl_ = loginText(body, QStringLiteral("loadUrl"));

  UserDefaults &defaults = UserDefaults::standard();
  // The reply's sessionId is stored under lower-case "sessionid", the key MyQlmrVC tests to decide
  // whether someone is signed in.
  loginStoreReplyValue(defaults, body, QStringLiteral("sessionId"), QStringLiteral("sessionid"));
  loginStoreReplyValue(defaults, body, QStringLiteral("qq"), QStringLiteral("qq"));
  // An emptied field keeps what is stored.
  const bool keepPassword = PassTextField_->text().isEmpty() || sentPassword.isEmpty();
  // Example: an automatic sign-in while the account field is empty sends the stored account, but
  // keepAccount is true, so UserName is not rewritten.
  const bool keepAccount = NameTextField_->text().isEmpty() || sentAccount.isEmpty();
  if (!keepAccount) defaults.setObject(sentAccount, kLoginUserNameKey);
  loginStoreReplyValue(defaults, body, QStringLiteral("userId"), QStringLiteral("userId"));
  loginStoreReplyValue(defaults, body, QStringLiteral("userCode"), QStringLiteral("userCode"));
  // The defaults are written out before the signed-in flags below are raised.
  defaults.synchronize();

  // The service flag is the one MyQlmrVC reads; the application flag is set alongside it.
  service.setHasLogIn(true);
  AppDelegate::shareMyApplication().setIsLogin(true);

  // The keychain is written last among the stores: it waits for the secret
  // service, and the panel may go meanwhile.
  QPointer<LoginView> alive(this);
  if (!keepPassword) Keychain::writeItem(kLoginPasswordItem, sentPassword);
  // If the panel was destroyed while the keychain write waited, neither loadUrl_ nor the delegate
  // is touched.
  if (!alive) return;
  if (LoginViewDelegate *owner = delegate()) owner->loginSuccessReture(loadUrl_);
}

void LoginView::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  // Only sign-in failures get the alert; answers with other codes only lose the overlay.
  if (result.value(QStringLiteral("bussineCode")).toString() != ZorVikLoginMessage::getBizCode()) return;
  const QVariant message = result.value(QStringLiteral("MSG"));
  // A missing or null MSG gives the fixed failure text.
  const QString text = ReplyValues::isNothing(message) ? QStringLiteral("登陆失败！") : message.toString();
  // The tag lets alertView_clickedButtonAtIndex tell this alert's retry apart from other alerts.
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), text, this, kFailureAlertTag, QStringLiteral("取消"), {QStringLiteral("重试")});
}

void LoginView::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  if (alert.tag() != kFailureAlertTag || alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("重试"))
    return;
  // The retry resends SendDic_ unchanged: the last parameters sent, not what the fields show now.
  sendSignIn();
}

// The Return key only ends editing; it never submits the sign-in.
bool LoginView::textFieldShouldReturn(TextField &field) {
  field.resignFirstResponder();
  return true;
}
