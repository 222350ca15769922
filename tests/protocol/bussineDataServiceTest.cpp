/*
 * Drives the request dispatcher bussineDataService end to end against a local DevServer, through
 * the service's public operations. A CountingService subclass counts the connector's reports, so
 * each test can wait until a reply has been fully handled before it checks anything.
 * RecordingScreen and EventScreen act as the screens that receive delegate callbacks. SetUp sets
 * shared platform state (configuration, clock, reachability, overlays) and TearDown restores it.
 * Assertions look at what the screen heard, which alerts and overlays are visible, what the server
 * received and what reached the log. Tests that make the process-wide sharedDataService target the
 * fixture's screen clear that target before they end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>

#include "devserver/DevServer.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Keychain.h"
#include "platform/Log.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/StatusHUD.h"
#include "protocol/HttpConnector.h"
#include "protocol/RequestPresenter.h"
#include "protocol/bussineDataService.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingSystemServices.h"
#include "tests/support/SharedStateReset.h"

namespace {

// A screen: records what the dispatcher tells it.
class RecordingScreen : public QObject, public HttpBackDelegate {
 public:
  // Each callback appends the whole result map, so a test can read errorCode, bussineCode and MSG
  // from the first entry after clearing both lists itself.
  void requestDidFinished(const QVariantMap &result) override { finished.append(result); }
  void requestFailed(const QVariantMap &result) override { failed.append(result); }
  void cancelTimeOutAndLinkError() override { ++cancelled; }
  // Counts result callbacks only; cancellations are kept apart in cancelled, so a test expecting
  // no callback still passes when the cancel path ran.
  int callbacks() const { return static_cast<int>(finished.size() + failed.size()); }

  QList<QVariantMap> finished;
  QList<QVariantMap> failed;
  // Incremented once per cancelTimeOutAndLinkError; the retry test expects exactly 1 after the
  // alert's cancel button is pressed.
  int cancelled = 0;
};

// Counts the connector's reports, so a test knows a reply was handled even
// when it has no visible effect.
class CountingService : public bussineDataService {
 public:
  using bussineDataService::bussineDataService;
  // The base handler runs before the count rises, so by the time waitForReports sees the new
  // count, the callbacks, alerts and overlay removal caused by the reply have already happened.
  void requestDidFinished(const MessagePtr &request) override {
    bussineDataService::requestDidFinished(request);
    ++reports;
  }
  // Same ordering as for a finished request: a failure the connector reports is counted only after
  // the base service has handled it.
  void requestFailed(const QVariantMap &status) override {
    bussineDataService::requestFailed(status);
    ++reports;
  }
  // Only ever incremented and never reset, so tests read it before sending and then wait for that
  // value plus the number of replies they expect.
  int reports = 0;
};

// Builds the envelope the dev server returns: a header with respCode and respMsg, plus a body that
// defaults to an empty map. The message is a QVariant so a test can send a null one.
QVariantMap reply(const QString &code, const QVariant &msg, const QVariant &body = QVariantMap{}) {
  return {{"header", QVariantMap{{"respCode", code}, {"respMsg", msg}}}, {"body", body}};
}

// The window that progress overlays attach to, and the one HUDForView is asked about throughout.
QWidget *window() { return &ApplicationWindow::shared(); }

class DispatcherTest : public ::testing::Test {
 protected:
  // Configuration and clock are set before the service is built, because a Main instance chooses
  // its endpoint once, at construction, from the clock and the configured addresses.
  void SetUp() override {
    // start() must return a positive value, or the test stops here before anything is pointed at
    // the server.
    ASSERT_GT(server.start(), 0);
    Config::shared().set("server/main_production", server.baseUrl());
    // The test endpoint uses an .invalid host, so a service that picked it could not reach the dev
    // server; the date-rule test checks that this address is chosen before the switch.
    Config::shared().set("server/main_test", "http://test-server.invalid:8080/");
    Config::shared().set("server/second_production", server.baseUrl() + "qlmapp_web/");
    // Pins the clock past the date rule's switch, so the Main instance built below takes
    // main_production, which is the dev server.
    Clock::setNow(QDateTime(QDate(2016, 3, 1), QTime(10, 0)));
    // Reports the network as reachable, so operations that test the network still send; the
    // network test and one case of the sender test turn it off.
    Reachability::setOverride(true);
    // With no animation, a check right after a send or a report sees whether an overlay is
    // present.
    ProgressHUD::setAnimationDurationMs(0);
    window()->show();  // taps reach shown widgets only
    service = std::make_unique<CountingService>(bussineDataService::Server::Main);
    // Callbacks go to the fixture's screen unless a test sets another target; such tests set this
    // one back.
    service->setTarget(&screen);
  }
  void TearDown() override {
    // Alerts a test left open are deleted and overlays are hidden without animation. Posted
    // deferred deletes are then run, so widgets queued with deleteLater are gone before the next
    // test.
    qDeleteAll(AlertView::visibleAlerts());
    ProgressHUD::hideAllHUDsForView(window(), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Clearing the overrides hands clock and reachability back to their normal sources.
    Clock::setNow(std::nullopt);
    Reachability::setOverride(std::nullopt);
    QCoreApplication::setApplicationVersion(QString());
    // Drops the server addresses set in SetUp.
    Config::shared().reload();
    server.stop();
  }

  // Runs the event loop until the service has been reported count times in total. It returns false
  // on timeout, so callers ASSERT on the result.
  bool waitForReports(int count, int ms = 10000) {
    return QTest::qWaitFor([&] { return service->reports >= count; }, ms);
  }
  // Each summary reads "tag|title|message|buttons", with buttons comma-separated, as the case
  // tables spell them.
  static QStringList alertTexts() { return visibleAlertSummaries(); }

  devserver::DevServer server;
  RecordingScreen screen;
  // Declared after screen, so the service is destroyed before the screen it targets.
  std::unique_ptr<CountingService> service;
};

}  // namespace

// Sends getInfo (business code c0005) once per case. The server or the connector is made to
// produce each result code, in both foreground and background, and the test checks which callback,
// alert and overlay follow.
TEST_F(DispatcherTest, RoutesEveryOutcomeToTheScreenOrToTheRightAlert) {
  struct Case {
    QString outcome;  // result code the request ends in
    bool background;
    QString callback;  // "finished", "failed" or ""
    QString alert;     // "tag|title|message|buttons" or ""
  };
  // Its title ends with a colon, unlike the other alerts in the table.
  const QString checkFailed = "50505|提示:|信息检验异常，请重新登录|确定";
  // Reading the table: a background request shows no overlay. Where the foreground request calls
  // requestFailed, the background one shows checkFailed for 0006, 6666 and 0010 and nothing for
  // 9999. The network errors 8888 and 5555 show retry alerts only in the foreground. 0001 shows
  // the same sign-in alert either way, with no callback.
  const std::vector<Case> cases = {
      {"0000", false, "finished", ""},
      {"0000", true, "finished", ""},
      {"0001", false, "", "103|提示|登录超时，请重新登录！|确定"},
      {"0001", true, "", "103|提示|登录超时，请重新登录！|确定"},
      {"0006", false, "failed", ""},
      {"0006", true, "", checkFailed},
      {"8888", false, "", "101|提示|网络连接错误|取消,重试"},
      {"8888", true, "", ""},
      {"5555", false, "", "102|提示|连接超时|取消,重试"},
      {"5555", true, "", ""},
      {"9999", false, "failed", ""},
      {"9999", true, "", ""},
      {"6666", false, "failed", ""},
      {"6666", true, "", checkFailed},
      {"0010", false, "failed", ""},
      {"0010", true, "", checkFailed},
  };
  const QVariantMap body{{"userName", "张三"}};
  for (const Case &c : cases) {
    SCOPED_TRACE((c.outcome + (c.background ? " background" : " foreground")).toStdString());
    // Each case starts from the default endpoint and timeout, since the 9999 row changes the
    // address and the 5555 row shortens the timeout.
    server.clearOverrides();
    service->setServersUrl(bussineDataService::mainProductionUrl());
    service->httpCnctor().timeout = 20;
    if (c.outcome == "0000" || c.outcome == "0001") {
      // For these rows the expected code is simply the server's respCode.
      server.setOverride("c0005", {.reply = reply(c.outcome, "成功", body)});
    } else if (c.outcome == "0006") {
      server.setOverride("c0005", {.reply = reply("0006", QVariant::fromValue(nullptr))});
    } else if (c.outcome == "8888") {
      // An HTTP 404 from the server produces the 8888 row's behaviour.
      server.setOverride("c0005", {.httpStatus = 404});
    } else if (c.outcome == "5555") {
      // The server never answers; with the connector's timeout cut to 1, the request ends the 5555
      // way well within the wait.
      server.setOverride("c0005", {.hang = true});
      service->httpCnctor().timeout = 1;
    } else if (c.outcome == "9999") {
      // An address with a scheme the connector cannot use gives result code 9999.
      service->setServersUrl("nosuchscheme://127.0.0.1/mapp/json.do");
    } else if (c.outcome == "6666") {
      // A body encoded the way requests are, which decodes to text that is not JSON, gives 6666.
      server.setOverride("c0005", {.rawBody = HttpConnector::encodeCompressedRequest("<html>").toLatin1()});
    } else if (c.outcome == "0010") {
      // JSON whose header carries no respCode gives 0010.
      server.setOverride(
          "c0005",
          {.rawBody = HttpConnector::encodeCompressedRequest(R"({"header":{},"body":{}})").toLatin1()});
    }
    screen.finished.clear();
    screen.failed.clear();
    // Reports accumulate across cases, so the wait below counts from this value.
    const int reportsBefore = service->reports;

    QVariantMap params{{"userCode", "agent"}};
    if (c.background) params.insert("isHouTai", true);
    service->getInfo(params);
    // The overlay is up as soon as getInfo returns for a foreground request, and absent for a
    // background one.
    EXPECT_EQ(ProgressHUD::HUDForView(window()) != nullptr, !c.background);
    ASSERT_TRUE(waitForReports(reportsBefore + 1));

    // Whatever the outcome, the overlay is gone by the time of the report.
    EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr);
    const QString callback = !screen.finished.isEmpty() ? "finished"
                             : !screen.failed.isEmpty() ? "failed"
                                                        : "";
    EXPECT_EQ(callback, c.callback);
    // A request gives at most one callback.
    EXPECT_EQ(screen.callbacks(), c.callback.isEmpty() ? 0 : 1);
    EXPECT_EQ(alertTexts(), c.alert.isEmpty() ? QStringList() : QStringList{c.alert});
    if (!c.callback.isEmpty()) {
      const QVariantMap result = callback == "finished" ? screen.finished.first() : screen.failed.first();
      EXPECT_EQ(result.value("errorCode").toString(), c.outcome);
      // getInfo's business code, c0005, is copied into the result map the screen gets.
      EXPECT_EQ(result.value("bussineCode").toString(), "c0005");
      // An unreadable reply carries no server message.
      EXPECT_EQ(result.contains("MSG"), c.outcome != "6666" && c.outcome != "0010");
      if (c.outcome == "0000") {
        EXPECT_TRUE(result.contains("MESSAGE_OBJECT"));
        EXPECT_EQ(result.value("MSG").toString(), "成功");
        // rspInfo holds the body of the last successful reply, here the map sent by the override.
        EXPECT_EQ(service->rspInfo().toMap().value("userName").toString(), "张三");
      }
      if (c.outcome == "9999") {
        // A transport failure produced no reply, so the result carries no message object.
        EXPECT_FALSE(result.contains("MESSAGE_OBJECT"));
      }
    }
    // Leaves no alert behind for the next case's alertTexts comparison.
    qDeleteAll(AlertView::visibleAlerts());
  }
}

// A failed reply keeps MSG as a present but null value, and rspInfo keeps the body of the earlier
// successful reply rather than taking the failure's.
TEST_F(DispatcherTest, ServerMessageNullIsKeptAndRspInfoKeepsThePreviousBody) {
  server.setOverride("c0005", {.reply = reply("0000", "成功", QVariantMap{{"userName", "first"}})});
  service->getInfo({});
  ASSERT_TRUE(waitForReports(1));
  server.setOverride("c0005", {.reply = reply("0002", QVariant::fromValue(nullptr))});
  service->getInfo({});
  ASSERT_TRUE(waitForReports(2));
  ASSERT_EQ(screen.failed.size(), 1);
  const QVariantMap failure = screen.failed.first();
  EXPECT_EQ(failure.value("errorCode").toString(), "0002");
  ASSERT_TRUE(failure.contains("MSG"));
  EXPECT_TRUE(failure.value("MSG").isNull());
  EXPECT_EQ(service->rspInfo().toMap().value("userName").toString(), "first");
}

// After a 404 on getProducts (qm0010), the dispatcher removes both kinds of overlay, shows the
// network alert and calls nothing on the screen. The alert's buttons then retry or cancel.
TEST_F(DispatcherTest, RetryResendsTheLastOperationAndCancelTellsTheScreen) {
  server.setOverride("qm0010", {.httpStatus = 404});
  const QVariantMap params{{"pageIndex", "2"}, {"searchKey", "手机"}};
  // Shown before the send, so the test can see that the report removes it as well.
  StatusHUD::showWithStatus("加载中");  // a screen's own overlays go as well
  ProgressHUD::showHUDAddedTo(window(), false);
  service->getProducts(params);
  ASSERT_TRUE(waitForReports(1));
  EXPECT_EQ(StatusHUD::current(), nullptr);
  EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr);
  AlertView *alert = AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(screen.callbacks(), 0);

  // Index 1 is the retry button. It sends qm0010 again with the same body, and sendMessageSelector
  // and sendDataDic name the operation and parameters that were resent.
  QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);  // "重试"
  ASSERT_TRUE(waitForReports(2));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[1].bizCode, "qm0010");
  EXPECT_EQ(requests[1].envelope.value("body"), requests[0].envelope.value("body"));
  EXPECT_EQ(service->sendMessageSelector(), "getProducts");
  EXPECT_EQ(service->sendDataDic(), params);

  // The retried request hits the same 404, so a fresh network alert appears.
  alert = AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag);
  ASSERT_NE(alert, nullptr);
  // Index 0 cancels: the screen hears cancelTimeOutAndLinkError once, the alert closes and no
  // third request goes out.
  QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);  // "取消"
  EXPECT_EQ(screen.cancelled, 1);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  EXPECT_EQ(server.requests().size(), 2);
}

// With the network reported unreachable, sends each listed operation. The operations that
// operationTestsNetwork marks must be refused before anything happens, while the others still
// reach the server.
TEST_F(DispatcherTest, TheNetworkTestStopsExactlyTheMarkedOperations) {
  Reachability::setOverride(false);
  QStringList sentWithoutNetwork;
  int marked = 0;
  for (const QString &name : bussineDataService::operationNames()) {
    if (name == "uploadPhoto" || name == "paymentUrl_url_key") continue;
    if (bussineDataService::operationTestsNetwork(name)) ++marked;
    const int before = static_cast<int>(server.requests().size());
    // Kept so the test can check that a refused operation does not replace the connector's
    // request.
    const auto requestBefore = service->httpCnctor().httpRequest;
    service->performOperation(name, {{"userCode", "agent"}});
    // A refused operation shows no overlay, sends nothing, and leaves sendMessageSelector at the
    // last operation actually sent (empty before the first).
    if (bussineDataService::operationTestsNetwork(name)) {
      EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr) << name.toStdString();
      // Refused before anything: a retry still means the last operation that went out.
      const QString lastSent = sentWithoutNetwork.isEmpty() ? QString() : sentWithoutNetwork.last();
      EXPECT_EQ(service->sendMessageSelector(), lastSent) << name.toStdString();
      EXPECT_EQ(service->httpCnctor().httpRequest, requestBefore) << name.toStdString();
      EXPECT_EQ(server.requests().size(), before) << name.toStdString();
    } else {
      sentWithoutNetwork << name;
      // An unmarked operation goes out whatever the reachability; the test waits until the server
      // has seen it before moving on.
      ASSERT_TRUE(server.waitForRequests(before + 1, 10000)) << name.toStdString();
    }
    // Clears any overlay left by a send, so the next refused operation's overlay check starts
    // empty.
    ProgressHUD::hideAllHUDsForView(window(), false);
  }
  // Of the operations looped over, 35 are refused and the 12 below go out, in the order
  // operationNames gives them. server.requests() is never cleared in this test, so it holds
  // exactly those 12.
  EXPECT_EQ(marked, 35);
  EXPECT_EQ(sentWithoutNetwork,
            (QStringList{"updateVersion", "login", "zorvikShare", "zorvikLogin", "zhuye", "package",
                         "creatInsurance", "checkNum", "getWealth", "getInfo", "regist", "order"}));
  EXPECT_EQ(server.requests().size(), 12);
}

// commitOpenUser shows no overlay of its own, while createOrder does. Both are answered, hence the
// wait for two reports.
TEST_F(DispatcherTest, OverlayIsLeftToScreensThatShowTheirOwnProgress) {
  service->commitOpenUser({});
  EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr);
  service->createOrder({});
  EXPECT_NE(ProgressHUD::HUDForView(window()), nullptr);
  ASSERT_TRUE(waitForReports(2));
}

// The screen is deleted while its request is in flight. Afterwards target() reads null, and the
// fixture's screen gets nothing from that reply either.
TEST_F(DispatcherTest, ADestroyedScreenReceivesNothing) {
  auto *leaving = new RecordingScreen;
  service->setTarget(leaving);
  service->getInfo({});
  delete leaving;
  ASSERT_TRUE(waitForReports(1));
  EXPECT_EQ(service->target(), nullptr);
  EXPECT_EQ(screen.callbacks(), 0);
}

// updateVersion (c0001) compares the local application version with requiredVersion as text, so
// "10.0" sorts below "2.0" and forces an upgrade.
TEST_F(DispatcherTest, VersionCheckComparesVersionsAsText) {
  struct Case {
    QString local;
    QVariant required;
    QString expected;  // result code, or "forced"
  };
  // Traced: equal texts give 7777; a local text that sorts above the required one gives 4444; one
  // that sorts below gives the forced alert; a null requiredVersion gives 4444.
  const std::vector<Case> cases = {
      {"2.0", "2.0", "7777"},
      {"1.9", "2.0", "forced"},
      {"2.1", "2.0", "4444"},
      {"10.0", "2.0", "forced"},
      {"1.0", QVariant::fromValue(nullptr), "4444"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.local.toStdString());
    // Records the URLs the app asks to open and the exit statuses it requests, instead of acting
    // on them; a new one is made for each case.
    RecordingSystemServices system;
    screen.finished.clear();
    QCoreApplication::setApplicationVersion(c.local);
    server.setOverride("c0001", {.reply = reply("0000", "成功",
                                                QVariantMap{{"requiredVersion", c.required},
                                                            {"version", "2.1"},
                                                            {"download", "http://127.0.0.1/d.html"},
                                                            {"remark", "请升级到新版本"}})});
    const int before = service->reports;
    service->updateVersion({});
    ASSERT_TRUE(waitForReports(before + 1));
    // A forced upgrade gives no callback. The alert's message is the server's remark, and its only
    // button opens the download address and exits with status 0.
    if (c.expected == "forced") {
      EXPECT_EQ(screen.callbacks(), 0);
      EXPECT_EQ(alertTexts(), QStringList{"100|系统需要强制升级！|请升级到新版本|确定"});
      QTest::mouseClick(AlertView::visibleAlerts().first()->buttonAtIndex(0), Qt::LeftButton);
      EXPECT_EQ(system.opened, QList<QUrl>{QUrl("http://127.0.0.1/d.html")});
      EXPECT_EQ(system.exitStatuses, QList<int>{0});
    } else {
      ASSERT_EQ(screen.finished.size(), 1);
      EXPECT_EQ(screen.finished.first().value("errorCode").toString(), c.expected);
      EXPECT_EQ(screen.finished.first().value("bussineCode").toString(), "c0001");
      // The version-check result carries errorCode and bussineCode but no message object.
      EXPECT_FALSE(screen.finished.first().contains("MESSAGE_OBJECT"));
      EXPECT_TRUE(system.exitStatuses.isEmpty());
    }
  }
  screen.finished.clear();
  // A 0006 reply to the version check reaches requestDidFinished, not requestFailed.
  server.setOverride("c0001", {.reply = reply("0006", "已是最新")});
  service->updateVersion({});
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.finished.size() == 1; }, 10000));
  EXPECT_EQ(screen.finished.first().value("errorCode").toString(), "0006");

  // A 0001 reply shows a sign-in alert whose text differs from getInfo's, and adds no callback of
  // either kind.
  server.setOverride("c0001", {.reply = reply("0001", "过期")});
  const int before = service->reports;
  service->updateVersion({});
  ASSERT_TRUE(waitForReports(before + 1));
  EXPECT_EQ(alertTexts(), QStringList{"103|提示|Session 过期，请重新登陆！|确定"});
  EXPECT_EQ(screen.finished.size(), 1);
  EXPECT_TRUE(screen.failed.isEmpty());
}

// The server's texts may quote a customer's number, as the real-name
// filing's refusal does, and anything else a server sends.
TEST_F(DispatcherTest, TheServersTextsReachTheLogWithoutNumbersOrControlCharacters) {
  // Contains a long digit run that the log must mask.
  const QString refusal = "号码18600001234已返档,请勿重复提交";
  LogCapture log;
  // The message carries a newline followed by more text, which must not reach the log as a line of
  // its own.
  server.setOverride("qm0010", {.reply = reply("9999", refusal + "\n伪造")});
  service->getProducts({});
  ASSERT_TRUE(waitForReports(1));
  ASSERT_EQ(screen.failed.size(), 1);
  EXPECT_EQ(screen.failed.first().value("MSG").toString(), refusal + "\n伪造");  // the screen's own

  // Without a window the dispatcher's alerts go to the log: a forced
  // upgrade's alert shows the server's remark.
  struct LoggingPresenterInPlace {
    RequestPresenter *before = &RequestPresenter::current();
    LoggingPresenterInPlace() { RequestPresenter::setCurrent(nullptr); }
    ~LoggingPresenterInPlace() { RequestPresenter::setCurrent(before); }
  } loggingPresenter;
  QCoreApplication::setApplicationVersion("1.0");
  server.setOverride("c0001", {.reply = reply("0000", "成功",
                                              QVariantMap{{"requiredVersion", "2.0"},
                                                          {"version", "2.1"},
                                                          {"download", "http://127.0.0.1/d.html"},
                                                          {"remark", refusal + "\x1b[2J"}})});
  service->updateVersion({});
  ASSERT_TRUE(waitForReports(2));

  // One masked line comes from the failed getProducts reply and one from the forced-upgrade
  // alert's remark.
  EXPECT_EQ(log.lines.filter("号码***已返档").size(), 2) << log.lines.join('\n').toStdString();
  for (const QString &line : std::as_const(log.lines)) {
    EXPECT_FALSE(line.contains("18600001234")) << line.toStdString();
    EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\x1b')) << line.toStdString();
  }
}

// A share report's product id is the shared link's "qlmProductId": whatever
// number a link carries there reaches neither the parameters' line nor the
// envelope's, while the server gets it as it was.
TEST_F(DispatcherTest, TheShareReportsProductIdReachesTheLogWithItsNumberMasked) {
  const struct {
    const char *name;
    QString productId;
    QString logged;  // as both lines show it
  } cases[] = {
      {"plain digits", "13912345678", "***"},
      {"grouped by hyphens", "P139-1234-5678", "P***"},
      {"full-width digits", "１３９１２３４５６７８", "***"},
      {"a product id", "P3001", "P3001"},
      {"grouped by escaped spaces and dashes", "P139%201234%2D5678", "P***"},
      {"grouped by tabs", "P139\t1234\t5678", "P***"},
      {"characters that reorder a line or drive the terminal",
       QString("P3001") + QChar(0x202e) + "FORGED" + QChar(0x85) + QChar(0x2028),
       "P3001\\u202eFORGED\\x85\\u2028"},
  };
  int reports = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    LogCapture log;
    service->zorvikShare({{"authKey", "K-1"}, {"productId", c.productId}, {"sharedStatus", "1"}});
    // Each case adds one report, so the pre-incremented counter is the total to wait for.
    ASSERT_TRUE(waitForReports(++reports));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().envelope.value("body").toMap().value("productId"), c.productId);
    // The parameters line writes the product id as a JSON string in its logged form; exactly one
    // such line is expected.
    const QStringList parameters = log.lines.filter(QStringLiteral("\"productId\":\"%1\"").arg(c.logged));
    EXPECT_EQ(parameters.size(), 1) << log.lines.join('\n').toStdString();
    // The envelope line is found by its fixed marker text, and it must also show the logged form,
    // in quotes.
    const QStringList envelope = log.lines.filter("检查选择页面报文");
    ASSERT_EQ(envelope.size(), 1) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(envelope.first().contains(QStringLiteral("\"%1\"").arg(c.logged)))
        << envelope.first().toStdString();
    // For a masked id, its last four characters appear on no line, so no tail of the number shows
    // up in the log.
    if (c.logged != c.productId) {
      for (const QString &line : std::as_const(log.lines))
        EXPECT_FALSE(line.contains(c.productId.right(4))) << line.toStdString();
    }
  }
}

// A successful sign-in (c0003) stores its body as loginInfo. A failed one leaves loginInfo as it
// was and passes the server's message to the screen.
TEST_F(DispatcherTest, SuccessfulSignInKeepsItsBodyAsLoginInfo) {
  server.setOverride("c0003", {.reply = reply("0000", "登录成功", QVariantMap{{"userId", "u-7"}})});
  service->login({{"userCode", "agent"}, {"passWd", "secret"}});
  ASSERT_TRUE(waitForReports(1));
  EXPECT_EQ(service->loginInfo().value("userId").toString(), "u-7");
  server.setOverride("c0003", {.reply = reply("0002", "密码错误", QVariantMap{{"userId", "other"}})});
  service->login({{"userCode", "agent"}, {"passWd", "wrong"}});
  ASSERT_TRUE(waitForReports(2));
  EXPECT_EQ(service->loginInfo().value("userId").toString(), "u-7");
  ASSERT_EQ(screen.failed.size(), 1);
  EXPECT_EQ(screen.failed.first().value("MSG").toString(), "密码错误");
}

// A background version check that needs no upgrade starts a sign-in with stored credentials. The
// stored user name "QA_agent01" goes out as userCode "agent01", and the password comes from the
// keychain.
TEST_F(DispatcherTest, BackgroundVersionCheckWithoutUpgradeSignsInSilently) {
  // For this test, keychain reads and writes go to memory; the store is switched back at the end.
  Keychain::useMemoryStore(true);
  UserDefaults::standard().setObject("QA_agent01", "UserName");
  Keychain::writeItem("PassWord", "pw-123");
  QCoreApplication::setApplicationVersion("2.1");
  server.setOverride(
      "c0001", {.reply = reply("0000", "成功", QVariantMap{{"requiredVersion", "2.0"}, {"version", "2.1"}})});
  server.setOverride("c0003", {.reply = reply("0000", "登录成功", QVariantMap{{"userId", "u-7"}})});
  // The sign-in goes out on the main instance, made once per process.
  bussineDataService::sharedDataService().setServersUrl(bussineDataService::mainProductionUrl());
  service->updateVersion({{"isHouTai", true}});
  // The version check is the first request the server sees, and the sign-in is the second.
  ASSERT_TRUE(server.waitForRequests(2, 10000));
  const auto login = server.requests().at(1);
  EXPECT_EQ(login.bizCode, "c0003");
  const QVariantMap body = login.envelope.value("body").toMap();
  EXPECT_EQ(body.value("userCode").toString(), "agent01");
  EXPECT_EQ(body.value("passWd").toString(), "pw-123");
  // Its answer comes back to the main instance without a word on the screen.
  EXPECT_TRUE(QTest::qWaitFor(dispatchersHoldNoRequest, 10000));
  // One more event pass lets any alert queued by the answer appear before the check.
  QCoreApplication::processEvents();
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty()) << visibleAlertSummaries().join(", ").toStdString();
  EXPECT_EQ(screen.callbacks(), 0);
  Keychain::useMemoryStore(false);
}

// A Main instance follows the clock only at construction. Before the switch it takes main_test,
// from the switch onward main_production, and a later clock change does not move an existing
// instance.
TEST_F(DispatcherTest, DateRuleChoosesTheMainEndpointOnceAtCreation) {
  Clock::setNow(QDateTime(QDate(2015, 9, 29), QTime(23, 59)));
  bussineDataService before(bussineDataService::Server::Main);
  // The configured address ends in a slash and the appended path starts with one, hence the double
  // slash.
  EXPECT_EQ(before.serversUrl(), "http://test-server.invalid:8080//mapp/json.do");
  Clock::setNow(QDateTime(QDate(2015, 9, 30), QTime(0, 0)));
  EXPECT_EQ(before.serversUrl(), "http://test-server.invalid:8080//mapp/json.do");  // kept
  bussineDataService onTheDay(bussineDataService::Server::Main);
  EXPECT_EQ(onTheDay.serversUrl(), server.baseUrl() + "/mapp/json.do");
  bussineDataService second(bussineDataService::Server::Second);
  // A Second instance takes second_production and appends the same path.
  EXPECT_EQ(second.serversUrl(), server.baseUrl() + "qlmapp_web//mapp/json.do");
  Clock::setNow(QDateTime(QDate(2016, 1, 1), QTime(0, 5)));
  // getLoctionTime reads the clock when it is called and writes it as year, month and day digits
  // with no separators.
  EXPECT_EQ(onTheDay.getLoctionTime(), "20160101");
}

// uploadPhoto gives the screen a bare result: bussineCode qm_upload_photo and saveId, with no
// errorCode. That map is also stored as rspInfo, and the upload goes to the upload path with an
// empty cookie header.
TEST_F(DispatcherTest, PhotoUploadGivesTheBareResultAndLeavesLaterRequestsAlone) {
  service->uploadPhoto({{"photoStr", "aGVsbG8="}});
  ASSERT_TRUE(waitForReports(1));
  ASSERT_EQ(screen.finished.size(), 1);
  const QVariantMap result = screen.finished.first();
  EXPECT_EQ(result.value("bussineCode").toString(), "qm_upload_photo");
  EXPECT_TRUE(result.contains("saveId"));
  EXPECT_FALSE(result.contains("errorCode"));
  EXPECT_EQ(service->rspInfo().toMap(), result);
  auto requests = server.requests();
  EXPECT_TRUE(requests[0].path.endsWith("/fileUpload/phonePicUpload.do")) << requests[0].path.toStdString();
  EXPECT_EQ(requests[0].headers.value("cookie"), "");

  // A stored sessionId becomes the cookie of later envelope requests, which go compressed to
  // /mapp/json.do; the earlier upload has not changed that.
  UserDefaults::standard().setObject("sess-1", "sessionId");
  service->getProducts({});
  ASSERT_TRUE(waitForReports(2));
  requests = server.requests();
  EXPECT_TRUE(requests[1].path.endsWith("/mapp/json.do"));
  EXPECT_EQ(requests[1].bizCode, "qm0010");  // decoded: sent compressed
  EXPECT_EQ(requests[1].headers.value("cookie"), "sess-1");
}

// A Second instance with its own target sends to its own address, and the reply reaches only that
// target.
TEST_F(DispatcherTest, SecondInstanceReachesItsOwnTarget) {
  CountingService second(bussineDataService::Server::Second);
  RecordingScreen shareScreen;
  second.setTarget(&shareScreen);
  second.zorvikShare({});
  // Waits on the second instance's own counter, since the fixture's service takes no part.
  ASSERT_TRUE(QTest::qWaitFor([&] { return second.reports == 1; }, 10000));
  ASSERT_EQ(shareScreen.finished.size(), 1);
  EXPECT_EQ(shareScreen.finished.first().value("bussineCode").toString(), "q0005");
  EXPECT_EQ(server.requests().first().path, "/qlmapp_web//mapp/json.do");
  EXPECT_EQ(screen.callbacks(), 0);
}

// A double click on the shared instance's overlay cancel strip drops its request: the overlay goes
// at once and the late reply is never delivered.
TEST_F(DispatcherTest, DoubleTapOnTheOverlayCancelsTheMainInstancesRequest) {
  bussineDataService &shared = bussineDataService::sharedDataService();
  shared.setServersUrl(bussineDataService::mainProductionUrl());
  shared.setTarget(&screen);
  // The 300 ms delay keeps the request in flight long enough for the double click.
  server.setOverride("qm0010", {.delayMs = 300});
  shared.getProducts({});
  ProgressHUD *hud = ProgressHUD::HUDForView(window());
  ASSERT_NE(hud, nullptr);
  // Clicked 20 pixels into the strip, inside its bounds.
  QTest::mouseDClick(hud->cancelStrip(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr);
  ASSERT_TRUE(server.waitForRequests(1, 10000));
  // The server answers later; nothing of it reaches the screen. A second
  // request on another instance shows the loop has run past that answer.
  server.clearOverrides();
  service->getInfo({});
  ASSERT_TRUE(waitForReports(1));
  // One more zero-length wait, so anything queued by the delayed answer has run before the screen
  // is checked.
  QTest::qWait(0);
  EXPECT_EQ(screen.finished.size(), 1);
  EXPECT_EQ(screen.finished.first().value("bussineCode").toString(), "c0005");
  // The shared instance outlives both the test and the fixture's screen, so its target is cleared.
  shared.setTarget(nullptr);
}

// The key-mode sign-in sends the device key and the partner session id to the server inside
// expand.params, and keeps both out of every log line.
TEST_F(DispatcherTest, KeyModeSignInKeepsTheDeviceKeyAndPartnerSessionOutOfTheLog) {
  const QString deviceKey = "5D1F0C2A-9B7E-4C11-A3D4-7E2B9F60C815";
  const QString partnerSession = "ps-8c41f2e07b";
  const QVariantMap linkPairs{
      {"session_id", partnerSession}, {"return", "http://127.0.0.1/back.html"}, {"UUID", deviceKey}};
  QStringList lines;
  // The sink is removed before the ASSERT, so a failed wait does not leave the log writing into
  // this test's local list.
  Log::setSink([&lines](const QString &line) { lines << line; });
  service->zorvikLogin({{"expand", QVariantMap{{"params", linkPairs}}},
                        {"authKey", deviceKey},
                        {"version", "2.1"},
                        {"sign", ""}});
  const bool answered = waitForReports(1);
  Log::setSink({});
  ASSERT_TRUE(answered);

  // The server gets both values...
  ASSERT_EQ(server.requests().size(), 1);
  const QVariantMap sent = server.requests().first().envelope.value("body").toMap();
  EXPECT_EQ(sent.value("expand").toMap().value("params").toMap(), linkPairs);
  // ...the log has the parameters and the request of the sign-in, but neither value.
  EXPECT_EQ(lines.filter(R"("expand":"***")").size(), 1) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.filter("检查选择页面报文").size(), 1) << lines.join('\n').toStdString();
  for (const QString &line : lines) {
    EXPECT_FALSE(line.contains(deviceKey)) << line.toStdString();
    EXPECT_FALSE(line.contains(partnerSession)) << line.toStdString();
  }
  ASSERT_EQ(screen.finished.size(), 1);
  EXPECT_EQ(screen.finished.first().value("bussineCode").toString(), "q0011");
}

// Each order is tried with the first send delayed, so its reply arrives after the second send.
// getInfo goes as an envelope and paymentUrl_url_key as a bare form.
TEST_F(DispatcherTest, EachReplyIsReadInTheModeOfItsOwnRequest) {
  // The second send switches the connector to its own mode while the first
  // request is still in flight; the first reply must still be read in its mode.
  const QString paymentAddress = server.baseUrl() + "payment/submit.do";
  const QVariantMap order{{"order_code", "Q20160301001"}};
  for (const bool envelopeFirst : {true, false}) {
    SCOPED_TRACE(envelopeFirst ? "envelope first" : "bare form first");
    server.clearOverrides();
    // For the bare form the override is keyed by its field name, orderNo; for the envelope it is
    // keyed by the business code.
    server.setOverride(envelopeFirst ? "c0005" : "orderNo", {.delayMs = 300});
    screen.finished.clear();
    screen.failed.clear();
    const int before = service->reports;
    if (envelopeFirst) {
      service->getInfo({});
      service->paymentUrl_url_key(order, paymentAddress, "orderNo");
    } else {
      service->paymentUrl_url_key(order, paymentAddress, "orderNo");
      service->getInfo({});
    }
    // Both replies must arrive before either is checked.
    ASSERT_TRUE(waitForReports(before + 2));

    EXPECT_TRUE(screen.failed.isEmpty());
    ASSERT_EQ(screen.finished.size(), 2);
    const QVariantMap first = screen.finished[0];
    const QVariantMap second = screen.finished[1];
    // The delayed one answers last.
    const QVariantMap envelope = envelopeFirst ? second : first;
    const QVariantMap bare = envelopeFirst ? first : second;
    EXPECT_EQ(envelope.value("bussineCode").toString(), "c0005");
    EXPECT_EQ(envelope.value("errorCode").toString(), "0000");
    // The bare reply becomes a map holding only paymentUrl and bussineCode qm_payment_url.
    EXPECT_EQ(bare, (QVariantMap{{"paymentUrl", server.baseUrl() + "pay/gateway?orderCode=Q20160301001"},
                                 {"bussineCode", "qm_payment_url"}}));
  }
}

// paymentUrl_url_key posts a form to the address the caller gives, with the order code under the
// caller's field name. It shows no overlay and sends an empty cookie header even when a session is
// stored.
TEST_F(DispatcherTest, PaymentAddressGoesToTheCallersAddressAndFieldWithoutCookie) {
  UserDefaults::standard().setObject("sess-1", "sessionId");  // signed in, yet no cookie goes out
  const QVariantMap order{{"order_code", "Q20160301001"}};
  service->paymentUrl_url_key(order, server.baseUrl() + "payment/submit.do", "orderNo");
  EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr);
  ASSERT_TRUE(waitForReports(1));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].path, "/payment/submit.do");
  // order_code's value goes out under the field name orderNo, as the only form pair.
  EXPECT_EQ(requests[0].form, (QList<QPair<QString, QString>>{{"orderNo", "Q20160301001"}}));
  ASSERT_TRUE(requests[0].headers.contains("cookie"));
  EXPECT_EQ(requests[0].headers.value("cookie"), "");
  const QVariantMap expected{{"paymentUrl", server.baseUrl() + "pay/gateway?orderCode=Q20160301001"},
                             {"bussineCode", "qm_payment_url"}};
  EXPECT_EQ(screen.finished, QList<QVariantMap>{expected});
  EXPECT_TRUE(screen.failed.isEmpty());
  EXPECT_EQ(service->rspInfo().toMap(), expected);
  // As with envelope operations, the operation and its parameters are recorded for a retry.
  EXPECT_EQ(service->sendMessageSelector(), "paymentUrl_url_key");
  EXPECT_EQ(service->sendDataDic(), order);
}

// For both bare-form operations, a 404 shows the network alert with no callback. Retry then
// resends the identical form, which succeeds.
TEST_F(DispatcherTest, AFailedBareFormShowsTheNetworkAlertAndRetryResendsIt) {
  const struct {
    const char *name;
    QString field;
    QString path;
    QString value;
    std::function<void(bussineDataService &)> send;
    QString resultKey;
  } cases[] = {
      {"photo upload", "imgBase64", "/fileUpload/phonePicUpload.do", "aGVsbG8=",
       [](bussineDataService &s) {
         s.uploadPhoto({{"photoStr", "aGVsbG8="}});
       },
       "saveId"},
      {"payment address", "orderNo", "/payment/submit.do", "Q20160301001",
       [this](bussineDataService &s) {
         s.paymentUrl_url_key({{"order_code", "Q20160301001"}}, server.baseUrl() + "payment/submit.do",
                              "orderNo");
       },
       "paymentUrl"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    // For bare forms, the server override is keyed by the form field's name.
    server.setOverride(c.field, {.httpStatus = 404});
    screen.finished.clear();
    screen.failed.clear();
    const int before = service->reports;
    c.send(*service);
    ASSERT_TRUE(waitForReports(before + 1));
    EXPECT_EQ(alertTexts(), QStringList{"101|提示|网络连接错误|取消,重试"});
    EXPECT_EQ(screen.callbacks(), 0);

    // Cleared before the retry, so the resent form succeeds.
    server.clearOverrides();
    QTest::mouseClick(AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag)->buttonAtIndex(1),
                      Qt::LeftButton);  // "重试"
    ASSERT_TRUE(waitForReports(before + 2));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    // The failed request and the retried one carry the same path, the same single form pair and an
    // empty cookie.
    for (const auto &sent : requests) {
      EXPECT_EQ(sent.path, c.path);
      EXPECT_EQ(sent.form, (QList<QPair<QString, QString>>{{c.field, c.value}}));
      EXPECT_EQ(sent.headers.value("cookie"), "");
    }
    ASSERT_EQ(screen.finished.size(), 1);
    EXPECT_FALSE(screen.finished.first().value(c.resultKey).toString().isEmpty());
    EXPECT_TRUE(screen.failed.isEmpty());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  }
}

// Without a stored user name or password, a background version check that would sign in silently
// ends in an alert, and no sign-in is sent.
TEST_F(DispatcherTest, SilentSignInWithoutStoredCredentialsEndsInAnAlert) {
  Keychain::useMemoryStore(true);
  // A missing or empty user name gives the 50505 alert. A missing or empty password, with a user
  // name present, gives 40404. Neither title has checkFailed's colon.
  const struct {
    const char *name;
    std::optional<QString> userName;
    std::optional<QString> password;
    QString alert;
  } cases[] = {
      {"no user name", std::nullopt, "pw-123", "50505|提示|信息检验异常，请重新登录|确定"},
      {"empty user name", "", "pw-123", "50505|提示|信息检验异常，请重新登录|确定"},
      {"no password", "QA_agent01", std::nullopt, "40404|提示|信息检验异常，请重新登录|确定"},
      {"empty password", "QA_agent01", "", "40404|提示|信息检验异常，请重新登录|确定"},
  };
  QCoreApplication::setApplicationVersion("2.1");
  server.setOverride(
      "c0001", {.reply = reply("0000", "成功", QVariantMap{{"requiredVersion", "2.0"}, {"version", "2.1"}})});
  // A sign-in would go out on the shared instance, so its httpRequest is compared below.
  bussineDataService &mainInstance = bussineDataService::sharedDataService();  // where a sign-in would go
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.userName) {
      UserDefaults::standard().setObject(*c.userName, "UserName");
    } else {
      UserDefaults::standard().removeObjectForKey("UserName");
    }
    if (c.password) {
      Keychain::writeItem("PassWord", *c.password);
    } else {
      Keychain::removeItem("PassWord");
    }
    server.clearRequests();
    const auto signInBefore = mainInstance.httpCnctor().httpRequest;
    const int before = service->reports;
    service->updateVersion({{"isHouTai", true}});
    ASSERT_TRUE(waitForReports(before + 1));
    // The password is read without blocking the reply handler: the alert comes later.
    ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, 5000));

    EXPECT_EQ(alertTexts(), QStringList{c.alert});
    EXPECT_EQ(screen.callbacks(), 0);
    EXPECT_EQ(mainInstance.httpCnctor().httpRequest, signInBefore) << "no sign-in started";
    // Only the version check reached the server.
    EXPECT_EQ(server.requests().size(), 1);
    // Its only button just closes it.
    RecordingSystemServices system;
    QTest::mouseClick(AlertView::visibleAlerts().first()->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(system.exitStatuses.isEmpty());
  }
  Keychain::useMemoryStore(false);
}

// A forced upgrade's button ends the process with status 0 even when nothing is opened, whether
// the system refuses the download address or the reply carries none.
TEST_F(DispatcherTest, ForcedUpgradeEndsTheProcessEvenWhenTheDownloadCannotBeOpened) {
  const struct {
    const char *name;
    QVariant download;
    bool systemOpens;
  } cases[] = {
      {"address refused by the system", "itms-services://?action=download", false},
      {"no address in the reply", QVariant::fromValue(nullptr), true},
  };
  QCoreApplication::setApplicationVersion("1.9");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSystemServices system;
    system.canOpen = c.systemOpens;
    server.setOverride("c0001", {.reply = reply("0000", "成功",
                                                QVariantMap{{"requiredVersion", "2.0"},
                                                            {"version", "2.1"},
                                                            {"download", c.download},
                                                            {"remark", "请升级到新版本"}})});
    const int before = service->reports;
    service->updateVersion({});
    ASSERT_TRUE(waitForReports(before + 1));
    // updateUrl holds the download as text; a null download gives an empty string.
    EXPECT_EQ(service->updateUrl(), c.download.toString());
    AlertView *alert = AlertView::visibleAlertWithTag(bussineDataService::kForcedUpgradeTag);
    ASSERT_NE(alert, nullptr);
    QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);  // "确定"
    EXPECT_TRUE(system.opened.isEmpty());
    EXPECT_EQ(system.exitStatuses, QList<int>{0});
    EXPECT_EQ(screen.callbacks(), 0);
  }
}

namespace {

// A screen that writes what it hears into one shared list of events, where a
// sender's "done" lands as well, so a test sees their order.
class EventScreen : public QObject, public HttpBackDelegate {
 public:
  // events is held by reference, so the list must outlive the screen; in the tests the list is a
  // local declared before the screens.
  EventScreen(QStringList &events, const QString &name) : events_(events), name_(name) {}
  void requestDidFinished(const QVariantMap &) override { events_ << name_ + ":finished"; }
  void requestFailed(const QVariantMap &) override { events_ << name_ + ":failed"; }
  void cancelTimeOutAndLinkError() override { events_ << name_ + ":cancelled"; }

 private:
  QStringList &events_;
  QString name_;
};

}  // namespace

// sendTracked(owner, send, done) runs send and calls done once the dispatcher is finished with
// that request. That is after the callback, after a sign-in or background alert is shown, after
// the network alert's cancel, or at once when nothing went out.
TEST_F(DispatcherTest, ASenderHearsOnceTheDispatcherIsDoneWithItsRequestHoweverItEnds) {
  struct Case {
    const char *name;
    std::function<void()> prepare;
    std::function<void(bussineDataService &)> send;
    bool reported;     // the connector reports back (else nothing went out)
    // Callbacks and the cancel go to whichever screen is the target when the answer arrives, not
    // the one set at send time.
    bool takeTarget;   // another screen sets itself as target after the send
    bool cancelAlert;  // the network alert is answered with "取消"
    QStringList events;
    QString alert;  // left on screen
  };
  const auto getInfo = [](bussineDataService &s) { s.getInfo({{"userCode", "agent"}}); };
  const auto inBackground = [](bussineDataService &s) { s.getInfo({{"isHouTai", true}}); };
  const auto getProducts = [](bussineDataService &s) { s.getProducts({}); };
  const auto uploadNothing = [](bussineDataService &s) { s.uploadPhoto({}); };
  const auto answerWith = [this](const QString &code) {
    return std::function<void()>(
        [this, code] { server.setOverride("c0005", {.reply = reply(code, "消息")}); });
  };
  const std::function<void()> networkError = [this] { server.setOverride("c0005", {.httpStatus = 404}); };
  const std::function<void()> noScheme = [this] { service->setServersUrl("nosuchscheme://127.0.0.1/x"); };
  const std::function<void()> noNetwork = [] { Reachability::setOverride(false); };
  const std::function<void()> nothing = [] {};
  const QString expired = "103|提示|登录超时，请重新登录！|确定";
  const QString checkFailed = "50505|提示:|信息检验异常，请重新登录|确定";
  // Wherever a callback or a cancel occurs, it comes before done.
  const std::vector<Case> cases = {
      {"success", answerWith("0000"), getInfo, true, false, false, {"screen:finished", "done"}, ""},
      {"server failure", answerWith("0002"), getInfo, true, false, false, {"screen:failed", "done"}, ""},
      {"sign-in expired", answerWith("0001"), getInfo, true, false, false, {"done"}, expired},
      {"target taken", answerWith("0000"), getInfo, true, true, false, {"other:finished", "done"}, ""},
      {"transport failure", noScheme, getInfo, true, false, false, {"screen:failed", "done"}, ""},
      {"background failure", answerWith("0002"), inBackground, true, false, false, {"done"}, checkFailed},
      {"network alert, 取消", networkError, getInfo, true, false, true, {"screen:cancelled", "done"}, ""},
      {"target taken, 取消", networkError, getInfo, true, true, true, {"other:cancelled", "done"}, ""},
      {"refused by the network test", noNetwork, getProducts, false, false, false, {"done"}, ""},
      {"bare form without its value", nothing, uploadNothing, false, false, false, {"done"}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearOverrides();
    service->setServersUrl(bussineDataService::mainProductionUrl());
    // Restored for each case, because the network-test case turns it off.
    Reachability::setOverride(true);
    c.prepare();
    QStringList events;
    EventScreen mine(events, "screen");
    EventScreen other(events, "other");
    service->setTarget(&mine);
    // A fresh owner for each case; it lives through the case, so done is not dropped.
    QObject owner;
    const int before = service->reports;

    service->sendTracked(
        &owner, [&] { c.send(*service); }, [&events] { events << "done"; });
    if (c.takeTarget) service->setTarget(&other);
    // When nothing went out, done has already fired inside sendTracked and no report was made.
    if (!c.reported) {
      EXPECT_EQ(events, c.events);  // at once
      EXPECT_EQ(service->reports, before);
    } else {
      // Otherwise nothing is heard before the connector reports.
      EXPECT_TRUE(events.isEmpty());
      ASSERT_TRUE(waitForReports(before + 1));
    }
    if (c.cancelAlert) {
      EXPECT_TRUE(events.isEmpty());  // the alert still holds the request
      AlertView *alert = AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag);
      ASSERT_NE(alert, nullptr);
      QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);  // "取消"
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(alertTexts(), c.alert.isEmpty() ? QStringList() : QStringList{c.alert});
    qDeleteAll(AlertView::visibleAlerts());
    ProgressHUD::hideAllHUDsForView(window(), false);
    // mine and other end with this iteration, so the fixture's screen becomes the target again.
    service->setTarget(&screen);
  }
}

// A retry carries the pending done over to the resent request. Deleting the owner before the
// answer drops done, while the screen still gets the reply.
TEST_F(DispatcherTest, RetryHandsTheWaitOnAndAGoneOwnerHearsNothing) {
  QStringList events;
  EventScreen mine(events, "screen");
  service->setTarget(&mine);
  QObject owner;
  server.setOverride("c0005", {.httpStatus = 404});
  service->sendTracked(
      &owner, [&] { service->getInfo({}); }, [&events] { events << "done"; });
  ASSERT_TRUE(waitForReports(1));
  server.clearOverrides();
  QTest::mouseClick(AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag)->buttonAtIndex(1),
                    Qt::LeftButton);  // "重试"
  // Pressing retry does not end the wait.
  EXPECT_TRUE(events.isEmpty());
  ASSERT_TRUE(waitForReports(2));
  EXPECT_EQ(events, (QStringList{"screen:finished", "done"}));
  EXPECT_EQ(server.requests().size(), 2);

  // The owner goes before the answer: its wait is dropped with it.
  events.clear();
  auto *leaving = new QObject;
  service->sendTracked(
      leaving, [&] { service->getInfo({}); }, [&events] { events << "done"; });
  // The owner goes while its request is still in flight.
  delete leaving;
  ASSERT_TRUE(waitForReports(3));
  EXPECT_EQ(events, QStringList{"screen:finished"});
  service->setTarget(&screen);
}

// For sendTracked, cancelling from the overlay ends the request: done fires at the double click,
// and the reply is then released.
TEST_F(DispatcherTest, ARequestCancelledFromTheOverlayIsOverForItsSender) {
  bussineDataService &shared = bussineDataService::sharedDataService();
  shared.setServersUrl(bussineDataService::mainProductionUrl());
  shared.setTarget(&screen);
  // The server holds the reply until releaseHeld is called.
  server.setOverride("qm0010", {.held = true});
  QObject owner;
  int done = 0;
  shared.sendTracked(
      &owner, [&] { shared.getProducts({}); }, [&done] { ++done; });
  ASSERT_TRUE(server.waitForRequests(1, 10000));
  EXPECT_EQ(done, 0);
  ProgressHUD *hud = ProgressHUD::HUDForView(window());
  ASSERT_NE(hud, nullptr);
  QTest::mouseDClick(hud->cancelStrip(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(done, 1);
  server.releaseHeld();
  EXPECT_EQ(screen.callbacks(), 0);
  // The fixture's screen goes with the fixture, so the shared instance's target is cleared.
  shared.setTarget(nullptr);
}
