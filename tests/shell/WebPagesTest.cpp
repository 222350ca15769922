/*
 * Drives the shell's web-page screens in the real application window against a local DevServer,
 * checking frames, loaded addresses, overlays, status bar state and back navigation. SetUp starts
 * the server and points the site base URL at it. TearDown puts back every global a test may touch:
 * alerts, root screen, status bar, screen size, clock, reachability and config. Tests needing the
 * whole tab frame call openFrame, which also repoints both data services and waits for the home
 * request to finish; they must end with closeFrame so the saved service URLs go back. LoadCounter
 * sits between a WebView and its screen so a test can wait for a given number of ended loads.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>
#include <memory>

#include "devserver/DevServer.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Reachability.h"
#include "platform/ScreenMetrics.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/WebView.h"
#include "protocol/PictureFetcher.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/ChildTabBarController.h"
#include "shell/JiGouWebViewControler.h"
#include "shell/ShowWebImageVC.h"
#include "shell/TextDeclareViewController.h"
#include "shell/webVC.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WebPageScripts.h"
#include "tools/TitleBar.h"

namespace {

// Upper bound, in milliseconds, for waits on the page, server or overlay; waits that pass no bound
// use qWaitFor's own default.
constexpr int kPageWaitMs = 20000;

// Stands between a web view and the screen it tells: passes every call on
// and counts the loads that have ended.
class LoadCounter : public WebViewDelegate {
 public:
  // Takes whatever delegate the web view has now as the screen to forward to, then installs
  // itself, so it must be made after the screen has set itself as delegate.
  explicit LoadCounter(WebView *web) : screen_(web->delegate()) { web->setDelegate(this); }

  bool webView_shouldStartLoadWithRequest_navigationType(WebView &web, const WebRequest &request,
                                                         NavigationType type) override {
    // The screen's answer is returned unchanged, so counting never alters which loads proceed.
    return screen_->webView_shouldStartLoadWithRequest_navigationType(web, request, type);
  }
  void webViewDidStartLoad(WebView &web) override { screen_->webViewDidStartLoad(web); }
  // A finished and a failed load both count, so waitForEnds(3) returns after three loads however
  // each ended.
  void webViewDidFinishLoad(WebView &web) override {
    screen_->webViewDidFinishLoad(web);
    ++ended;
  }
  void webView_didFailLoadWithError(WebView &web, const QString &error) override {
    screen_->webView_didFailLoadWithError(web, error);
    ++ended;
  }
  // The count is cumulative over the counter's life: after one ended load, waitForEnds(2) waits
  // for one more. False means kPageWaitMs ran out first.
  bool waitForEnds(int count) const {
    return QTest::qWaitFor([&] { return ended >= count; }, kPageWaitMs);
  }

  int ended = 0;

 private:
  // The delegate found at construction; every callback goes on to it before any counting.
  WeakRef<WebViewDelegate> screen_;
};

// Worked case from the table: in "<<b>>x" the tag runs from the first "<" to the first ">",
// removing "<<b>" and leaving ">x".
TEST(FeaturedPageText, FilterHTMLTakesOutEveryTagTheScanMeets) {
  const struct {
    QString html;
    QString text;
  } cases[] = {
      {"<b>word</b>", "word"},
      {"no tags at all > here", "no tags at all > here"},
      {"", ""},
      {"<p>a</p><p>b</p>", "ab"},
      {"<a href=\"x\">链接</a> 与 <br/>文字", "链接 与 文字"},
      // Nested: the tag runs from the first "<" to the first ">".
      {"<<b>>x", ">x"},
      {"<a<b>c", "c"},
      // A "<" without a ">" after it stays, and so does the rest.
      {"a < b", "a < b"},
      {"<i>1</i> <unclosed", "1 <unclosed"},
      // A tag comes out wherever it occurs, also where the scan has not been.
      {"x<i>y<i>z", "xyz"},
  };
  // The streamed HTML names the failing input, since every case shares one assertion.
  for (const auto &c : cases)
    EXPECT_EQ(TextDeclareViewController::filterHTML(c.html), c.text) << c.html.toStdString();
}

// The screens against the stand-in web mall, in the window.
class WebPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A port of 0 or less is taken as a failed start, and the test stops here.
    ASSERT_GT(server.start(), 0);
    // Screens append their paths after this trailing slash, which is why the expected addresses
    // below hold "qlmapp_web//".
    Config::shared().set("web/site_base_url", server.baseUrl() + "qlmapp_web/");
    // With no animation time, overlay checks see the HUD come and go without waiting out an
    // animation.
    ProgressHUD::setAnimationDurationMs(0);
    // The frames the tests expect, such as a title bar 375 wide, follow from this 375 by 667 size.
    ApplicationWindow::setScreenSize({375, 667});
    ApplicationWindow::shared().show();
    qDeleteAll(AlertView::visibleAlerts());  // left by an earlier test
    // The status bar as the launch leaves it.
    statusBar()->setStatusBarHidden(false);
    statusBar()->setStatusBarStyle(StatusBar::kBlackOpaque);
    // The screens under test read this flag and clear it, so every test starts with it false.
    app().setIsSeleat(false);
  }
  void TearDown() override {
    qDeleteAll(AlertView::visibleAlerts());
    // Dropping the root and flushing deferred deletes destroys the screens before the globals they
    // use are reset below.
    ViewController::setRootViewController(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app().setIsSeleat(false);
    // Left hidden and default, unlike the launch state SetUp gives it.
    statusBar()->setStatusBarHidden(true);
    statusBar()->setStatusBarStyle(StatusBar::kDefault);
    ApplicationWindow::setScreenSize({375, 667});
    // Undoes openFrame's fixed clock and forced reachability, and any config a test set, before
    // the server goes away.
    Clock::setNow(std::nullopt);
    Reachability::setOverride(std::nullopt);
    Config::shared().reload();
    server.stop();
  }

  static AppDelegate &app() { return AppDelegate::shareMyApplication(); }
  static StatusBar *statusBar() { return ApplicationWindow::shared().statusBar(); }

  // For an empty id the address ends in "sessionid=" with nothing after it.
  QString goodsAddress(const QString &sessionId) const {
    return server.baseUrl() + "qlmapp_web//mallqlm/goods?flag=1&sessionid=" + sessionId;
  }
  // The queries the goods page was asked with, in order.
  QStringList goodsQueries() const {
    // Keeps only goods-page requests in recorded order, so two loads give two entries and value(1)
    // is the second load's query.
    QStringList queries;
    for (const devserver::RecordedRequest &request : server.getRequests())
      if (request.path == "/qlmapp_web//mallqlm/goods") queries << request.query;
    return queries;
  }

  // A stack in the window: a root screen standing in by name, then `top`.
  NavigationController *showOnStack(ViewController *top, bool barShown = false) {
    // Three screens deep, so one back leaves two screens with Middle on top and a pop to root
    // leaves one.
    auto *navigation = new NavigationController(new NamedScreen("Root"));
    // Hidden unless asked for; screens drawing their own title bar are expected to hide it again
    // even when it is shown here.
    navigation->setNavigationBarHidden(!barShown);
    ViewController::setRootViewController(navigation);
    navigation->pushViewController(new NamedScreen("Middle"), false);
    navigation->pushViewController(top, false);
    // Pushes are unanimated, but loading and showing the view still needs the event loop, hence
    // the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return top->isViewLoaded() && top->view()->isVisible(); }));
    return navigation;
  }

  static void click(QWidget *widget, QPointF at) {
    QWidget *window = widget->window();
    // The click goes through the window handle at the point mapped into window coordinates, so it
    // meets the same hit testing as a real tap.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at.toPoint()));
  }
  static void clickCentre(QWidget *widget) {
    click(widget, QPointF(widget->width() / 2.0, widget->height() / 2.0));
  }

  static QVariant evaluate(WebView *web, const QString &script) {
    // Every page script shares the file's bound.
    return evaluateInPage(web, script, kPageWaitMs);
  }
  // A finger on the middle of the page's element: a navigation it starts
  // counts as the user's, and so stays in the history.
  static void tapElement(WebView *web, const QString &id) {
    // The script answers the centre of the element's bounding box in CSS pixels.
    const QVariantList box =
        evaluate(web, QStringLiteral("(function (r) { return [r.x + r.width / 2, r.y + r.height / 2]; })"
                                     "(document.getElementById('%1').getBoundingClientRect())")
                          .arg(id))
            .toList();
    // Anything but two numbers, as when no element has that id, stops the test here instead of
    // clicking somewhere arbitrary.
    ASSERT_EQ(box.size(), 2);
    // CSS pixels times the zoom give widget pixels: a centre of 100,40 at zoom 2 is clicked at
    // 200,80.
    const double zoom = web->zoomFactor();
    click(web, QPointF(box[0].toDouble() * zoom, box[1].toDouble() * zoom));
  }
  // Polls the page until the script answers `expected`.
  static bool waitForScript(WebView *web, const QString &script, const QVariant &expected) {
    // Each poll runs the script again; a timeout gives false.
    return QTest::qWaitFor([&] { return evaluate(web, script) == expected; }, kPageWaitMs);
  }

  // The whole tab frame, its home tab on the stand-in server; the other
  // tabs' screens stand in by name.
  ChildTabBarController *openFrame() {
    NamedScreen::registerTabRoots();
    // Both shared services are saved in this order and then pointed at the local json endpoint;
    // closeFrame restores them by position 0 and 1, so the order must match.
    for (bussineDataService *service :
         {&bussineDataService::sharedDataService(), &bussineDataService::sharedDataServicee()}) {
      savedUrls.append(service->serversUrl());
      service->setServersUrl(server.baseUrl() + "mapp/json.do");
    }
    Config::shared().set("appstore/lookup_url", server.baseUrl());
    // Forced reachability and a fixed clock make the frame's start-up requests behave the same on
    // every run.
    Reachability::setOverride(true);
    Clock::setNow(QDateTime(QDate(2016, 3, 1), QTime(10, 0)));
    // Cleared first, so the wait below counts only the frame's own requests.
    server.clearRequests();
    app().initTabBar();
    ApplicationWindow &window = ApplicationWindow::shared();
    // The frame counts as shown once its content fills the screen size and the tab bar is visible.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return window.content() != nullptr && window.content()->size() == ApplicationWindow::screenSize() &&
             app().tabBarVC()->tabBar()->isVisible();
    }));
    // The home screen's request holds the window until it is answered.
    EXPECT_TRUE(server.waitForRequests(1, kPageWaitMs));
    // The overlay on the window must be gone before any tab is tapped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProgressHUD::HUDForView(&window) == nullptr; }, kPageWaitMs));
    // A request an earlier test left behind may have failed meanwhile.
    qDeleteAll(AlertView::visibleAlerts());
    return app().tabBarVC();
  }
  void closeFrame() {
    // Dropping the root destroys the tab frame; a null tabBarVC confirms that before the URLs go
    // back.
    ViewController::setRootViewController(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return app().tabBarVC() == nullptr; }));
    // value() yields an empty string for a slot openFrame never filled.
    bussineDataService::sharedDataService().setServersUrl(savedUrls.value(0));
    bussineDataService::sharedDataServicee().setServersUrl(savedUrls.value(1));
    savedUrls.clear();
  }
  static void tapTab(ChildTabBarController *tabs, int index) {
    TabBar *bar = tabs->tabBar();
    // Taps the centre of the tab's item rect, then checks the selection followed.
    click(bar, bar->itemRect(index).center());
    EXPECT_EQ(tabs->selectedIndex(), index);
  }
  static TextDeclareViewController *featuredOf(ChildTabBarController *tabs) {
    // The featured screen is the first screen on tab 1's navigation stack; a different screen
    // there casts to null, which the tests assert against.
    auto *nav = qobject_cast<NavigationController *>(tabs->viewControllers().at(1));
    return qobject_cast<TextDeclareViewController *>(nav->viewControllers().first());
  }

  devserver::DevServer server;
  QStringList savedUrls;
};

// One featured screen through four showings: the first load, a re-show that must not reload, a
// re-show with the flag set, and one against a dead address.
TEST_F(WebPagesTest, FeaturedTabLoadsOnItsFirstShowingAndAgainOnlyWhenAsked) {
  LogCapture log;
  ChildTabBarController *tabs = openFrame();
  TextDeclareViewController *featured = featuredOf(tabs);
  ASSERT_NE(featured, nullptr);
  // Each load the screen asks for writes one such line, so these counts track loads.
  const auto featuredLines = [&] { return log.lines.filter("精选"); };

  // First showing, no session stored: the page is asked for with an empty id,
  // under the overlay while it loads.
  server.setOverride("/qlmapp_web//mallqlm/goods", {.delayMs = 400});
  // Hidden beforehand, so the check below proves that showing the tab brings the status bar back.
  statusBar()->setStatusBarHidden(true);
  tapTab(tabs, 1);
  WebView *web = featured->myWebView();
  ASSERT_NE(web, nullptr);
  // The goods page's 400 ms delay keeps the first load open until this counter is in place, so
  // that load is counted.
  LoadCounter loads(web);
  EXPECT_EQ(web->request().url, QUrl(goodsAddress("")));
  EXPECT_EQ(featured->URL(), goodsAddress(""));
  // The overlay must be up while the delayed answer is pending and gone once the load has ended.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ProgressHUD::HUDForView(featured->view()) != nullptr; }, kPageWaitMs));
  ASSERT_TRUE(loads.waitForEnds(1));
  EXPECT_EQ(ProgressHUD::HUDForView(featured->view()), nullptr);
  EXPECT_TRUE(waitForScript(web, "document.getElementById('login').textContent", "请先登录"));
  EXPECT_EQ(goodsQueries(), QStringList({"flag=1&sessionid="}));
  EXPECT_FALSE(statusBar()->isStatusBarHidden());
  EXPECT_EQ(statusBar()->style(), StatusBar::kDefault);
  EXPECT_TRUE(featured->navigationController()->isNavigationBarHidden());

  // Back to it without the flag: the page stays as it is.
  server.clearOverrides();
  // A stored session alone must not cause a reload; only the flag does.
  UserDefaults::standard().setObject("S-20160301", "sessionid");
  tapTab(tabs, 0);
  EXPECT_EQ(statusBar()->style(), StatusBar::kBlackOpaque);
  tapTab(tabs, 1);
  EXPECT_EQ(statusBar()->style(), StatusBar::kDefault);
  // A reload would have asked for the page, and said so, as the tab showed.
  QCoreApplication::processEvents();
  EXPECT_EQ(loads.ended, 1);
  EXPECT_EQ(featuredLines().size(), 1);
  EXPECT_EQ(web->request().url, QUrl(goodsAddress("")));

  // Asked for (after a sign-in): loaded again with the session now stored,
  // without scroll bars, and the flag is spent.
  tapTab(tabs, 0);
  // The screen reads this flag as it shows and clears it after asking for the page again.
  app().setIsSeleat(true);
  tapTab(tabs, 1);
  EXPECT_FALSE(app().isSeleat());
  EXPECT_EQ(featured->URL(), goodsAddress("S-20160301"));
  ASSERT_TRUE(loads.waitForEnds(2));
  EXPECT_EQ(web->request().url, QUrl(goodsAddress("S-20160301")));
  EXPECT_TRUE(waitForScript(web, "document.getElementById('login').textContent", "已登录"));
  EXPECT_EQ(goodsQueries().value(1), "flag=1&sessionid=S-20160301");
  EXPECT_FALSE(web->showsScrollIndicators());
  // The id goes to the mall, never to the log.
  ASSERT_EQ(featuredLines().size(), 2);
  EXPECT_TRUE(featuredLines().last().contains("sessionid=***")) << featuredLines().last().toStdString();
  EXPECT_FALSE(log.lines.join('\n').contains("S-20160301"));

  // A mall that cannot be reached: the overlay goes and nothing is said.
  QTcpServer closed;
  // Listening and then closing leaves a local port with nothing behind it, so the load fails with
  // a refused connection.
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 deadPort = closed.serverPort();
  closed.close();
  Config::shared().set("web/site_base_url", QStringLiteral("http://127.0.0.1:%1/qlmapp_web/").arg(deadPort));
  tapTab(tabs, 0);
  app().setIsSeleat(true);
  tapTab(tabs, 1);
  // The failure arrives through webView_didFailLoadWithError and counts as the third ended load.
  ASSERT_TRUE(loads.waitForEnds(3));
  EXPECT_EQ(ProgressHUD::HUDForView(featured->view()), nullptr);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  closeFrame();
}

// A session id holding the query's own signs stays one field of the query.
TEST_F(WebPagesTest, FeaturedTabEscapesTheSessionIdIntoItsQuery) {
  // Each id holds a character that means something in a URL: "&" and "=" split fields, "+" and
  // space are read differently in forms, "#" starts a fragment, "%" starts an escape.
  for (const QString &session : {QStringLiteral("S-1&flag=2"), QStringLiteral("a=b"), QStringLiteral("x+y z"),
                                 QStringLiteral("id#frag"), QStringLiteral("100%")}) {
    SCOPED_TRACE(session.toStdString());
    UserDefaults::standard().setObject(session, "sessionid");
    ChildTabBarController *tabs = openFrame();
    tapTab(tabs, 1);
    WebView *web = featuredOf(tabs)->myWebView();
    ASSERT_NE(web, nullptr);
    const QUrl address = web->request().url;
    // The decoded query must be exactly flag=1 and the raw id; an unescaped "&" or "#" would add
    // items or a fragment.
    EXPECT_EQ(address.fragment(), QString());
    const auto items = QUrlQuery(address).queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0), qMakePair(QStringLiteral("flag"), QStringLiteral("1")));
    EXPECT_EQ(items.at(1), qMakePair(QStringLiteral("sessionid"), session));
    // Closing on each pass empties savedUrls, so the next openFrame saves the real URLs and not
    // the local ones.
    closeFrame();
  }
}

TEST_F(WebPagesTest, FeaturedTabScreenshots) {
  for (const int width : {375, 320}) {
    SCOPED_TRACE(width);
    // Frames below scale with the width; for the taller size the web view is 667 - 64 - 49 = 554
    // high.
    ApplicationWindow::setScreenSize(width == 375 ? QSize(375, 667) : QSize(320, 568));
    UserDefaults::standard().setObject("S-shot", "sessionid");
    ChildTabBarController *tabs = openFrame();
    TextDeclareViewController *featured = featuredOf(tabs);
    tapTab(tabs, 1);
    WebView *web = featured->myWebView();
    ASSERT_NE(web, nullptr);
    // The first showing already carries the stored session.
    EXPECT_EQ(web->request().url, QUrl(goodsAddress("S-shot")));
    EXPECT_EQ(featured->titleBar()->frame(), QRectF(0, 20, width, 44));
    // Below the 64 points of status and title bars and above the 49-point tab bar.
    EXPECT_EQ(web->frame(), QRectF(0, 64, width, ScreenMetrics::height() - 64 - 49));
    ASSERT_TRUE(waitForScript(web, "document.readyState + ' ' + document.getElementById('login').textContent",
                              "complete 已登录"));
    // Every goods picture has arrived.
    ASSERT_TRUE(waitForScript(
        web, "Array.from(document.images).every(function (i) { return i.complete && i.naturalWidth > 0; })",
        true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ProgressHUD::HUDForView(featured->view()) == nullptr; }));
    ASSERT_TRUE(waitForPageSettled(web));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("featured-goods-%1").arg(width)));
    closeFrame();
  }
}

// The join screen clears the flag as well, and hides the stack's bar even though showOnStack
// showed it.
TEST_F(WebPagesTest, JoinOrganisationPageUnderItsOwnBar) {
  app().setIsSeleat(true);
  auto *join = new JiGouWebViewControler();
  NavigationController *navigation = showOnStack(join, true);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_FALSE(app().isSeleat());

  TitleBar *bar = join->titleBar();
  EXPECT_EQ(bar->frame(), QRectF(0, 20, 375, 44));
  EXPECT_EQ(qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag))->text(), "加入机构");
  EXPECT_TRUE(bar->viewWithTag(TitleBar::kHomeTag)->isHidden());
  EXPECT_TRUE(bar->viewWithTag(TitleBar::kSearchTag)->isHidden());
  const QRectF page = join->view()->frame();
  EXPECT_EQ(join->webView()->frame(), QRectF(0, 44, page.width(), page.height()));
  EXPECT_EQ(join->URL(), server.baseUrl() + "qlmapp_web//userSettingqlm/toJoinOrg");
  EXPECT_EQ(join->webView()->request().url, QUrl(join->URL()));
  EXPECT_FALSE(join->webView()->showsScrollIndicators());

  // Return pops one screen, leaving Root and Middle.
  clickCentre(bar->viewWithTag(TitleBar::kReturnTag));
  EXPECT_EQ(navigation->viewControllers().size(), 2);
}

// An empty user= takes the stored name, percent-encoded as UTF-8; without a stored name it stays
// empty.
TEST_F(WebPagesTest, PlainPageAddressTakesTheUserNameAndIsEscaped) {
  const QString page = server.baseUrl() + "wap/plain.html";
  const struct {
    QString address;
    QVariant userName;  // invalid: none stored
    QByteArray loaded;
  } cases[] = {
      {page + "?user=", "张 三", "?user=%E5%BC%A0%20%E4%B8%89"},
      {page + "?user=", QVariant(), "?user="},
      {page + "?title=中文 页&user=a", "张三", "?title=%E4%B8%AD%E6%96%87%20%E9%A1%B5&user=a"},
      // Escapes already made stay as they are.
      {page + "?q=%E4%B8%AD&r=a%20b", QVariant(), "?q=%E4%B8%AD&r=a%20b"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address.toStdString());
    // An invalid name removes the key, so an earlier case's name cannot leak into this one.
    if (c.userName.isValid())
      UserDefaults::standard().setObject(c.userName, "UserName");
    else
      UserDefaults::standard().removeObjectForKey("UserName");
    webVC *screen = webVC::initwithStr_title_withType(c.address, "网页", "0");
    // The view is never put in the window; it is deleted at the end of each pass.
    std::unique_ptr<View> root(screen->view());  // owns the screen too
    // Encoded bytes are compared, so the escaping itself is checked, not just the decoded text.
    EXPECT_EQ(screen->webView()->request().url.toEncoded(), page.toUtf8() + c.loaded);
  }
}

TEST_F(WebPagesTest, PlainPageWalksItsHistoryBeforeLeaving) {
  auto *page = webVC::initwithStr_title_withType(server.baseUrl() + "wap/plain.html", "网上营业厅", "0");
  NavigationController *navigation = showOnStack(page, true);
  NavigationBar *bar = navigation->navigationBar();
  EXPECT_EQ(bar->title(), "网上营业厅");
  EXPECT_EQ(page->view()->backgroundColor(), QColor(0xF8, 0xF8, 0xF8));
  Button *back = bar->leftButton();
  Button *home = bar->rightButton();
  ASSERT_NE(back, nullptr);
  ASSERT_NE(home, nullptr);
  // The bar's own back button is hidden; the 28 by 28 left button takes its place.
  EXPECT_TRUE(bar->backButton()->isHidden());
  EXPECT_EQ(back->frame().size(), QSizeF(28, 28));
  EXPECT_FALSE(back->imageForState(Button::Highlighted).isNull());
  EXPECT_FALSE(home->imageForState(Button::Normal).isNull());
  WebView *web = page->webView();
  // 603 is 667 less the 64 points of status and navigation bars.
  EXPECT_EQ(web->frame(), QRectF(0, 0, 375, 603));
  EXPECT_TRUE(web->scalesPageToFit());

  // Each page that loads is told to hide its header, once.
  const QString calls = "window.hideHeaderCalls";
  // hideHeaderCalls is a counter the served page keeps; 1 means the first page was told exactly
  // once.
  ASSERT_TRUE(waitForScript(web, calls, 1));
  EXPECT_EQ(evaluate(web, "document.getElementById('header').style.display").toString(), "none");
  tapElement(web, "next");
  ASSERT_TRUE(QTest::qWaitFor([&] { return web->request().url.query() == "page=2"; }, kPageWaitMs));
  // Counted on the second page's own document, not on the first one's that a
  // slow machine may still be showing.
  const QString secondPageCalls = "location.search === '?page=2' ? (window.hideHeaderCalls || 0) : -1";
  ASSERT_TRUE(waitForScript(web, secondPageCalls, 1));
  // Told as the load ended: once it has, the answer comes after any second telling.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !web->isLoading(); }, kPageWaitMs));
  // Still 1 after loading stops, so the second page was not told twice.
  EXPECT_EQ(evaluate(web, secondPageCalls).toInt(), 1);

  // Back walks the page's history first, then leaves one screen.
  clickCentre(back);
  // The first back went to page 1 inside the web view and the screen stays on top; only once no
  // history remains does the second back pop to Middle.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !web->request().url.hasQuery(); }, kPageWaitMs));
  EXPECT_EQ(navigation->topViewController(), page);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !web->canGoBack(); }, kPageWaitMs));
  clickCentre(back);
  EXPECT_EQ(navigation->topViewController()->objectName(), "Middle");
}

// Type "1" leaves by the left button and type "0" by the right home button; both pop to the root,
// leaving one screen.
TEST_F(WebPagesTest, PlainPageLeavesToTheRootFromHomeOrForAnotherType) {
  const struct {
    const char *type;
    bool tapHome;
  } cases[] = {{"1", false}, {"0", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    auto *page = webVC::initwithStr_title_withType(server.baseUrl() + "wap/plain.html", "网页", c.type);
    NavigationController *navigation = showOnStack(page, true);
    NavigationBar *bar = navigation->navigationBar();
    clickCentre(c.tapHome ? bar->rightButton() : bar->leftButton());
    EXPECT_EQ(navigation->viewControllers().size(), 1);
  }
}

TEST_F(WebPagesTest, ScanToPayShowsTheCodeUnderItsLine) {
  for (const int width : {375, 320}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize(width == 375 ? QSize(375, 667) : QSize(320, 568));
    // Read after the resize, so each width uses its own height.
    const double height = ScreenMetrics::height();
    auto *pay = new ShowWebImageVC();
    pay->setImageUrl(server.baseUrl() + "img/pay_qr.png");
    NavigationController *navigation = showOnStack(pay, true);
    EXPECT_TRUE(navigation->isNavigationBarHidden());

    TitleBar *bar = pay->titleBar();
    EXPECT_EQ(bar->frame(), QRectF(0, 20, width, 44));
    EXPECT_EQ(qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag))->text(), "扫码支付");
    EXPECT_TRUE(bar->viewWithTag(TitleBar::kHomeTag)->isHidden());
    EXPECT_EQ(pay->container()->frame(), QRectF(0, 64, width, height - 64));
    EXPECT_EQ(pay->container()->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(pay->qrImageView()->frame().size(), QSizeF(150, 150));
    // Centred in the area below the bars: at 375 by 667 that is 187.5, 301.5.
    EXPECT_EQ(pay->qrImageView()->center(), QPointF(width / 2.0, (height - 64) / 2));
    Label *line = pay->tipLabel();
    EXPECT_EQ(line->text(), "请扫描下方二维码完成支付");
    // Inset 20 on each side, so the line is 335 wide at 375.
    EXPECT_EQ(line->frame(), QRectF(20, 22, width - 40, 44));
    EXPECT_EQ(line->textAlignment(), Qt::AlignHCenter);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !pay->qrImageView()->image().isNull(); }, kPageWaitMs));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("scan-to-pay-%1").arg(width)));

    clickCentre(bar->viewWithTag(TitleBar::kReturnTag));
    EXPECT_EQ(navigation->topViewController()->objectName(), "Middle");
    // Clears the stack, so the next width starts from a fresh window.
    ViewController::setRootViewController(nullptr);
  }
}

// An ftp address and a missing file must both leave the code image empty.
TEST_F(WebPagesTest, ScanToPayShowsNoCodeItCannotFetch) {
  const QString addresses[] = {"ftp://127.0.0.1/img/pay_qr.png", server.baseUrl() + "img/missing_qr.png"};
  for (const QString &address : addresses) {
    SCOPED_TRACE(address.toStdString());
    auto *pay = new ShowWebImageVC();
    pay->setImageUrl(address);
    showOnStack(pay);
    // Waits for the fetcher to stop, then processes events so any delivered result reaches the
    // view before the check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !PictureFetcher::isFetching(address); }, kPageWaitMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(pay->qrImageView()->image().isNull());
  }
}

}  // namespace
