#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "account/LoginSuccessView.h"
#include "account/LoginView.h"
#include "account/MyPrivilegeView.h"
#include "account/SideBar.h"
#include "account/UserInfoView.h"
#include "account/WealthView.h"
#include "platform/ui/GestureRecognizers.h"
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
// 1 and 3, the login panel slot 4; opening one of them from the menu, or
// the menu's logout, takes the agent's web page away. The side menu slides
// the whole main view to the right.
class MyQlmrVC : public ViewController,
                 public TitleBarDelegate,
                 public LoginViewDelegate,
                 public SideBarDelegate,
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
  // The side menu and its pages; nullptr until first used.
  SideBar *sideBar() const { return sideBar_; }
  UserInfoView *userInfoView() const { return userInfoView_; }
  WealthView *wealthView() const { return wealthView_; }
  MyPrivilegeView *myPrivilegeView() const { return myPrivilegeView_; }
  PanGestureRecognizer *panGes() const { return panGes_; }
  double currentTranslate() const { return currentTranslate_; }
  bool sideBarShowing() const { return sideBarShowing_; }
  int ContentMinOffset() const { return ContentMinOffset_; }
  double MoveAnimationDuration() const { return MoveAnimationDuration_; }

  void layoutV();
  // Makes the login panel once and pages to it.
  void showLoginView();
  // The side menu's pages, each made on its first showing and kept; the
  // information and earnings pages ask the server again each time.
  void showUserInfoView();
  void showWealthView();
  void showPrivilegeView();
  // Direction 2 slides the main view and the tab bar open, 0 shut.
  void moveAnimationWithDirection_duration(int direction, double seconds);
  // Drags the main view along with the finger between shut and open, and
  // lets it snap to the nearer end when the finger lifts.
  void handelPan(PanGestureRecognizer &pan);
  void logoutUser();
  // After the server confirmed the logout.
  void userLogout();

  void ShowProgressHUDwithMessage(const QString &text);
  // The plain notice: "提示信息" with the message and "确定", no listener.
  void showSimpleAlertView(const QString &message);

  // Login panel.
  // Sets up the side menu with its rows, shows the information page and
  // opens the menu.
  void loginSuccess(const QVariantList &dataSources) override;
  void loginSuccessReture(const QString &loadUrl) override;
  void didClickedRegister() override;
  void didClickedGetBackPassWord() override;

  // Side menu.
  void sideBar_didSelectAtIndex(SideBar &sideBar, qint64 index) override;
  void userDidLogout() override;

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
  // Neither the main server's flag nor a stored session.
  static bool nobodySignedIn();
  // Whatever the logout came back with: with nobody signed in, the panel,
  // in reach, not the page that showed before.
  void showLoginViewWhenSignedOut();
  // Pages to the side menu's page at `slot` under `title`.
  void showPage(int slot, const QString &title);
  // Rows 0, 1 and 3: the page once signed in, else the login panel.
  void openSignedInPage(void (MyQlmrVC::*show)());
  // The page slot's frame in the content.
  static QRectF pageFrame(int slot);

  QPointer<View> mainView_;
  TitleBar *titleBar_ = nullptr;
  QPointer<ScrollView> contentView_;
  QPointer<View> shadeView_;
  QPointer<LoginView> loginView_;
  QPointer<LoginSuccessView> loginSuccessView_;
  QPointer<SideBar> sideBar_;
  QPointer<UserInfoView> userInfoView_;
  QPointer<WealthView> wealthView_;
  QPointer<MyPrivilegeView> myPrivilegeView_;
  QPointer<PanGestureRecognizer> panGes_;
  double currentTranslate_ = 0;
  bool sideBarShowing_ = false;
  int ContentMinOffset_ = 150;
  double MoveAnimationDuration_ = 0.3;
};
