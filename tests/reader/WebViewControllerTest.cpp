#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QUrlQuery>
#include <functional>
#include <memory>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/PopoverListView.h"
#include "platform/ui/WebView.h"
#include "reader/ReaderScreens.h"
#include "reader/WebViewController.h"
#include "reader/simulated/SimulatedBleCentral.h"
#include "shell/AppDelegate.h"
#include "shell/ShowWebVC.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RegisteredScreenChecks.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WebPageScripts.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/QVRPopListView.h"
#include "tools/TitleBar.h"

namespace {

const QString kChannel = QStringLiteral("QD4401060023");
// A holder whose name the page must get exactly as the card has it.
const QString kQuotedName = QStringLiteral("欧阳\"娜\\娜");

// The quick order page on a stack, signed in, talking to the stand-in's web
// entry and mall, with its reader driver over simulated readers whose waits
// run their schedules at once.
class WebViewControllerTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenStackTest::SetUp());
    Clock::setAutoAdvance(true);
    Clock::setNow(QDateTime(QDate(2016, 3, 1), QTime(10, 0)));
    // The configuration's form of an endpoint: a base ending in "/".
    bussineDataService::sharedDataService().setServersUrl(server.baseUrl() + "/mapp/json.do");
    Config::shared().set("server/main_production", server.baseUrl());
    reader = std::make_shared<SimulatedReader>();
    reader->card.name = kQuotedName;
    const QString tablePath = Paths::libraryDir() + QStringLiteral("/handshake-table.bin");
    ASSERT_TRUE(reader->table.save(tablePath));
    Config::shared().set(QStringLiteral("reader/handshake_table"), tablePath);
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral("S-77"), QStringLiteral("sessionId"));
    defaults.setObject(kChannel, QStringLiteral("qq"));
    defaults.setObject(QStringLiteral("广州\"市"), QStringLiteral("currentCity"));
    ScreenRegistry::registerScreen("ShowWebVC", [this](const QVariantMap &arguments) {
      browsed << arguments.value(ScreenRegistry::kUrlStrArgument).toString();
      return new ViewController();
    });
  }
  void TearDown() override {
    Clock::removeAlarm(recorder);
    Clock::removeAlarm(spinnerWatch);
    closePages();
    ScreenRegistry::unregisterScreen("ShowWebVC");
    for (const char *key : {"sessionid", "sessionId", "qq", "currentCity"})
      UserDefaults::standard().removeObjectForKey(key);
    Clock::setAutoAdvance(false);
    Clock::setNow(std::nullopt);
    Config::shared().reload();
    ScreenStackTest::TearDown();
  }

  // Pushed as the tools tab pushes it; its Bluetooth finds `readers`.
  WebViewController *openPage(QList<std::shared_ptr<SimulatedReader>> readers = {}) {
    auto central = std::make_unique<SimulatedBleCentral>();
    for (const auto &each : readers) central->addPeripheral(each);
    this->central = central.get();
    auto *page = new WebViewController(std::move(central));
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, false);
    return page;
  }
  // Until the mall page shows and has heard its city.
  static bool waitForMallPage(WebViewController *page) {
    return waitForPageAnswer(
        page->webView(), "window.locationCalls || 0", [](const QVariant &calls) { return calls.toInt() > 0; },
        kWaitMs);
  }
  static QString shown(WebViewController *page, const QString &id) {
    return evaluateInPage(page->webView(),
                          QStringLiteral("document.getElementById('%1').textContent").arg(id))
        .toString();
  }
  static void click(WebViewController *page, const QString &id) {
    page->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(id));
  }
  // Chooses the first reader of the open list; the read follows the link.
  static void chooseFirstReader(WebViewController *page) {
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->qvr() != nullptr; }, kWaitMs));
    page->sureDoneWith(page->qvr()->dateData().value(0).toMap());
  }
  // Reads the card from the page's link and waits until the page shows it.
  void readIntoPage(WebViewController *page) {
    click(page, "read-a");
    ASSERT_NO_FATAL_FAILURE(chooseFirstReader(page));
    waitForCardInPage(page);
  }
  void waitForCardInPage(WebViewController *page) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(page, "custId") == reader->card.idNum; }, kWaitMs));
  }

  // Keeps every text overlay that shows while the waits run, looking every
  // 50 ms of their time (an overlay may be hidden again before the wait ends).
  void recordOverlays() {
    recorder = Clock::addAlarm(Clock::elapsedMs() + 50, [this] {
      for (const QString &text : overlayTexts()) {
        if (!seen.contains(text)) seen << text;
      }
      recordOverlays();
    });
  }

  // Runs `act` once, at the first look (every 50 ms of the waits' time) that
  // finds the page's spinner up: during the search, or in the pause after a
  // read, once the read has let the reader go.
  void whileTheSpinnerShows(WebViewController *page, bool afterTheRead, std::function<void()> act,
                            bool linkWasUp = false) {
    const QPointer<WebViewController> alive(page);
    spinnerWatch = Clock::addAlarm(Clock::elapsedMs() + 50, [=, this] {
      if (!alive) return;
      const bool linkUp = alive->tools()->connectStatus();
      const bool waiting = !afterTheRead || (linkWasUp && !linkUp);
      if (waiting && requestRunning())
        act();
      else
        whileTheSpinnerShows(alive, afterTheRead, act, linkWasUp || linkUp);
    });
  }
  // Clicks "=a" and, for a read, chooses the reader the search found.
  void startReading(WebViewController *page, bool read) {
    click(page, "read-a");
    if (!read) return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->qvr() != nullptr; }, kWaitMs));
    page->sureDoneWith(page->qvr()->dateData().value(0).toMap());
  }

  std::shared_ptr<SimulatedReader> reader;
  SimulatedBleCentral *central = nullptr;
  QStringList browsed;
  QStringList seen;
  Clock::AlarmId recorder = 0;
  Clock::AlarmId spinnerWatch = 0;
};

