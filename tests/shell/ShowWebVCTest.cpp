#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QUrlQuery>
#include <memory>

#include "devserver/DevServer.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/WebView.h"
#include "protocol/bussineDataService.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellScreens.h"
#include "shell/ShotPictrueTool.h"
#include "shell/ShowWebImageVC.h"
#include "shell/ShowWebVC.h"
#include "shell/UrlParser.h"
#include "shell/webVC.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestHome.h"
#include "tests/support/WebPageScripts.h"
#include "tools/TitleBar.h"

namespace {

constexpr int kMallWaitMs = 20000;

// ---- addresses ----

TEST(ShowWebVCAddresses, StrictEscaping) {
  const struct {
    QString text;
    QString escaped;
  } cases[] = {
      {"aZ09-._", "aZ09-._"},
      {"http://h/p?a=1&b=[x]#f", "http%3A%2F%2Fh%2Fp%3Fa%3D1%26b%3D%5Bx%5D%23f"},
      {"@!$ '()*+,;\"<>%{}|\\^~`", "%40%21%24%20%27%28%29%2A%2B%2C%3B%22%3C%3E%25%7B%7D%7C%5C%5E%7E%60"},
      {"你", "%E4%BD%A0"},
      {"", ""},
      {QString(QChar(0xD800)), ""},  // a lone surrogate is no text to escape
  };
  for (const auto &c : cases) EXPECT_EQ(ShowWebVC::encodeURL(c.text), c.escaped) << c.text.toStdString();
}

TEST(ShowWebVCAddresses, PaymentAddresses) {
  const struct {
    const char *address;
    const char *processed;
  } cases[] = {
      {"a?x=%E4%BD%A0&y", "a?x=%E4%BD%A0&"},
      {"http://pay/p?order_code=M1&ret=http://h/r?k=v", "http://pay/p?order_code=M1&ret=http%3A%2F%2Fh%2Fr&"},
      {"http://pay/p?a=1=2&b=x y", "http://pay/p?a=1&b=x%20y&"},
      {"http://pay/p?bad=%ZZ&odd=%FF&ok=1", "http://pay/p?bad=&odd=&ok=1&"},  // undecodable values go empty
      {"http://pay/p?flag", "http://pay/p?"},
      {"http://pay/p", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ShowWebVC::processPaymentUrl(c.address), QString(c.processed)) << c.address;
}

TEST(ShowWebVCAddresses, ProductPages) {
  const struct {
    const char *address;
    bool product;
  } cases[] = {
      {"http://h/wap/emallorder/choiceTreaty.do?productId=10231", true},
      {"http://h/emallcardorder/numbCardDetail.do?a=1&productId=7", true},
      {"http://h/x/emallorder/choicebroadBandDetail.do?productId=", true},
      {"http://h/wap/emallorder/choiceTreatyDetail.do?productId=10056", false},  // sold on the web only
      {"http://h/wap/emallorder/choiceTreaty.do?productId=30090", false},
      {"http://h/wap/emallorder/choiceTreaty.do", false},  // no product named
      {"http://h/wap/emallorder/choiceTreaty.do?id=1", false},
      {"http://h/wap/emallorder/other.do?productId=1", false},
      {"http://h/wap/emalloldorder/choiceTreaty.do?productId=1", false},
      {"http://h/choiceTreaty.do?productId=1", false},  // too few path components
  };
  for (const auto &c : cases) EXPECT_EQ(ShowWebVC::isProductDetail(c.address), c.product) << c.address;
}

TEST(ShowWebVCAddresses, WebEntryFollowsTheMainEndpointOfTheDay) {
  useFreshAppDataDir();
  Config::shared().set("server/main_production", "http://prod.test/");
  Config::shared().set("server/main_test", "http://json.test/");
  Clock::setNow(QDateTime(QDate(2015, 9, 29), QTime(9, 0)));
  EXPECT_EQ(ShowWebVC::webEntryAddress(), "http://appweb.test//mapp/appweb.do");
  Clock::setNow(QDateTime(QDate(2015, 9, 30), QTime(9, 0)));
  EXPECT_EQ(ShowWebVC::webEntryAddress(), "http://prod.test//mapp/appweb.do");
  Clock::setNow(std::nullopt);
  Config::shared().reload();
}

// ---- the page in a navigation stack ----

// The tab frame's first tab with a root screen, and the screens that links
// open standing in by name.
class ShowWebVCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useFreshAppDataDir();
    // Product pages come through the router to the home page (toHomePage);
    // the other screens are pushed on the page's own stack (opened).
    ScreenRegistry::registerScreen("NewProductDetailVC",
                                   [] { return new NamedScreen("NewProductDetailVC"); });
    for (const QString &name :
         {QStringLiteral("VixSchoolViewController"), QStringLiteral("NewOldChooseVC")}) {
      ScreenRegistry::registerScreen(name, [name, this](const QVariantMap &arguments) {
        const QString mode = arguments.value(ScreenRegistry::kIsCGArgument).toString();
        opened << (mode.isEmpty() ? name : name + " isCG=" + mode);
        return new NamedScreen(name);
      });
    }
    NotificationCenter::defaultCenter().addObserver_name_object(
        &observer, UrlParser::kMainPageUrlParse, nullptr,
        [this](const NotificationCenter::Notification &note) {
          auto *screen = qobject_cast<ViewController *>(note.object.data());
          toHomePage << (screen ? screen->objectName() : QString());
          delete screen;
        });
    ShareService::setCurrent(&share);
    Clock::setNow(QDateTime(QDate(2016, 3, 1), QTime(10, 0)));
    ASSERT_GT(server.start(), 0);
    Config::shared().set("server/main_production", server.baseUrl());
    Config::shared().set("web/fullscreen_pages", server.baseUrl() + "wap/emalloldorder/choicemobile.do");
    tabs = new TabBarController();
    home = new NamedScreen("home");
    nav = new NavigationController(home);
    tabs->setViewControllers({nav, new NavigationController(new NamedScreen("other"))});
    ViewController::setRootViewController(tabs);
    ApplicationWindow::shared().show();
  }
  void TearDown() override {
    qDeleteAll(AlertView::visibleAlerts());
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
    NotificationCenter::defaultCenter().removeObserver(&observer);
    for (const char *name : {"VixSchoolViewController", "NewOldChooseVC", "NewProductDetailVC"}) {
      ScreenRegistry::unregisterScreen(name);
    }
    ShareService::setCurrent(nullptr);
    Clock::setNow(std::nullopt);
    Config::shared().reload();
    server.stop();
  }

