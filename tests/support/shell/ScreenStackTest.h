#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVariantMap>
#include <algorithm>

#include "devserver/DevServer.h"
#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "protocol/bussineDataService.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/WindowOverlays.h"

// Screens pushed on a navigation stack that fills the window, talking to the
// stand-in server through both dispatchers, on the virtual clock (timers move
// only when a test advances them) with animations instant.
class ScreenStackTest : public ::testing::Test {
 protected:
  static constexpr int kWaitMs = 20000;

  void SetUp() override {
    ProgressHUD::setAnimationDurationMs(0);
    View::setAnimationsInstant(true);
    Clock::setVirtual(true);
    ASSERT_GT(server.start(), 0);
    for (bussineDataService *service :
         {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
      savedUrls.append(service->serversUrl());
      service->setServersUrl(server.baseUrl() + "mapp/json.do");
    }
    ApplicationWindow::shared().show();
    makeStack();
  }

  void TearDown() override {
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    qDeleteAll(AlertView::visibleAlerts());
    ViewController::setRootViewController(nullptr);
    bussineDataService::sharedDataService().setServersUrl(savedUrls.value(0));
    bussineDataService::sharedDataServicee().setServersUrl(savedUrls.value(1));
    Clock::setVirtual(false);
    View::setAnimationsInstant(false);
    ApplicationWindow::setScreenSize({375, 667});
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

  // The dispatcher's overlay shows while a request runs.
  static bool requestRunning() { return windowRequestRunning(); }
  // Waits until the server has seen that many requests and the last answer
  // has reached the page.
  bool waitForAnswers(int requests) {
    return server.waitForRequests(requests, kWaitMs) &&
           QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs);
  }
  // The text overlays showing now, oldest first.
  static QStringList overlayTexts() { return windowOverlayTexts(); }
  static int focusedTag() {
    View *focused = Responder::firstResponderView();
    return focused == nullptr ? 0 : focused->tag();
  }
  // A finger on the middle of the control, through the window.
  static void tap(QWidget *control) { tapIn(control, QRectF(control->rect()).center()); }
  static void tapAlertButton(AlertView *alert, const QString &title) {
    for (int i = 0; i < alert->numberOfButtons(); ++i) {
      if (alert->buttonTitleAtIndex(i) == title) QTest::mouseClick(alert->buttonAtIndex(i), Qt::LeftButton);
    }
  }

  QStringList businessCodes() const {
    QStringList codes;
    for (const devserver::RecordedRequest &request : server.requests()) codes << request.bizCode;
    return codes;
  }
  QVariantMap sentBody(int index) const {
    return server.requests().value(index).envelope.value(QStringLiteral("body")).toMap();
  }

  // A server answer with this result code and message; a null message is
  // sent as JSON null, an invalid one not at all.
  static devserver::ReplyOverride answer(const QString &code, const QVariant &message,
                                         const QVariantMap &body = {}) {
    QVariantMap header{{QStringLiteral("respCode"), code}};
    if (message.isValid()) header.insert(QStringLiteral("respMsg"), message);
    devserver::ReplyOverride reply;
    reply.reply = QVariantMap{{QStringLiteral("header"), header}, {QStringLiteral("body"), body}};
    return reply;
  }
  static QVariant jsonNull() { return QVariant::fromValue(nullptr); }
  devserver::DevServer server;
  QStringList savedUrls;
  ViewController *home = nullptr;
  NavigationController *nav = nullptr;
};