TEST_F(WebViewControllerTest, OpensTheQuickOrderThroughTheWebEntry) {
  WebViewController *page = openPage();
  ASSERT_TRUE(waitForMallPage(page));
  EXPECT_EQ(page->URL(), server.baseUrl() + "showProSimDetForApp.do?server_type=0&developId=" + kChannel);
  const devserver::RecordedRequest entry = server.requests().first();
  EXPECT_TRUE(entry.path.endsWith("/mapp/appweb.do")) << entry.path.toStdString();
  EXPECT_EQ(entry.rawBody, "sessionId=S-77&destUrl=" + ShowWebVC::encodeURL(page->URL()).toUtf8());
  EXPECT_EQ(shown(page, "channel"), kChannel);
  EXPECT_FALSE(AppDelegate::shareMyApplication().isSeleat());

  EXPECT_EQ(page->webView()->frame(), QRectF(0, 44, 375, 667 - 44));
  EXPECT_FALSE(page->webView()->showsScrollIndicators());
  EXPECT_EQ(page->titleBar()->frame(), QRectF(0, 20, 375, 44));
  EXPECT_FALSE(page->titleBar()->isShowHome());
  EXPECT_GT(page->view()->children().indexOf(page->titleBar()),
            page->view()->children().indexOf(page->webView()));
}

TEST_F(WebViewControllerTest, TheCityReachesThePageAfterEveryLoad) {
  WebViewController *page = openPage();
  ASSERT_TRUE(waitForMallPage(page));
  EXPECT_EQ(shown(page, "city"), "广州\"市");
  // Absent, the city goes as the empty text, to the new page of the next load.
  UserDefaults::standard().removeObjectForKey("currentCity");
  page->webView()->evaluateJavaScript("window.before = true; location.reload()");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return evaluateInPage(page->webView(),
                              "!window.before && window.locationCalls === 1 && "
                              "document.getElementById('city').textContent === ''")
            .toBool();
      },
      kWaitMs));
}

