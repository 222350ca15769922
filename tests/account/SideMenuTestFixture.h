#pragma once

#include <QTest>
#include <QVariantList>
#include <QWindow>

#include "account/MyQlmrVC.h"
#include "account/SideBar.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ApplicationWindow.h"
#include "protocol/bussineDataService.h"
#include "tests/account/MineTabTestFixture.h"
#include "tests/support/FingerOnWindow.h"

// The mine tab with its side menu and pages. Both servers are the stand-in
// here, since the pages ask the main one; overlays go on the virtual clock,
// so a test reads a text overlay before it hides.
class SideMenuTest : public MineTabTest, public FingerOnWindow {
 protected:
  void SetUp() override {
    MineTabTest::SetUp();
    bussineDataService::sharedDataService().setServersUrl(server.baseUrl() + "mapp/json.do");
    Clock::setVirtual(true);
  }
  void TearDown() override {
    Clock::setVirtual(false);
    MineTabTest::TearDown();
  }

  QWindow *window() override { return ApplicationWindow::shared().windowHandle(); }
  using MineTabTest::tap;

  // The four rows a caller gives the menu, as the launch does.
  static QVariantList menuRows() {
    QVariantList rows;
    for (const char *name : {"我的信息", "我的财富", "返回首页", "我的特权"}) {
      rows.append(QVariantMap{{QStringLiteral("menuName"), QString::fromUtf8(name)}});
    }
    return rows;
  }

  // Signed in on the main server as the stand-in's agent, the stored keys as
  // the sign-in leaves them.
  static void signInOnMainServer() {
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral("gz_zhangxm"), QStringLiteral("UserName"));
    defaults.setObject(QStringLiteral("10023"), QStringLiteral("userId"));
    defaults.setObject(QStringLiteral("gz_zhangxm"), QStringLiteral("userCode"));
    defaults.setObject(QStringLiteral("S-31"), QStringLiteral("sessionid"));
    Keychain::writeItem(QStringLiteral("PassWord"), QStringLiteral("pw-kept"));
    bussineDataService::sharedDataService().setHasLogIn(true);
  }

  // The mine tab with its menu set up and open, once its requests are answered.
  MyQlmrVC *openMenu() {
    MyQlmrVC *tab = openMineTab();
    tab->loginSuccess(menuRows());
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([tab] { return tab->sideBarShowing(); }));
    return tab;
  }

  // Shuts or opens the menu at once and waits until it says so.
  static void putMenu(MyQlmrVC *tab, bool open) {
    tab->moveAnimationWithDirection_duration(open ? 2 : 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([tab, open] { return tab->sideBarShowing() == open; }));
  }

  static double shift(MyQlmrVC *tab) { return tab->mainView()->transform().tx(); }
};
