#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "protocol/bussineDataService.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/shell/StandInServerTest.h"

// Screens pushed on a navigation stack that fills the window, talking to the
// stand-in server through both dispatchers, on the virtual clock (timers move
// only when a test advances them) with animations instant.
class ScreenStackTest : public StandInServerTest {
 protected:
  void SetUp() override {
    Clock::setVirtual(true);
    ASSERT_NO_FATAL_FAILURE(startServer());
    for (bussineDataService *service :
         {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
      pointAt(*service, server.baseUrl() + "mapp/json.do");
    }
    ApplicationWindow::shared().show();
    makeStack();
  }

  void TearDown() override {
    clearWindow();
    restoreServers();
    Clock::setVirtual(false);
    resetWindow();
  }

  // A plain screen at the bottom of a stack that fills the window; the
  // pages are pushed on it as the screens that open them push them.
  void makeStack() {
    home = new ViewController();
    nav = new NavigationController(home);
    nav->setNavigationBarHidden(true);
    ViewController::setRootViewController(nav);
    ApplicationWindow &window = ApplicationWindow::shared();
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return window.content() != nullptr && window.content()->size() == ApplicationWindow::screenSize();
    }));
  }

  template <class Page>
  Page *open(const QString &name) {
    auto *page = qobject_cast<Page *>(ScreenRegistry::create(name));
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return nullptr;
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, false);
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->view()->isVisible(); }));
    return page;
  }

  // Back to the stack's bottom once the pages are gone (with the keyboard
  // of their fields) and their overlays hidden.
  void closePages() {
    QList<QPointer<ViewController>> popped;
    for (ViewController *page : nav->popToRootViewControllerAnimated(false)) popped << page;
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return std::all_of(popped.begin(), popped.end(), [](const auto &page) { return page.isNull(); });
    }));
  }

  ViewController *home = nullptr;
  NavigationController *nav = nullptr;
};