// The web engine's error text is outside text: it may quote a number or
// carry a line break.
TEST_F(WebViewControllerTest, ALoadErrorIsLoggedWithoutNumbersOrControlCharacters) {
  WebViewController *page = openPage();
  ASSERT_TRUE(waitForMallPage(page));
  LogCapture log;
  page->webView_didFailLoadWithError(*page->webView(),
                                     "net::ERR_FAILED at 139-1234-5678\n简易下单: forged\x1b[2J");
  EXPECT_EQ(
      log.lines,
      QStringList{"简易下单: the page did not load: net::ERR_FAILED at ***\\n简易下单: forged\\x1b[2J"});
  EXPECT_EQ(overlayTexts(), QStringList{"加载出错"});
}

TEST_F(WebViewControllerTest, WithoutSignInNothingIsSent) {
  UserDefaults::standard().removeObjectForKey("sessionId");
  WebViewController *page = openPage();
  EXPECT_EQ(visibleAlertSummaries(), QStringList({"0|提示|请先登录|确定"}));
  // A send would have given the view its request at once.
  QCoreApplication::processEvents();
  EXPECT_TRUE(page->webView()->request().url.isEmpty());
  EXPECT_TRUE(server.requests().isEmpty());
}

// The gate asks for the session the web entry posts; the mine tab's own
// key alone would open the mall without the agent's session.
TEST_F(WebViewControllerTest, TheSignInGateLooksAtTheSessionThatIsPosted) {
  const struct {
    const char *name;
    const char *sessionId;  // nullptr: absent
    const char *mineTabSession;
    bool opens;
  } rows[] = {
      {"signed in", "S-77", nullptr, true},
      {"only the mine tab's key", nullptr, "S-77", false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    closePages();
    qDeleteAll(AlertView::visibleAlerts());
    server.clearRequests();
    UserDefaults &defaults = UserDefaults::standard();
    for (const auto &[key, value] :
         {std::pair{"sessionId", row.sessionId}, {"sessionid", row.mineTabSession}}) {
      if (value)
        defaults.setObject(QString::fromUtf8(value), key);
      else
        defaults.removeObjectForKey(key);
    }
    WebViewController *page = openPage();
    if (row.opens) {
      ASSERT_TRUE(waitForMallPage(page));
      EXPECT_EQ(server.requests().first().rawBody,
                "sessionId=S-77&destUrl=" + ShowWebVC::encodeURL(page->URL()).toUtf8());
      EXPECT_TRUE(visibleAlertSummaries().isEmpty());
    } else {
      EXPECT_EQ(visibleAlertSummaries(), QStringList({"0|提示|请先登录|确定"}));
      // A send would have given the view its request at once.
      QCoreApplication::processEvents();
      EXPECT_TRUE(page->webView()->request().url.isEmpty());
      EXPECT_TRUE(server.requests().isEmpty());
    }
  }
}

// What each link does, by where it leads and where the page showing is: the
// reading and completion links act on the mall's own site only.
TEST_F(WebViewControllerTest, LoadDecisions) {
  WebViewController *page = openPage();
  ASSERT_TRUE(waitForMallPage(page));
  WebView elsewhere;
  elsewhere.loadRequest(WebRequest::get(QUrl("about:blank")));
  const QString mall = server.baseUrl();
  const QString other = "http://localhost:" + QString::number(server.port()) + "/";
  const struct {
    const char *name;
    QString link;
    bool fromMall;
    bool loads;
    bool searches;
    bool browses;
  } rows[] = {
      {"ends in =a", mall + "showProSimDetForApp.do?read=a", true, false, true, false},
      {"ends in =b", mall + "x.do?k=b", true, false, true, false},
      {"=a in the middle", mall + "wap/plain.html?mode=a&page=2", true, true, false, false},
      {"completion", mall + "wap/emallcardorder/completion.do?orderCode=M1", true, false, false, true},
      {"plain", mall + "wap/plain.html", true, true, false, false},
      {"=a of another host", other + "showProSimDetForApp.do?read=a", true, false, false, false},
      {"=a of another scheme", "https://127.0.0.1:" + QString::number(server.port()) + "/x.do?read=a", true,
       false, false, false},
      {"completion of another host", other + "wap/emallcardorder/completion.do?orderCode=M1", true, false,
       false, false},
      {"=a from a page elsewhere", mall + "showProSimDetForApp.do?read=a", false, false, false, false},
      {"completion from a page elsewhere", mall + "wap/emallcardorder/completion.do?orderCode=M1", false,
       false, false, false},
      {"plain from a page elsewhere", mall + "wap/plain.html", false, true, false, false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    browsed.clear();
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    WebView &from = row.fromMall ? *page->webView() : elsewhere;
    EXPECT_EQ(page->webView_shouldStartLoadWithRequest_navigationType(from, WebRequest::get(QUrl(row.link)),
                                                                      NavigationType::LinkClicked),
              row.loads);
    QCoreApplication::processEvents();  // a search starts after the decision; no reader is there
    EXPECT_EQ(overlayTexts().contains("搜索不到蓝牙,请重试"), row.searches);
    EXPECT_EQ(browsed, row.browses ? QStringList{row.link} : QStringList{});
    if (row.browses) {
      EXPECT_TRUE(nav->topViewController()->hidesBottomBarWhenPushed());
      nav->popViewControllerAnimated(false);
    }
    EXPECT_EQ(nav->topViewController(), page);
  }
}

// "=a" on the page: search, choose, connect, read; the page gets the holder
// exactly, the reader is let go and its lost link is not shown.
TEST_F(WebViewControllerTest, AReadFillsThePageAndLetsTheReaderGo) {
  auto nameless = std::make_shared<SimulatedReader>();
  nameless->identifier = "66:55:44:33:22:11";
  nameless->peripheralName.clear();
  nameless->advertisedName.clear();
  WebViewController *page = openPage({reader, nameless});
  ASSERT_TRUE(waitForMallPage(page));

  click(page, "read-b");
  ASSERT_TRUE(QTest::qWaitFor([page] { return page->qvr() != nullptr; }, kWaitMs));
  EXPECT_EQ(page->qvr()->dateData().size(), 1);  // the nameless device is left out
  EXPECT_EQ(page->qvr()->frame().size(), QSizeF(200, 105));
  recordOverlays();
  page->sureDoneWith(page->qvr()->dateData().value(0).toMap());
  ASSERT_NO_FATAL_FAILURE(waitForCardInPage(page));
  EXPECT_EQ(page->qvr(), nullptr);
  EXPECT_EQ(shown(page, "custName"), kQuotedName);
  EXPECT_EQ(evaluateInPage(page->webView(), "window.refreshCalls").toInt(), 1);
  EXPECT_FALSE(page->tools()->connectStatus());
  EXPECT_FALSE(page->failStat());
  EXPECT_EQ(seen, QStringList({"链接蓝牙读卡器成功"}));  // the lost link of the read's end is not shown
  EXPECT_FALSE(overlayTexts().contains("加载出错"));     // the kept link is no failed load

  // A later real connection failure is shown again.
  reader->handshake = SimulatedReader::Handshake::Wrong;
  click(page, "read-a");
  ASSERT_NO_FATAL_FAILURE(chooseFirstReader(page));
  EXPECT_TRUE(QTest::qWaitFor([] { return overlayTexts().contains("链接蓝牙读卡器失败,请重试"); }, kWaitMs));
}

TEST_F(WebViewControllerTest, AFailedReadShowsOnlyItsOwnFailureAndTheNextFailureShows) {
  reader->cardPresent = false;
  WebViewController *page = openPage({reader});
  ASSERT_TRUE(waitForMallPage(page));
  click(page, "read-a");
  recordOverlays();
  ASSERT_NO_FATAL_FAILURE(chooseFirstReader(page));
  ASSERT_TRUE(QTest::qWaitFor([] { return overlayTexts().contains("读取身份证信息失败，请重试"); }, kWaitMs));
  EXPECT_EQ(overlayTexts(), QStringList({"读取身份证信息失败，请重试"}));
  EXPECT_EQ(seen, QStringList({"链接蓝牙读卡器成功"}));
  EXPECT_FALSE(page->tools()->connectStatus());
  EXPECT_FALSE(page->failStat());
  EXPECT_EQ(shown(page, "custId"), "");

  // A real connection failure next is shown.
  ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
  reader->handshake = SimulatedReader::Handshake::Wrong;
  click(page, "read-a");
  ASSERT_NO_FATAL_FAILURE(chooseFirstReader(page));
  EXPECT_TRUE(QTest::qWaitFor([] { return overlayTexts().contains("链接蓝牙读卡器失败,请重试"); }, kWaitMs));
}

// A page closed while a reader command or the pause after a read waits is
// left alone: the steps still to come find it gone and stop.
TEST_F(WebViewControllerTest, APageClosedWhileTheReaderWaitsIsLeftAlone) {
  const struct {
    const char *name;
    bool inThePauseAfterTheRead;
  } rows[] = {{"during the search", false}, {"in the pause after the read", true}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    WebViewController *page = openPage({reader});
    ASSERT_TRUE(waitForMallPage(page));
    const QPointer<WebViewController> alive(page);
    BleTool *tool = page->tools();
    bool linkWasUp = false;
    bool closed = false;
    // Looks every 50 ms of the waits' time, which moves only inside them.
    std::function<void()> watch = [&] {
      if (!alive) return;
      if (row.inThePauseAfterTheRead) {
        linkWasUp = linkWasUp || tool->connectStatus();
        if (!linkWasUp || tool->connectStatus()) {
          Clock::addAlarm(Clock::elapsedMs() + 50, watch);
          return;
        }
      }
      nav->popViewControllerAnimated(false);
      delete page->view();  // the screen with it
      closed = true;
    };
    click(page, "read-a");
    if (row.inThePauseAfterTheRead) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return page->qvr() != nullptr; }, kWaitMs));
      Clock::addAlarm(Clock::elapsedMs() + 50, watch);
      page->sureDoneWith(page->qvr()->dateData().value(0).toMap());
    } else {
      Clock::addAlarm(Clock::elapsedMs() + 50, watch);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_EQ(ApplicationWindow::shared().findChild<PopoverListView *>(), nullptr);
    EXPECT_FALSE(overlayTexts().contains("读取身份证信息失败，请重试"));
  }
}

