#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "account/KeyMode.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"

// The key-mode sign-in: a partner page opened the application with a link
// carrying the key-mode marker. The screen shows "登录中" and signs the device
// in on the main server with the link's pairs ("q0011"); on success it
// registers the push alias the server gave, makes the key-mode home page the
// window's root in place of the tabs, and sends the agent back to the
// partner's return address. A link without the marker only opens the return
// address. Nothing is stored and no sign-in flag is raised.
class ZorvikLogin : public ViewController, public HttpBackDelegate, public AlertViewDelegate {
  Q_OBJECT

 public:
  // The failure alert; its one button only closes it. (The upgrade alert is
  // KeyMode's.)
  static constexpr int kFailureAlertTag = KeyMode::kFailureAlertTag;

  explicit ZorvikLogin(QObject *parent = nullptr);
  ~ZorvikLogin() override;

  // Set by the link handler, in this order, before the screen is shown.
  // The link's query pairs with "UUID" (the device key) added.
  QVariantMap myDic() const { return myDic_; }
  void setMyDic(const QVariantMap &pairs) { myDic_ = pairs; }
  // The device key.
  QString authKey() const { return authKey_; }
  void setAuthKey(const QString &key) { authKey_ = key; }
  // The whole decoded link.
  QString pass_Url() const { return pass_Url_; }
  void setPass_Url(const QString &link) { pass_Url_ = link; }
  // The link as it came, escapes and all: the log lines read its keys from
  // it. The decoded link stands in when none was handed over.
  QString receivedLink() const { return receivedLink_; }
  void setReceivedLink(const QString &link) { receivedLink_ = link; }
  // The link's "return" parameter; null when the link had none.
  QString returnUrl() const { return returnUrl_; }
  void setReturnUrl(const QString &address) { returnUrl_ = address; }

  QString ifLogin() const { return ifLogin_; }
  QString alias_Login() const { return alias_Login_; }
  QString upDateUrl() const { return upDateUrl_; }
  Label *statusLabel() const { return statusLabel_; }

  void layout();
  // The mine tab's text overlay: on the key window for one second.
  void ShowProgressHUDwithMessage(const QString &text);

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

 protected:
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

 private:
  void logLink() const;
  void signIn();
  bool onStack() const;

  QVariantMap myDic_;
  QString authKey_;
  QString pass_Url_;
  QString receivedLink_;
  QString returnUrl_;
  QString appVersion_;
  QString ifLogin_;
  QString alias_Login_;
  QString upDateUrl_;
  QPointer<Label> statusLabel_;
};
