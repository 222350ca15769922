#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "devserver/DevServer.h"
#include "platform/ApplicationWindow.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Keychain.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/StatusHUD.h"
#include "protocol/HttpConnector.h"
#include "protocol/bussineDataService.h"
#include "tests/support/RecordingSystemServices.h"

namespace {

// A screen: records what the dispatcher tells it.
class RecordingScreen : public QObject, public HttpBackDelegate {
 public:
  void requestDidFinished(const QVariantMap &result) override { finished.append(result); }
  void requestFailed(const QVariantMap &result) override { failed.append(result); }
  void cancelTimeOutAndLinkError() override { ++cancelled; }
  int callbacks() const { return static_cast<int>(finished.size() + failed.size()); }

  QList<QVariantMap> finished;
  QList<QVariantMap> failed;
  int cancelled = 0;
};

// Counts the connector's reports, so a test knows a reply was handled even
// when it has no visible effect.
class CountingService : public bussineDataService {
 public:
  using bussineDataService::bussineDataService;
  void requestDidFinished(const MessagePtr &request) override {
    bussineDataService::requestDidFinished(request);
    ++reports;
  }
  void requestFailed(const QVariantMap &status) override {
    bussineDataService::requestFailed(status);
    ++reports;
  }
  int reports = 0;
};

QVariantMap reply(const QString &code, const QVariant &msg, const QVariant &body = QVariantMap{}) {
  return {{"header", QVariantMap{{"respCode", code}, {"respMsg", msg}}}, {"body", body}};
}

QWidget *window() { return &ApplicationWindow::shared(); }

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(server.start(), 0);
    Config::shared().set("server/main_production", server.baseUrl());
    Config::shared().set("server/main_test", "http://test-server.invalid:8080/");
    Config::shared().set("server/second_production", server.baseUrl() + "qlmapp_web/");
    Clock::setNow(QDateTime(QDate(2016, 3, 1), QTime(10, 0)));
    Reachability::setOverride(true);
    ProgressHUD::setAnimationDurationMs(0);
    window()->show();  // taps reach shown widgets only
    service = std::make_unique<CountingService>(bussineDataService::Server::Main);
    service->setTarget(&screen);
  }
  void TearDown() override {
    qDeleteAll(AlertView::visibleAlerts());
    ProgressHUD::hideAllHUDsForView(window(), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clock::setNow(std::nullopt);
    Reachability::setOverride(std::nullopt);
    QCoreApplication::setApplicationVersion(QString());
    Config::shared().reload();
    server.stop();
  }

  bool waitForReports(int count, int ms = 10000) {
    return QTest::qWaitFor([&] { return service->reports >= count; }, ms);
  }
  static QStringList alertTexts() {
    QStringList texts;
    for (AlertView *alert : AlertView::visibleAlerts()) {
      QStringList buttons;
      for (int i = 0; i < alert->numberOfButtons(); ++i) buttons << alert->buttonTitleAtIndex(i);
      texts << QStringLiteral("%1|%2|%3|%4")
                   .arg(alert->tag())
                   .arg(alert->title(), alert->message(), buttons.join(','));
    }
    return texts;
  }

  devserver::DevServer server;
  RecordingScreen screen;
  std::unique_ptr<CountingService> service;
};

}  // namespace