// A page that goes while its spinner shows (a key-mode link puts a new tab
// frame in the window) takes the spinner with it: the new frame gets touches.
TEST_F(WebViewControllerTest, APageGoneWhileItsSpinnerShowsLeavesTheWindowToTouches) {
  const struct {
    const char *name;
    bool inThePauseAfterTheRead;
  } rows[] = {{"during the search", false}, {"in the pause after the read", true}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    WebViewController *page = openPage({reader});
    ASSERT_TRUE(waitForMallPage(page));
    const QPointer<WebViewController> alive(page);
    QPointer<View> newFrame;
    whileTheSpinnerShows(page, row.inThePauseAfterTheRead, [this, &newFrame] {
      home = new ViewController();
      nav = new NavigationController(home);
      nav->setNavigationBarHidden(true);
      ViewController::setRootViewController(nav);
      newFrame = home->view();
    });
    ASSERT_NO_FATAL_FAILURE(startReading(page, row.inThePauseAfterTheRead));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, kWaitMs));
    ASSERT_FALSE(newFrame.isNull());
    EXPECT_FALSE(requestRunning());
    EXPECT_TRUE(ProgressHUD::allHUDsForView(&ApplicationWindow::shared()).isEmpty());
    auto *button = new Button(QRectF(100, 200, 120, 60), newFrame);
    button->show();
    bool tapped = false;
    button->addTarget(Button::Event::TouchUpInside, [&tapped] { tapped = true; });
    tap(button);
    EXPECT_TRUE(tapped);
  }
}