  // Pushed and shown: the first request goes out.
  ShowWebVC *showPage(const QString &address, bool payment = false) {
    auto *page = new ShowWebVC();
    page->setUrlStr(address);
    page->setIsPayment(payment);
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, false);
    return page;
  }
  // Until the page shows the document of that path (its scripts run there).
  static bool waitForAddress(ShowWebVC *page, const QString &path) {
    return waitForPageAnswer(
        page->webView(), "location.pathname", [&](const QVariant &shown) { return shown.toString() == path; },
        kMallWaitMs);
  }
  static void click(ShowWebVC *page, const QString &id) {
    page->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(id));
  }

  devserver::DevServer server;
  ShareServiceStandIn share;
  QObject observer;
  TabBarController *tabs = nullptr;
  NamedScreen *home = nullptr;
  NavigationController *nav = nullptr;
  QStringList opened;
  QStringList toHomePage;
};

// What the page decides for each link, in the order of its tests. Every row
// asks a fresh page, after its own first load when `afterFirst`.
TEST_F(ShowWebVCTest, LoadDecisions) {
  WebView web;  // the page only reads the request
  // A stack outside the window: its pages load no view of their own unless
  // they share the page (the share sheet is anchored to the view).
  auto *offscreen = new NavigationController(new NamedScreen("root"));
  const QString mall = server.baseUrl() + "wap/";
  const struct {
    const char *name;
    QString link;
    bool payment;
    bool afterFirst;
    bool loads;
    QStringList opens;
    QStringList routed;
    bool shares;
  } rows[] = {
      {"first load", mall + "emallorder/choiceTreaty.do?productId=1", false, false, true, {}, {}, false},
      {"product page",
       mall + "emallorder/choiceTreaty.do?productId=1",
       false,
       true,
       false,
       {},
       {"NewProductDetailVC"},
       false},
      {"web-only product",
       mall + "emallorder/choiceTreaty.do?productId=10056",
       false,
       true,
       true,
       {},
       {},
       false},
      {"plain link", mall + "index.html", false, true, true, {}, {}, false},
      {"payment keeps products",
       mall + "emallorder/choiceTreaty.do?productId=1",
       true,
       true,
       true,
       {},
       {},
       false},
      {"campus",
       mall + "school.do?menuname=vixschool",
       false,
       false,
       false,
       {"VixSchoolViewController isCG=2"},
       {},
       false},
      {"campus in payment",
       mall + "school.do?menuname=vixschool",
       true,
       true,
       false,
       {"VixSchoolViewController isCG=2"},
       {},
       false},
      {"phone choice", mall + "x.do?iphone6sISAppShow=1", false, false, false, {"NewOldChooseVC"}, {}, false},
      {"page share",
       mall + "emallfloworder/jhllb.do?type=indexvmShareOnclick",
       false,
       false,
       false,
       {},
       {},
       true},
      {"product share then campus",
       mall + "qlmsproduct.do?name=n&menuname=vixschool",
       false,
       true,
       false,
       {"VixSchoolViewController isCG=2"},
       {},
       true},
      {"product share of a plain page loads",
       mall + "qlmsproduct.do?name=n",
       false,
       true,
       true,
       {},
       {},
       true},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    opened.clear();
    toHomePage.clear();
    auto *page = new ShowWebVC();
    page->setUrlStr(mall + "plain.html");
    page->setIsPayment(row.payment);
    offscreen->pushViewController(page, false);
    const qsizetype before = offscreen->viewControllers().size();
    if (row.afterFirst) {
      ASSERT_TRUE(page->webView_shouldStartLoadWithRequest_navigationType(
          web, WebRequest::get(QUrl(mall + "plain.html")), NavigationType::Other));
    }
    const bool loads = page->webView_shouldStartLoadWithRequest_navigationType(
        web, WebRequest::get(QUrl(row.link)), NavigationType::LinkClicked);
    EXPECT_EQ(loads, row.loads);
    EXPECT_EQ(opened, row.opens);
    EXPECT_EQ(offscreen->viewControllers().size(), before + row.opens.size());
    EXPECT_EQ(toHomePage, row.routed);
    if (row.shares) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return share.isShareSheetOpen(); }, kMallWaitMs));
      share.answerShare(kShareTypeSMS, ShareResponseState::Cancel);
    } else {
      QCoreApplication::processEvents();
      EXPECT_FALSE(share.isShareSheetOpen());
    }
    offscreen->popToRootViewControllerAnimated(false);
  }
  delete offscreen;
}

