/*
 * Builds the full-screen sign-in: loadView makes the root, lays out the logo, form card,
 * account-type tabs, login and register buttons, then adds the title bar. The login button checks
 * both fields, snapshots account, password and type into SendDic_, and sends the sign-in with this
 * page as the data service's target, so requestDidFinished and requestFailed land here. A success
 * registers a push alias, stores the account in user defaults and the password in the keychain,
 * then opens the administration page. A failure's alert can resend SendDic_ unchanged.
 */
#include "account/LoginVC.h"

#include <QFontMetricsF>
#include <algorithm>

#include "account/KeyMode.h"
#include "platform/Keychain.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/services/PushService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/View.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/LoginMessage.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "shell/webVC.h"
#include "tools/ComponentsFactory.h"
#include "tools/TitleBar.h"

namespace {

// Keychain item for the password; the next constant is the user-defaults key for the account.
const QString kFullLoginPasswordItem = QStringLiteral("PassWord");
const QString kFullLoginUserNameKey = QStringLiteral("UserName");
// Keys of the sign-in request's parameters.
const QString kFullLoginPassWdKey = QStringLiteral("passWd");
const QString kFullLoginUserCodeKey = QStringLiteral("userCode");
const QString kFullLoginTypeKey = QStringLiteral("type");
const QString kFullLoginRegistration = QStringLiteral("RegdistVC");
const QColor kFullLoginOrange(0xf9, 0x6c, 0x00);
const QColor kFullLoginUnchosenTitle(0x54, 0x54, 0x54);

// Right-aligned in a 69-wide frame, so the text ends 4 points before the field that starts at x
// 73.
Label *fullLoginFieldLabel(const QRectF &frame, const QString &text) {
  auto *label = new Label(frame);
  label->setText(text);
  label->setFont(Font::systemFont(14));
  label->setTextColor(kFullLoginOrange);
  label->setTextAlignment(Qt::AlignRight);
  return label;
}

// A field on its underline picture; the picture lies beneath it in the card.
TextField *fullLoginField(View *card, const QRectF &frame, const QString &placeholder) {
  auto *underline = new ImageView(frame);
  underline->setImage(Image::named(QStringLiteral("shuru.png")));
  card->addSubview(underline);
  auto *field = new TextField(frame);
  field->setFont(Font::systemFont(14));
  field->setPlaceholder(placeholder);
  field->setClearButtonMode(TextField::ViewMode::WhileEditing);
  card->addSubview(field);
  return field;
}

Button *fullLoginTypeButton(const QRectF &frame, int tag, const QString &title) {
  auto *button = new Button(frame);
  // The tag lets changeLoginType tell the tabs apart and find them again with viewWithTag.
  button->setTag(tag);
  button->setTitle(title);
  button->setTitleFont(Font::systemFont(16));
  return button;
}

// The chosen type's tab is orange with a white title, the other grey.
void fullLoginShowType(Button *button, bool chosen) {
  // Null when viewWithTag found nothing or the view found is not a Button.
  if (button == nullptr) return;
  button->setBackgroundImage(Image::named(chosen ? QStringLiteral("login_type_sheet_a.png")
                                                 : QStringLiteral("login_type_sheet.png")));
  button->setTitleColor(chosen ? QColor(Qt::white) : kFullLoginUnchosenTitle);
}

}  // namespace

LoginVC::LoginVC(QObject *parent) : PushedScreen(parent) {}

LoginVC::~LoginVC() = default;

void LoginVC::loadView() {
  // The root view must exist first: LayoutV and initTitleBar both read view().
  setView(newScreenRoot());
  LayoutV();
  initTitleBar();
}

void LoginVC::viewDidLoad() {
  ViewController::viewDidLoad();
  Button *backButton = newBarImageButton(QStringLiteral("back.png"), QStringLiteral("back-on.png"));
  backButton->addTarget(
      Button::Event::TouchUpInside, [this] { back(); }, this);
  navigationItem().setLeftBarButtonItem(backButton);
}

void LoginVC::initTitleBar() {
  titleBar_ = addTitleBar(view(), this, QStringLiteral("提交订单"), true, false, 1);
  titleBar_->setLeftIsHiden(false);
}

