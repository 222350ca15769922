/*
 * Runs the mine tab: a title bar, a paged content view whose screen-wide slots hold the info (0),
 * wealth (1), privilege (3) and login (4) pages, and a side menu that the whole main view slides
 * aside to reveal. Pages are made lazily and shown by setting the content offset. The login panel
 * reports back through LoginViewDelegate; after a success the agent's page goes over the content.
 * Logout is a request on the shared data service whose answer clears the stored session and brings
 * back the login panel. After viewDidLoad, sideBarShowing_ changes only in the slide animation's
 * completion.
 */
#include "account/MyQlmrVC.h"

#include "account/LoginSuccessView.h"
#include "account/MyPrivilegeView.h"
#include "account/SettingVC.h"
#include "account/UserInfoView.h"
#include "account/WealthView.h"
#include "platform/Keychain.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/GestureRecognizers.h"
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
// The content is five screen widths wide; slot n starts at x = n × width, and slot 2 holds no
// page.
constexpr int kMinePages = 5;
constexpr int kMineLoginPage = 4;
constexpr int kInfoPage = 0;
constexpr int kWealthPage = 1;
constexpr int kPrivilegePage = 3;
// Directions understood by moveAnimationWithDirection_duration.
constexpr int kDirectionShut = 0;
constexpr int kDirectionOpen = 2;

}  // namespace

MyQlmrVC::MyQlmrVC(QObject *parent) : ViewController(parent) {}

MyQlmrVC::~MyQlmrVC() = default;

// viewDidLoad relies on contentView_ and titleBar_ made here.
void MyQlmrVC::loadView() {
  setView(newScreenRoot());
  layoutV();
}

void MyQlmrVC::layoutV() {
  const double width = AppDelegate::sharePhoneWidth();
  const double height = AppDelegate::sharePhoneHeight();

  // mainView_ is what slides aside; the side menu is stacked under it in view().
  mainView_ = new View(QRectF(0, 0, width, height));
  mainView_->setBackgroundColor(Qt::black);
  view()->addSubview(mainView_);

  titleBar_ = addTitleBar(mainView_, this, QString(), true, false, 2);
  titleBar_->setLeftWithImage_HighLightImage(QStringLiteral("btn_navbar_n"), QStringLiteral("btn_navbar_p"));
  // The menu button stays hidden until a sign-in succeeds.
  titleBar_->setLeftIsHiden(true);
  titleBar_->setRightImage(QStringLiteral("icon_navbar_set"));

  contentView_ = new ScrollView(QRectF(0, kTitleBarBottom, width, height - kTitleBarBottom - kTabBarHeight));
  contentView_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#efeff4")));
  contentView_->setContentSize(QSizeF(kMinePages * width, 0));
  contentView_->setPagingEnabled(true);
  contentView_->setBounces(false);
  // Pages change only through setContentOffset_animated calls in this file, never by swiping.
  contentView_->setScrollEnabled(false);
  mainView_->addSubview(contentView_);

  shadeView_ = new View(contentView_->frame());
  shadeView_->setBackgroundColor(Qt::black);
  shadeView_->setAlpha(0);
  // Unseen, it must not take the panel's touches; it catches them only while
  // the side menu is open.
  shadeView_->setUserInteractionEnabled(false);
  // Added after contentView_ so that it lies above it.
  mainView_->addSubview(shadeView_);
}

void MyQlmrVC::viewDidLoad() {
  if (NavigationController *navigation = navigationController()) navigation->setNavigationBarHidden(true);
  currentTranslate_ = 0;
  sideBarShowing_ = false;
  // The slide distance past which a released pan opens the menu; the duration is in seconds.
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
  // When the application's isFailToLogin flag is set, it is cleared and only the agent's page is
  // removed.
  if (app.isFailToLogin()) {
    app.setIsFailToLogin(false);
    removeLoginSuccessView();
    return;
  }
  // A stored session id counts as signed in: nothing changes.
  if (UserDefaults::standard().contains(QStringLiteral("sessionid"))) return;
  setTitleText(kMineSignedOutTitle);
  removeLoginSuccessView();
  // A menu page left showing would stay blank with nobody to ask for.
  if (!bussineDataService::sharedDataService().HasLogIn()) showLoginView();
}

