#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "account/LoginSuccessView.h"
#include "account/LoginView.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/TitleBarDelegate.h"

class TitleBar;

// The mine tab's root screen. Signed out it shows the login panel under
// "Quelmara用户登录"; after a sign-in it covers the panel with the agent's
// own web page under "我的" and, when another screen sent the agent here to
// sign in, returns to that tab. Its bar's right button opens the settings
// page; the panel's text buttons open registration and password recovery.
//
// Its content is paged, five screen widths wide, and scrolls only when told:
// the side menu's information, earnings and privileges pages take slots 0,
// 1 and 3, the login panel slot 4. The side menu slides the whole main view
// to the right.
class MyQlmrVC : public ViewController,
                 public TitleBarDelegate,
                 public LoginViewDelegate,
                 public HttpBackDelegate,
                 public AlertViewDelegate {
  Q_OBJECT

 public:
  // The logout's failure alert; its "重试" logs out again.
  static constexpr int kFailureAlertTag = 10101;
  // How far the side menu slides the main view open.
  static constexpr double kSideBarWidth = 260;
  static constexpr double kShadeOpenAlpha = 0.85;

  explicit MyQlmrVC(QObject *parent = nullptr);
  ~MyQlmrVC() override;

  View *mainView() const { return mainView_; }
  TitleBar *titleBar() const { return titleBar_; }
  ScrollView *contentView() const { return contentView_; }
  View *shadeView() const { return shadeView_; }
  LoginView *loginView() const { return loginView_; }
  // nullptr while the agent is not signed in.
  LoginSuccessView *loginSuccessView() const { return loginSuccessView_; }
  // The side menu's information page; nullptr until it is first shown.
  View *userInfoView() const { return userInfoView_; }
  double currentTranslate() const { return currentTranslate_; }
  bool sideBarShowing() const { return sideBarShowing_; }
  int ContentMinOffset() const { return ContentMinOffset_; }
  double MoveAnimationDuration() const { return MoveAnimationDuration_; }

  void layoutV();
  // Makes the login panel once and pages to it.
  void showLoginView();
  // The side menu's information page, made by name on its first showing.
  void showUserInfoView();
  // Direction 2 slides the main view and the tab bar open, 0 shut.
  void moveAnimationWithDirection_duration(int direction, double seconds);
  void logoutUser();
  // After the server confirmed the logout.
  void userLogout();

  void ShowProgressHUDwithMessage(const QString &text);

  // Login panel.
  void loginSuccessReture(const QString &loadUrl) override;
  void didClickedRegister() override;
  void didClickedGetBackPassWord() override;

  // Title bar.
  bool respondsToBackAction() const override { return true; }
  bool respondsToHomeAction() const override { return true; }
  void backAction() override;
  void homeAction() override;

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;
  void alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

 private:
  void setTitleText(const QString &title);
  void removeLoginSuccessView();

  QPointer<View> mainView_;
  TitleBar *titleBar_ = nullptr;
  QPointer<ScrollView> contentView_;
  QPointer<View> shadeView_;
  QPointer<LoginView> loginView_;
  QPointer<LoginSuccessView> loginSuccessView_;
  QPointer<View> userInfoView_;
  double currentTranslate_ = 0;
  bool sideBarShowing_ = false;
  int ContentMinOffset_ = 150;
  double MoveAnimationDuration_ = 0.3;
};