TEST_F(DispatcherTest, RoutesEveryOutcomeToTheScreenOrToTheRightAlert) {
  struct Case {
    QString outcome;  // result code the request ends in
    bool background;
    QString callback;  // "finished", "failed" or ""
    QString alert;     // "tag|title|message|buttons" or ""
  };
  const QString checkFailed = "50505|提示:|信息检验异常，请重新登录|确定";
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
    server.clearOverrides();
    service->setServersUrl(bussineDataService::mainProductionUrl());
    service->httpCnctor().timeout = 20;
    if (c.outcome == "0000" || c.outcome == "0001") {
      server.setOverride("c0005", {.reply = reply(c.outcome, "成功", body)});
    } else if (c.outcome == "0006") {
      server.setOverride("c0005", {.reply = reply("0006", QVariant::fromValue(nullptr))});
    } else if (c.outcome == "8888") {
      server.setOverride("c0005", {.httpStatus = 404});
    } else if (c.outcome == "5555") {
      server.setOverride("c0005", {.hang = true});
      service->httpCnctor().timeout = 1;
    } else if (c.outcome == "9999") {
      service->setServersUrl("nosuchscheme://127.0.0.1/mapp/json.do");
    } else if (c.outcome == "6666") {
      server.setOverride("c0005", {.rawBody = HttpConnector::encodeCompressedRequest("<html>").toLatin1()});
    } else if (c.outcome == "0010") {
      server.setOverride(
          "c0005",
          {.rawBody = HttpConnector::encodeCompressedRequest(R"({"header":{},"body":{}})").toLatin1()});
    }
    screen.finished.clear();
    screen.failed.clear();
    const int reportsBefore = service->reports;

    QVariantMap params{{"userCode", "agent"}};
    if (c.background) params.insert("isHouTai", true);
    service->getInfo(params);
    EXPECT_EQ(ProgressHUD::HUDForView(window()) != nullptr, !c.background);
    ASSERT_TRUE(waitForReports(reportsBefore + 1));

    EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr);
    const QString callback = !screen.finished.isEmpty() ? "finished"
                             : !screen.failed.isEmpty() ? "failed"
                                                        : "";
    EXPECT_EQ(callback, c.callback);
    EXPECT_EQ(screen.callbacks(), c.callback.isEmpty() ? 0 : 1);
    EXPECT_EQ(alertTexts(), c.alert.isEmpty() ? QStringList() : QStringList{c.alert});
    if (!c.callback.isEmpty()) {
      const QVariantMap result = callback == "finished" ? screen.finished.first() : screen.failed.first();
      EXPECT_EQ(result.value("errorCode").toString(), c.outcome);
      EXPECT_EQ(result.value("bussineCode").toString(), "c0005");
      // An unreadable reply carries no server message.
      EXPECT_EQ(result.contains("MSG"), c.outcome != "6666" && c.outcome != "0010");
      if (c.outcome == "0000") {
        EXPECT_TRUE(result.contains("MESSAGE_OBJECT"));
        EXPECT_EQ(result.value("MSG").toString(), "成功");
        EXPECT_EQ(service->rspInfo().toMap().value("userName").toString(), "张三");
      }
      if (c.outcome == "9999") {
        EXPECT_FALSE(result.contains("MESSAGE_OBJECT"));
      }
    }
    qDeleteAll(AlertView::visibleAlerts());
  }
}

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

TEST_F(DispatcherTest, RetryResendsTheLastOperationAndCancelTellsTheScreen) {
  server.setOverride("qm0010", {.httpStatus = 404});
  const QVariantMap params{{"pageIndex", "2"}, {"searchKey", "手机"}};
  StatusHUD::showWithStatus("加载中");  // a screen's own overlays go as well
  ProgressHUD::showHUDAddedTo(window(), false);
  service->getProducts(params);
  ASSERT_TRUE(waitForReports(1));
  EXPECT_EQ(StatusHUD::current(), nullptr);
  EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr);
  AlertView *alert = AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(screen.callbacks(), 0);

  QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);  // "重试"
  ASSERT_TRUE(waitForReports(2));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[1].bizCode, "qm0010");
  EXPECT_EQ(requests[1].envelope.value("body"), requests[0].envelope.value("body"));
  EXPECT_EQ(service->sendMessageSelector(), "getProducts");
  EXPECT_EQ(service->sendDataDic(), params);

  alert = AlertView::visibleAlertWithTag(bussineDataService::kNetworkErrorTag);
  ASSERT_NE(alert, nullptr);
  QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);  // "取消"
  EXPECT_EQ(screen.cancelled, 1);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(DispatcherTest, TheNetworkTestStopsExactlyTheMarkedOperations) {
  Reachability::setOverride(false);
  QStringList sentWithoutNetwork;
  int marked = 0;
  for (const QString &name : bussineDataService::operationNames()) {
    if (name == "uploadPhoto" || name == "paymentUrl_url_key") continue;
    if (bussineDataService::operationTestsNetwork(name)) ++marked;
    const int before = static_cast<int>(server.requests().size());
    service->performOperation(name, {{"userCode", "agent"}});
    if (bussineDataService::operationTestsNetwork(name)) {
      EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr) << name.toStdString();
      EXPECT_NE(service->sendMessageSelector(), name) << name.toStdString();
    } else {
      sentWithoutNetwork << name;
      ASSERT_TRUE(server.waitForRequests(before + 1, 10000)) << name.toStdString();
    }
    ProgressHUD::hideAllHUDsForView(window(), false);
  }
  EXPECT_EQ(marked, 35);
  EXPECT_EQ(sentWithoutNetwork,
            (QStringList{"updateVersion", "login", "zorvikShare", "zorvikLogin", "zhuye", "package",
                         "creatInsurance", "checkNum", "getWealth", "getInfo", "regist", "order"}));
  EXPECT_EQ(server.requests().size(), 12);
}

