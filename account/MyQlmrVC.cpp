#include "account/MyQlmrVC.h"

#include <QJsonDocument>

#include "account/LoginSuccessView.h"
#include "account/SettingVC.h"
#include "platform/Keychain.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "protocol/ReplyValues.h"
#include "protocol/bussineDataService.h"
#include "protocol/requests/UserLogoutMessage.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "shell/UrlParser.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

namespace {

const QString kMineSignedOutTitle = QStringLiteral("Quelmara用户登录");
const QString kMineSignedInTitle = QStringLiteral("我的");
constexpr int kMinePages = 5;
constexpr int kMineLoginPage = 4;

}  // namespace

MyQlmrVC::MyQlmrVC(QObject *parent) : ViewController(parent) {}

MyQlmrVC::~MyQlmrVC() = default;

void MyQlmrVC::loadView() {
  setView(newScreenRoot());
  layoutV();
}

void MyQlmrVC::layoutV() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();

  mainView_ = new View(QRectF(0, 0, width, height));
  mainView_->setBackgroundColor(Qt::black);
  view()->addSubview(mainView_);

  titleBar_ = addTitleBar(mainView_, this, QString(), true, false, 2);
  titleBar_->setLeftWithImage_HighLightImage(QStringLiteral("btn_navbar_n"), QStringLiteral("btn_navbar_p"));
  titleBar_->setLeftIsHiden(true);
  titleBar_->setRightImage(QStringLiteral("icon_navbar_set"));

  contentView_ = new ScrollView(QRectF(0, kTitleBarBottom, width, height - kTitleBarBottom - kTabBarHeight));
  contentView_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#efeff4")));
  contentView_->setContentSize(QSizeF(kMinePages * width, 0));
  contentView_->setPagingEnabled(true);
  contentView_->setBounces(false);
  contentView_->setScrollEnabled(false);
  mainView_->addSubview(contentView_);

  shadeView_ = new View(contentView_->frame());
  shadeView_->setBackgroundColor(Qt::black);
  shadeView_->setAlpha(0);
  // Unseen, it must not take the panel's touches; it catches them only while
  // the side menu is open.
  shadeView_->setUserInteractionEnabled(false);
  mainView_->addSubview(shadeView_);
}

void MyQlmrVC::viewDidLoad() {
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);
  currentTranslate_ = 0;
  sideBarShowing_ = false;
  ContentMinOffset_ = 150;
  MoveAnimationDuration_ = 0.3;
  if (bussineDataService::sharedDataService().HasLogIn()) {
    showUserInfoView();
  } else {
    showLoginView();
  }
}

void MyQlmrVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  AppDelegate &app = AppDelegate::shareMyApplication();
  if (app.isFailToLogin()) {
    app.setIsFailToLogin(false);
    removeLoginSuccessView();
    return;
  }
  if (UserDefaults::standard().contains(QStringLiteral("sessionid"))) return;
  setTitleText(kMineSignedOutTitle);
  removeLoginSuccessView();
}

void MyQlmrVC::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  if (!bussineDataService::sharedDataService().HasLogIn() && loginView_) {
    const QString userName = UserDefaults::standard().stringForKey(QStringLiteral("UserName"));
    if (!userName.isEmpty()) loginView_->NameTextField()->setText(userName);
    QPointer<LoginView> panel = loginView_;
    Keychain::readItemLater(QStringLiteral("PassWord"), panel,
                            [panel](const std::optional<QString> &password) {
                              if (panel && password && !password->isEmpty())
                                panel->PassTextField()->setText(*password);
                            });
  }
  if (sideBarShowing_) moveAnimationWithDirection_duration(0, MoveAnimationDuration_);
}

void MyQlmrVC::showLoginView() {
  const double width = AppDelegate::sharePhoneWidth();
  if (!loginView_) {
    loginView_ = new LoginView(
        QRectF(kMineLoginPage * width, 0, width, AppDelegate::sharePhoneHeight() - kTitleBarBottom));
    loginView_->setDelegate(this);
    contentView_->addSubview(loginView_);
  }
  setTitleText(kMineSignedOutTitle);
  contentView_->setContentOffset_animated(QPointF(kMineLoginPage * width, 0), false);
}

void MyQlmrVC::showUserInfoView() {
  const double width = AppDelegate::sharePhoneWidth();
  if (!userInfoView_) {
    ViewController *page = ScreenRegistry::create(QStringLiteral("UserInfoView"));
    if (page == nullptr) return;
    // The page's controller goes with its view, which the content keeps.
    View *pageView = page->view();
    pageView->setFrame(QRectF(0, 0, width, AppDelegate::sharePhoneHeight() - kTitleBarBottom));
    contentView_->addSubview(pageView);
    userInfoView_ = pageView;
  }
  setTitleText(QStringLiteral("我的信息"));
  contentView_->setContentOffset_animated(QPointF(0, 0), false);
}

