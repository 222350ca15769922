#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QVariantMap>
#include <optional>

#include "account/AccountScreens.h"
#include "account/ZorvikLogin.h"
#include "account/ZvFirstPageVC.h"
#include "platform/Config.h"
#include "platform/Keychain.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/services/PushServiceStandIn.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "protocol/bussineDataService.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/RecordingSystemServices.h"
#include "tests/support/TestHome.h"
#include "tests/support/shell/StandInServerTest.h"

// The key-mode screens against the stand-in server (the main server), with
// the outside world recorded: the push service, the addresses opened and the
// exit. The keychain lives in memory.
class KeyModeTest : public StandInServerTest {
 protected:
  // Also notes the outside calls made before each address was opened.
  class OrderedSystemServices : public RecordingSystemServices {
   public:
    bool openURL(const QUrl &url) override {
      callsBeforeOpening.append(OutsideServiceLog::names());
      return RecordingSystemServices::openURL(url);
    }
    QList<QStringList> callsBeforeOpening;
  };

  static constexpr const char *kDeviceKey = "5D1F0C2A-9B7E-4C11-A3D4-7E2B9F60C815";
  static constexpr const char *kPartnerSession = "ps-8c41f2e07b";

  void SetUp() override {
    useFreshAppDataDir();
    registerAccountScreens();
    Keychain::useMemoryStore(true);
    PushService::setCurrent(&push);
    OutsideServiceLog::clear();
    savedReturnHosts = Config::shared().value(QStringLiteral("keymode/return_hosts"));
    ASSERT_NO_FATAL_FAILURE(startServer());
    pointAt(bussineDataService::sharedDataService(), server.baseUrl() + "mapp/json.do");
    pointAt(bussineDataService::sharedDataServicee(), QStringLiteral("http://127.0.0.1:1/mapp/json.do"));
    ApplicationWindow::shared().show();
  }

  void TearDown() override {
    clearWindow();
    QCoreApplication::processEvents();
    restoreServers();
    Config::shared().set(QStringLiteral("keymode/return_hosts"), savedReturnHosts);
    PushService::setCurrent(nullptr);
    Keychain::useMemoryStore(false);
    resetWindow();
  }

  QString returnPage() const { return server.baseUrl() + "partner/return"; }

  // The link handler's hand-over for a link with this partner session and
  // return address (nullopt: a link without "return").
  QVariantMap linkArguments(const QString &session, const std::optional<QString> &back,
                            bool marker = true) const {
    QVariantMap pairs{{"session_id", session}, {"UUID", kDeviceKey}};
    QString link = QStringLiteral("salesapp://%1?session_id=%2")
                       .arg(marker ? QStringLiteral("tzpbm7381") : QStringLiteral("partner"), session);
    QVariantMap arguments{{ScreenRegistry::kAuthKeyArgument, kDeviceKey}};
    if (back) {
      pairs.insert("return", *back);
      link += "&return=" + *back;
      arguments.insert(ScreenRegistry::kReturnUrlArgument, *back);
    }
    arguments.insert(ScreenRegistry::kMyDicArgument, pairs);
    arguments.insert(ScreenRegistry::kPassUrlArgument, link);
    arguments.insert(ScreenRegistry::kReceivedLinkArgument, link);
    return arguments;
  }

  // A tab frame at the window's root, as the application has it, with the
  // sign-in pushed on the selected tab as the link handler pushes it.
  ZorvikLogin *openSignIn(const QVariantMap &arguments) {
    tabs = new TabBarController();
    tabNav = new NavigationController(new ViewController());
    tabNav->setNavigationBarHidden(true);
    tabs->setViewControllers({tabNav});
    tabs->setSelectedIndex(0);
    ViewController::setRootViewController(tabs);
    auto *login =
        qobject_cast<ZorvikLogin *>(ScreenRegistry::create(QStringLiteral("ZorvikLogin"), arguments));
    EXPECT_NE(login, nullptr);
    if (login == nullptr) return nullptr;
    login->setHidesBottomBarWhenPushed(true);
    tabNav->pushViewController(login, false);
    EXPECT_TRUE(QTest::qWaitFor([login] { return login->isAppeared(); }));
    return login;
  }

  // The key-mode home page alone at the window's root.
  ZvFirstPageVC *openHomePage() {
    auto *page = qobject_cast<ZvFirstPageVC *>(ScreenRegistry::create(QStringLiteral("ZvFirstPageVC")));
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return nullptr;
    ViewController::setRootViewController(page);
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->isAppeared(); }));
    return page;
  }

  static ZvFirstPageVC *rootHomePage() {
    return qobject_cast<ZvFirstPageVC *>(ViewController::rootViewController());
  }

  PushServiceStandIn push;
  OrderedSystemServices system;
  QPointer<TabBarController> tabs;
  QPointer<NavigationController> tabNav;

 private:
  QString savedReturnHosts;
};