TEST_F(DispatcherTest, OverlayIsLeftToScreensThatShowTheirOwnProgress) {
  service->commitOpenUser({});
  EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr);
  service->createOrder({});
  EXPECT_NE(ProgressHUD::HUDForView(window()), nullptr);
  ASSERT_TRUE(waitForReports(2));
}

TEST_F(DispatcherTest, ADestroyedScreenReceivesNothing) {
  auto *leaving = new RecordingScreen;
  service->setTarget(leaving);
  service->getInfo({});
  delete leaving;
  ASSERT_TRUE(waitForReports(1));
  EXPECT_EQ(service->target(), nullptr);
  EXPECT_EQ(screen.callbacks(), 0);
}

TEST_F(DispatcherTest, VersionCheckComparesVersionsAsText) {
  struct Case {
    QString local;
    QVariant required;
    QString expected;  // result code, or "forced"
  };
  const std::vector<Case> cases = {
      {"2.0", "2.0", "7777"},
      {"1.9", "2.0", "forced"},
      {"2.1", "2.0", "4444"},
      {"10.0", "2.0", "forced"},
      {"1.0", QVariant::fromValue(nullptr), "4444"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.local.toStdString());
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
      EXPECT_FALSE(screen.finished.first().contains("MESSAGE_OBJECT"));
      EXPECT_TRUE(system.exitStatuses.isEmpty());
    }
  }
  screen.finished.clear();
  server.setOverride("c0001", {.reply = reply("0006", "已是最新")});
  service->updateVersion({});
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.finished.size() == 1; }, 10000));
  EXPECT_EQ(screen.finished.first().value("errorCode").toString(), "0006");

  server.setOverride("c0001", {.reply = reply("0001", "过期")});
  const int before = service->reports;
  service->updateVersion({});
  ASSERT_TRUE(waitForReports(before + 1));
  EXPECT_EQ(alertTexts(), QStringList{"103|提示|Session 过期，请重新登陆！|确定"});
  EXPECT_EQ(screen.finished.size(), 1);
  EXPECT_TRUE(screen.failed.isEmpty());
}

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

TEST_F(DispatcherTest, BackgroundVersionCheckWithoutUpgradeSignsInSilently) {
  Keychain::useMemoryStore(true);
  UserDefaults::standard().setObject("QA_agent01", "UserName");
  Keychain::writeItem("PassWord", "pw-123");
  QCoreApplication::setApplicationVersion("2.1");
  server.setOverride(
      "c0001", {.reply = reply("0000", "成功", QVariantMap{{"requiredVersion", "2.0"}, {"version", "2.1"}})});
  // The sign-in goes out on the main instance, made once per process.
  bussineDataService::sharedDataService().setServersUrl(bussineDataService::mainProductionUrl());
  service->updateVersion({{"isHouTai", true}});
  ASSERT_TRUE(server.waitForRequests(2, 10000));
  const auto login = server.requests().at(1);
  EXPECT_EQ(login.bizCode, "c0003");
  const QVariantMap body = login.envelope.value("body").toMap();
  EXPECT_EQ(body.value("userCode").toString(), "agent01");
  EXPECT_EQ(body.value("passWd").toString(), "pw-123");
  EXPECT_EQ(screen.callbacks(), 0);
  Keychain::useMemoryStore(false);
}