// The page hides the overlays it showed, never another screen's shown on top
// of them meanwhile.
TEST_F(WebViewControllerTest, AnotherScreensOverlayShownMeanwhileStays) {
  const struct {
    const char *name;
    bool inThePauseAfterTheRead;
  } rows[] = {{"during a search that finds nothing", false}, {"in the pause after the read", true}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    closePages();
    WebViewController *page =
        openPage(row.inThePauseAfterTheRead ? QList{reader} : QList<decltype(reader)>{});
    ASSERT_TRUE(waitForMallPage(page));
    QPointer<ProgressHUD> other;
    whileTheSpinnerShows(page, row.inThePauseAfterTheRead, [&other] {
      other = ProgressHUD::showHUDAddedTo(&ApplicationWindow::shared(), false);
    });
    ASSERT_NO_FATAL_FAILURE(startReading(page, row.inThePauseAfterTheRead));
    if (row.inThePauseAfterTheRead)
      ASSERT_NO_FATAL_FAILURE(waitForCardInPage(page));
    else
      ASSERT_TRUE(QTest::qWaitFor([] { return overlayTexts().contains("搜索不到蓝牙,请重试"); }, kWaitMs));
    ASSERT_FALSE(other.isNull());
    EXPECT_FALSE(other->isHiding());
    // The page's own spinner is gone: the other screen's is the only one.
    QList<ProgressHUD *> spinners = ProgressHUD::allHUDsForView(&ApplicationWindow::shared());
    spinners.removeIf([](ProgressHUD *hud) { return hud->mode() != ProgressHUD::Mode::Indeterminate; });
    EXPECT_EQ(spinners, QList<ProgressHUD *>{other.data()});
  }
}

