#include "account/RegisterVC.h"

#include <QPainter>
#include <QTextOption>

#include "account/SmsCode.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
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
#include "protocol/requests/registerMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"
#include "tools/UIImage+MQT.h"

namespace {

constexpr double kRegisterTitleBarHeight = 44;
constexpr int kRegisterHudMs = 1000;
constexpr double kRegisterFieldX = 90;
constexpr double kRegisterFieldFont = 17;
// The referrer's text gets smaller rather than cut, down to this size.
constexpr double kRegisterSmallestReferrerFont = 10;

// The largest size, from the field's own down to the floor, at which the
// text (or the placeholder while there is none) fits the field.
void registerFitFont(TextField &field, double fullSize) {
  const QString shown = field.text().isEmpty() ? field.placeholder() : field.text();
  const double room = field.frame().width();
  double size = fullSize;
  while (size > kRegisterSmallestReferrerFont && Label::textWidth(shown, Font::systemFont(size)) > room) {
    size -= 1;
  }
  field.setFont(Font::systemFont(size));
}

// Draws its text with a tab stop every 28 points, as the phone's labels do:
// the password label spaces its two characters with a tab.
class RegisterTabbedLabel : public Label {
 public:
  using Label::Label;

 protected:
  void drawTextInRect(QPainter &painter, const QRectF &rect) override {
    QTextOption option(textAlignment() | Qt::AlignVCenter);
    option.setTabStopDistance(28);
    option.setWrapMode(QTextOption::NoWrap);
    painter.save();
    painter.setFont(font());
    painter.setPen(textColor());
    painter.drawText(rect, text(), option);
    painter.restore();
  }
};

}  // namespace

RegisterVC::RegisterVC(QObject *parent) : ViewController(parent) {}

RegisterVC::~RegisterVC() = default;

Button *RegisterVC::codeButton() const { return codeButton_; }

Button *RegisterVC::registerButton() const { return registerButton_; }

TextField *RegisterVC::field(int tag) const {
  if (!isViewLoaded()) return nullptr;
  return qobject_cast<TextField *>(const_cast<RegisterVC *>(this)->view()->viewWithTag(tag));
}

QVariantMap &RegisterVC::registerDict() {
  if (!registerDict_) registerDict_ = QVariantMap{{QStringLiteral("userType"), QStringLiteral("1")}};
  return *registerDict_;
}

void RegisterVC::loadView() {
  setView(newScreenRoot());
  initTitleBar();
  initMainView();
}

void RegisterVC::initTitleBar() {
  titleBar_ = addTitleBar(view(), this, QStringLiteral("Quelmara用户注册"), false, false, 0);
}

void RegisterVC::initMainView() {
  const double width = AppDelegate::sharePhoneWidth();
  const double top = AppDelegate::sharePhoneBarHeight() + kRegisterTitleBarHeight;
  scrollView_ = new ScrollView(QRectF(0, top, width, AppDelegate::sharePhoneHeight() - top));
  scrollView_->setContentSize(QSizeF(width, 600));
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  view()->addSubview(scrollView_);

  auto *header = new View(QRectF(0, 0, width, 100));
  header->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  auto *line = new ImageView(QRectF(30, 15, 250, 44));
  line->setImage(Image::named(QStringLiteral("bg_login_xline")));
  header->addSubview(line);
  auto *banner = new ImageView(QRectF(0, 0, view()->frame().width(), 100));
  banner->setCenter(QPointF(width / 2, 50));
  banner->setImage(Image::named(QStringLiteral("banner.jpg")));
  header->addSubview(banner);
  scrollView_->addSubview(header);

  using Keys = TextField::KeyboardType;
  View *numberRow =
      addRow({100, "手机号", kNumberTag, 150, "请输入手机号码", Keys::NumbersAndPunctuation, true, false});
  codeButton_ = SmsCode::makeCodeButton(QRectF(width - 85, 11, 80, 28));
  connect(codeButton_, &Button::touchUpInside, this, [this] { sendCheckNumberRequest(codeButton_); });
  numberRow->addSubview(codeButton_);
  addRow({151, "验证码", kCodeTag, 200, "请输入验证码", Keys::NumbersAndPunctuation, false, false});
  addRow({202, "密 \t 码", kPasswordTag, 160, "请输入密码", Keys::Default, true, true});
  addRow({254, "确认密码", kConfirmTag, 160, "再次输入密码", Keys::Default, true, true});
  addRow({315, "推荐人:", kReferrerTag, 240, "请输入推荐人Quelmara账号(选填)", Keys::NumbersAndPunctuation,
          false, false});
  TextField *referrer = field(kReferrerTag);
  registerFitFont(*referrer, kRegisterFieldFont);
  connect(referrer, &TextField::textChanged, this,
          [referrer] { registerFitFont(*referrer, kRegisterFieldFont); });

  registerButton_ = new Button(QRectF(10, 380, width - 20, 44));
  registerButton_->setBackgroundImage(MQT::resizedImage(QStringLiteral("bnt_content_primary_n")));
  registerButton_->setTitle(QStringLiteral("注册"));
  connect(registerButton_, &Button::touchUpInside, this, &RegisterVC::registerClicked);
  scrollView_->addSubview(registerButton_);
}

View *RegisterVC::addRow(const SmsCode::FormRow &row) {
  const QRectF labelFrame(10, 10, 70, 30);
  Label *label = QString::fromUtf8(row.label).contains(QLatin1Char('\t'))
                     ? new RegisterTabbedLabel(labelFrame)
                     : new Label(labelFrame);
  View *rowView = SmsCode::makeFormRow(row, label, kRegisterFieldX, this);
  scrollView_->addSubview(rowView);
  return rowView;
}

