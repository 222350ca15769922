#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QPushButton>
#include <QTest>
#include <QVariantMap>
#include <memory>
#include <utility>

#include "devserver/DevServer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "protocol/bussineDataService.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/FinishedCalls.h"
#include "tests/support/JsonNull.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/WindowOverlays.h"

// Screens in the window talking to the stand-in server. The pieces each
// fixture puts its set-up and tear-down together from, and the checks its
// tests share; what stands at the window's root is the fixture's own.
class StandInServerTest : public ::testing::Test {
 public:
  static constexpr int kWaitMs = 20000;

  // Waits until the server has seen that many requests and the last answer
  // has reached the page.
  bool waitForAnswers(int requests) {
    return server.waitForRequests(requests, kWaitMs) &&
           QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs);
  }

 protected:
  // Overlays and animations end at once, so a test sees where they settle.
  static void makeInstant() {
    ProgressHUD::setAnimationDurationMs(0);
    View::setAnimationsInstant(true);
  }
  // Call through ASSERT_NO_FATAL_FAILURE: a server that does not listen ends the set-up.
  void startServer() {
    makeInstant();
    ASSERT_GT(server.start(), 0);
  }
  // Sends the dispatcher's requests to `url` until restoreServers().
  void pointAt(bussineDataService &service, const QString &url) {
    savedUrls.append({&service, service.serversUrl()});
    service.setServersUrl(url);
  }
  void restoreServers() {
    for (const auto &[service, url] : savedUrls) service->setServersUrl(url);
    savedUrls.clear();
  }

  // Lets the running request finish, then takes every screen and overlay
  // off the window.
  static void clearWindow() {
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    // A request whose overlay the test hid runs on: answered by the server
    // while it still listens, not failing with an alert once it has stopped.
    EXPECT_TRUE(waitForLastSends());
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    qDeleteAll(AlertView::visibleAlerts());
    ViewController::setRootViewController(nullptr);
  }
  // Animations back on and the window at the size most tests expect.
  static void resetWindow() {
    View::setAnimationsInstant(false);
    ApplicationWindow::setScreenSize({375, 667});
  }

  // The dispatcher's overlay shows while a request runs.
  static bool requestRunning() { return windowRequestRunning(); }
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

  // The request each dispatcher handed to the network last. A screen sends
  // on the main thread as it acts, so a send shows here at once, before the
  // server hears of it: a test that expects nothing to be sent compares the
  // mark from before with the one after instead of waiting a while.
  using SendMark = std::pair<std::shared_ptr<HttpRequest>, std::shared_ptr<HttpRequest>>;
  static SendMark sendMark() {
    return {bussineDataService::sharedDataService().httpCnctor().httpRequest,
            bussineDataService::sharedDataServicee().httpCnctor().httpRequest};
  }
  // Runs the work queued meanwhile, then whether neither dispatcher has sent
  // anything since the mark.
  static bool sentNothingSince(const SendMark &before) {
    runNextTurn();
    return sendMark() == before;
  }
  // Runs the work queued meanwhile, then whether the request each dispatcher
  // sent last has its answer: every request sent so far has then reached the
  // server, whose list is complete, and the answers' own sends would show.
  static bool lastSendsAnswered() {
    runNextTurn();
    return dispatchersHoldNoRequest();
  }
  // Waits until lastSendsAnswered() holds: what the answers sent in turn is waited for too.
  static bool waitForLastSends() { return QTest::qWaitFor([] { return lastSendsAnswered(); }, kWaitMs); }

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

  devserver::DevServer server;

 private:
  QList<std::pair<bussineDataService *, QString>> savedUrls;
};
