#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "platform/WeakRef.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "protocol/HttpBackDelegate.h"

class Button;

// What the owner of the login panel answers. Every operation is optional.
class LoginViewDelegate : public virtual Trackable {
 public:
  ~LoginViewDelegate() override = default;
  // "新用户注册" was tapped.
  virtual void didClickedRegister() {}
  // "忘记密码？" was tapped.
  virtual void didClickedGetBackPassWord() {}
  // Sets up the side menu with its rows; the panel itself never calls it.
  virtual void loginSuccess(const QVariantList &dataSources) { (void)dataSources; }
  // A sign-in succeeded; the address of the agent's own page.
  virtual void loginSuccessReture(const QString &loadUrl) { (void)loadUrl; }
};

// The password sign-in of the mine tab: account and password fields, the
// login button, and the ways to registration and password recovery. It signs
// in on the second server ("q0011") by itself when it is made, with the
// stored account and password, and when the agent taps the login button.
//
// One sign-in is on its way at a time. The agent's own sign-in wins over the
// automatic one: a stored password that arrives after the agent tapped login
// is not sent, and a tap while a sign-in is on its way does nothing, as under
// the progress overlay that covers the window meanwhile.
//
// What a successful sign-in stores is what the answered request sent, not
// what the fields show when the answer comes: the agent may have typed
// meanwhile. The password goes only to the keychain item "PassWord".
class LoginView : public View, public HttpBackDelegate, public TextFieldDelegate, public AlertViewDelegate {
  Q_OBJECT

 public:
  // The failure alert whose "重试" sends the failed sign-in again.
  static constexpr int kFailureAlertTag = 10101;

  // Builds the panel, then tries the automatic sign-in.
  explicit LoginView(const QRectF &frame, QWidget *parent = nullptr);
  ~LoginView() override;

  TextField *NameTextField() const { return NameTextField_; }
  TextField *PassTextField() const { return PassTextField_; }
  Button *loginButton() const { return loginButton_; }
  Button *registerButton() const { return registerButton_; }
  Button *getBackButton() const { return getBackButton_; }

  // The agent's own page of the last successful sign-in.
  QString loadUrl() const { return loadUrl_; }
  void setLoadUrl(const QString &address) { loadUrl_ = address; }
  // Not owned; forgotten when it goes.
  LoginViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(LoginViewDelegate *delegate) { delegate_ = delegate; }
  // The parameters of the last sign-in sent, automatic or typed.
  QVariantMap SendDic() const { return SendDic_; }
  void setSendDic(const QVariantMap &params) { SendDic_ = params; }

  void LayoutV();
  // The automatic sign-in: only with a stored account and password, both not
  // empty. The stored password is read from the keychain first, so the
  // request goes out a moment later.
  void login();
  // The login button: the typed sign-in, after the fields' checks; nothing
  // while a sign-in is on its way.
  void login(Button *sender);
  void resignAllFirstResponder();
  void gotoRegdistVC();
  void getBackPassWord();
  // Toggles the sender and shows the password in clear while it is selected.
  void changeSecureTextEntry(Button *sender);

  void showSimpleAlertView(const QString &message);

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;
  bool textFieldShouldReturn(TextField &field) override;

 private:
  void sendSignIn();

  TextField *NameTextField_ = nullptr;
  TextField *PassTextField_ = nullptr;
  Button *loginButton_ = nullptr;
  Button *registerButton_ = nullptr;
  Button *getBackButton_ = nullptr;
  QString loadUrl_;
  WeakRef<LoginViewDelegate> delegate_;
  QVariantMap SendDic_;
  // A sign-in of this panel is with the dispatcher, until it is done with it.
  bool signInRunning_ = false;
  // The agent tapped login and a sign-in went out: the automatic one gives way.
  bool agentSignedIn_ = false;
};
