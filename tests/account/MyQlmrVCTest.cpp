#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "account/LoginSuccessView.h"
#include "account/LoginView.h"
#include "account/MyQlmrVC.h"
#include "account/SettingVC.h"
#include "account/UserInfoView.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "tests/account/MineTabTestFixture.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WebPageScripts.h"
#include "tools/TitleBar.h"

namespace {

using MyQlmrVCTest = MineTabTest;

// Reads the title bar's label found by TitleBar::kTitleTag; the tests use it to tell the
// signed-out title from the signed-in ones.
QString titleOf(MyQlmrVC *tab) {
  return qobject_cast<Label *>(tab->titleBar()->viewWithTag(TitleBar::kTitleTag))->text();
}

// A typed sign-in on the tab's panel; the server's answer comes later.
void signIn(MyQlmrVC *tab) {
  // Sets the field texts directly instead of typing, then calls login with the panel's own button;
  // the outcome is whatever the test overrode q0011 to answer.
  LoginView *panel = tab->loginView();
  panel->NameTextField()->setText("agent");
  panel->PassTextField()->setText("pw-typed");
  panel->login(panel->loginButton());
}

// Until the page shows the document at `address`, fully loaded.
bool waitForPage(WebView *web, const QString &address) {
  // Asks the page for its address and ready state joined by a space, so the wait goes on both for
  // the right address still loading and for a complete page at another address.
  return waitForPageAnswer(web, "location.href + ' ' + document.readyState",
                           [&](const QVariant &state) { return state.toString() == address + " complete"; });
}

// Whether the view's part of the window shows more than one colour: the
// page's frame has reached the widget, which comes a moment after the load.
bool pageDrawn(WebView *web) {
  // Grabs the widget and compares every pixel with the top-left one, returning on the first
  // difference; a null grab or a single-colour grab counts as not yet drawn.
  const QImage shown = web->grab().toImage();
  if (shown.isNull()) return false;
  const QRgb first = shown.pixel(0, 0);
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) != first) return true;
    }
  }
  return false;
}