void MyQlmrVC::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // Each time the tab appears while signed out, the panel is prefilled with the stored account
  // and, asynchronously, the keychain password.
  if (!bussineDataService::sharedDataService().HasLogIn() && loginView_) {
    const QString userName = UserDefaults::standard().stringForKey(QStringLiteral("UserName"));
    if (!userName.isEmpty()) loginView_->NameTextField()->setText(userName);
    // The QPointer makes the callback leave a destroyed panel alone.
    QPointer<LoginView> panel = loginView_;
    Keychain::readItemLater(QStringLiteral("PassWord"), panel,
                            [panel](const std::optional<QString> &password) {
                              if (panel && password && !password->isEmpty())
                                panel->PassTextField()->setText(*password);
                            });
  }
  // Coming back to the tab shuts an open menu.
  if (sideBarShowing_) moveAnimationWithDirection_duration(kDirectionShut, MoveAnimationDuration_);
}

// The panel is made once in slot 4 and afterwards only scrolled to.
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
  if (!userInfoView_) {
    userInfoView_ = new UserInfoView(pageFrame(kInfoPage));
    userInfoView_->setOverlayHost(mainView_);
    contentView_->addSubview(userInfoView_);
  }
  // The info is reloaded each time the page is shown, not only when it is made.
  userInfoView_->loadUserInfo();
  showPage(kInfoPage, QStringLiteral("我的信息"));
}

void MyQlmrVC::showWealthView() {
  if (!wealthView_) {
    wealthView_ = new WealthView(pageFrame(kWealthPage));
    wealthView_->setOverlayHost(mainView_);
    contentView_->addSubview(wealthView_);
  }
  // The wealth data is reloaded on each showing, as on the info page.
  wealthView_->loadWealthInfo();
  showPage(kWealthPage, QStringLiteral("我的财富"));
}

void MyQlmrVC::showPrivilegeView() {
  if (!myPrivilegeView_) {
    myPrivilegeView_ = new MyPrivilegeView(pageFrame(kPrivilegePage));
    contentView_->addSubview(myPrivilegeView_);
  }
  showPage(kPrivilegePage, QStringLiteral("我的特权"));
}

void MyQlmrVC::showPage(int slot, const QString &title) {
  setTitleText(title);
  contentView_->setContentOffset_animated(QPointF(slot * AppDelegate::sharePhoneWidth(), 0), false);
}

// Makes the side menu once, refreshes its rows and name, shows the menu button and the info page,
// adds the pan once, then opens the menu.
void MyQlmrVC::loginSuccess(const QVariantList &dataSources) {
  if (!sideBar_) {
    // Down to the tab bar, not under it: the tab frame shows its tabs' views
    // above the bar only, and the logout button at the menu's foot has to
    // stay in sight.
    sideBar_ = new SideBar(QRectF(0, kStatusBarHeight, SideBar::kWidth,
                                  AppDelegate::sharePhoneHeight() - kStatusBarHeight - kTabBarHeight));
    sideBar_->setDelegate(this);
    view()->addSubview(sideBar_);
    // Kept behind mainView_, so it is revealed only as mainView_ slides right.
    sideBar_->stackUnder(mainView_);
    // Where the tab bar slides away the tab frame itself shows: in the
    // menu's foot colour, the menu seems to reach the screen's foot.
    if (TabBarController *tabs = tabBarController())
      tabs->view()->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#353535")));
  }
  sideBar_->setDataSources(dataSources);
  sideBar_->setCustomName(UserDefaults::standard().stringForKey(QStringLiteral("UserName")));
  titleBar_->setLeftIsHiden(false);
  showUserInfoView();
  // userDidLogout removes the pan and nulls panGes_, so a later sign-in adds a fresh one.
  if (!panGes_) {
    panGes_ = new PanGestureRecognizer(
        [this](GestureRecognizer &pan) { handelPan(static_cast<PanGestureRecognizer &>(pan)); }, this);
    view()->addGestureRecognizer(panGes_);
  }
  moveAnimationWithDirection_duration(kDirectionOpen, MoveAnimationDuration_);
}

void MyQlmrVC::handelPan(PanGestureRecognizer &pan) {
  switch (pan.state()) {
    case GestureRecognizer::State::Changed: {
      // The offset is the finger's travel plus where the slide began: from shut, a 100-point drag
      // right gives t = 100. Positions at or past either end are ignored.
      const double t = pan.translationInView(view()).x() + currentTranslate_;
      if (t <= 0 || t >= kSideBarWidth) return;
      const Transform moved = Transform::makeTranslation(t, 0);
      if (mainView_) mainView_->setTransform(moved);
      if (TabBarController *tabs = tabBarController()) tabs->tabBar()->setTransform(moved);
      // The shade darkens in step: halfway across gives half of kShadeOpenAlpha.
      shadeView_->setAlpha(t / kSideBarWidth * kShadeOpenAlpha);
      return;
    }
    case GestureRecognizer::State::Ended: {
      currentTranslate_ = mainView_ ? mainView_->transform().tx() : 0;
      const double m = ContentMinOffset_;
      // With the 150 set in viewDidLoad: an open menu released at exactly 150 stays open, while a
      // shut one needs more than 150 to open.
      const bool open = sideBarShowing_ ? currentTranslate_ >= m : currentTranslate_ > m;
      moveAnimationWithDirection_duration(open ? kDirectionOpen : kDirectionShut, MoveAnimationDuration_);
      return;
    }
    default:
      return;
  }
}

