/*
 * Sets up password recovery on SmsCodeFormVC: the constructor hands the base the title, request
 * type "1", field position and the three field tags, and initMainView lays out a banner, three
 * rows and the submit button. Submitting dismisses the keyboard and runs the base's field checks.
 * When a code reply is present, it copies the typed fields into the form dictionary and sends the
 * recovery. Success shows a message and goes back; failure shows the server's text.
 */
#include "account/GetBackPassWordVC.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/GetBackPwdMessage.h"

GetBackPassWordVC::GetBackPassWordVC(QObject *parent)
    : SmsCodeFormVC({.title = QStringLiteral("找回密码"),
                     .requestType = QStringLiteral("1"),
                     .fieldX = 80,
                     .numberTag = kNumberTag,
                     .codeTag = kCodeTag,
                     .passwordTag = kNewPasswordTag,
                     .resignedTags = {kNumberTag, kCodeTag, kNewPasswordTag},
                     .firstDict = {}},
                    parent) {}

GetBackPassWordVC::~GetBackPassWordVC() = default;

Button *GetBackPassWordVC::submitButton() const { return submitButton_; }

void GetBackPassWordVC::initMainView() {
  auto *banner = new ImageView(QRectF(0, 0, view()->frame().width(), 100));
  banner->setImage(Image::named(QStringLiteral("banner.jpg")));
  scrollView()->addSubview(banner);

  using Keys = TextField::KeyboardType;
  addNumberRow({110, "手机号:", kNumberTag, 150, "请输入手机号码", Keys::NumbersAndPunctuation, true, false});
  addRow({161, "验证码:", kCodeTag, 200, "请输入验证码", Keys::NumbersAndPunctuation, false, false});
  addRow({235, "新密码:", kNewPasswordTag, 180, "请输入新密码", Keys::Default, true, true});

  submitButton_ = addWideButton(300, QStringLiteral("提交"));
  connect(submitButton_, &Button::touchUpInside, this, &GetBackPassWordVC::getBackPassWord);
}

void GetBackPassWordVC::getBackPassWord() {
  resignAllFirstResponder();
  if (inputCheck()) sendGetBackPwdRequest();
}

bool GetBackPassWordVC::inputCheck() { return checkFields("新密码不能为空！"); }

void GetBackPassWordVC::sendGetBackPwdRequest() {
  // Without a code reply nothing is sent and this method shows nothing.
  if (!hasCodeReply()) return;
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setTarget(this);
  // Fills the form dictionary from the fields first, so the request carries what is typed now.
  putTypedFields();
  service.getBackPwd(getBackPassWordDict());
}

void GetBackPassWordVC::formRequestDidFinish(const QString &bussineCode) {
  // Only the recovery request's answer closes the page.
  if (bussineCode == GetBackPwdMessage::getBizCode()) {
    ShowProgressHUDwithMessage(QStringLiteral("修改密码成功！"));
    backAction();
  }
}

void GetBackPassWordVC::formRequestFailed(const QString & /*bussineCode*/,
                                          const std::optional<QString> &message) {
  // No retry here, and no text of its own: the server's, as it came.
  ShowProgressHUDwithMessage(message.value_or(QString()));
}