TEST_F(MyQlmrVCTest, SignedOutShowsThePanelAndPutsTheStoredCredentialsBackOnEachAppearance) {
  // The stored pair differs from what is typed later and q0011 is made to fail, so the automatic
  // sign-in on appearance sends one request and leaves the panel up.
  storeCredentials("gz_zhangxm", "pw-kept");
  server.setOverride("q0011", answer("1002", QStringLiteral("密码错误")));
  MyQlmrVC *tab = openMineTab();
  // The expected frames below take the window as 375 by 667.
  const double w = 375;
  const double h = 667;

  EXPECT_TRUE(mineNav->isNavigationBarHidden());
  EXPECT_EQ(titleOf(tab), "Quelmara用户登录");
  EXPECT_EQ(tab->mainView()->frame(), QRectF(0, 0, w, h));
  // The bar sits at y 20 and is 44 high, so everything under it starts at 64.
  EXPECT_EQ(tab->titleBar()->frame(), QRectF(0, 20, w, 44));
  EXPECT_TRUE(tab->titleBar()->viewWithTag(TitleBar::kReturnTag)->isHidden());
  EXPECT_FALSE(tab->titleBar()->viewWithTag(TitleBar::kHomeTag)->isHidden());
  ScrollView *content = tab->contentView();
  // Height 667 - 64 - 49 = 554. The content is five pages wide (5 × 375 = 1875) and scrolled to 4
  // × 375 = 1500, so only the last page shows, which is where the panel sits at x 1500.
  EXPECT_EQ(content->frame(), QRectF(0, 64, w, h - 64 - 49));
  EXPECT_EQ(content->contentSize(), QSizeF(5 * w, 0));
  EXPECT_TRUE(content->pagingEnabled());
  EXPECT_FALSE(content->bounces());
  EXPECT_FALSE(content->isScrollEnabled());
  EXPECT_EQ(content->contentOffset(), QPointF(4 * w, 0));
  EXPECT_EQ(tab->shadeView()->frame(), content->frame());
  EXPECT_EQ(tab->shadeView()->alpha(), 0);
  ASSERT_NE(tab->loginView(), nullptr);
  // The panel's height runs to the window's bottom, 667 - 64 = 603, taller than the content view's
  // 554.
  EXPECT_EQ(tab->loginView()->frame(), QRectF(4 * w, 0, w, h - 64));
  EXPECT_EQ(tab->loginView()->parentWidget(), content->contentView());
  EXPECT_EQ(tab->loginSuccessView(), nullptr);

  LoginView *panel = tab->loginView();
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return panel->NameTextField()->text() == "gz_zhangxm" && panel->PassTextField()->text() == "pw-kept";
  }));
  // The automatic sign-in went out with the stored pair and failed.
  ASSERT_TRUE(waitForAnswers(1));
  // Cancelling this alert is followed below by a check that only one request was ever sent, so
  // neither the cancel nor coming back signs in again.
  EXPECT_EQ(visibleAlertSummaries(), QStringList{"10101|提示|密码错误|取消,重试"});
  tapAlertButton(AlertView::visibleAlertWithTag(LoginView::kFailureAlertTag), "取消");

  // Typed text is replaced by the stored pair when the tab appears again.
  panel->NameTextField()->setText("typed");
  panel->PassTextField()->setText("pw-typed");
  comeBackToMineTab();
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return panel->NameTextField()->text() == "gz_zhangxm" && panel->PassTextField()->text() == "pw-kept";
  }));
  EXPECT_EQ(tab->loginView(), panel);  // made once
  EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(MyQlmrVCTest, SignedInCoversThePanelWithTheAgentsPageOnce) {
  answerSignInWith(signInReply());
  MyQlmrVC *tab = openMineTab();
  signIn(tab);
  ASSERT_TRUE(waitForAnswers(1));

  EXPECT_EQ(titleOf(tab), "我的");
  EXPECT_TRUE(mineNav->isNavigationBarHidden());
  LoginSuccessView *page = tab->loginSuccessView();
  ASSERT_NE(page, nullptr);
  const QString address = signInReply().value("loadUrl").toString();
  EXPECT_EQ(page->urlLogin(), address);
  // Height 667 - 110 = 557, starting at y 64.
  EXPECT_EQ(page->frame(), QRectF(0, 64, 375, 667 - 110));
  // Over the panel, under the shade: it slides with the main view.
  EXPECT_EQ(page->parentWidget(), tab->mainView());
  const QObjectList stack = tab->mainView()->children();
  // Child order is stacking order: after the content view means drawn over the panel, and before
  // the shade means drawn under it.
  EXPECT_GT(stack.indexOf(page), stack.indexOf(tab->contentView()));
  EXPECT_LT(stack.indexOf(page), stack.indexOf(tab->shadeView()));
  EXPECT_FALSE(page->showsScrollIndicators());
  EXPECT_EQ(page->delegate(), nullptr);
  ASSERT_TRUE(waitForPage(page, address));
  // Counts recorded requests for the page's path, so a reload or a second page load would raise it
  // above 1.
  const auto pageLoads = [&] {
    int loads = 0;
    for (const devserver::RecordedRequest &request : server.getRequests()) {
      if (request.path.endsWith("/qlmapp_web/mine/index.html")) ++loads;
    }
    return loads;
  };
  EXPECT_EQ(pageLoads(), 1);

  // A second sign-in keeps the page as it is.
  QVariantMap again = signInReply();
  // Only the address changes, so the second reply shows whether the existing page gets reloaded.
  again.insert("loadUrl", server.baseUrl() + "wap/plain.html");
  answerSignInWith(again);
  signIn(tab);
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(tab->loginSuccessView(), page);
  EXPECT_EQ(page->urlLogin(), address);
  // The panel keeps the newest address even though the page does not follow it.
  EXPECT_EQ(tab->loginView()->loadUrl(), again.value("loadUrl"));
  EXPECT_EQ(titleOf(tab), "我的");
  EXPECT_EQ(pageLoads(), 1);
}

TEST_F(MyQlmrVCTest, ComingBackToTheTabKeepsOrUncoversThePanel) {
  // Each case signs in and then changes what the tab finds on reappearing: the stored session
  // removed, or the application's failed-login flag raised.
  const struct {
    const char *name;
    bool keepSession;
    bool openAppLink;
    bool pageStays;
    const char *title;
  } cases[] = {
      {"session kept", true, false, true, "我的"},
      {"session gone (settings logout)", false, false, false, "Quelmara用户登录"},
      {"open-app link", true, true, false, "我的"},
  };
  answerSignInWith(signInReply());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh data directory per pass drops the stored session and credentials the previous pass
    // left behind.
    useFreshAppDataDir();
    MyQlmrVC *tab = openMineTab();
    signIn(tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->loginSuccessView() != nullptr; }, kWaitMs));
    QPointer<LoginSuccessView> page = tab->loginSuccessView();

    // Removing the stored sessionid is how this case loses its session.
    if (!c.keepSession) UserDefaults::standard().removeObjectForKey("sessionid");
    AppDelegate::shareMyApplication().setIsFailToLogin(c.openAppLink);
    comeBackToMineTab();

    // The page is held by a QPointer because it is deleted once removed, and the wait below lets
    // that deletion happen and sees the pointer turn null.
    EXPECT_EQ(tab->loginSuccessView() != nullptr, c.pageStays);
    if (!c.pageStays) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }));
    }
    EXPECT_EQ(titleOf(tab), c.title);
    // Whatever the case set it to, the appearance lowers the flag.
    EXPECT_FALSE(AppDelegate::shareMyApplication().isFailToLogin());
    EXPECT_EQ(UserDefaults::standard().contains("sessionid"), c.keepSession);

    // Waits for the sign-in traffic to finish before the tab frame is taken down and the next pass
    // builds a new one.
    ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

