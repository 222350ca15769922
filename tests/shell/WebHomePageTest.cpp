/*
 * Tests the web home screen, a FirstVC held inside a TopVC frame, against a local recording
 * server. The screen is covered here from the first-launch cover and version check through store
 * lookup, crash-report upload, signed-in page loading, link routing, home data layout and
 * failures, the banner timer, pull-to-refresh, the side list and the decompression helper. SetUp
 * points the data service and config addresses at the server, forces reachability on, registers a
 * named login screen and shows a 320x568 window; TearDown undoes those steps. Tests call open() to
 * make a TopVC and its navigation controller the root, then drive FirstVC methods and check
 * recorded business codes, alerts and frames. Cases inside one test call clearWindow between runs
 * so each open starts from an empty window.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Reachability.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WebView.h"
#include "protocol/ZlibCodec.h"
#include "protocol/bussineDataService.h"
#include "shell/FirstVC.h"
#include "shell/ScreenRegistry.h"
#include "shell/TopVC.h"
#include "shell/webVC.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/ClockHeldStill.h"
#include "tests/support/RecordingSystemServices.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestHome.h"
#include "tests/support/WebPageScripts.h"
#include "tests/support/shell/StandInServerTest.h"
#include "tools/CustomPageControl.h"
#include "tools/MyOvrRefreshTableHeaderView.h"

namespace {

// Only valid arguments become keys, so passing QVariant() leaves a key out entirely.
// QVariant::fromValue(nullptr) is valid and is inserted, which lets cases tell an absent key from
// a JSON null.
QVariantMap homeItem(const QVariant &name, const QVariant &picture, const QVariant &link) {
  QVariantMap item;
  if (name.isValid()) item.insert(QStringLiteral("name"), name);
  if (picture.isValid()) item.insert(QStringLiteral("ptPath"), picture);
  if (link.isValid()) item.insert(QStringLiteral("clickUrl"), link);
  return item;
}

// The web home page in its frame, at the root of the window's stack as a
// screen opened by name, against the stand-in server.
class WebHomePageTest : public StandInServerTest {
 protected:
  // The assert stops SetUp when the server fails to start, so no later step points at a dead
  // address. Both config addresses are set to the server base, so the signed-in page and the store
  // lookup also reach it. The reachability override keeps refreshes from being dropped; the pull
  // test turns it off on purpose. Alerts left by an earlier test are deleted so that onlyAlert()
  // sees only this test's alerts.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startServer());
    useFreshAppDataDir();
    pointAt(service(), server.baseUrl() + "mapp/json.do");
    Config::shared().set(QStringLiteral("web/o2o_site_url"), server.baseUrl());
    Config::shared().set(QStringLiteral("appstore/lookup_url"), server.baseUrl());
    Reachability::setOverride(true);
    ScreenRegistry::registerScreen(QStringLiteral("WebLoginVC"),
                                   [] { return new NamedScreen(QStringLiteral("WebLoginVC")); });
    ApplicationWindow::setScreenSize({320, 568});
    ApplicationWindow::shared().show();
    qDeleteAll(AlertView::visibleAlerts());
  }
  // Covers are direct children of the window, so they are deleted on their own after clearWindow,
  // as the tests also do between cases. The target is cleared only when one is set. Reloading
  // Config drops the addresses set in SetUp. Tests that switch to the virtual clock get the real
  // clock back here.
  void TearDown() override {
    clearWindow();
    for (ImageView *cover : covers()) delete cover;
    restoreServers();
    service().setHasLogIn(false);
    if (service().target() != nullptr) service().setTarget(nullptr);
    ScreenRegistry::unregisterScreen(QStringLiteral("WebLoginVC"));
    Reachability::setOverride(std::nullopt);
    Config::shared().reload();
    Clock::setVirtual(false);
    resetWindow();
  }

  static bussineDataService &service() { return bussineDataService::sharedDataService(); }
  // The crash report file lives in Documents. FirstVC uploads it and removes it only after the
  // upload is taken.
  static QString reportPath() { return Paths::inDocuments(QStringLiteral("Exception.txt")); }
  // Any old file is removed first. A nullopt then leaves no file at all, while an empty QByteArray
  // leaves an empty file; the crash-report test needs both cases. The ASSERT returns only from
  // this helper on failure.
  static void writeReport(const std::optional<QByteArray> &text) {
    QFile::remove(reportPath());
    if (!text) return;
    QDir().mkpath(QFileInfo(reportPath()).path());
    QFile file(reportPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*text);
  }
  // Only direct children of the window that carry kCoverTag are counted, so cover-tagged views
  // deeper in the tree are not found.
  static QList<ImageView *> covers() {
    QList<ImageView *> found;
    for (ImageView *image :
         ApplicationWindow::shared().findChildren<ImageView *>(QString(), Qt::FindDirectChildrenOnly)) {
      if (image->tag() == FirstVC::kCoverTag) found.append(image);
    }
    return found;
  }
  // This counts GET requests to the store lookup path and shows whether the store check ran.
  int lookups() const {
    int count = 0;
    for (const devserver::RecordedRequest &request : server.getRequests())
      if (request.path == QLatin1String("/cn/lookup")) ++count;
    return count;
  }

  // The frame on a stack of its own, as a screen opened by name; "isFirst"
  // as given (absent when nothing). With "yes" the store check runs: its end
  // is waited for.
  TopVC *open(const std::optional<QString> &isFirst = QStringLiteral("yes")) {
    // A nullopt removes the key instead of storing an empty value, which is how the "never opened"
    // case is reached.
    if (isFirst)
      UserDefaults::standard().setObject(*isFirst, QStringLiteral("isFirst"));
    else
      UserDefaults::standard().removeObjectForKey(QStringLiteral("isFirst"));
    top = new TopVC();
    // Calling view() forces the view to load, and with it the FirV child that the spy below needs.
    top->view();
    EXPECT_NE(top->FirV(), nullptr);
    // The spy is attached before the navigation controller becomes root, so a storeCheckEnded
    // emitted when the page first appears is not missed.
    storeChecks = std::make_unique<QSignalSpy>(top->FirV(), &FirstVC::storeCheckEnded);
    auto *navigation = new NavigationController(top);
    ViewController::setRootViewController(navigation);
    EXPECT_TRUE(QTest::qWaitFor([&] { return top->FirV()->isViewLoaded() && top->FirV()->view()->isVisible(); }));
    // This flushes events queued by the appearance before the store-check waits or the caller's
    // checks run.
    QCoreApplication::processEvents();
    // Only the exact value "yes" runs the store check; the first test shows that every other value
    // shows the cover instead. The wait covers both the signal and the end of the request, so
    // callers may read recorded requests right away.
    if (isFirst == QStringLiteral("yes")) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return storeChecks->count() > 0; }, kWaitMs));
      EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    }
    return top;
  }
  FirstVC *first() const { return top->FirV(); }
  NavigationController *pageStack() const { return top->FirNav(); }

  // Asks for the home data as the pull does and waits for the answer.
  void pullForHomeData() {
    // The wait is for one more answer than was recorded before the call, so requests from earlier
    // steps do not satisfy it.
    const int before = static_cast<int>(server.requests().size());
    first()->refreshHomeData();
    ASSERT_TRUE(waitForAnswers(before + 1));
  }
  // The success code "0000" is given with the menuList as passed; an invalid menuList leaves the
  // body without that key.
  void answerHomeData(const QVariant &menuList) {
    QVariantMap body;
    if (menuList.isValid()) body.insert(QStringLiteral("menuList"), menuList);
    server.setOverride(QStringLiteral("c0002"), answer(QStringLiteral("0000"), QStringLiteral("成功"), body));
  }
  // qobject_cast yields null when the top screen is not a webVC, including when it is the root
  // FirstVC itself.
  webVC *pushedPage() const { return qobject_cast<webVC *>(pageStack()->topViewController()); }
  // Popping without animation lets the checks that follow see the root screen at once.
  void backToFirst() { pageStack()->popToRootViewControllerAnimated(false); }

  // The result is null both when no alert shows and when several show.
  static AlertView *onlyAlert() {
    const QList<AlertView *> alerts = AlertView::visibleAlerts();
    return alerts.size() == 1 ? alerts.first() : nullptr;
  }

  // QPointer turns null once the TopVC is destroyed; the test of late replies waits on that.
  QPointer<TopVC> top;
  // open() replaces the spy each time it runs, so it counts only the current frame's store checks.
  std::unique_ptr<QSignalSpy> storeChecks;
  // This records the URLs the code asks the system to open and the exit statuses it asks for, so
  // nothing really opens or exits.
  RecordingSystemServices system;
};

// ---- appearances ----

TEST_F(WebHomePageTest, TheFirstAppearanceCoversTheWindowOnceAndItsTapChecksTheVersion) {
  struct Case {
    const char *name;
    std::optional<QString> isFirst;
    bool cover;
  };
  // Every value but the exact "yes", including an absent key and a different case, is treated as a
  // first launch. After open, the key reads "yes" in every case.
  const Case cases[] = {
      {"never opened", std::nullopt, true},
      {"another value", QStringLiteral("YES"), true},
      {"the launch's NO", QStringLiteral("NO"), true},
      {"opened before", QStringLiteral("yes"), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    open(c.isFirst);
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("isFirst")), "yes");
    // The cover and the store lookup exclude each other: a first launch shows the cover and skips
    // the lookup.
    EXPECT_EQ(covers().size(), c.cover ? 1 : 0);
    EXPECT_EQ(lookups(), c.cover ? 0 : 1);
    EXPECT_EQ(first()->title(), "Quelmara");
    if (c.cover) {
      ImageView *cover = covers().first();
      // The cover sits below a 20-point strip at the top: 568 - 20 = 548 tall, full 320 width.
      EXPECT_EQ(cover->frame(), QRectF(0, 20, 320, 548));
      if (c.isFirst == std::nullopt) {
        EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("web-home-cover")));
      }
      // Tapping the cover sends the version check c0001, and it is the only request recorded.
      tap(cover);
      ASSERT_TRUE(waitForAnswers(1));
      EXPECT_EQ(businessCodes(), QStringList{"c0001"});
      // After the tap the cover fades to near transparency and lets mouse events pass through. So
      // the second tap reaches the page below, and the request count stays at one.
      EXPECT_LT(cover->alpha(), 0.01);
      EXPECT_TRUE(cover->testAttribute(Qt::WA_TransparentForMouseEvents));
      tap(cover);  // gone from touch: the page below takes it
      EXPECT_EQ(server.requests().size(), 1);
      // The cover is a child of the window, so the case removes it itself.
      delete cover;
    }
    clearWindow();
  }
}

// The store's answer: a newer release is offered with its notes; the same
// or none uploads the crash report; silence is a network alert.
TEST_F(WebHomePageTest, TheStoreCheckOffersANewerReleaseOrUploadsTheCrashReport) {
  struct Case {
    const char *name;
    QString storeVersion;  // empty: the lookup fails
    QString alertTitle;
    QString alertMessage;
    QStringList sent;
  };
  // The lookup's version is compared with the installed one. Only "2.1" counts as newer and shows
  // the version in the title with the notes as the message. The same, older and "none" versions
  // upload the report (qzerror) with no alert, and a failed lookup shows the network alert and
  // sends nothing.
  const Case cases[] = {
      {"newer", "2.1", "有新版本V2.1发布，是否升级？", "修复已知问题，提升使用体验。", {}},
      {"the same", "1.0.0", "", "", {"qzerror"}},
      {"older", "0.9", "", "", {"qzerror"}},
      {"no release", "none", "", "", {"qzerror"}},
      {"no answer", "", "提示信息", "网络连接异常！", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.clearOverrides();
    // A report is written for every case so that an upload, when one is due, has content.
    writeReport(QByteArray("boom"));
    if (c.storeVersion.isEmpty()) {
      devserver::ReplyOverride failing;
      failing.httpStatus = 500;
      server.setOverride(QStringLiteral("/cn/lookup"), failing);
    } else {
      server.setStoreRelease(c.storeVersion, server.baseUrl() + "store/app");
    }
    open();
    // The wait runs only when an upload is due. Otherwise open() already waited for the store
    // check to end, and the codes can be read at once.
    if (!c.sent.isEmpty()) {
      ASSERT_TRUE(waitForAnswers(static_cast<int>(c.sent.size())));
    }
    EXPECT_EQ(businessCodes(), c.sent);
    AlertView *alert = onlyAlert();
    if (c.alertTitle.isEmpty()) {
      EXPECT_EQ(alert, nullptr);
    } else {
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(alert->title(), c.alertTitle);
      EXPECT_EQ(alert->message(), c.alertMessage);
    }
    clearWindow();
  }
}

TEST_F(WebHomePageTest, TheStoreUpgradeOpensOnlyAWebPageAndEndsOnlyOnceOneOpened) {
  struct Case {
    const char *name;
    QString page;
    QString button;
    bool opened;
  };
  // Only confirming an https page opens it and then exits with status 0. Declining, or an
  // itms-apps address even when confirmed, opens nothing and does not exit.
  const Case cases[] = {
      {"confirmed", "https://apps.example.com/app/id1", "确认", true},
      {"declined", "https://apps.example.com/app/id1", "取消", false},
      {"not a web page", "itms-apps://apps.example.com/app/id1", "确认", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    system.opened.clear();
    system.exitStatuses.clear();
    server.setStoreRelease(QStringLiteral("3.0"), c.page);
    open();
    AlertView *alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), FirstVC::kStoreUpgradeTag);
    tapAlertButton(alert, c.button);
    // The exit status list is copied into a vector so it can be compared with a brace list.
    EXPECT_EQ(system.opened, c.opened ? QList<QUrl>{QUrl(c.page)} : QList<QUrl>{});
    EXPECT_EQ(std::vector<int>(system.exitStatuses.begin(), system.exitStatuses.end()),
              c.opened ? std::vector<int>{0} : std::vector<int>{});
    clearWindow();
  }
}

// The crash report goes once there is one, with its numbers masked, and
// the file goes only when the server has taken it.
TEST_F(WebHomePageTest, TheCrashReportIsSentMaskedAndRemovedOnlyOnceTaken) {
  struct Case {
    const char *name;
    std::optional<QByteArray> report;
    int uploadStatus;
    bool sent;
    bool kept;
  };
  // A report is sent and then removed only when the upload returns 200. A failed upload sends the
  // report but keeps the file. An empty file is neither sent nor removed, and with no file nothing
  // happens.
  const Case cases[] = {
      {"a report", QByteArray("reason: 13812345678 is not a number\n"), 200, true, false},
      {"the upload fails", QByteArray("reason: lost\n"), 500, true, true},
      {"an empty file", QByteArray(), 200, false, true},
      {"no file", std::nullopt, 200, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.clearOverrides();
    writeReport(c.report);
    // A non-200 status is set on the upload's business code only, so the store lookup still
    // answers normally.
    if (c.uploadStatus != 200) {
      devserver::ReplyOverride failing;
      failing.httpStatus = c.uploadStatus;
      server.setOverride(QStringLiteral("qzerror"), failing);
    }
    open();
    if (c.sent) {
      ASSERT_TRUE(waitForAnswers(1));
    }
    EXPECT_EQ(businessCodes(), c.sent ? QStringList{"qzerror"} : QStringList{});
    if (c.sent) {
      // The body names the device as "iphone", and its content is Log::redactedText of the report.
      // So the eleven-digit number in the first case must not appear in what is sent.
      const QVariantMap body = sentBody(0);
      EXPECT_EQ(body.value("device_info"), "iphone");
      EXPECT_EQ(body.value("error_Content").toString(), Log::redactedText(QString::fromUtf8(*c.report)));
      EXPECT_FALSE(body.value("error_Content").toString().contains("13812345678"));
    }
    EXPECT_EQ(QFile::exists(reportPath()), c.kept);
    // Alerts from any case are deleted before the next case opens.
    qDeleteAll(AlertView::visibleAlerts());
    clearWindow();
  }
}

TEST_F(WebHomePageTest, LaterAppearancesLoadTheAgentsPageOnceSignedIn) {
  open();
  // Before sign-in the web view loads the site root, the configured o2o address.
  EXPECT_TRUE(QTest::qWaitFor([&] { return first()->viewWeb()->request().url == QUrl(server.baseUrl()); }));
  // The name is one segment of the address, whatever it holds.
  UserDefaults::standard().setObject(QStringLiteral("gz/zhang?x#m"), QStringLiteral("UserName"));
  // Characters that would end a segment are encoded: "/" to %2F, "?" to %3F and "#" to %23.
  // Non-ASCII goes as UTF-8 bytes and a space as %20.
  EXPECT_EQ(FirstVC::signedInPageUrl(), server.baseUrl() + "gz%2Fzhang%3Fx%23m");
  UserDefaults::standard().setObject(QStringLiteral("gz_张 xm"), QStringLiteral("UserName"));
  EXPECT_EQ(FirstVC::signedInPageUrl(), server.baseUrl() + "gz_%E5%BC%A0%20xm");

  // Before sign-in the right button opens the WebLoginVC registered in SetUp, and coming back
  // leaves that same button in place.
  Button *login = first()->navigationItem().rightBarButtonItem();
  ASSERT_NE(login, nullptr);
  login->touchUpInside();
  ASSERT_EQ(pageStack()->topViewController()->objectName(), "WebLoginVC");
  backToFirst();
  EXPECT_EQ(first()->navigationItem().rightBarButtonItem(), login);  // not signed in: as it was

  // Pushing and popping another screen makes the home page appear again. Now signed in, it loads
  // signedInPageUrl, compared in its fully encoded form.
  service().setHasLogIn(true);
  pageStack()->pushViewController(new NamedScreen(QStringLiteral("Other")), false);
  backToFirst();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return first()->viewWeb()->request().url.toString(QUrl::FullyEncoded) == FirstVC::signedInPageUrl(); },
      kWaitMs));
  // After sign-in the right button is replaced by a different one, the menu button.
  Button *menu = first()->navigationItem().rightBarButtonItem();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu, login);
  WebView *web = first()->viewWeb();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !web->isLoading(); }, kWaitMs));
  // The page's script counts its header-hiding calls, and one call must follow the load. The page
  // also fills the agent name element with the stored name and a suffix.
  EXPECT_TRUE(QTest::qWaitFor([&] { return evaluateInPage(web, "window.hideHeaderCalls") == 1; }, kWaitMs));
  EXPECT_EQ(evaluateInPage(web, "document.getElementById('agent-name').textContent").toString().toStdString(),
            "gz_张 xm 的店铺");

  // Once only: a later return loads nothing new. The engine asks for the page's
  // icon on its own time after the load, which a busy machine may put here.
  const auto pageLoads = [this] {
    const QList<devserver::RecordedRequest> gets = server.getRequests();
    return std::count_if(gets.begin(), gets.end(), [](const devserver::RecordedRequest &get) {
      return !get.path.endsWith(QLatin1String("/favicon.ico"));
    });
  };
  // A later return with the same sign-in must leave the count unchanged, so the signed-in page is
  // loaded only once.
  const auto pages = pageLoads();
  pageStack()->pushViewController(new NamedScreen(QStringLiteral("Other")), false);
  backToFirst();
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(pageLoads(), pages);
}

// ---- links ----

TEST_F(WebHomePageTest, SiteLinksLoadInPlaceAndOthersOpenAsPagesOfTheirOwn) {
  open();
  struct Case {
    const char *name;
    QString link;
    bool inPlace;
    QString pushed;
  };
  const QString site = server.baseUrl();
  // Only the site root, a single path segment on the site and about:blank load in place. Deeper
  // paths, a trailing slash and other http(s) sites push a webVC instead. Script and file
  // addresses neither load nor push.
  const Case cases[] = {
      {"the root", site, true, ""},
      {"one segment", site + "gz_zhangxm", true, ""},
      {"two segments", site + "wap/plain.html", false, site + "wap/plain.html"},
      {"one segment and a slash", site + "gz_zhangxm/", false, site + "gz_zhangxm/"},
      {"another site", "https://example.com/", false, "https://example.com/"},
      {"a script", "javascript:alert(1)", false, ""},
      {"a file", "file:///etc/passwd", false, ""},
      {"a blank page", "about:blank", true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const bool loads = first()->webView_shouldStartLoadWithRequest_navigationType(
        *first()->viewWeb(), WebRequest::get(QUrl(c.link)), NavigationType::LinkClicked);
    EXPECT_EQ(loads, c.inPlace);
    webVC *page = pushedPage();
    EXPECT_EQ(page != nullptr, !c.pushed.isEmpty());
    if (page != nullptr) {
      // A pushed page gets the link as its Url, the app's title string and webType "0".
      EXPECT_EQ(page->Url(), c.pushed);
      EXPECT_EQ(page->TStr(), "Quelmara");
      EXPECT_EQ(page->webType(), "0");
    }
    backToFirst();
  }
}

TEST_F(WebHomePageTest, TheAdminPageOpensOnlyForAWebAddress) {
  open();
  struct Case {
    const char *name;
    QVariant admin;
    QString pushed;
    QString alert;
  };
  const QString adminPage = server.baseUrl() + "qlmapp_web/admin/index.html";
  // After a login answer, ShowList pushes a webVC only when adminUrl is a web address. A null or
  // absent adminUrl shows the "跳转失败" alert, and a script address neither pushes nor alerts.
  const Case cases[] = {
      {"a web page", adminPage, adminPage, ""},
      {"JSON null", QVariant::fromValue(nullptr), "", "跳转失败"},
      {"absent", QVariant(), "", "跳转失败"},
      {"a script", "javascript:alert(1)", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QVariantMap body;
    if (c.admin.isValid()) body.insert(QStringLiteral("adminUrl"), c.admin);
    server.setOverride(QStringLiteral("c0003"), answer(QStringLiteral("0000"), QStringLiteral("登录成功"), body));
    server.clearRequests();
    // The service's target is set so that the login answer reaches this FirstVC.
    service().setTarget(first());
    service().login({{"userCode", "gz_zhangxm"}, {"passWd", "pw"}, {"type", "1"}});
    ASSERT_TRUE(waitForAnswers(1));
    first()->ShowList();
    webVC *page = pushedPage();
    // An empty string stands for "nothing pushed", so that case can be compared like the others.
    EXPECT_EQ(page == nullptr ? QString() : page->Url(), c.pushed);
    AlertView *alert = onlyAlert();
    EXPECT_EQ(alert == nullptr ? QString() : alert->message(), c.alert);
    qDeleteAll(AlertView::visibleAlerts());
    backToFirst();
  }
}

// ---- home data ----

TEST_F(WebHomePageTest, TheHomeDataLaysOutTheBannerTheDotsAndTheGrid) {
  // The banner turns on the clock: held, it stays on its first page for the picture.
  const ClockHeldStill bannerStays;
  open();
  pullForHomeData();
  EXPECT_EQ(businessCodes(), QStringList{"c0002"});
  // Before sign-in the query goes with queryType "0" and an empty userCode. SendDic keeps the same
  // parameters, and a retry sends them again.
  EXPECT_EQ(sentBody(0).value("queryType"), "0");
  EXPECT_EQ(sentBody(0).value("userCode"), "");
  EXPECT_EQ(first()->SendDic(), (QVariantMap{{"queryType", "0"}, {"userCode", ""}}));

  ScrollView *scroll = first()->scroll();
  ASSERT_NE(scroll, nullptr);
  // The refresh header sits just above the content, at y -60 and 60 tall.
  EXPECT_EQ(first()->refreshHeaderView()->frame(), QRectF(0, -60, 320, 60));
  EXPECT_EQ(first()->scrView()->frame(), QRectF(0, 0, 320, 100));
  EXPECT_FALSE(first()->scrView()->showsHorizontalScrollIndicator());
  EXPECT_TRUE(first()->scrView()->pagingEnabled());
  // The banner views are tagged 5000 + i and laid side by side one page apart: x = 320 * i.
  for (int i = 0; i < 3; ++i) {
    View *banner = first()->scrView()->viewWithTag(5000 + i);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->frame(), QRectF(320 * i, 0, 320, 100));
  }
  // The dots show one per banner, 3 here, in a 39-wide strip at the right edge: x = 320 - 39 =
  // 281, at y 80 inside the 100-tall banner.
  EXPECT_EQ(first()->Page()->sumPage(), 3u);
  EXPECT_EQ(first()->Page()->frame(), QRectF(320 - 39, 80, 39, 20));
  struct Cell {
    int index;
    QRectF frame;
    QString title;
  };
  // Grid buttons are tagged 4000 + index, four to a row. Columns start at 27 and step 74.5 (27,
  // 101.5, 176, 250.5), and rows step 90 from 120. So index 3 ends the first row and index 5 is
  // the second column of the second row.
  for (const Cell &cell : {Cell{0, QRectF(27, 120, 43.5, 43.5), "合约机"}, Cell{3, QRectF(250.5, 120, 43.5, 43.5), "宽带"},
                          Cell{5, QRectF(101.5, 210, 43.5, 43.5), "充值"}}) {
    auto *button = qobject_cast<Button *>(scroll->viewWithTag(4000 + cell.index));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->frame(), cell.frame);
    EXPECT_EQ(button->titleForState(Button::Normal), cell.title);
  }
  // The content is one point taller than the scroll view itself.
  EXPECT_EQ(scroll->contentSize().height(), scroll->height() + 1);
  // The pictures come from the stand-in, fitted to their slots.
  auto *banner = qobject_cast<ImageView *>(first()->scrView()->viewWithTag(5000));
  // Banner pictures arrive at 640x200, twice the 320x100 slot.
  EXPECT_TRUE(QTest::qWaitFor([&] { return banner->image().bitmap().size() == QSize(640, 200); }, kWaitMs));
  // Every icon of the grid shows in the picture, each loading on its own.
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE(index);
    auto *icon = qobject_cast<Button *>(scroll->viewWithTag(4000 + index));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return icon->imageForState(Button::Normal).bitmap().size() == QSize(87, 87); }, kWaitMs));
  }
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("web-home-list-shut")));

  // A second answer builds the page anew.
  answerHomeData(QVariantMap{{"header", QVariantList{homeItem("一", QVariant(), QVariant())}},
                             {"menu", QVariantList{}}});
  QPointer<ScrollView> old = scroll;
  pullForHomeData();
  EXPECT_TRUE(QTest::qWaitFor([&] { return old == nullptr; }));
  ASSERT_NE(first()->scroll(), nullptr);
  EXPECT_EQ(first()->Page()->sumPage(), 1u);
  EXPECT_EQ(first()->scroll()->viewWithTag(4000), nullptr);
  EXPECT_NE(first()->bannerTimer(), nullptr);
}

// Whatever the home data holds, the page never takes more than is there.
TEST_F(WebHomePageTest, BadHomeDataLaysOutNothingOrEmptyParts) {
  struct Case {
    const char *name;
    QVariant menuList;
    bool laidOut;
    quint64 pages;
    bool gridButton;
  };
  const QVariant null = QVariant::fromValue(nullptr);
  // A menuList that is absent, null or not a map lays out nothing. A map whose parts are absent,
  // null or not lists lays out empty parts. In list parts, entries that are not maps are skipped,
  // so the header gives one page. A menu item with null picture and link still makes a grid
  // button.
  const Case cases[] = {
      {"no menuList", QVariant(), false, 0, false},
      {"menuList null", null, false, 0, false},
      {"menuList a list", QVariantList{1, 2}, false, 0, false},
      {"menuList a text", "menu", false, 0, false},
      {"parts absent", QVariantMap{}, true, 0, false},
      {"parts null", QVariantMap{{"header", null}, {"menu", null}, {"pri_menu", null}}, true, 0, false},
      {"parts not lists", QVariantMap{{"header", "x"}, {"menu", QVariantMap{{"a", 1}}}}, true, 0, false},
      {"items without pictures or links",
       QVariantMap{{"header", QVariantList{homeItem("一", QVariant(), QVariant()), "not an item"}},
                   {"menu", QVariantList{homeItem("二", null, null)}}},
       true, 1, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    answerHomeData(c.menuList);
    open();
    pullForHomeData();
    EXPECT_EQ(first()->scroll() != nullptr, c.laidOut);
    // No case shows an alert, whatever the data holds.
    EXPECT_EQ(onlyAlert(), nullptr);
    if (c.laidOut) {
      EXPECT_EQ(first()->Page()->sumPage(), c.pages);
      auto *button = qobject_cast<Button *>(first()->scroll()->viewWithTag(4000));
      EXPECT_EQ(button != nullptr, c.gridButton);
      if (button != nullptr) {
        // A button without a link pushes nothing when tapped, and without a picture it shows
        // ic_launcher.png.
        button->touchUpInside();
        EXPECT_EQ(pushedPage(), nullptr);
        EXPECT_EQ(button->imageForState(Button::Normal).bitmap(),
                  Image::named(QStringLiteral("ic_launcher.png")).bitmap());
      }
    }
    clearWindow();
  }
}

// Every answer but success reaches the page as a failure: "提示" with the
// server's message or its own, and "重试" asks again with the same
// parameters.
TEST_F(WebHomePageTest, HomeDataFailuresAlertAndRetryWithTheSameParameters) {
  struct Case {
    const char *name;
    devserver::ReplyOverride reply;
    QString message;  // empty: the dispatcher's own words
  };
  devserver::ReplyOverride broken;
  broken.rawBody = QByteArray("not a reply");
  // A result other than "0000" shows the server's MSG, or "请求数据失败！" when MSG is null. An
  // unreadable reply shows the dispatcher's own words, which are not checked here.
  const Case cases[] = {
      {"another result with a message", answer("0099", "暂无数据"), "暂无数据"},
      {"another result without one", answer("0099", jsonNull()), "请求数据失败！"},
      {"the reply is no reply", broken, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.setOverride(QStringLiteral("c0002"), c.reply);
    open();
    pullForHomeData();
    EXPECT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, kWaitMs));
    // The newest alert is taken, the one the failed pull showed last.
    AlertView *alert = AlertView::visibleAlerts().last();
    EXPECT_EQ(alert->title(), "提示");
    if (!c.message.isEmpty()) {
      EXPECT_EQ(alert->message(), c.message);
    }
    EXPECT_EQ(alert->tag(), FirstVC::kHomeDataFailedTag);
    EXPECT_EQ(first()->scroll(), nullptr);
    // With the override gone, the retry gets the server's default success, so the page is laid out
    // and the second body must equal the first.
    server.clearOverrides();
    tapAlertButton(alert, QStringLiteral("重试"));
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(sentBody(1), sentBody(0));
    EXPECT_NE(first()->scroll(), nullptr);
    qDeleteAll(AlertView::visibleAlerts());
    clearWindow();
  }

  // A result other than success handed to the page as finished.
  open();
  struct Finished {
    QVariant msg;
    QString shown;
  };
  // Handed straight to requestDidFinished, a non-success result shows the "提示信息" title. The
  // message is MSG when present, and "请求数据异常！" when MSG is absent or null.
  for (const Finished &f : {Finished{QStringLiteral("维护中"), "维护中"}, Finished{QVariant(), "请求数据异常！"},
                            Finished{QVariant::fromValue(nullptr), "请求数据异常！"}}) {
    QVariantMap result{{"bussineCode", "c0002"}, {"errorCode", "0099"}};
    if (f.msg.isValid()) result.insert("MSG", f.msg);
    first()->requestDidFinished(result);
    AlertView *alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "提示信息");
    EXPECT_EQ(alert->message(), f.shown);
    qDeleteAll(AlertView::visibleAlerts());
  }
}

// The server's version answer: "7777" offers the download, which opens only
// a web page and ends the application only then; another answer uploads
// the crash report; a failure offers a retry.
TEST_F(WebHomePageTest, TheVersionAnswerOffersTheDownloadOrUploadsTheReport) {
  struct Case {
    const char *name;
    QString download;
    QString button;
    QStringList sentAfter;
    bool opened;
  };
  // Version 9.9.9 with requiredVersion 0.1 offers the upgrade with the remark as its message. Only
  // confirming an http download opens it and exits with 0. An itms-services address opens nothing
  // and uploads nothing. Declining uploads the report after c0001.
  const Case cases[] = {
      {"download confirmed", "http://127.0.0.1:9/app.ipa", "确定", {"c0001"}, true},
      {"not a web address", "itms-services://?action=download", "确定", {"c0001"}, false},
      {"declined", "http://127.0.0.1:9/app.ipa", "取消", {"c0001", "qzerror"}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    system.opened.clear();
    system.exitStatuses.clear();
    server.clearRequests();
    writeReport(QByteArray("boom"));
    server.setOverride(QStringLiteral("c0001"),
                       answer("0000", "成功",
                              {{"requiredVersion", "0.1"}, {"version", "9.9.9"}, {"download", c.download},
                               {"remark", "新增功能"}}));
    // With no isFirst the cover shows, and tapping it is what sends c0001.
    open(std::nullopt);
    tap(covers().first());
    ASSERT_TRUE(waitForAnswers(1));
    AlertView *alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), FirstVC::kUpgradeTag);
    EXPECT_EQ(alert->title(), "有新版本发布，是否升级？");
    EXPECT_EQ(alert->message(), "新增功能");
    tapAlertButton(alert, c.button);
    // The wait runs only when an upload follows the version answer; c0001 alone was already
    // awaited.
    if (c.sentAfter.size() > 1) {
      ASSERT_TRUE(waitForAnswers(static_cast<int>(c.sentAfter.size())));
    }
    EXPECT_EQ(businessCodes(), c.sentAfter);
    EXPECT_EQ(system.opened, c.opened ? QList<QUrl>{QUrl(c.download)} : QList<QUrl>{});
    EXPECT_EQ(std::vector<int>(system.exitStatuses.begin(), system.exitStatuses.end()),
              c.opened ? std::vector<int>{0} : std::vector<int>{});
    // Covers and alerts are removed so that the next case finds only its own.
    for (ImageView *cover : covers()) delete cover;
    qDeleteAll(AlertView::visibleAlerts());
    clearWindow();
  }

  // The same version: the crash report goes; a failure offers a retry.
  writeReport(QByteArray("boom"));
  server.clearRequests();
  server.clearOverrides();
  // With no override, the server's default version answer leads to the report upload right after
  // c0001.
  open(std::nullopt);
  tap(covers().first());
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(businessCodes(), (QStringList{"c0001", "qzerror"}));

  // An unreadable version reply shows the kVersionFailedTag alert, and its retry sends c0001 again
  // as the second recorded code.
  devserver::ReplyOverride broken;
  broken.rawBody = QByteArray("not a reply");
  server.setOverride(QStringLiteral("c0001"), broken);
  for (ImageView *cover : covers()) delete cover;
  clearWindow();
  server.clearRequests();
  open(std::nullopt);
  tap(covers().first());
  ASSERT_TRUE(waitForAnswers(1));
  AlertView *alert = onlyAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->tag(), FirstVC::kVersionFailedTag);
  EXPECT_EQ(alert->message(), "获取新版本失败！");
  server.clearOverrides();
  tapAlertButton(alert, QStringLiteral("重试"));
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(businessCodes().value(1), "c0001");
}

TEST_F(WebHomePageTest, TheBannerTurnsOnTheClockAndItsItemsOpenTheirPages) {
  Clock::setVirtual(true);
  open();
  pullForHomeData();
  ScrollView *banner = first()->scrView();
  // PageNum holds the index of the next banner page, so it reads 1 while the first page shows.
  EXPECT_EQ(first()->PageNum(), 1);
  struct Step {
    double x;
    int next;
  };
  // Each 5000 ms of virtual time turns to the page PageNum named and advances it, wrapping after
  // the last. Offset 320 leaves next 2, offset 640 leaves next 0, and offset 0 leaves next 1.
  for (const Step step : {Step{320, 2}, Step{640, 0}, Step{0, 1}}) {
    Clock::advance(5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return banner->contentOffset().x() == step.x; }, kWaitMs));
    EXPECT_EQ(first()->PageNum(), step.next);
  }
  // Tapping a banner pushes its clickUrl with the item's name as the page title.
  tap(banner->viewWithTag(5000));
  webVC *page = pushedPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Url(), server.baseUrl() + "emallorder/choiceTreaty.do?moduleId=1002");
  EXPECT_EQ(page->TStr(), "Veltra 4G 飞扬套餐");
  backToFirst();
  // Grid button 4005 is the sixth item, and tapping it pushes its own page.
  qobject_cast<Button *>(first()->scroll()->viewWithTag(4005))->touchUpInside();
  ASSERT_NE(pushedPage(), nullptr);
  EXPECT_EQ(pushedPage()->Url(), server.baseUrl() + "wap/recharge/index.html");
  backToFirst();

  // Gone with its page: the timer no longer turns anything.
  QPointer<Timer> timer = first()->bannerTimer();
  clearWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Clock::advance(5000);
  EXPECT_TRUE(timer == nullptr || !timer->isValid());
}

TEST_F(WebHomePageTest, ThePullRefreshesOnlyWithANetworkAndEndsHalfASecondLater) {
  Clock::setVirtual(true);
  open();
  pullForHomeData();
  server.clearRequests();
  // A held reply keeps the request open, so the end of reloading is driven by the clock and not by
  // the answer.
  devserver::ReplyOverride held = answer("0000", "成功", {{"menuList", QVariantMap{}}});
  held.held = true;
  server.setOverride(QStringLiteral("c0002"), held);
  first()->MyOvrRefreshTableHeaderDidTriggerRefresh(*first()->refreshHeaderView());
  EXPECT_TRUE(first()->isReloading());
  ASSERT_TRUE(server.waitForRequests(1, kWaitMs));
  EXPECT_EQ(sentBody(0).value("queryType"), "0");
  // Reloading ends 500 ms after the pull on the virtual clock, whether or not the reply came: at
  // 499 it still runs, at 500 it ends and the content inset returns to zero.
  Clock::advance(499);
  EXPECT_TRUE(first()->isReloading());
  Clock::advance(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !first()->isReloading(); }));
  EXPECT_EQ(first()->scroll()->contentInset(), EdgeInsets{});
  // The held reply is released and awaited so that no request is still running when the offline
  // check starts.
  server.releaseHeld();
  EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));

  // With no network the refresh neither starts reloading nor sends anything, which the send mark
  // and the empty request log both show.
  Reachability::setOverride(false);
  server.clearRequests();
  const SendMark mark = sendMark();
  first()->refreshHomeData();
  EXPECT_FALSE(first()->isReloading());
  EXPECT_TRUE(sentNothingSince(mark));
  EXPECT_TRUE(server.requests().isEmpty());
}

// A reply that comes after the page went reaches nothing.
TEST_F(WebHomePageTest, RepliesAfterThePageWentReachNothing) {
  open();
  devserver::ReplyOverride held = answer("0000", "成功", {{"menuList", QVariantMap{}}});
  held.held = true;
  server.setOverride(QStringLiteral("c0002"), held);
  first()->refreshHomeData();
  ASSERT_TRUE(server.waitForRequests(1, kWaitMs));
  // Pushing another screen clears the service's target, so the released reply reaches no page and
  // nothing gets laid out.
  pageStack()->pushViewController(new NamedScreen(QStringLiteral("Other")), false);
  EXPECT_EQ(service().target(), nullptr);
  backToFirst();
  server.releaseHeld();
  EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
  EXPECT_EQ(first()->scroll(), nullptr);

  service().setTarget(first());
  server.setOverride(QStringLiteral("c0002"), held);
  first()->refreshHomeData();
  ASSERT_TRUE(server.waitForRequests(2, kWaitMs));
  // Dropping the root destroys the TopVC, as the null QPointer shows. A reply released afterwards
  // shows no alert.
  ViewController::setRootViewController(nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return top == nullptr; }));
  server.releaseHeld();
  EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// ---- the frame ----

TEST_F(WebHomePageTest, TheListSlidesOutAndOnlyTheShownPageTakesTouches) {
  open();
  EXPECT_TRUE(pageStack()->isNavigationBarHidden() == false);
  NavigationBar *bar = pageStack()->navigationBar();
  EXPECT_FALSE(bar->backgroundImage().isNull());
  EXPECT_EQ(bar->titleColor(), QColor(Qt::white));
  EXPECT_EQ(bar->titleFont(), Font::boldSystemFont(20));
  // The side list is 85 wide at the right edge, x = 320 - 85 = 235, and full height. A 13.5-wide
  // shadow starts just past the window at x 320.
  EXPECT_EQ(top->Firtab()->frame(), QRectF(320 - 85, 0, 85, 568));
  EXPECT_EQ(top->shadowView()->frame(), QRectF(320, 0, 13.5, 568));

  const QVariantList rows = {
      QVariantMap{{"name", "设置"}, {"ImageName", "icon_navbar_set"}},
      QVariantMap{{"name", "外部"}, {"ImageName", "../../etc/passwd"}},
      QVariantMap{{"name", "订单"}, {"ptPath", server.baseUrl() + "img/icon_order.png"}},
  };
  // SetTab keeps the rows exactly as given, and TabArr returns them.
  top->SetTab(rows);
  EXPECT_EQ(top->TabArr(), rows);
  struct Row {
    int row;
    QString name;
    bool picture;
  };
  // A bundled image name shows a picture, and so does a ptPath address fetched from the server. A
  // relative path with parent segments shows none.
  for (const Row &r : {Row{0, "设置", true}, Row{1, "外部", false}, Row{2, "订单", true}}) {
    SCOPED_TRACE(r.row);
    TableViewCell *cell = top->Firtab()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(r.row, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->frame().height(), 80);
    auto *label = qobject_cast<Label *>(cell->contentView()->viewWithTag(TopVC::kNameTag));
    auto *icon = qobject_cast<ImageView *>(cell->contentView()->viewWithTag(TopVC::kIconTag));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(label->text(), r.name);
    EXPECT_EQ(label->frame(), QRectF(0, 64, 85, 20));
    // The icon is centred in the 85-wide row: (85 - 37.5) / 2 = 23.75.
    EXPECT_EQ(icon->frame(), QRectF(23.75, 26, 37.5, 38));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !icon->image().isNull() == r.picture; }, kWaitMs));
  }

  View *page = pageStack()->view();
  struct Toggle {
    double x;
    bool touchable;
  };
  // ShowList toggles the list. Open, the page slides to x -85 and stops taking touches; closed, it
  // returns to 0 and takes them again. The shadow follows at x + 320.
  for (const Toggle t : {Toggle{-85, false}, Toggle{0, true}}) {
    top->ShowList();
    EXPECT_EQ(page->frame().x(), t.x);
    EXPECT_EQ(top->shadowView()->frame().x(), t.x + 320);
    EXPECT_EQ(first()->view()->userInteractionEnabled(), t.touchable);
    if (!t.touchable) {
      EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("web-home-list-open")));
    }
  }
  // With the list open, selecting row 0 closes it and pushes no page.
  top->ShowList();
  top->tableView_didSelectRowAtIndexPath(*top->Firtab(), IndexPath::indexPathForRow_inSection(0, 0));
  EXPECT_EQ(page->frame().x(), 0);
  EXPECT_EQ(pushedPage(), nullptr);
}

TEST_F(WebHomePageTest, TheSideRowsComeOnlyFromANonEmptyList) {
  open();
  struct Case {
    const char *name;
    QVariant rows;
    qsizetype shown;
    bool button;
  };
  // With typeStr "1", pri_menu rows fill the side list. The right button appears only for a
  // non-empty list; an empty list or null gives no rows and no button.
  const Case cases[] = {
      {"rows", QVariantList{QVariantMap{{"name", "设置"}, {"ImageName", "icon_navbar_set"}}}, 1, true},
      {"an empty list", QVariantList{}, 0, false},
      {"null", QVariant::fromValue(nullptr), 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The side rows are emptied before each case so that rows from an earlier case cannot be
    // counted.
    top->SetTab({});
    first()->setTypeStr(QStringLiteral("1"));
    answerHomeData(QVariantMap{{"pri_menu", c.rows}});
    pullForHomeData();
    EXPECT_EQ(top->TabArr().size(), c.shown);
    Button *button = first()->navigationItem().rightBarButtonItem();
    EXPECT_EQ(button != nullptr, c.button);
    if (button != nullptr) {
      // Tapping the button opens the list, and ShowList closes it again before the next case.
      button->touchUpInside();
      EXPECT_TRUE(top->listOpen());
      top->ShowList();
    }
  }
}

TEST(WebHomePageInflateTest, UncompressesOnlyWhatInflatesWithinTheBound) {
  // The text is long and repetitive, so it compresses well.
  const QByteArray text = QByteArray("首页数据").repeated(50);
  QByteArray zlibbed = qCompress(text);
  // qCompress puts a 4-byte length before the zlib stream; removing it leaves a plain zlib stream.
  zlibbed.remove(0, 4);  // Qt's length prefix: what stays is a zlib stream
  struct Case {
    const char *name;
    QByteArray input;
    std::optional<QByteArray> output;
  };
  // Empty input gives empty output, and both gzip and zlib input inflate to the text. Garbage and
  // a stream cut to 20 bytes give nullopt. A valid gzip whose output would pass maxReplyBytes by
  // one byte also gives nullopt.
  const Case cases[] = {
      {"empty", QByteArray(), QByteArray()},
      {"gzip", ZlibCodec::gzip(text), text},
      {"zlib", zlibbed, text},
      {"garbage", QByteArray("not compressed at all"), std::nullopt},
      {"cut short", ZlibCodec::gzip(text).left(20), std::nullopt},
      {"a bomb", ZlibCodec::gzip(QByteArray(Config::shared().maxReplyBytes() + 1, '\0')), std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstVC::uncompressZippedData(c.input), c.output);
  }
}

}  // namespace