// Rows map onto content slots, except row 2, which shuts the menu at once and selects the first
// tab.
void MyQlmrVC::sideBar_didSelectAtIndex(SideBar & /*sideBar*/, qint64 index) {
  switch (index) {
    case kInfoPage:
      openSignedInPage(&MyQlmrVC::showUserInfoView);
      return;
    case kWealthPage:
      openSignedInPage(&MyQlmrVC::showWealthView);
      return;
    case 2:
      moveAnimationWithDirection_duration(kDirectionShut, 0);
      if (TabBarController *tabs = tabBarController()) tabs->setSelectedIndex(0);
      return;
    case kPrivilegePage:
      openSignedInPage(&MyQlmrVC::showPrivilegeView);
      return;
    default:
      return;
  }
}

void MyQlmrVC::openSignedInPage(void (MyQlmrVC::*show)()) {
  // The agent's page lies over the content: left there, it would hide the
  // page or panel the row opens. A later sign-in makes it again.
  removeLoginSuccessView();
  if (bussineDataService::sharedDataService().HasLogIn()) {
    (this->*show)();
  } else {
    // Signed out: a one-second notice over the key window, then the login panel.
    ShowProgressHUDwithMessage(QStringLiteral("请先登录！"));
    showLoginView();
  }
  moveAnimationWithDirection_duration(kDirectionShut, MoveAnimationDuration_);
}

// Removing the pan keeps a signed-out agent from dragging the menu open.
void MyQlmrVC::userDidLogout() {
  moveAnimationWithDirection_duration(kDirectionShut, MoveAnimationDuration_);
  if (panGes_) view()->removeGestureRecognizer(panGes_);
  panGes_ = nullptr;
  // Signed out, the panel must be in reach, not under the agent's page.
  removeLoginSuccessView();
  showLoginView();
  titleBar_->setLeftIsHiden(true);
}

