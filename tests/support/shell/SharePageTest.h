#pragma once

#include <QPointer>
#include <QTest>
#include <QVariantMap>

#include "platform/Keychain.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/DeviceKey.h"
#include "tests/support/TestHome.h"
#include "tests/support/shell/StandInServerTest.h"

// A share page as a link opens it: the stand-in share service answers its
// shares, the stand-in server takes its reports on the dispatcher the page
// reports on, and the other dispatcher points nowhere, so a report that
// arrives shows which one carried it.
class SharePageTest : public StandInServerTest {
 protected:
  // Call through ASSERT_NO_FATAL_FAILURE from SetUp.
  void setUpSharePage(bussineDataService &reporting) {
    useFreshAppDataDir();
    Keychain::useMemoryStore(true);
    ShareService::setCurrent(&share);
    AppDelegate::shareMyApplication().setIsShare(false);
    ASSERT_NO_FATAL_FAILURE(startServer());
    bussineDataService &main = bussineDataService::sharedDataService();
    bussineDataService &other = &reporting == &main ? bussineDataService::sharedDataServicee() : main;
    pointAt(reporting, server.baseUrl() + "mapp/json.do");
    pointAt(other, QStringLiteral("http://127.0.0.1:1/mapp/json.do"));
    ApplicationWindow::shared().show();
  }

  void tearDownSharePage() {
    clearWindow();
    QCoreApplication::processEvents();
    restoreServers();
    ShareService::setCurrent(nullptr);
    AppDelegate::shareMyApplication().setIsShare(false);
    Keychain::useMemoryStore(false);
    resetWindow();
  }

  // A one-tab frame at the window's root; its stack is tabNav.
  void showOneTab() {
    tabs = new TabBarController();
    tabNav = new NavigationController(new ViewController());
    tabNav->setNavigationBarHidden(true);
    tabs->setViewControllers({tabNav});
    tabs->setSelectedIndex(0);
    ViewController::setRootViewController(tabs);
  }

  // Pushes the page as the link handler does (bottom bar hidden) onto the
  // tab's stack and waits until it shows; nullptr stays nullptr.
  template <class Page>
  Page *pushShown(Page *page) {
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return nullptr;
    page->setHidesBottomBarWhenPushed(true);
    tabNav->pushViewController(page, false);
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->isAppeared(); }));
    return page;
  }

  // The report the pages' test links give for a share's status and tag.
  static QVariantMap report(const char *status, const char *plat) {
    return {{"useId", "U2001"},     {"authKey", deviceKey()}, {"clientKey", "ios"},
            {"productId", "P3001"}, {"sharedStatus", status}, {"sharePlat", plat}};
  }

  // The report as the page made it, without the envelope's class name.
  QVariantMap sentReport(int index) const {
    QVariantMap body = sentBody(index);
    body.remove(QStringLiteral("@class"));
    return body;
  }

  ShareServiceStandIn share;
  QPointer<TabBarController> tabs;
  QPointer<NavigationController> tabNav;
};