TEST_F(MyQlmrVCTest, SignInReturnsToTheTabThatAsked) {
  // After sign-in the frame switches to selectInteger when isSeleat is raised, and otherwise stays
  // on the mine tab (2). In these cases 3 is followed, while 0 and 5 both end on tab 1.
  const struct {
    bool isSeleat;
    qint64 selectInteger;
    int selected;
  } cases[] = {
      {false, 3, 2},
      {true, 3, 3},
      {true, 0, 1},
      {true, 5, 1},
  };
  answerSignInWith(signInReply());
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.isSeleat << " " << c.selectInteger);
    useFreshAppDataDir();
    MyQlmrVC *tab = openMineTab();
    AppDelegate &app = AppDelegate::shareMyApplication();
    app.setIsSeleat(c.isSeleat);
    app.setSelectInteger(c.selectInteger);
    signIn(tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->loginSuccessView() != nullptr; }, kWaitMs));
    EXPECT_EQ(tabs->selectedIndex(), c.selected);
    // The flags stay for whoever set them.
    EXPECT_EQ(app.isSeleat(), c.isSeleat);
    EXPECT_EQ(app.selectInteger(), c.selectInteger);

    ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

TEST_F(MyQlmrVCTest, LogoutSendsTheStoredSessionAndUncoversThePanel) {
  answerSignInWith(signInReply());
  answerLogoutWithSuccess();
  MyQlmrVC *tab = openMineTab();
  signIn(tab);
  ASSERT_TRUE(waitForAnswers(1));
  ASSERT_NE(tab->loginSuccessView(), nullptr);

  // Signed in with the panel, the left button logs out: the second request is q0015, carrying
  // S-77, the session the sign-in reply stored.
  tab->backAction();  // the title bar's left button
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(businessCodes(), (QStringList{"q0011", "q0015"}));
  EXPECT_EQ(sentBody(1).value("sessionId"), "S-77");
  EXPECT_EQ(titleOf(tab), "Quelmara用户登录");
  EXPECT_TRUE(tab->titleBar()->viewWithTag(TitleBar::kReturnTag)->isHidden());
  // A successful logout removes the stored sessionid and the page, and leaves no alert showing.
  EXPECT_FALSE(UserDefaults::standard().contains("sessionid"));
  EXPECT_EQ(tab->loginSuccessView(), nullptr);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  // The sign-in flags are left as they are.
  EXPECT_TRUE(bussineDataService::sharedDataServicee().HasLogIn());
  EXPECT_TRUE(AppDelegate::shareMyApplication().isLogin());

  // Without a stored session the request carries none.
  tab->logoutUser();
  ASSERT_TRUE(waitForAnswers(3));
  // The missing session goes out as JSON null; a key left out entirely would read back as an
  // invalid QVariant instead.
  EXPECT_EQ(sentBody(2).value("sessionId").typeId(), QMetaType::Nullptr);
}

// The reply is the server's text: its secrets hidden by their keys, and a
// number under any other key masked too.
TEST_F(MyQlmrVCTest, TheLogoutReplyIsLoggedWithoutItsSecretsOrNumbers) {
  answerSignInWith(signInReply());
  // There are three values to hide. The result text holds a grouped phone number and an embedded
  // newline followed by a forged log prefix, itemValue is a bare number, and sessionId is masked
  // by its key.
  server.setOverride("q0015", answer("0000", "已退出登录",
                                     QVariantMap{{"result", "logout 139-1234-5678\nlogout reply: forged"},
                                                 {"itemValue", "18902001234"},
                                                 {"sessionId", "S-78"}}));
  MyQlmrVC *tab = openMineTab();
  signIn(tab);
  ASSERT_TRUE(waitForAnswers(1));
  // Capture starts after the sign-in, so only the logout's lines are examined.
  LogCapture log;
  tab->backAction();
  ASSERT_TRUE(waitForAnswers(2));

  // Exactly one line may carry the prefix. The embedded newline is written as a backslash and n
  // inside the JSON, so the forged prefix stays on the same line instead of starting a new one.
  const QStringList lines = log.lines.filter("logout reply: ");
  ASSERT_EQ(lines.size(), 1) << log.lines.join('\n').toStdString();
  EXPECT_EQ(
      lines.first(),
      R"(logout reply: {"itemValue":"***","result":"logout ***\nlogout reply: forged","sessionId":"***"})");
}