// The agent's page is made only when none exists, so a new loadUrl takes effect only after
// removeLoginSuccessView has dropped the old page.
void MyQlmrVC::loginSuccessReture(const QString &loadUrl) {
  setTitleText(kMineSignedInTitle);
  if (!loginSuccessView_) {
    const double width = AppDelegate::sharePhoneWidth();
    loginSuccessView_ =
        new LoginSuccessView(QRectF(0, kTitleBarBottom, width, AppDelegate::sharePhoneHeight() - 110));
    loginSuccessView_->setUrlLogin(loadUrl);
    loginSuccessView_->builtView();
    loginSuccessView_->showView();
    // On the main view, under the shade: it slides aside with the rest when
    // the side menu opens, so the menu's rows stay in reach.
    mainView_->addSubview(loginSuccessView_);
    loginSuccessView_->stackUnder(shadeView_);
    // Through the QPointer, a link tapped after this controller is gone does nothing.
    QPointer<MyQlmrVC> self(this);
    loginSuccessView_->returnText([self](const QString &address) {
      if (self) UrlParser::gotoNewVCWithUrl_VC(address, self);
    });
  }
  AppDelegate &app = AppDelegate::shareMyApplication();
  if (app.isSeleat()) {
    // When isSeleat is set, a selectInteger of 3 selects tab 3 and any other value selects tab 1.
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

// Toggles the menu when signed in; the logout request goes out in either case.
void MyQlmrVC::backAction() {
  if (bussineDataService::sharedDataService().HasLogIn()) {
    moveAnimationWithDirection_duration(sideBarShowing_ ? kDirectionShut : kDirectionOpen,
                                        MoveAnimationDuration_);
  }
  logoutUser();
}

void MyQlmrVC::moveAnimationWithDirection_duration(int direction, double seconds) {
  TabBarController *tabs = tabBarController();
  // The tab bar belongs to the tab controller, so it is held through a QPointer.
  QPointer<View> tabBar = tabs != nullptr ? tabs->tabBar() : nullptr;
  View::animateWithDuration_animations_completion(
      seconds,
      [&] {
        // Open: the content takes no touches and the shade takes them; shut reverses this.
        // Duration 0, from row 2, applies it at once.
        if (direction == kDirectionOpen) {
          const Transform open = Transform::makeTranslation(kSideBarWidth, 0);
          if (mainView_) mainView_->setTransform(open);
          if (tabBar) {
            tabBar->setTransform(open);
            tabBar->setUserInteractionEnabled(false);
          }
          shadeView_->setAlpha(kShadeOpenAlpha);
          shadeView_->setUserInteractionEnabled(true);
          contentView_->setUserInteractionEnabled(false);
        } else if (direction == kDirectionShut) {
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
        // Recorded only when the animation completes and the controller still exists; a pan that
        // starts during the animation sees the old values.
        self->sideBarShowing_ = direction != kDirectionShut;
        self->currentTranslate_ = self->mainView_ ? self->mainView_->transform().tx() : 0;
      });
}

void MyQlmrVC::logoutUser() {
  bussineDataService &service = bussineDataService::sharedDataServicee();
  service.setTarget(this);
  QVariantMap params;
  const QVariant session = UserDefaults::standard().objectForKey(QStringLiteral("sessionid"));
  // With no stored session id, the logout request goes out without parameters.
  if (session.isValid()) params.insert(QStringLiteral("sessionId"), session);
  service.usrtLogout(params);
}

// Local sign-out after the server answers: the session id that viewWillAppear and nobodySignedIn
// test is removed, and the panel is shown only if the service flag is clear as well.
void MyQlmrVC::userLogout() {
  setTitleText(kMineSignedOutTitle);
  titleBar_->setLeftIsHiden(true);
  UserDefaults &defaults = UserDefaults::standard();
  defaults.removeObjectForKey(QStringLiteral("sessionid"));
  defaults.synchronize();
  removeLoginSuccessView();
  showLoginViewWhenSignedOut();
}

void MyQlmrVC::requestDidFinished(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  if (result.value(QStringLiteral("bussineCode")).toString() != UserLogoutMessage::getBizCode()) return;
  Log::info(QStringLiteral("logout reply: %1")
                .arg(Log::serverText(bussineDataService::sharedDataServicee().rspInfo())));
  userLogout();
}

void MyQlmrVC::requestFailed(const QVariantMap &result) {
  ProgressHUD::hideHUDForView(AppDelegate::shareMyApplication().window(), true);
  // Every failure gets the alert, whatever its code: a logout failure without MSG gets the fixed
  // text, and any other failure without MSG gets an empty message.
  const QVariant message = result.value(QStringLiteral("MSG"));
  const bool noMessage = ReplyValues::isNothing(message);
  QString text = noMessage ? QString() : message.toString();
  if (noMessage &&
      result.value(QStringLiteral("bussineCode")).toString() == UserLogoutMessage::getBizCode()) {
    text = QStringLiteral("退出失败！");
  }
  ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
      QStringLiteral("提示"), text, this, kFailureAlertTag, QStringLiteral("取消"), {QStringLiteral("重试")});
  showLoginViewWhenSignedOut();
}

void MyQlmrVC::alertView_clickedButtonAtIndex(AlertView &alert, int buttonIndex) {
  if (alert.tag() != kFailureAlertTag || alert.buttonTitleAtIndex(buttonIndex) != QStringLiteral("重试"))
    return;
  // The retry resends logout with the session id as it is stored now.
  logoutUser();
}

void MyQlmrVC::ShowProgressHUDwithMessage(const QString &text) {
  // Unlike MineTabPage, the notice goes over the key window.
  ProgressHUD::showText(&ApplicationWindow::keyWindow(), text, 1000);
}

void MyQlmrVC::showSimpleAlertView(const QString &message) {
  ComponentsFactory::showSimpleAlertView(message, ComponentsFactory::NoticeButton::Other);
}

void MyQlmrVC::setTitleText(const QString &title) { titleBar_->setTitle(title); }

QRectF MyQlmrVC::pageFrame(int slot) {
  const double width = AppDelegate::sharePhoneWidth();
  return {slot * width, 0, width, AppDelegate::sharePhoneHeight() - kTitleBarBottom};
}

// Signed out only when both signs are gone: the service flag and the stored session id.
bool MyQlmrVC::nobodySignedIn() {
  return !bussineDataService::sharedDataService().HasLogIn() &&
         !UserDefaults::standard().contains(QStringLiteral("sessionid"));
}

void MyQlmrVC::showLoginViewWhenSignedOut() {
  if (!nobodySignedIn()) return;
  showLoginView();
  if (sideBarShowing_) moveAnimationWithDirection_duration(kDirectionShut, MoveAnimationDuration_);
}

void MyQlmrVC::removeLoginSuccessView() {
  if (!loginSuccessView_) return;
  loginSuccessView_->removeFromSuperview();
  // Forgetting the page lets the next sign-in build a new one.
  loginSuccessView_ = nullptr;
}