// A page that went to another site hears nothing of the card or the city.
TEST_F(WebViewControllerTest, APageThatLeftTheMallGetsNothing) {
  devserver::DevServer otherSite;
  ASSERT_GT(otherSite.start(), 0);
  WebViewController *page = openPage();
  ASSERT_TRUE(waitForMallPage(page));
  page->webView()->evaluateJavaScript(QStringLiteral("location.href = '%1'")
                                          .arg(otherSite.baseUrl() + "showProSimDetForApp.do?server_type=0"));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return page->webView()->request().url.port() == otherSite.port(); }, kWaitMs));
  const QString otherSitePage = QString::number(otherSite.port()) + " complete";
  ASSERT_TRUE(waitForPageAnswer(
      page->webView(), "location.port + ' ' + document.readyState",
      [&](const QVariant &answer) { return answer.toString() == otherSitePage; }, kWaitMs));
  page->fillWebView_CardId("张三", "110101198506150019");
  // Scripts run in order: the answers below come after anything the fill sent.
  EXPECT_EQ(evaluateInPage(page->webView(), "window.refreshCalls").toInt(), 0);
  EXPECT_EQ(evaluateInPage(page->webView(), "window.locationCalls").toInt(), 0);
  EXPECT_EQ(shown(page, "custName"), "");

  // A page that cannot load says so.
  otherSite.stop();
  page->webView()->reload();
  EXPECT_TRUE(QTest::qWaitFor([] { return overlayTexts().contains("加载出错"); }, kWaitMs));
}