void RegisterVC::viewDidLoad() {
  view()->addGestureRecognizer(
      new TapGestureRecognizer([this](GestureRecognizer &) { resignAllFirstResponder(); }, this));
}

void RegisterVC::sendCheckNumberRequest(Button *sender) {
  TextField *number = field(kNumberTag);
  if (number == nullptr || sender == nullptr) return;
  // Only the length is tested; the server judges the rest.
  if (number->text().size() != 11) {
    ShowProgressHUDwithMessage(QStringLiteral("请输入11位手机号码！"));
    return;
  }
  number->resignFirstResponder();
  SmsCode::requestCode(*sender, number->text(), QStringLiteral("0"), this);
}

void RegisterVC::registerClicked() {
  resignAllFirstResponder();
  if (dataCheck()) sendRegisterRequest();
}

bool RegisterVC::dataCheck() {
  TextField *number = field(kNumberTag);
  TextField *code = field(kCodeTag);
  TextField *password = field(kPasswordTag);
  return SmsCode::passes({{number->text().isEmpty(), "手机号码不能为空！", number},
                          {number->text().size() != 11, "请输入11位手机号码！", number},
                          {code->text().isEmpty(), "验证码不能为空！", code},
                          {password->text().isEmpty(), "密码不能为空！", password}},
                         [this](const QString &text) { ShowProgressHUDwithMessage(text); });
}

void RegisterVC::sendRegisterRequest() {
  QVariantMap &dict = registerDict();
  if (!dict.contains(QStringLiteral("serverPhone")) || !dict.contains(QStringLiteral("serverCode"))) {
    ShowProgressHUDwithMessage(QStringLiteral("请先获取手机验证码"));
    return;
  }
  const QString password = field(kPasswordTag)->text();
  if (field(kConfirmTag)->text() != password) {
    ShowProgressHUDwithMessage(QStringLiteral("两次密码输入有误！"));
    return;
  }
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  const QString referrer = field(kReferrerTag)->text();
  dict.insert(QStringLiteral("phoneNumber"), field(kNumberTag)->text());
  dict.insert(QStringLiteral("identifyCode"), field(kCodeTag)->text());
  dict.insert(QStringLiteral("passWord"), password);
  dict.insert(QStringLiteral("recommendCode"),
              referrer.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(referrer));
  service.regist(dict);
}

void RegisterVC::resignAllFirstResponder() {
  for (int tag : {kNumberTag, kCodeTag, kPasswordTag, kReferrerTag}) {
    if (TextField *input = field(tag)) input->resignFirstResponder();
  }
}

void RegisterVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, kRegisterHudMs);
}

void RegisterVC::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
    const QString &title, const QString &message, AlertViewDelegate *delegate, int tag,
    const QString &cancelButtonTitle, const QStringList &otherButtonTitles) {
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      title, message, delegate, tag, cancelButtonTitle, otherButtonTitles);
}

void RegisterVC::showSimpleAlertView(const QString &text) {
  showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示信息"), text, nullptr, 0, QStringLiteral("确定"), {});
}

void RegisterVC::changeSecureTextEntry(Button *sender) {
  if (sender == nullptr) return;
  sender->setSelected(!sender->isSelected());
  if (TextField *password = field(kPasswordTag)) password->setSecureTextEntry(!sender->isSelected());
}

void RegisterVC::backAction() {
  if (NavigationController *nav = navigationController()) nav->popViewControllerAnimated(true);
}

bool RegisterVC::textFieldShouldReturn(TextField &field) {
  field.resignFirstResponder();
  return true;
}

void RegisterVC::textFieldDidBeginEditing(TextField &field) {
  // The lower fields would sit under the keyboard.
  if (field.tag() == kConfirmTag) shiftView(-50, 0.3);
  if (field.tag() == kReferrerTag) shiftView(-150, 0.5);
}

void RegisterVC::textFieldDidEndEditing(TextField &field) {
  if (field.tag() == kConfirmTag || field.tag() == kReferrerTag) shiftView(0, 0.5);
}

void RegisterVC::shiftView(double y, double seconds) {
  QPointer<View> root = view();
  View::animateWithDuration_animations(seconds, [root, y] {
    if (!root) return;
    QRectF frame = root->frame();
    frame.moveTop(y);
    root->setFrame(frame);
  });
}

void RegisterVC::requestDidFinished(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  if (code == CheckNumMessage::getBizCode()) {
    SmsCode::keepCodeReply(bussineDataService::sharedDataService().rspInfo(), registerDict());
    return;
  }
  if (code == registerMessage::getBizCode()) {
    ShowProgressHUDwithMessage(QStringLiteral("恭喜您注册成功！"));
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setObject(field(kNumberTag)->text(), QStringLiteral("UserName"));
    defaults.synchronize();
    backAction();
  }
}

void RegisterVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  const QString code = result.value(QStringLiteral("bussineCode")).toString();
  const bool hasMessage = SmsCode::hasValue(result, QStringLiteral("MSG"));
  const QString message = result.value(QStringLiteral("MSG")).toString();
  if (code == registerMessage::getBizCode()) {
    showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
        QStringLiteral("提示"), hasMessage ? message : QStringLiteral("注册失败！"), this, kRetryAlertTag,
        QStringLiteral("取消"), {QStringLiteral("重试")});
    return;
  }
  // The countdown runs on.
  if (code == CheckNumMessage::getBizCode()) {
    ShowProgressHUDwithMessage(hasMessage ? message : QStringLiteral("获取失败请重新获取验证码！"));
  }
}

void RegisterVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  if (alert.tag() != kRetryAlertTag || alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("重试"))
    return;
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  service.regist(registerDict());
}
