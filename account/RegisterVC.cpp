/*
 * Builds the registration form on top of SmsCodeFormVC. The constructor hands the base its title,
 * request type, field tags and the fixed userType; initMainView adds a banner header, five rows
 * and the 注册 button to the base's scroll view. Registering ends editing, runs the base's field
 * checks, stops unless a code reply has come, compares the two passwords and sends the base's
 * register dictionary with the referrer added. While the confirmation or referrer row is edited,
 * the whole view lifts over a keyboard and drops back afterwards. The base passes reply outcomes
 * in as business codes, and a failure's retry resends the same dictionary.
 */
#include "account/RegisterVC.h"

#include <QPainter>
#include <QTextOption>
#include <algorithm>

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/registerMessage.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"

namespace {

constexpr double kRegisterFieldFont = 17;
// The referrer's text gets smaller rather than cut, down to this size.
constexpr double kRegisterSmallestReferrerFont = 10;

// The largest size, from the field's own down to the floor, at which the
// text (or the placeholder while there is none) fits the field.
void registerFitFont(TextField &field, double fullSize) {
  // With an empty field the placeholder is measured, so the long referrer hint also shrinks to
  // fit.
  const QString shown = field.text().isEmpty() ? field.placeholder() : field.text();
  const double room = field.frame().width();
  double size = fullSize;
  // Steps down one point at a time and stops at 10 even if the text is still too wide. Starting
  // from 17, text that first fits at 14 ends at 14.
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
    // NoWrap keeps the label on one line however narrow its frame is.
    option.setWrapMode(QTextOption::NoWrap);
    painter.save();
    painter.setFont(font());
    painter.setPen(textColor());
    painter.drawText(rect, text(), option);
    painter.restore();
  }
};

}  // namespace

RegisterVC::RegisterVC(QObject *parent)
    : SmsCodeFormVC({.title = QStringLiteral("Quelmara用户注册"),
                     .requestType = QStringLiteral("0"),
                     .fieldX = 90,
                     .numberTag = kNumberTag,
                     .codeTag = kCodeTag,
                     .passwordTag = kPasswordTag,
                     // Every field but the confirmation field.
                     .resignedTags = {kNumberTag, kCodeTag, kPasswordTag, kReferrerTag},
                     .firstDict = {{QStringLiteral("userType"), QStringLiteral("1")}}},
                    parent) {
  // A keyboard panel's height may be told after editing began.
  NotificationCenter::defaultCenter().addObserver_name_object(
      this, Keyboard::willShowNotification, nullptr, [this](const NotificationCenter::Notification &) {
        // Only a field inside this page's loaded view is lifted, because the notification may come
        // while another screen is editing.
        auto *input = qobject_cast<TextField *>(Responder::firstResponderView());
        if (input != nullptr && isViewLoaded() && view()->isAncestorOf(input)) liftForKeyboard(*input);
      });
}

RegisterVC::~RegisterVC() = default;

Button *RegisterVC::registerButton() const { return registerButton_; }

void RegisterVC::initMainView() {
  const double width = AppDelegate::sharePhoneWidth();
  auto *header = new View(QRectF(0, 0, width, 100));
  header->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  auto *line = new ImageView(QRectF(30, 15, 250, 44));
  line->setImage(Image::named(QStringLiteral("bg_login_xline")));
  header->addSubview(line);
  auto *banner = new ImageView(QRectF(0, 0, view()->frame().width(), 100));
  banner->setCenter(QPointF(width / 2, 50));
  banner->setImage(Image::named(QStringLiteral("banner.jpg")));
  header->addSubview(banner);
  scrollView()->addSubview(header);

  using Keys = TextField::KeyboardType;
  addNumberRow({100, "手机号", kNumberTag, 150, "请输入手机号码", Keys::NumbersAndPunctuation, true, false});
  addRow({151, "验证码", kCodeTag, 200, "请输入验证码", Keys::NumbersAndPunctuation, false, false});
  addRow({202, "密 \t 码", kPasswordTag, 160, "请输入密码", Keys::Default, true, true});
  addRow({254, "确认密码", kConfirmTag, 160, "再次输入密码", Keys::Default, true, true});
  addRow({315, "推荐人:", kReferrerTag, 240, "请输入推荐人Quelmara账号(选填)", Keys::NumbersAndPunctuation,
          false, false});
  // The referrer's font is fitted once now for its placeholder, and again on every edit.
  TextField *referrer = field(kReferrerTag);
  registerFitFont(*referrer, kRegisterFieldFont);
  connect(referrer, &TextField::textChanged, this,
          [referrer] { registerFitFont(*referrer, kRegisterFieldFont); });

  registerButton_ = addWideButton(380, QStringLiteral("注册"));
  connect(registerButton_, &Button::touchUpInside, this, &RegisterVC::registerClicked);
}