void LoginVC::LayoutV() {
  const QSizeF screen = view()->frame().size();
  // Everything below lives in this view, which starts where the title bar ends so the two do not
  // overlap.
  auto *content = new View(QRectF(0, kTitleBarBottom, screen.width(), screen.height() - kTitleBarBottom));
  content->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#F4F4F4")));
  view()->addSubview(content);

  auto *logo = new ImageView(QRectF(117.5, 20, 83.5, 22));
  logo->setImage(Image::named(QStringLiteral("logo.png")));
  // The logo is square: stretched to the wide frame it would be distorted.
  logo->setContentMode(ImageView::ContentMode::ScaleAspectFit);
  content->addSubview(logo);
  auto *slogan = new ImageView(QRectF(0, 55, 320, 11.5));
  slogan->setImage(Image::named(QStringLiteral("biaoyu.png")));
  content->addSubview(slogan);

  auto *card = new ImageView(QRectF(24.5, 88, 271, 168.5));
  card->setImage(Image::named(QStringLiteral("beijin.png")));
  // Enabled so touches reach the fields added into the card.
  card->setUserInteractionEnabled(true);
  content->addSubview(card);
  card->addSubview(fullLoginFieldLabel(QRectF(0, 45, 69, 30.5), QStringLiteral("账户:")));
  NameTextField_ = fullLoginField(card, QRectF(73, 45, 168, 30.5), QStringLiteral("请输入用户名"));
  NameTextField_->setDelegate(this);
  const UserDefaults &defaults = UserDefaults::standard();
  // The account is prefilled only when a previous success stored one.
  if (defaults.contains(kFullLoginUserNameKey))
    NameTextField_->setText(defaults.stringForKey(kFullLoginUserNameKey));
  card->addSubview(fullLoginFieldLabel(QRectF(0, 95, 69, 30.5), QStringLiteral("密码:")));
  PassTextField_ = fullLoginField(card, QRectF(73, 95, 168, 30.5), QStringLiteral("请输入密码"));
  PassTextField_->setSecureTextEntry(true);
  PassTextField_->setDelegate(this);
  // Read without a nested event loop: the page is still being made. What
  // the agent typed meanwhile stays.
  QPointer<TextField> password = PassTextField_;
  Keychain::readItemLater(kFullLoginPasswordItem, PassTextField_,
                          [password](const std::optional<QString> &stored) {
                            // A missing stored item leaves the field untouched.
                            if (password && stored && password->text().isEmpty()) password->setText(*stored);
                          });

  Button *personal = fullLoginTypeButton(QRectF(68, 83, 92, 32), kPersonalTag, QStringLiteral("个人账户"));
  Button *enterprise =
      fullLoginTypeButton(QRectF(165, 83, 92, 32), kEnterpriseTag, QStringLiteral("企业账户"));
  for (Button *type : {personal, enterprise}) {
    // Each tab's connection captures its own button, so changeLoginType learns which was tapped.
    connect(type, &Button::touchUpInside, this, [this, type] { changeLoginType(type); });
    content->addSubview(type);
  }
  // Personal starts chosen, matching loginType_'s default of 1.
  fullLoginShowType(personal, true);
  fullLoginShowType(enterprise, false);

  loginButton_ = new Button(QRectF(48.5, 276.5, 223, 31));
  loginButton_->setTitle(QStringLiteral("登录"));
  loginButton_->setTitleColor(Qt::white);
  loginButton_->setTitleFont(Font::systemFont(18));
  loginButton_->setBackgroundImage(Image::named(QStringLiteral("Anniu.png")), Button::Normal);
  loginButton_->setBackgroundImage(Image::named(QStringLiteral("Anniu-on.png")), Button::Highlighted);
  connect(loginButton_, &Button::touchUpInside, this, &LoginVC::Log);
  content->addSubview(loginButton_);

  auto *question = new Label(QRectF(90, 322.5, 80, 20));
  question->setText(QStringLiteral("还没有账号？"));
  question->setFont(Font::systemFont(13));
  question->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#9c9c9c")));
  content->addSubview(question);

  registerButton_ = new Button(QRectF(170, 322.5, 150, 20));
  registerButton_->setTitle(QStringLiteral("立即注册"));
  registerButton_->setTitleColor(kFullLoginOrange);
  registerButton_->setTitleFont(Font::systemFont(13));
  // Left-aligned: the room the title leaves free goes to the right.
  const double titleWidth =
      QFontMetricsF(registerButton_->titleFont()).horizontalAdvance(QStringLiteral("立即注册"));
  // A title 52 wide gets a right inset of 98; std::max keeps the inset at zero for a title wider
  // than the 150-wide button.
  registerButton_->setContentEdgeInsets(EdgeInsets{0, 0, 0, std::max(0.0, 150 - titleWidth)});
  registerButton_->setBackgroundColor(Qt::transparent);
  connect(registerButton_, &Button::touchUpInside, this, &LoginVC::gotoRegdistVC);
  content->addSubview(registerButton_);
}

void LoginVC::changeLoginType(Button *sender) {
  // A null sender, or any tag other than kPersonalTag, picks the enterprise type 2.
  const bool personal = sender != nullptr && sender->tag() == kPersonalTag;
  loginType_ = personal ? 1 : 2;
  // The tabs are found by tag in the view rather than kept in fields.
  fullLoginShowType(qobject_cast<Button *>(viewWithTag(view(), kPersonalTag)), personal);
  fullLoginShowType(qobject_cast<Button *>(viewWithTag(view(), kEnterpriseTag)), !personal);
}