// Both in-app browsers log where they go by the address's shape: a page's
// address may carry a session in its fragment, a customer's name or number in
// its query, escaped separators inside a value, and a password before its host.
TEST_F(ShowWebVCTest, TheBrowsersLogWhereTheyGoByTheAddresssShape) {
  WebView web;  // the pages only read the request
  auto *offscreen = new NavigationController(new NamedScreen("root"));
  auto *mallPage = new ShowWebVC();
  mallPage->setUrlStr(server.baseUrl() + "wap/plain.html");
  offscreen->pushViewController(mallPage, false);
  auto *plainPage = webVC::initwithStr_title_withType(server.baseUrl() + "wap/plain.html", "网页", "0");
  offscreen->pushViewController(plainPage, false);
  const struct {
    const char *address;
    const char *shown;
  } addresses[] = {
      {"http://mall.test/wap/order.html?tel=13800138000#session_id=SESS-F1&x=1",
       "http://mall.test/wap/order.html?tel=***#session_id=***&x=***"},
      {"http://mall.test/wap/pay.html?custName=Li%20Wei&note=ab%26SESSq%3Dcd%22x",
       "http://mall.test/wap/pay.html?custName=***&note=***"},
      {"http://agent:PWDz9@mall.test/wap/a.html", "http://***@mall.test/wap/a.html"},
  };
  const struct {
    const char *name;
    WebViewDelegate *page;
    QString prefix;
  } pages[] = {
      {"the mall's browser", mallPage, "ShowWebVC load: "},
      {"the plain browser", plainPage, "webVC: "},
  };
  for (const auto &page : pages) {
    for (const auto &address : addresses) {
      SCOPED_TRACE(std::string(page.name) + " " + address.address);
      LogCapture log;
      page.page->webView_shouldStartLoadWithRequest_navigationType(
          web, WebRequest::get(QUrl(address.address)), NavigationType::LinkClicked);
      EXPECT_EQ(log.lines.join(u'\n').toStdString(), (page.prefix + address.shown).toStdString());
    }
  }
  delete offscreen;
}