Label *RegisterVC::newRowLabel(const SmsCode::FormRow &row, const QRectF &frame) {
  // Only a label containing a tab, here the password's, needs the tabbed drawing.
  return QString::fromUtf8(row.label).contains(QLatin1Char('\t')) ? new RegisterTabbedLabel(frame)
                                                                  : new Label(frame);
}

void RegisterVC::registerClicked() {
  resignAllFirstResponder();
  if (dataCheck()) sendRegisterRequest();
}

bool RegisterVC::dataCheck() { return checkFields("密码不能为空！"); }

void RegisterVC::sendRegisterRequest() {
  // Nothing is sent without a code reply, and the passwords are compared only after that.
  if (!hasCodeReply()) return;
  if (field(kConfirmTag)->text() != field(kPasswordTag)->text()) {
    ShowProgressHUDwithMessage(QStringLiteral("两次密码输入有误！"));
    return;
  }
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // The referrer is read before putTypedFields fills the dictionary. An empty referrer goes as a
  // null value rather than an empty string.
  const QString referrer = field(kReferrerTag)->text();
  putTypedFields();
  // This is a reference into the base's dictionary, so changes stay there and the retry alert
  // resends it as last built.
  QVariantMap &dict = registerDict();
  dict.insert(QStringLiteral("recommendCode"),
              referrer.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(referrer));
  service.regist(dict);
}

void RegisterVC::textFieldDidBeginEditing(TextField &field) { liftForKeyboard(field); }

void RegisterVC::liftForKeyboard(const TextField &field) {
  // The lower fields would sit under a phone's keyboard; they move up no
  // further than a panel covers the window, so not at all on a desktop.
  const double covered = Keyboard::coveredHeight();
  // With a 260-point panel, the confirmation row lifts 50 over 0.3 seconds and the referrer 150
  // over 0.5 seconds. With no panel, both stay at 0.
  if (field.tag() == kConfirmTag) shiftView(-std::min(50.0, covered), 0.3);
  if (field.tag() == kReferrerTag) shiftView(-std::min(150.0, covered), 0.5);
}

void RegisterVC::textFieldDidEndEditing(TextField &field) {
  // When editing ends in either lifted field, the view drops back to the top.
  if (field.tag() == kConfirmTag || field.tag() == kReferrerTag) shiftView(0, 0.5);
}

void RegisterVC::shiftView(double y, double seconds) {
  // The guard makes the animation do nothing if the view is gone by the time it runs.
  QPointer<View> root = view();
  View::animateWithDuration_animations(seconds, [root, y] {
    if (!root) return;
    QRectF frame = root->frame();
    frame.moveTop(y);
    root->setFrame(frame);
  });
}

void RegisterVC::formRequestDidFinish(const QString &bussineCode) {
  if (bussineCode == registerMessage::getBizCode()) {
    ShowProgressHUDwithMessage(QStringLiteral("恭喜您注册成功！"));
    UserDefaults &defaults = UserDefaults::standard();
    // Stores the number field's text as it stands when the reply arrives.
    defaults.setObject(field(kNumberTag)->text(), QStringLiteral("UserName"));
    defaults.synchronize();
    backAction();
  }
}

void RegisterVC::formRequestFailed(const QString &bussineCode, const std::optional<QString> &message) {
  if (bussineCode == registerMessage::getBizCode()) {
    // Shows the server's message when there is one, else the fallback.
    ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
        QStringLiteral("提示"), message.value_or(QStringLiteral("注册失败！")), this, kRetryAlertTag,
        QStringLiteral("取消"), {QStringLiteral("重试")});
  }
}

void RegisterVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  if (alert.tag() != kRetryAlertTag || alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("重试"))
    return;
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // Resends the dictionary the last send left, with the same referrer and typed fields.
  service.regist(registerDict());
}