// The destination comes from the business endpoint as the server switch
// left it, never from the connector's last address.
TEST_F(WebViewControllerTest, TheDestinationFollowsTheBusinessEndpoint) {
  const struct {
    QString endpoint;
    const char *channel;  // nullptr: absent
    QString destination;
  } rows[] = {
      {"http://prod.test//mapp/json.do", "ch1",
       "http://prod.test/showProSimDetForApp.do?server_type=0&developId=ch1"},
      {"http://10.0.0.5:8080//mapp/json.do", nullptr,
       "http://10.0.0.5:8080/showProSimDetForApp.do?server_type=0&developId="},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.endpoint.toStdString());
    bussineDataService::sharedDataService().setServersUrl(row.endpoint);
    if (row.channel)
      UserDefaults::standard().setObject(QString(row.channel), "qq");
    else
      UserDefaults::standard().removeObjectForKey("qq");
    EXPECT_EQ(WebViewController::destinationAddress(), row.destination);
  }

  // After a payment-address request the connector holds the payment server's address.
  bussineDataService &service = bussineDataService::sharedDataService();
  service.setServersUrl(server.baseUrl() + "/mapp/json.do");
  UserDefaults::standard().setObject(kChannel, "qq");
  service.paymentUrl_url_key({{"order_code", "Q20160301001"}}, server.baseUrl() + "payment/submit.do",
                             "orderNo");
  ASSERT_TRUE(waitForAnswers(1));
  ASSERT_EQ(service.httpCnctor().serviceUrl, server.baseUrl() + "payment/submit.do");
  server.clearRequests();
  WebViewController *page = openPage();
  ASSERT_TRUE(waitForMallPage(page));
  EXPECT_EQ(page->URL(), server.baseUrl() + "showProSimDetForApp.do?server_type=0&developId=" + kChannel);
  const QUrlQuery body(QString::fromUtf8(server.requests().first().rawBody));
  EXPECT_EQ(body.queryItemValue("destUrl", QUrl::FullyDecoded), page->URL());
}

// Each state of the Bluetooth central, told to the page, shows its text for
// a while; a state the phone does not number shows an empty text overlay.
TEST_F(WebViewControllerTest, TheCentralsStateShowsInATextOverlay) {
  WebViewController *page = openPage();
  const struct {
    int state;
    const char *text;
  } rows[] = {
      {0, "初始化中，请稍后……"},
      {1, "设备不支持状态，过会请重试……"},
      {2, "设备未授权状态，过会请重试……"},
      {3, "设备未授权状态，过会请重试……"},
      {4, "尚未打开蓝牙，请在设置中打开……"},
      {5, "蓝牙已经成功开启，稍后……"},
      {6, ""},
      {-1, ""},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.state);
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    page->centralManagerDidUpdateState(row.state);
    EXPECT_EQ(overlayTexts(), QStringList{QString::fromUtf8(row.text)});
  }
  EXPECT_TRUE(QTest::qWaitFor([] { return overlayTexts().isEmpty(); }, kWaitMs)) << "hidden after a while";
}

TEST_F(WebViewControllerTest, OpenedByNameFromTheToolsTab) {
  registerReaderScreens();
  expectRegisteredScreenWithTitle("WebViewController", "简易下单");
}

TEST_F(WebViewControllerTest, ScreenshotsWithTheCardRead) {
  for (const QSize size : {QSize(375, 667), QSize(320, 568)}) {
    SCOPED_TRACE(size.width());
    closePages();
    ApplicationWindow::setScreenSize(size);
    makeStack();
    WebViewController *page = openPage({reader});
    ASSERT_TRUE(waitForMallPage(page));
    ASSERT_NO_FATAL_FAILURE(readIntoPage(page));
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    // The card's fields were filled after the page was first drawn.
    ASSERT_TRUE(waitForPageSettled(page->webView()));
    EXPECT_EQ(page->titleBar()->frame(), QRectF(0, 20, size.width(), 44));
    EXPECT_EQ(page->webView()->frame(), QRectF(0, 44, size.width(), size.height() - 44));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("simple-order-%1").arg(size.width())));
  }
}

}  // namespace