TEST_F(ShowWebVCTest, ProductShareLinkSharesItsFieldsAndPicture) {
  auto *offscreen = new NavigationController(new NamedScreen("root"));
  auto *page = new ShowWebVC();
  offscreen->pushViewController(page, false);
  WebView web;
  const QString picture = server.baseUrl() + "img/p10231.png";
  const QString link = "http://mall.test/wap/qlmsproduct.do?name=%E5%A5%97%E9%A4%90&img=" + picture +
                       "&shareurl=http://mall.test/wap/emallorder/choiceTreaty.do?productId=1&x=2";
  page->webView_shouldStartLoadWithRequest_navigationType(web, WebRequest::get(QUrl(link)),
                                                          NavigationType::LinkClicked);
  ASSERT_TRUE(QTest::qWaitFor([&] { return share.isShareSheetOpen(); }, kMallWaitMs));
  const ShareSheetRequest sheet = *share.lastShareSheet();
  EXPECT_EQ(sheet.content.content, "套餐");
  EXPECT_EQ(sheet.content.description, "套餐");
  EXPECT_EQ(sheet.content.title, "Quelmara分享挣钱");
  EXPECT_EQ(sheet.content.url, "http://mall.test/wap/emallorder/choiceTreaty.do?productId=1&x=2");
  EXPECT_EQ(sheet.content.mediaType, 2);
  EXPECT_FALSE(QImage::fromData(sheet.content.pngImage).isNull());
  EXPECT_EQ(sheet.shareTypes, QList<int>({22, 23, 19, 24, 6, 2, 1}));
  EXPECT_TRUE(sheet.statusBarTips);

  // The service's answer: an alert for success and failure only.
  share.answerShare(kShareTypeSMS, ShareResponseState::Success);
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
  EXPECT_EQ(AlertView::visibleAlerts().first()->message(), "分享成功");
  qDeleteAll(AlertView::visibleAlerts());

  // A picture that is not on http(s) is not fetched; the share goes without.
  page->webView_shouldStartLoadWithRequest_navigationType(
      web, WebRequest::get(QUrl("http://mall.test/qlmsproduct.do?name=n&img=file:///etc/hostname")),
      NavigationType::LinkClicked);
  ASSERT_TRUE(QTest::qWaitFor([&] { return share.isShareSheetOpen(); }, kMallWaitMs));
  EXPECT_TRUE(share.lastShareSheet()->content.pngImage.isEmpty());
  EXPECT_TRUE(share.lastShareSheet()->content.url.isEmpty());
  share.answerShare(kShareTypeSMS, ShareResponseState::Fail, "network down");
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
  EXPECT_EQ(AlertView::visibleAlerts().first()->message(), "network down");
  delete offscreen;
}

TEST_F(ShowWebVCTest, PageShareUsesTheAgentsChannel) {
  WebView web;
  const QString plain = server.baseUrl() + "wap/plain.html";
  const struct {
    const char *channel;
    QString link;
    QString address;
    const char *title;
  } rows[] = {
      {"ch42", "http://m.test/emallfloworder/jhllb.do?type=indexvmShareOnclick",
       plain + "?developId=ch42&k=1", "年度最受欢迎奖,2015超人气组合流量包"},
      {"", "http://m.test/choiceOldCustIndex.do?type=indexvmShareOnclick", plain + "?developId=kvvt10016&k=1",
       "感恩答谢老用户,多重大礼等你拿"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.link.toStdString());
    UserDefaults::standard().setObject(QString(row.channel), "qq");
    ShowWebVC *page = showPage(plain + "?developId=kvvt10016&FROM_ID=app&k=1");
    ASSERT_FALSE(page->webView_shouldStartLoadWithRequest_navigationType(web, WebRequest::get(QUrl(row.link)),
                                                                         NavigationType::LinkClicked));
    ASSERT_TRUE(share.isShareSheetOpen());
    const ShareSheetRequest sheet = *share.lastShareSheet();
    EXPECT_EQ(sheet.content.url, row.address);
    EXPECT_EQ(sheet.content.title, row.title);
    EXPECT_EQ(sheet.content.content, row.title + row.address);
    EXPECT_EQ(sheet.shareTypes, QList<int>({22, 23, 24, 6, 2, 1, 19}));
    EXPECT_EQ(sheet.arrowDirections, 15);
    share.answerShare(kShareTypeSMS, ShareResponseState::Cancel);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    nav->popToRootViewControllerAnimated(false);
  }
}

