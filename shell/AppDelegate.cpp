#include "shell/AppDelegate.h"

#include "platform/ApplicationWindow.h"
#include "platform/Log.h"
#include "platform/ui/AlertView.h"
#include "protocol/bussineDataService.h"
#include "shell/ChildNavigationController.h"
#include "shell/ChildTabBarController.h"
#include "shell/MainVC.h"
#include "shell/ScreenRegistry.h"
#include "shell/TextDeclareViewController.h"
#include "tools/ComponentsFactory.h"

namespace {
// The featured page replaces the search page in its tab from this day on.
constexpr int kFeaturedFromDate = 20150930;

// A registered screen of a higher folder; a plain screen when the folder did
// not register, so the frame is still whole.
ViewController *screenNamed(const QString &name) {
  if (ViewController *screen = ScreenRegistry::create(name)) {
    return screen;
  }
  Log::info(QStringLiteral("screen %1 not registered").arg(name));
  return new ViewController();
}

ChildNavigationController *wrap(ViewController *root, const QString &title, const QString &image) {
  root->tabBarItem().title = title;
  root->tabBarItem().imageName = image;
  auto *nav = new ChildNavigationController(root);
  nav->setNavigationBarTintColor(ComponentsFactory::createColorByHex(QStringLiteral("#F6F6F6")));
  return nav;
}
}  // namespace

AppDelegate &AppDelegate::shareMyApplication() {
  static AppDelegate *delegate = new AppDelegate();
  return *delegate;
}

double AppDelegate::sharePhoneWidth() { return ApplicationWindow::screenSize().width(); }

double AppDelegate::sharePhoneHeight() { return ApplicationWindow::screenSize().height(); }

ApplicationWindow *AppDelegate::window() const { return &ApplicationWindow::shared(); }

void AppDelegate::showSimpleAlertView(const QString &text) {
  auto *alert = new AlertView(QStringLiteral("提示信息"), text, nullptr, QString(), {QStringLiteral("确定")});
  alert->show();
}

ChildTabBarController *AppDelegate::tabBarVC() const { return tabBarVC_; }

void AppDelegate::setTabBarVC(ChildTabBarController *tabBar) { tabBarVC_ = tabBar; }

void AppDelegate::initTabBar() {
  auto *tabs = new ChildTabBarController();
  tabBarVC_ = tabs;
  // The system's orange, as on every supported system version.
  tabs->setTintColor(QColor(255, 128, 0));

  const int today = bussineDataService::sharedDataService().getLoctionTime().toInt();
  ViewController *featured = today >= kFeaturedFromDate
                                 ? static_cast<ViewController *>(new TextDeclareViewController())
                                 : screenNamed(QStringLiteral("NewMainSearchVC"));
  ChildNavigationController *featuredNav =
      wrap(featured, QStringLiteral("精选"), QStringLiteral("icon_navbar_tool_j.png"));
  ChildNavigationController *homeNav =
      wrap(new MainVC(), QStringLiteral("商城"), QStringLiteral("icon_navbar_home.png"));
  ChildNavigationController *mineNav = wrap(screenNamed(QStringLiteral("MyQlmrVC")), QStringLiteral("我的"),
                                            QStringLiteral("icon_navbar_Diamond.png"));
  ChildNavigationController *toolsNav = wrap(screenNamed(QStringLiteral("SettingVC")), QStringLiteral("工具"),
                                             QStringLiteral("icon_navbar_tool.png"));

  tabs->setViewControllers({homeNav, featuredNav, mineNav, toolsNav});
  tabs->setBarTintColor(Qt::white);
  tabs->setSelectedIndex(0);
  ViewController::setRootViewController(tabs);
}
