#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TextField.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class Button;
class Label;
class ScrollView;
class TitleBar;

// The older registration page, opened by the full-screen login page: phone
// number, SMS code (asked for with the resend countdown of SmsCode), a new
// password with its strength, the password again and an optional referrer.
// The page itself insists that the number it registers is the one the last
// code was sent to; the server judges the typed code. On success the number
// that registered becomes the login account ("UserName") and the page closes.
class RegdistVC : public PushedScreen,
                  public TextFieldDelegate,
                  public HttpBackDelegate,
                  public AlertViewDelegate,
                  public ScrollViewDelegate {
  Q_OBJECT

 public:
  // The registration's failure alert; its "重试" sends registRequ() again.
  static constexpr int kRetryAlertTag = 10101;
  static const QString kIdleCodeTitle;      // "免费获取短信验证码"
  static const QString kCountingCodeTitle;  // "%1秒后重新发送"

  explicit RegdistVC(QObject *parent = nullptr);
  ~RegdistVC() override;

  TitleBar *titleBar() const { return titleBar_; }
  ScrollView *scrollView() const;
  TextField *phoneNum() const { return phoneNum_; }
  TextField *checkNum() const { return checkNum_; }
  TextField *secreatNum() const { return secreatNum_; }
  TextField *sureSecreatNum() const { return sureSecreatNum_; }
  TextField *people() const { return people_; }
  Button *checkBtn() const;
  Label *displayPasswordStrength() const;
  Button *registButton() const;

  // What the last code request and the last registration sent.
  const QVariantMap &phoneRequ() const { return phoneRequ_; }
  const QVariantMap &registRequ() const { return registRequ_; }
  // The number the last code went to, as its reply told; none until then.
  const std::optional<QString> &phoneNumber() const { return phoneNumber_; }

  // The code button's action: "c0007" for the typed number and the countdown.
  void checkClicked();
  // Every edit of the password field: its strength on the label.
  void textChanged(TextField &field);
  // The "立即注册" button's action: the checks, then "c0006".
  void registClicked();
  // A tap on the page ends editing in every field.
  void tap();

  // A text-only overlay on the key window for one second.
  void ShowProgressHUDwithMessage(const QString &text);

  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

  bool textFieldShouldReturn(TextField &field) override;

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

 protected:
  void loadView() override;

 private:
  // A white row of the scroll view holding one field across it.
  TextField *addFieldRow(double y, const QString &placeholder);
  void addCodeButtonAndStrength();
  void addRegisterBlock();
  // Sends registRequ() with the page as the dispatcher's target.
  void sendRegistration();

  TitleBar *titleBar_ = nullptr;
  QPointer<ScrollView> scrollView_;
  QPointer<TextField> phoneNum_;
  QPointer<TextField> checkNum_;
  QPointer<TextField> secreatNum_;
  QPointer<TextField> sureSecreatNum_;
  QPointer<TextField> people_;
  QPointer<Button> checkBtn_;
  QPointer<Label> displayPasswordStrength_;
  QPointer<Button> registButton_;

  QVariantMap phoneRequ_;
  QVariantMap registRequ_;
  std::optional<QString> phoneNumber_;
};