// A real page through the stand-in server: the web entry gets the session
// and the destination, opens the mall page, and the page's marker links
// open what they name.
TEST_F(ShowWebVCTest, MallPageThroughTheWebEntry) {
  UserDefaults::standard().setObject(QStringLiteral("S-123"), "sessionId");
  QStringList logged;
  Log::setSink([&logged](const QString &line) { logged << line; });
  const QString markers = server.baseUrl() + "wap/markers.html";
  ShowWebVC *page = showPage(markers);
  ASSERT_TRUE(waitForAddress(page, "/wap/markers.html"));
  Log::setSink({});

  ASSERT_FALSE(server.requests().isEmpty());
  const devserver::RecordedRequest entry = server.requests().first();
  EXPECT_TRUE(entry.path.endsWith("/mapp/appweb.do")) << entry.path.toStdString();
  EXPECT_EQ(entry.rawBody, "sessionId=S-123&destUrl=" + ShowWebVC::encodeURL(markers).toUtf8());
  EXPECT_EQ(page->shareUrl(), markers);
  EXPECT_FALSE(page->indicator()->isAnimating());
  EXPECT_FALSE(logged.join("\n").contains("S-123"));
  ASSERT_TRUE(waitForPageDrawn(page->webView()));
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("showweb-markers-375")));

  // After the first load, product pages open natively through the router.
  click(page, "product");
  ASSERT_TRUE(QTest::qWaitFor([&] { return toHomePage == QStringList{"NewProductDetailVC"}; }, kMallWaitMs));
  click(page, "vixschool");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, kMallWaitMs));
  EXPECT_EQ(opened, QStringList{"VixSchoolViewController isCG=2"});
  EXPECT_EQ(nav->topViewController()->objectName(), "VixSchoolViewController");
  nav->popViewControllerAnimated(false);
  click(page, "plain");
  ASSERT_TRUE(waitForAddress(page, "/wap/plain.html"));
  EXPECT_EQ(nav->topViewController(), page);

  // A text handed to a page function arrives as it was, whatever it holds.
  const QString text = QStringLiteral("他说 \"好\" \\ '\n</script>\u2028end");
  QVariant echoed;
  page->webView()->callFunction("echo", {text}, page, [&](const QVariant &value) { echoed = value; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return echoed.isValid(); }, kMallWaitMs));
  EXPECT_EQ(echoed.toString(), text);
}

