#pragma once

#include <QPointer>
#include <QVariantMap>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TextField.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

class Button;

// The full-screen sign-in on the main server ("c0003"): a personal or an
// enterprise account, account and password prefilled from what is stored,
// and the way to the older registration page. A successful sign-in stores
// the account and password, raises the main server's login flag and opens
// the agent's administration page; without a usable page address it goes
// back to the root screen instead.
//
// What a success stores is what the answered sign-in sent (SendDic), not
// what the fields show when the answer comes. The password goes only to the
// keychain item "PassWord".
class LoginVC : public PushedScreen,
                public HttpBackDelegate,
                public TextFieldDelegate,
                public AlertViewDelegate {
  Q_OBJECT

 public:
  enum Tag {
    kPersonalTag = 100,
    kEnterpriseTag = 101,
    // The failure alert whose "重试" sends the failed sign-in again.
    kFailureAlertTag = 10101,
  };

  explicit LoginVC(QObject *parent = nullptr);
  ~LoginVC() override;

  TextField *NameTextField() const { return NameTextField_; }
  TextField *PassTextField() const { return PassTextField_; }
  Button *loginButton() const { return loginButton_; }
  Button *registerButton() const { return registerButton_; }
  // 1 personal account, 2 enterprise account.
  int loginType() const { return loginType_; }
  TitleBar *titleBar() const { return titleBar_; }
  void setTitleBar(TitleBar *bar) { titleBar_ = bar; }
  // The parameters of the last sign-in sent; the retry sends them again.
  QVariantMap SendDic() const { return SendDic_; }
  void setSendDic(const QVariantMap &params) { SendDic_ = params; }

  void initTitleBar();
  void LayoutV();
  // A type button: tag 100 chooses the personal account, any other the
  // enterprise account.
  void changeLoginType(Button *sender);
  // The login button: the fields' checks, then the sign-in.
  void Log();
  void gotoRegdistVC();
  void back();

  void showSimpleAlertView(const QString &message);

  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;
  bool textFieldShouldReturn(TextField &field) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;

 private:
  void sendSignIn();
  // Opens the administration page, or goes back to the root without one.
  void openAdminPage(const QVariant &adminUrl);

  TextField *NameTextField_ = nullptr;
  TextField *PassTextField_ = nullptr;
  Button *loginButton_ = nullptr;
  Button *registerButton_ = nullptr;
  QPointer<TitleBar> titleBar_;
  int loginType_ = 1;
  QVariantMap SendDic_;
};