TEST_F(DispatcherTest, DateRuleChoosesTheMainEndpointOnceAtCreation) {
  Clock::setNow(QDateTime(QDate(2015, 9, 29), QTime(23, 59)));
  bussineDataService before(bussineDataService::Server::Main);
  EXPECT_EQ(before.serversUrl(), "http://test-server.invalid:8080//mapp/json.do");
  Clock::setNow(QDateTime(QDate(2015, 9, 30), QTime(0, 0)));
  EXPECT_EQ(before.serversUrl(), "http://test-server.invalid:8080//mapp/json.do");  // kept
  bussineDataService onTheDay(bussineDataService::Server::Main);
  EXPECT_EQ(onTheDay.serversUrl(), server.baseUrl() + "/mapp/json.do");
  bussineDataService second(bussineDataService::Server::Second);
  EXPECT_EQ(second.serversUrl(), server.baseUrl() + "qlmapp_web//mapp/json.do");
  Clock::setNow(QDateTime(QDate(2016, 1, 1), QTime(0, 5)));
  EXPECT_EQ(onTheDay.getLoctionTime(), "20160101");
}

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

  UserDefaults::standard().setObject("sess-1", "sessionId");
  service->getProducts({});
  ASSERT_TRUE(waitForReports(2));
  requests = server.requests();
  EXPECT_TRUE(requests[1].path.endsWith("/mapp/json.do"));
  EXPECT_EQ(requests[1].bizCode, "qm0010");  // decoded: sent compressed
  EXPECT_EQ(requests[1].headers.value("cookie"), "sess-1");
}

TEST_F(DispatcherTest, SecondInstanceReachesItsOwnTarget) {
  CountingService second(bussineDataService::Server::Second);
  RecordingScreen shareScreen;
  second.setTarget(&shareScreen);
  second.zorvikShare({});
  ASSERT_TRUE(QTest::qWaitFor([&] { return second.reports == 1; }, 10000));
  ASSERT_EQ(shareScreen.finished.size(), 1);
  EXPECT_EQ(shareScreen.finished.first().value("bussineCode").toString(), "q0005");
  EXPECT_EQ(server.requests().first().path, "/qlmapp_web//mapp/json.do");
  EXPECT_EQ(screen.callbacks(), 0);
}

TEST_F(DispatcherTest, DoubleTapOnTheOverlayCancelsTheMainInstancesRequest) {
  bussineDataService &shared = bussineDataService::sharedDataService();
  shared.setServersUrl(bussineDataService::mainProductionUrl());
  shared.setTarget(&screen);
  server.setOverride("qm0010", {.delayMs = 300});
  shared.getProducts({});
  ProgressHUD *hud = ProgressHUD::HUDForView(window());
  ASSERT_NE(hud, nullptr);
  QTest::mouseDClick(hud->cancelStrip(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(ProgressHUD::HUDForView(window()), nullptr);
  ASSERT_TRUE(server.waitForRequests(1, 10000));
  // The server answers later; nothing of it reaches the screen. A second
  // request on another instance shows the loop has run past that answer.
  server.clearOverrides();
  service->getInfo({});
  ASSERT_TRUE(waitForReports(1));
  QTest::qWait(0);
  EXPECT_EQ(screen.finished.size(), 1);
  EXPECT_EQ(screen.finished.first().value("bussineCode").toString(), "c0005");
  shared.setTarget(nullptr);
}