// A marker link inside a frame opens its screen as one of the page's own
// does; a link for a new window opens in the page itself, or opens its
// screen when it is a marker.
TEST_F(ShowWebVCTest, FramesAndNewWindowsOfAMallPage) {
  ShowWebVC *page = showPage(server.baseUrl() + "wap/framed.html");
  ASSERT_TRUE(waitForAddress(page, "/wap/framed.html"));
  const auto inFrame = [&](const QString &id) {
    page->webView()->evaluateJavaScript(
        QStringLiteral("document.getElementById('activities').contentDocument.getElementById('%1').click()")
            .arg(id));
  };
  ASSERT_TRUE(waitForPageAnswer(
      page->webView(), "!!document.getElementById('activities').contentDocument.getElementById('vixschool')",
      [](const QVariant &ready) { return ready.toBool(); }, kMallWaitMs));

  inFrame("vixschool");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, kMallWaitMs));
  EXPECT_EQ(opened, QStringList{"VixSchoolViewController isCG=2"});
  nav->popViewControllerAnimated(false);
  EXPECT_EQ(page->webView()->request().url.path(), "/wap/framed.html");

  click(page, "product-window");
  ASSERT_TRUE(QTest::qWaitFor([&] { return toHomePage == QStringList{"NewProductDetailVC"}; }, kMallWaitMs));
  EXPECT_EQ(nav->topViewController(), page);

  click(page, "plain-window");
  ASSERT_TRUE(waitForAddress(page, "/wap/plain.html"));
  EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(ShowWebVCTest, EntryBodyWithoutSessionForSchoolPagesAndAReadyBody) {
  const QString school = server.baseUrl() + "wap/school.do?menuname=vixschool";
  UserDefaults::standard().setObject(QStringLiteral("S-9"), "sessionId");
  showPage(school);
  ASSERT_TRUE(server.waitForRequests(1, kMallWaitMs));
  EXPECT_EQ(server.requests().first().rawBody, "destUrl=" + ShowWebVC::encodeURL(school).toUtf8());

  // A ready body replaces the session's.
  server.clearRequests();
  auto *posted = new ShowWebVC();
  posted->setUrlStr(server.baseUrl() + "wap/plain.html");
  posted->setPostData("destUrl=x&k=v");
  nav->pushViewController(posted, false);
  ASSERT_TRUE(server.waitForRequests(1, kMallWaitMs));
  EXPECT_EQ(server.requests().first().rawBody, "destUrl=x&k=v");
}

// A session id holding the form's own signs stays one field of the body.
TEST_F(ShowWebVCTest, SessionIdIsEscapedIntoTheEntryBody) {
  const QString page = server.baseUrl() + "wap/plain.html";
  for (const QString &session :
       {QStringLiteral("S-1&destUrl=http://evil/"), QStringLiteral("a=b"), QStringLiteral("x+y z"),
        QStringLiteral("id#frag"), QStringLiteral("100%")}) {
    SCOPED_TRACE(session.toStdString());
    server.clearRequests();
    UserDefaults::standard().setObject(session, "sessionId");
    showPage(page);
    ASSERT_TRUE(server.waitForRequests(1, kMallWaitMs));
    const QUrlQuery body(QString::fromUtf8(server.requests().first().rawBody));
    const auto items = body.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0), qMakePair(QStringLiteral("sessionId"), session));
    EXPECT_EQ(items.at(1), qMakePair(QStringLiteral("destUrl"), page));
    nav->popToRootViewControllerAnimated(false);
  }
}

TEST_F(ShowWebVCTest, PaymentPageIsFetchedDirectly) {
  ShowWebVC *page = showPage(server.baseUrl() + "pay/gateway?orderCode=M42&back=http://h/r", true);
  ASSERT_TRUE(waitForAddress(page, "/pay/gateway"));
  EXPECT_EQ(page->webView()->request().url.query(QUrl::FullyEncoded),
            "orderCode=M42&back=http%3A%2F%2Fh%2Fr&");
  EXPECT_TRUE(server.requests().isEmpty());  // no web entry
}

TEST_F(ShowWebVCTest, BarButtonsAndFullScreenPages) {
  ShowWebVC *first = showPage(server.baseUrl() + "wap/plain.html");
  EXPECT_EQ(first->titleBar()->frame(), QRectF(0, 20, 375, 44));
  EXPECT_TRUE(first->titleBar()->isShowHome());
  EXPECT_EQ(first->webView()->frame(), QRectF(0, 64, 375, 667 - 64));
  Button *save = qobject_cast<Button *>(first->view()->viewWithTag(ShowWebVC::kSaveButtonTag));
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->hidden());

  // Home goes to the first page of the stack, or back one page when asked.
  ShowWebVC *second = showPage(server.baseUrl() + "wap/plain.html?page=2");
  second->setIsShow("");
  second->homeAction();
  EXPECT_EQ(nav->topViewController(), first);
  first->homeAction();
  EXPECT_EQ(nav->topViewController(), home);

  // A full-screen page hides the tab bar while shown and returns to the root.
  showPage(server.baseUrl() + "wap/plain.html");
  auto *full = new ShowWebVC();
  full->setUrlStr(server.baseUrl() + "wap/emalloldorder/choicemobile.do?x=1");
  nav->pushViewController(full, false);
  EXPECT_FALSE(tabs->tabBar()->isVisible());
  full->backAction();
  EXPECT_EQ(nav->topViewController(), home);
  EXPECT_TRUE(tabs->tabBar()->isVisible());

  // One that returns to its opener goes back one page, no longer hiding the
  // tab bar itself (the opener was pushed hiding it); its home button still
  // goes to the root.
  ShowWebVC *opener = showPage(server.baseUrl() + "wap/plain.html");
  for (const bool viaHome : {false, true}) {
    SCOPED_TRACE(viaHome ? "home" : "return");
    auto *returning = new ShowWebVC();
    returning->setUrlStr(server.baseUrl() + "wap/emalloldorder/choicemobile.do");
    returning->setReturnsToOpener(true);
    nav->pushViewController(returning, false);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    if (viaHome) {
      returning->homeAction();
    } else {
      returning->backAction();
    }
    EXPECT_EQ(nav->topViewController(), viaHome ? home : static_cast<ViewController *>(opener));
    EXPECT_FALSE(tabs->isTabBarHidden());
    EXPECT_EQ(tabs->tabBar()->isVisible(), viaHome);
  }
}