TEST_F(MyQlmrVCTest, FailedLogoutAlertsAndRetriesTheLogout) {
  // The failure reply's message comes as a string, as JSON null and not at all; the last two fall
  // back to the fixed alert text.
  const struct {
    const char *name;
    QVariant message;
    const char *alert;
  } cases[] = {
      {"with a message", QStringLiteral("会话无效"), "10101|提示|会话无效|取消,重试"},
      {"null message", jsonNull(), "10101|提示|退出失败！|取消,重试"},
      {"no message", QVariant(), "10101|提示|退出失败！|取消,重试"},
  };
  MyQlmrVC *tab = openMineTab();
  // A stored session that the failures must leave in place.
  UserDefaults::standard().setObject("S-9", "sessionid");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass counts its own request from index zero.
    server.clearRequests();
    server.setOverride("q0015", answer("1001", c.message));
    tab->logoutUser();
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(visibleAlertSummaries(), QStringList{c.alert});
    EXPECT_TRUE(UserDefaults::standard().contains("sessionid"));
    tapAlertButton(AlertView::visibleAlertWithTag(MyQlmrVC::kFailureAlertTag), "取消");
    // Cancel leaves nothing in flight, so the next pass's request is the only one.
    EXPECT_FALSE(requestRunning());
  }

  // One more failure; then success is set before retry is tapped, so the retried request is the
  // one that succeeds and clears the session.
  server.clearRequests();
  tab->logoutUser();
  ASSERT_TRUE(waitForAnswers(1));
  answerLogoutWithSuccess();
  tapAlertButton(AlertView::visibleAlertWithTag(MyQlmrVC::kFailureAlertTag), "重试");
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(businessCodes(), (QStringList{"q0015", "q0015"}));
  // The retry carries the same stored session, S-9.
  EXPECT_EQ(sentBody(1).value("sessionId"), "S-9");
  EXPECT_FALSE(UserDefaults::standard().contains("sessionid"));
}

TEST_F(MyQlmrVCTest, PanelButtonsAndTheBarOpenTheirPages) {
  // Factories for the two screen names; TearDown unregisters them and registers the account
  // screens again.
  for (const QString &name : {QStringLiteral("RegisterVC"), QStringLiteral("GetBackPassWordVC")}) {
    ScreenRegistry::registerScreen(name, [name] {
      auto *page = new ViewController();
      page->setObjectName(name);
      return page;
    });
  }
  MyQlmrVC *tab = openMineTab();
  const struct {
    Button *button;
    const char *opens;
  } cases[] = {
      {tab->loginView()->registerButton(), "RegisterVC"},
      {tab->loginView()->getBackButton(), "GetBackPassWordVC"},
  };
  // Each button pushes its screen onto the mine tab's navigation with the bottom bar hidden;
  // popping to root between cases keeps the next top-screen check meaningful.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.opens);
    tap(c.button);
    ViewController *top = mineNav->topViewController();
    EXPECT_EQ(top->objectName(), c.opens);
    EXPECT_TRUE(top->hidesBottomBarWhenPushed());
    mineNav->popToRootViewControllerAnimated(false);
  }

  tab->homeAction();  // the bar's right button
  auto *settings = qobject_cast<SettingVC *>(mineNav->topViewController());
  ASSERT_NE(settings, nullptr);
  // isYesOrNo is compared as the string YES.
  EXPECT_EQ(settings->isYesOrNo(), "YES");
  EXPECT_TRUE(settings->hidesBottomBarWhenPushed());
}