void LoginVC::Log() {
  // Both keyboards are put away before checking, whichever field was active.
  NameTextField_->resignFirstResponder();
  PassTextField_->resignFirstResponder();
  // The account is checked before the password; either one empty shows its alert and sends
  // nothing.
  if (NameTextField_->text().isEmpty()) {
    showSimpleAlertView(QStringLiteral("请输入账户"));
    return;
  }
  if (PassTextField_->text().isEmpty()) {
    showSimpleAlertView(QStringLiteral("请输入密码"));
    return;
  }
  // The snapshot the retry resends and a success stores; the type goes as the text "1" or "2".
  SendDic_ = {{kFullLoginPassWdKey, PassTextField_->text()},
              {kFullLoginUserCodeKey, NameTextField_->text()},
              {kFullLoginTypeKey, loginType_ == 1 ? QStringLiteral("1") : QStringLiteral("2")}};
  sendSignIn();
}

void LoginVC::sendSignIn() {
  bussineDataService &service = bussineDataService::sharedDataService();
  // Set before the request so the answer's callbacks come to this page.
  service.setTarget(this);
  service.login(SendDic_);
}

void LoginVC::gotoRegdistVC() {
  // When no registration screen is registered, a null screen goes with its name under missing for
  // pushScreen to deal with.
  pushScreen(*this,
             ScreenRegistry::contains(kFullLoginRegistration) ? ScreenRegistry::create(kFullLoginRegistration)
                                                              : nullptr,
             {.missing = kFullLoginRegistration});
}

void LoginVC::back() {
  if (NavigationController *navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void LoginVC::showSimpleAlertView(const QString &message) {
  ComponentsFactory::showSimpleAlertView(message, ComponentsFactory::NoticeButton::Other);
}

void LoginVC::requestDidFinished(const QVariantMap &result) {
  // The overlay is hidden before the business-code check, so any answer clears it, even another
  // request's.
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (result.value(QStringLiteral("bussineCode")).toString() != LoginMessage::getBizCode()) return;

  // What the answered sign-in sent: the fields may say something else by now.
  const QString account = SendDic_.value(kFullLoginUserCodeKey).toString();
  const QString password = SendDic_.value(kFullLoginPassWdKey).toString();
  // The push alias is the account with every "@" removed: "a@b" becomes "ab".
  PushService::current().setTags_alias({}, QString(account).remove(QLatin1Char('@')));
  UserDefaults &defaults = UserDefaults::standard();
  // Only the account goes to user defaults; the password goes to the keychain below.
  defaults.setObject(account, kFullLoginUserNameKey);
  defaults.synchronize();
  // The administration address comes from the data service's last reply body, under "adminUrl".
  const QVariant adminUrl =
      bussineDataService::sharedDataService().rspInfo().toMap().value(QStringLiteral("adminUrl"));

  // The keychain waits for the secret service; the page may go meanwhile.
  QPointer<LoginVC> alive(this);
  Keychain::writeItem(kFullLoginPasswordItem, password);
  // The guard is checked after the write: if the page was destroyed meanwhile, nothing is opened.
  if (alive) openAdminPage(adminUrl);
}

void LoginVC::openAdminPage(const QVariant &adminUrl) {
  // An empty answer covers both a missing value and one that is not a web address. Only the second
  // is logged before going back to the root.
  const QString address = ReplyValues::webAddressOf(adminUrl);
  if (address.isEmpty()) {
    // No page to show, or one that is not a web page: back to the start.
    if (!ReplyValues::isNothing(adminUrl))
      ::Log::info(QStringLiteral("LoginVC: the administration page is not a web address, not opened: %1")
                      .arg(::Log::webAddressShape(ReplyValues::textOf(adminUrl))));
    if (NavigationController *navigation = navigationController())
      navigation->popToRootViewControllerAnimated(true);
    return;
  }
  // The main server's login flag is raised only when the page will open, not on every success.
  bussineDataService::sharedDataService().setHasLogIn(true);
  pushScreen(*this,
             webVC::initwithStr_title_withType(address, QStringLiteral("Quelmara"), QStringLiteral("1")));
}

void LoginVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  // Failures of other requests only hide the overlay.
  if (result.value(QStringLiteral("bussineCode")).toString() != LoginMessage::getBizCode()) return;
  // failureText falls back to its default when "MSG" is missing, null or not text.
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), KeyMode::failureText(result.value(QStringLiteral("MSG"))), this,
      kFailureAlertTag, QStringLiteral("取消"), {QStringLiteral("重试")});
}

void LoginVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  // Only this alert's retry button resends; cancel and other alerts do nothing.
  if (alert.tag() != kFailureAlertTag || alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("重试"))
    return;
  // Resends SendDic_ as it was, even if the fields were edited since.
  sendSignIn();
}

bool LoginVC::textFieldShouldReturn(TextField &field) {
  // The return key only puts the keyboard away; it does not submit.
  field.resignFirstResponder();
  return true;
}