TEST_F(ShowWebVCTest, ScreenshotGoesToTheAlbumAndTheDocuments) {
  ApplicationWindow::shared().resize(375, 667);
  bool called = false;
  const QString name = ShotPictrueTool::shot_finishBlock(QString(), [&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_EQ(name, "订单图片.png");
  const QImage saved(Paths::inDocuments(name));
  EXPECT_EQ(saved.size(), ApplicationWindow::shared().size());
  EXPECT_EQ(QDir(PhotoAlbum::folder()).entryList(QDir::Files).size(), 1);
  EXPECT_NE(ApplicationWindow::shared().findChild<View *>(ShotPictrueTool::kFlashName), nullptr);

  EXPECT_EQ(ShotPictrueTool::shot_finishBlock("shot.png", {}), "shot.png");
  EXPECT_TRUE(QFile::exists(Paths::inDocuments("shot.png")));
  EXPECT_EQ(QDir(PhotoAlbum::folder()).entryList(QDir::Files).size(), 2);
}

// The shell's screens, registered by name for one test: the next test finds
// only the screens it registers itself (a registered web page would open in
// place of the one a later test waits to be asked for).
struct ShellScreensForOneTest {
  ShellScreensForOneTest() { registerShellScreens(); }
  ~ShellScreensForOneTest() {
    for (const char *name :
         {"ShowWebVC", "JiGouWebViewControler", "MessageCenterVC", "TopVC", "ShowWebImageVC"})
      ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
  }
};

TEST(ShellScreens, ShowWebVCIsMadeByNameWithItsAddress) {
  const ShellScreensForOneTest registered;
  std::unique_ptr<ViewController> screen(
      ScreenRegistry::create("ShowWebVC", {{ScreenRegistry::kUrlStrArgument, QStringLiteral("http://h/p")}}));
  auto *page = qobject_cast<ShowWebVC *>(screen.get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->urlStr(), "http://h/p");
  EXPECT_FALSE(page->isViewLoaded());
}

// The scan-to-pay page, which only a payment of the order form that no road
// reaches opens, is made by name too: with the picture its params name, or
// the main server's sample payment code.
TEST(ShellScreens, ShowWebImageVCIsMadeByNameWithItsPicture) {
  const ShellScreensForOneTest registered;
  const QString sample = Config::shared().value("server/main_production") + "img/pay_qr.png";
  const struct {
    const char *name;
    QVariantMap arguments;
    QString picture;
  } cases[] = {
      {"no arguments", {}, sample},
      {"a picture named",
       {{ScreenRegistry::kParamsArgument, QVariantMap{{"imageUrl", "http://h/qr.png"}}}},
       "http://h/qr.png"},
      {"params naming none", {{ScreenRegistry::kParamsArgument, QVariantMap{{"orderCode", "QL1"}}}}, sample},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ViewController> screen(ScreenRegistry::create("ShowWebImageVC", c.arguments));
    auto *page = qobject_cast<ShowWebImageVC *>(screen.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->imageUrl(), c.picture);
    EXPECT_FALSE(page->isViewLoaded());
  }
}

}  // namespace
