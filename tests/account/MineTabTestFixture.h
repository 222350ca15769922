#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVariantMap>
#include <optional>

#include "account/AccountScreens.h"
#include "account/LoginView.h"
#include "account/MyQlmrVC.h"
#include "devserver/DevServer.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/services/PushServiceStandIn.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/TestHome.h"
#include "tests/support/WindowOverlays.h"
#include "tests/support/shell/StandInServerTest.h"

// The mine tab and its login panel against the stand-in server. The second
// server is the stand-in; the main server points at a closed port, so a
// request that went there would fail instead of passing unseen. The sign-in
// flags start lowered, the keychain lives in memory, and the push service is
// a stand-in the tests read.
class MineTabTest : public StandInServerTest {
 protected:
  void SetUp() override {
    useFreshAppDataDir();
    registerAccountScreens();
    Keychain::useMemoryStore(true);
    PushService::setCurrent(&push);
    OutsideServiceLog::clear();
    ASSERT_NO_FATAL_FAILURE(startServer());
    pointAt(bussineDataService::sharedDataService(), QStringLiteral("http://127.0.0.1:1/mapp/json.do"));
    pointAt(bussineDataService::sharedDataServicee(), server.baseUrl() + "mapp/json.do");
    lowerSignInFlags();
    ApplicationWindow::shared().show();
  }

  void TearDown() override {
    clearWindow();
    QCoreApplication::processEvents();
    for (const char *name : {"RegisterVC", "GetBackPassWordVC"}) {
      ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
    }
    registerAccountScreens();
    restoreServers();
    lowerSignInFlags();
    PushService::setCurrent(nullptr);
    Keychain::useMemoryStore(false);
    resetWindow();
  }

  // Signed out as far as the dispatchers and the application know.
  static void lowerSignInFlags() {
    for (bussineDataService *service :
         {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
      service->setHasLogIn(false);
    }
    AppDelegate &app = AppDelegate::shareMyApplication();
    app.setIsLogin(false);
    app.setIsSeleat(false);
    app.setSelectInteger(0);
    app.setIsFailToLogin(false);
  }

  // The stored credentials; nullopt leaves one out.
  static void storeCredentials(const std::optional<QString> &userName,
                               const std::optional<QString> &password) {
    UserDefaults &defaults = UserDefaults::standard();
    if (userName) {
      defaults.setObject(*userName, QStringLiteral("UserName"));
    } else {
      defaults.removeObjectForKey(QStringLiteral("UserName"));
    }
    if (password) {
      Keychain::writeItem(QStringLiteral("PassWord"), *password);
    } else {
      Keychain::removeItem(QStringLiteral("PassWord"));
    }
  }

  // Returns once keychain reads asked for before now have been answered.
  static void waitForKeychainAnswers() {
    QObject context;
    bool answered = false;
    Keychain::readItemLater(QStringLiteral("PassWord"), &context,
                            [&answered](const std::optional<QString> &) { answered = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, kWaitMs));
  }

  // The four tabs as the application has them, the mine tab (index 2)
  // selected and shown in the window; the other tabs hold plain screens.
  MyQlmrVC *openMineTab() {
    tabs = new TabBarController();
    tabs->setTintColor(QColor(255, 128, 0));
    tabs->setBarTintColor(Qt::white);
    mine = new MyQlmrVC();
    const auto tab = [](ViewController *root, const QString &title, const QString &image) {
      root->tabBarItem().title = title;
      root->tabBarItem().imageName = image;
      return new NavigationController(root);
    };
    mineNav = tab(mine, QStringLiteral("我的"), QStringLiteral("icon_navbar_Diamond.png"));
    tabs->setViewControllers(
        {tab(new ViewController(), QStringLiteral("商城"), QStringLiteral("icon_navbar_home.png")),
         tab(new ViewController(), QStringLiteral("精选"), QStringLiteral("icon_navbar_tool_j.png")), mineNav,
         tab(new ViewController(), QStringLiteral("工具"), QStringLiteral("icon_navbar_tool.png"))});
    tabs->setSelectedIndex(2);
    ViewController::setRootViewController(tabs);
    ApplicationWindow &window = ApplicationWindow::shared();
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return window.content() != nullptr && window.content()->size() == ApplicationWindow::screenSize() &&
             mine->isAppeared();
    }));
    return mine;
  }
  // Away to the home tab and back, as the agent would.
  void comeBackToMineTab() {
    tabs->setSelectedIndex(0);
    tabs->setSelectedIndex(2);
    EXPECT_TRUE(mine->isAppeared());
  }

  // Types into the field as the agent would, replacing what it shows.
  static void typeInto(TextField *field, const QString &text) {
    field->setText(QString());
    tap(field);
    QTest::keyClicks(field->lineEdit(), text);
  }

  // A sign-in reply whose values differ from anything typed, so that a test
  // sees which one is stored.
  QVariantMap signInReply() const {
    return {{QStringLiteral("userId"), QStringLiteral("U-77")},
            {QStringLiteral("userCode"), QStringLiteral("code-77")},
            {QStringLiteral("loadUrl"), server.baseUrl() + "qlmapp_web/mine/index.html"},
            {QStringLiteral("qq"), QStringLiteral("QD-77")},
            {QStringLiteral("sessionId"), QStringLiteral("S-77")}};
  }
  void answerSignInWith(const QVariantMap &body) {
    server.setOverride(QStringLiteral("q0011"),
                       answer(QStringLiteral("0000"), QStringLiteral("登录成功"), body));
  }

  // The logout confirmed, whichever session it names.
  void answerLogoutWithSuccess() {
    server.setOverride(QStringLiteral("q0015"),
                       answer(QStringLiteral("0000"), QStringLiteral("已退出登录"),
                              {{QStringLiteral("result"), QStringLiteral("logout")}}));
  }

  PushServiceStandIn push;
  TabBarController *tabs = nullptr;
  NavigationController *mineNav = nullptr;
  MyQlmrVC *mine = nullptr;
};