void MyQlmrVC::loginSuccessReture(const QString &loadUrl) {
  setTitleText(kMineSignedInTitle);
  if (!loginSuccessView_) {
    const double width = AppDelegate::sharePhoneWidth();
    loginSuccessView_ =
        new LoginSuccessView(QRectF(0, kTitleBarBottom, width, AppDelegate::sharePhoneHeight() - 110));
    loginSuccessView_->setUrlLogin(loadUrl);
    loginSuccessView_->builtView();
    loginSuccessView_->showView();
    view()->addSubview(loginSuccessView_);
    QPointer<MyQlmrVC> self(this);
    loginSuccessView_->returnText([self](const QString &address) {
      if (self) UrlParser::gotoNewVCWithUrl_VC(address, self);
    });
  }
  AppDelegate &app = AppDelegate::shareMyApplication();
  if (app.isSeleat()) {
    if (TabBarController *tabs = tabBarController()) tabs->setSelectedIndex(app.selectInteger() == 3 ? 3 : 1);
  }
}

void MyQlmrVC::didClickedRegister() {
  pushScreen(*this, ScreenRegistry::create(QStringLiteral("RegisterVC")), {.hidesBottomBar = true});
}

void MyQlmrVC::didClickedGetBackPassWord() {
  pushScreen(*this, ScreenRegistry::create(QStringLiteral("GetBackPassWordVC")), {.hidesBottomBar = true});
}

void MyQlmrVC::homeAction() {
  auto *settings = new SettingVC();
  settings->setIsYesOrNo(QStringLiteral("YES"));
  pushScreen(*this, settings, {.hidesBottomBar = true});
}

void MyQlmrVC::backAction() {
  if (bussineDataService::sharedDataService().HasLogIn()) {
    moveAnimationWithDirection_duration(sideBarShowing_ ? 0 : 2, MoveAnimationDuration_);
  }
  logoutUser();
}

void MyQlmrVC::moveAnimationWithDirection_duration(int direction, double seconds) {
  TabBarController *tabs = tabBarController();
  QPointer<View> tabBar = tabs != nullptr ? tabs->tabBar() : nullptr;
  View::animateWithDuration_animations_completion(
      seconds,
      [&] {
        if (direction == 2) {
          const Transform open = Transform::makeTranslation(kSideBarWidth, 0);
          if (mainView_) mainView_->setTransform(open);
          if (tabBar) {
            tabBar->setTransform(open);
            tabBar->setUserInteractionEnabled(false);
          }
          shadeView_->setAlpha(kShadeOpenAlpha);
          shadeView_->setUserInteractionEnabled(true);
          contentView_->setUserInteractionEnabled(false);
        } else if (direction == 0) {
          if (mainView_) mainView_->setTransform(Transform::identity());
          if (tabBar) {
            tabBar->setTransform(Transform::identity());
            tabBar->setUserInteractionEnabled(true);
          }
          shadeView_->setAlpha(0);
          shadeView_->setUserInteractionEnabled(false);
          contentView_->setUserInteractionEnabled(true);
        }
      },
      [self = QPointer<MyQlmrVC>(this), direction](bool) {
        if (!self) return;
        self->sideBarShowing_ = direction != 0;
        self->currentTranslate_ = self->mainView_ ? self->mainView_->transform().tx() : 0;
      });
}

void MyQlmrVC::logoutUser() {
  bussineDataService &service = bussineDataService::sharedDataServicee();
  service.setTarget(this);
  QVariantMap params;
  const QVariant session = UserDefaults::standard().objectForKey(QStringLiteral("sessionid"));
  if (session.isValid()) params.insert(QStringLiteral("sessionId"), session);
  service.usrtLogout(params);
}

void MyQlmrVC::userLogout() {
  setTitleText(kMineSignedOutTitle);
  titleBar_->setLeftIsHiden(true);
  UserDefaults &defaults = UserDefaults::standard();
  defaults.removeObjectForKey(QStringLiteral("sessionid"));
  defaults.synchronize();
  removeLoginSuccessView();
}

void MyQlmrVC::requestDidFinished(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (result.value(QStringLiteral("bussineCode")).toString() != UserLogoutMessage::getBizCode()) return;
  const QVariant body = Log::redacted(bussineDataService::sharedDataServicee().rspInfo());
  Log::info(QStringLiteral("logout reply: %1")
                .arg(QString::fromUtf8(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact))));
  userLogout();
}

void MyQlmrVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  const QVariant message = result.value(QStringLiteral("MSG"));
  const bool noMessage = ReplyValues::isNothing(message);
  QString text = noMessage ? QString() : message.toString();
  if (noMessage &&
      result.value(QStringLiteral("bussineCode")).toString() == UserLogoutMessage::getBizCode()) {
    text = QStringLiteral("退出失败！");
  }
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), text, this, kFailureAlertTag, QStringLiteral("取消"), {QStringLiteral("重试")});
}

void MyQlmrVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  if (alert.tag() != kFailureAlertTag || alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("重试"))
    return;
  logoutUser();
}

void MyQlmrVC::ShowProgressHUDwithMessage(const QString &text) {
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, 1000);
}

void MyQlmrVC::setTitleText(const QString &title) { titleBar_->setTitle(title); }

void MyQlmrVC::removeLoginSuccessView() {
  if (!loginSuccessView_) return;
  loginSuccessView_->removeFromSuperview();
  loginSuccessView_ = nullptr;
}