TEST_F(MyQlmrVCTest, MainServerSignInShowsTheInformationPageAndTheMenuSlides) {
  // The information page asks the main server.
  bussineDataService::sharedDataService().setServersUrl(server.baseUrl() + "mapp/json.do");
  answerLogoutWithSuccess();
  // With the main service's flag raised, the tab builds the information view and no panel.
  bussineDataService::sharedDataService().setHasLogIn(true);
  // With a session the appearance leaves the page's title alone.
  UserDefaults::standard().setObject("S-5", "sessionid");
  MyQlmrVC *tab = openMineTab();
  EXPECT_EQ(tab->loginView(), nullptr);
  ASSERT_NE(tab->userInfoView(), nullptr);
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(businessCodes(), QStringList{"c0005"});
  // The table has three sections, and the view is 603 high (667 - 64) on the first page, at offset
  // 0.
  EXPECT_EQ(tab->userInfoView()->mytable()->numberOfSections(), 3);
  EXPECT_EQ(tab->userInfoView()->frame(), QRectF(0, 0, 375, 667 - 64));
  EXPECT_EQ(tab->userInfoView()->parentWidget(), tab->contentView()->contentView());
  EXPECT_EQ(tab->contentView()->contentOffset(), QPointF(0, 0));
  EXPECT_EQ(titleOf(tab), "我的信息");

  // The left button opens the menu, then logs out.
  tab->backAction();
  // The main view and the tab bar shift right by 260 together, the shade darkens to 0.85, and
  // neither part takes touches while the menu is open.
  EXPECT_EQ(tab->mainView()->transform(), Transform::makeTranslation(260, 0));
  EXPECT_EQ(tabs->tabBar()->transform(), Transform::makeTranslation(260, 0));
  EXPECT_EQ(tab->shadeView()->alpha(), 0.85);
  EXPECT_FALSE(tab->contentView()->userInteractionEnabled());
  EXPECT_FALSE(tabs->tabBar()->userInteractionEnabled());
  // sideBarShowing turns true only after the slide, hence the wait; by then currentTranslate holds
  // the 260.
  EXPECT_TRUE(QTest::qWaitFor([&] { return tab->sideBarShowing(); }));
  EXPECT_EQ(tab->currentTranslate(), 260);
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(businessCodes(), (QStringList{"c0005", "q0015"}));
  // The logout sends the session stored before the tab opened, S-5.
  EXPECT_EQ(sentBody(1).value("sessionId"), "S-5");

  // Coming back closes it.
  comeBackToMineTab();
  // Reappearing undoes every part: transforms back to identity, shade cleared, touches allowed
  // again.
  EXPECT_EQ(tab->mainView()->transform(), Transform::identity());
  EXPECT_EQ(tabs->tabBar()->transform(), Transform::identity());
  EXPECT_EQ(tab->shadeView()->alpha(), 0);
  EXPECT_TRUE(tab->contentView()->userInteractionEnabled());
  EXPECT_TRUE(tabs->tabBar()->userInteractionEnabled());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !tab->sideBarShowing(); }));
  EXPECT_EQ(tab->currentTranslate(), 0);
}

TEST_F(MyQlmrVCTest, Screenshots) {
  answerSignInWith(signInReply());
  // Two screen sizes; each pass starts from a fresh data directory and a new tab frame and clears
  // the root at the end.
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    useFreshAppDataDir();
    ApplicationWindow::setScreenSize(screen);
    MyQlmrVC *tab = openMineTab();
    const double w = screen.width();
    // The button is inset 10 on each side, for example 300 wide on the 320 screen.
    EXPECT_EQ(tab->loginView()->loginButton()->frame(), QRectF(10, 220, w - 20, 44));

    const QImage panel = ApplicationWindow::shared().grab().toImage();
    EXPECT_TRUE(matchesReferencePicture(panel, QStringLiteral("mine-login-%1").arg(screen.width())));
    // The grab is in device pixels, so scale converts points: at a pixel ratio of 2 the 375 screen
    // grabs 750 wide and scale is 2.
    const double scale = panel.width() / w;
    // The form is white, the panel around it grey, the login button orange.
    EXPECT_EQ(panel.pixelColor(int(w - 5) * scale, int((64 + 150) * scale)), QColor(Qt::white));
    EXPECT_EQ(panel.pixelColor(int(w / 2 * scale), int((64 + 212) * scale)), QColor(0xee, 0xee, 0xee));

    signIn(tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->loginSuccessView() != nullptr; }, kWaitMs));
    ASSERT_TRUE(waitForPage(tab->loginSuccessView(), signInReply().value("loadUrl").toString()));
    ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    // The page's frame reaches the widget only after the load and the requests end, so the picture
    // is taken once pageDrawn sees more than one colour.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageDrawn(tab->loginSuccessView()); }, kWaitMs));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("mine-signed-in-%1").arg(screen.width())));

    // Clears the root so the next screen size starts without this pass's tab frame.
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

}  // namespace
