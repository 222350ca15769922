/*
 * Drives the "mine" tab's side menu through the SideMenuTest fixture: each test signs in against
 * the test server or leaves nobody signed in, opens the tab and its menu, then drags, taps or
 * calls the menu delegate directly. It checks geometry, shade alpha, titles, content offsets,
 * stored credentials and the business codes the server received. The menu is 260 points wide and
 * the shade reaches alpha 0.85 when it is fully open. Content offsets are page indexes times the
 * 375-point screen width: 0 information, 1 wealth, 3 privileges, 4 login panel. Table-driven tests
 * reset app data and drop the root view controller after each pass, so every case builds a fresh
 * tab.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QTest>
#include <functional>

#include "account/LoginSuccessView.h"
#include "account/LoginView.h"
#include "account/MyQlmrVC.h"
#include "account/SideBar.h"
#include "account/UserInfoView.h"
#include "account/WealthView.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizers.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "protocol/bussineDataService.h"
#include "account/MyPrivilegeView.h"
#include "tests/account/SideMenuTestFixture.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WebPageScripts.h"
#include "tools/TitleBar.h"

namespace {

using SideBarTest = SideMenuTest;

// Finds the title bar's label by TitleBar::kTitleTag and returns its text, which the tests compare
// against page names.
QString titleOfTab(MyQlmrVC *tab) {
  return qobject_cast<Label *>(tab->titleBar()->viewWithTag(TitleBar::kTitleTag))->text();
}

QString rowText(SideBar *menu, int row) {
  TableViewCell *cell = menu->menuTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0));
  return cell ? cell->textLabel()->text() : QStringLiteral("<none>");
}

// The menu comes from the row list given to loginSuccess and opens as soon as it is set up.
TEST_F(SideBarTest, SettingUpBuildsTheMenuBeneathTheMainViewAndOpensIt) {
  signInOnMainServer();
  MyQlmrVC *tab = openMineTab();
  QVariantList rows = menuRows();
  rows.append(QStringLiteral("not a row"));  // a row that is not a map has no text
  tab->loginSuccess(rows);
  ASSERT_TRUE(QTest::qWaitFor([tab] { return tab->sideBarShowing(); }));

  SideBar *menu = tab->sideBar();
  ASSERT_NE(menu, nullptr);
  // Down to the tab bar, which keeps the screen's foot.
  EXPECT_EQ(menu->frame(), QRectF(0, 20, 260, 667 - 49 - 20));
  EXPECT_EQ(menu->parentWidget(), tab->view());
  const QObjectList stack = tab->view()->children();
  // Earlier in the children list means drawn beneath, so the menu lies under the main view and
  // shows only where that view slides aside.
  EXPECT_LT(stack.indexOf(menu), stack.indexOf(tab->mainView()));
  EXPECT_EQ(menu->delegate(), tab);
  EXPECT_EQ(menu->customName(), "gz_zhangxm");
  EXPECT_EQ(menu->userName()->text(), "gz_zhangxm");
  EXPECT_EQ(menu->icon()->frame(), QRectF(10, 8, 50, 50));
  EXPECT_EQ(menu->icon()->cornerRadius(), 25);
  // The table starts under the 64-point header and is 484 points high, leaving 50 of the menu's
  // 598 points below it.
  EXPECT_EQ(menu->menuTable()->frame(), QRectF(0, 64, 260, 598 - 114));
  EXPECT_EQ(menu->logoutButton()->frame(), QRectF(20, 10, 220, 30));
  EXPECT_EQ(menu->logoutButton()->titleForState(Button::Normal), "退出登录");
  // Four rows from menuRows() plus the appended entry give five.
  EXPECT_EQ(menu->menuTable()->numberOfRowsInSection(0), 5);
  ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->menuTable()->visibleCells().isEmpty(); }));
  EXPECT_EQ(rowText(menu, 0), "我的信息");
  EXPECT_EQ(rowText(menu, 3), "我的特权");
  // The appended entry is not a map, so its row exists but shows empty text.
  EXPECT_EQ(rowText(menu, 4), "");

  EXPECT_FALSE(tab->titleBar()->viewWithTag(TitleBar::kReturnTag)->isHidden());
  EXPECT_EQ(titleOfTab(tab), "我的信息");
  // Fully open: the main view is shifted by the whole menu width, and the shade and the stored
  // translate match.
  EXPECT_EQ(shift(tab), 260);
  EXPECT_EQ(tab->shadeView()->alpha(), 0.85);
  EXPECT_EQ(tab->currentTranslate(), 260);
  ASSERT_NE(tab->panGes(), nullptr);
  EXPECT_EQ(tab->panGes()->view(), tab->view());

  // A second set-up keeps the menu and its recogniser.
  QPointer<PanGestureRecognizer> pan = tab->panGes();
  // Set-up runs again on the open menu; the same menu and pan recogniser stay, and the view still
  // holds a single recogniser, so repeated set-ups do not stack them.
  tab->loginSuccess(menuRows());
  EXPECT_EQ(tab->sideBar(), menu);
  EXPECT_EQ(tab->panGes(), pan.data());
  EXPECT_EQ(tab->view()->gestureRecognizers().size(), 1);
}

TEST_F(SideBarTest, ADragMovesTheMainViewOnlyBetweenShutAndOpen) {
  MyQlmrVC *tab = openMenu();
  putMenu(tab, false);
  const struct {
    const char *name;
    bool open;
    int by;
    double shift;
  } cases[] = {
      {"from shut, part way", false, 100, 100},
      {"from shut, to the left", false, -40, 0},
      {"from shut, to the full width: stops a step short", false, 260, 195},
      {"from open, part way back", true, -60, 200},
      {"from open, further right", true, 30, 260},
      {"from open, all the way back: stops a step short", true, -260, 65},
  };
  // Worked example, from shut by 260: the steps reach 65, 130 and 195, and the step to 260 is
  // ignored, leaving 195. From open by -260, the steps reach 195, 130 and 65, and the step to 0 is
  // ignored, leaving 65. A leftward drag from shut stays clamped at 0.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    putMenu(tab, c.open);
    const QPoint from(120, 400);
    press(from);
    // Four steps; one that would reach 0 or 260 leaves the view where the
    // step before put it.
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(window(), from + QPoint(c.by * step / 4, 0), 20);
    EXPECT_EQ(shift(tab), c.shift);
    EXPECT_EQ(tabs->tabBar()->transform().tx(), c.shift);
    // Shade alpha follows the shift linearly, e.g. 100 / 260 * 0.85 ≈ 0.327.
    EXPECT_DOUBLE_EQ(tab->shadeView()->alpha(), c.shift / 260 * 0.85);
    // Releasing and letting one turn run finishes the drag before the next case puts the menu
    // back.
    release(from + QPoint(c.by, 0));
    runNextTurn();
  }
}

// The cases pin the snap rule at 150: from shut, a drag of 151 opens and 150 stays shut; from
// open, ending at 150 (260 - 110) stays open and ending at 149 shuts. A drag that ends exactly at
// 150 keeps the menu's starting state.
TEST_F(SideBarTest, ReleasingSnapsByTheThresholdOf150) {
  MyQlmrVC *tab = openMenu();
  const struct {
    bool open;
    int by;
    bool openAfter;
  } cases[] = {
      {false, 149, false}, {false, 150, false}, {false, 151, true},
      {true, -111, false}, {true, -110, true},  {true, -109, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.open ? "open " : "shut ") << c.by);
    putMenu(tab, c.open);
    const QPoint from(50, 400);
    slowDrag(from, from + QPoint(c.by, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->sideBarShowing() == c.openAfter; }));
    EXPECT_EQ(shift(tab), c.openAfter ? 260 : 0);
    EXPECT_EQ(tab->currentTranslate(), c.openAfter ? 260 : 0);
    EXPECT_EQ(tab->shadeView()->alpha(), c.openAfter ? 0.85 : 0);
    // While the menu is open, the content view takes no touches.
    EXPECT_EQ(tab->contentView()->userInteractionEnabled(), !c.openAfter);
  }
}

// Columns: the menu row, the sign-in state, the expected title, the content offset in screen
// widths, the overlay message, whether the menu stays open, and the tab bar index. Rows 2 and 4
// behave the same either way: row 2 switches to tab 0 and row 4 leaves the menu open. Signed out,
// rows 0, 1 and 3 show the login panel with an overlay.
TEST_F(SideBarTest, RowsOpenTheirPagesSignedInAndThePanelSignedOut) {
  const struct {
    int row;
    bool signedIn;
    const char *title;
    double offset;  // in screen widths
    const char *overlay;
    bool openAfter;
    int selectedTab;
  } cases[] = {
      {0, true, "我的信息", 0, nullptr, false, 2},
      {1, true, "我的财富", 1, nullptr, false, 2},
      {2, true, "我的信息", 0, nullptr, false, 0},
      {3, true, "我的特权", 3, nullptr, false, 2},
      {4, true, "我的信息", 0, nullptr, true, 2},
      {0, false, "Quelmara用户登录", 4, "请先登录！", false, 2},
      {1, false, "Quelmara用户登录", 4, "请先登录！", false, 2},
      {2, false, "我的信息", 0, nullptr, false, 0},
      {3, false, "Quelmara用户登录", 4, "请先登录！", false, 2},
      {4, false, "我的信息", 0, nullptr, true, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << (c.signedIn ? " signed in" : " signed out"));
    useFreshAppDataDir();
    signInOnMainServer();
    // Counted before opening, so the two answers awaited below are those the opening sends.
    const int before = static_cast<int>(server.requests().size());
    MyQlmrVC *tab = openMenu();
    // Signed in, the information page asks as the tab loads and again as the
    // menu is set up: both answers are in before the case starts.
    ASSERT_TRUE(waitForAnswers(before + 2));
    bussineDataService::sharedDataService().setHasLogIn(c.signedIn);
    // Signed out, the panel would sign in again with what is stored.
    if (!c.signedIn) storeCredentials(std::nullopt, std::nullopt);
    // Cleared so that businessCodes() lists only what the selection sends.
    server.clearRequests();

    // Calls the delegate method directly, as a tapped row would.
    tab->sideBar_didSelectAtIndex(*tab->sideBar(), c.row);
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    EXPECT_EQ(titleOfTab(tab), c.title);
    // E.g. the privileges row expects 3 * 375 = 1125.
    EXPECT_EQ(tab->contentView()->contentOffset(), QPointF(c.offset * 375, 0));
    EXPECT_EQ(overlayTexts(), c.overlay ? QStringList{c.overlay} : QStringList());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tab->sideBarShowing() == c.openAfter; }));
    EXPECT_EQ(shift(tab), c.openAfter ? 260 : 0);
    EXPECT_EQ(tabs->selectedIndex(), c.selectedTab);
    // Only a page shown while signed in asks the server again.
    const QStringList asked = c.signedIn && c.row == 0   ? QStringList{"c0005"}
                              : c.signedIn && c.row == 1 ? QStringList{"c0008", "c0008"}
                                                         : QStringList();
    EXPECT_TRUE(waitForAnswers(static_cast<int>(asked.size())));
    EXPECT_EQ(businessCodes(), asked);

    // Moves the test clock on and drops the root controller so the next case starts with a fresh
    // tab.
    Clock::advance(1000);
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

TEST_F(SideBarTest, LogoutFromTheMenuSignsOutOnThisDeviceOnly) {
  signInOnMainServer();
  MyQlmrVC *tab = openMenu();
  server.clearRequests();
  // Marks what has been sent so far; sentNothingSince checks that the logout adds nothing.
  const SendMark signedIn = sendMark();

  tap(tab->sideBar()->logoutButton());

  EXPECT_FALSE(bussineDataService::sharedDataService().HasLogIn());
  UserDefaults &defaults = UserDefaults::standard();
  // Name, user id and password are overwritten with empty strings rather than removed.
  EXPECT_EQ(defaults.objectForKey("UserName"), QVariant(QString()));
  EXPECT_EQ(defaults.objectForKey("userId"), QVariant(QString()));
  EXPECT_EQ(Keychain::readItem("PassWord"), std::optional<QString>(QString()));
  // The server is not told: the session and the user code stay.
  EXPECT_EQ(defaults.stringForKey("sessionid"), "S-31");
  EXPECT_EQ(defaults.stringForKey("userCode"), "gz_zhangxm");
  // The menu header shows its signed-out text at once.
  EXPECT_EQ(tab->sideBar()->userName()->text(), "用户未登录");

  EXPECT_TRUE(QTest::qWaitFor([tab] { return !tab->sideBarShowing(); }));
  EXPECT_EQ(shift(tab), 0);
  // The pan pointer is cleared at once, while its removal from the view is checked with a wait.
  EXPECT_EQ(tab->panGes(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([tab] { return tab->view()->gestureRecognizers().isEmpty(); }));
  EXPECT_EQ(titleOfTab(tab), "Quelmara用户登录");
  // Offset 4 * 375 puts the login panel in view.
  EXPECT_EQ(tab->contentView()->contentOffset(), QPointF(4 * 375, 0));
  EXPECT_TRUE(tab->titleBar()->viewWithTag(TitleBar::kReturnTag)->isHidden());
  EXPECT_TRUE(sentNothingSince(signedIn));
  EXPECT_TRUE(server.requests().isEmpty());

  // Without the recogniser a drag moves nothing.
  slowDrag(QPoint(50, 400), QPoint(250, 400));
  EXPECT_EQ(shift(tab), 0);
}

// The bar's left button on the menu's information page, nobody signed in on
// the main server: whatever the logout comes back with, the panel shows, its
// fields in reach, and stays on coming back to the tab. A refusal while a
// session is kept leaves the agent where they were.
TEST_F(SideBarTest, LogoutFromTheBarShowsThePanelWhenNobodyIsSignedIn) {
  const struct {
    const char *name;
    const char *session;  // stored before the logout; nullptr for none
    const char *refusal;  // the server's refusal; nullptr when it confirms
    bool panel;
    const char *alert;
  } cases[] = {
      {"confirmed", "S-31", nullptr, true, nullptr},
      {"refused", nullptr, "会话无效", true, "10101|提示|会话无效|取消,重试"},
      {"no session", nullptr, nullptr, true, nullptr},
      {"refused, session kept", "S-31", "会话无效", false, "10101|提示|会话无效|取消,重试"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    // Cases with a session store it before the tab opens; the others have none.
    if (c.session) UserDefaults::standard().setObject(QString::fromUtf8(c.session), "sessionid");
    if (c.refusal) {
      // A refusal answers q0015 with code 1001 and the case's message, otherwise the logout
      // succeeds.
      server.setOverride("q0015", answer("1001", QString::fromUtf8(c.refusal)));
    } else {
      answerLogoutWithSuccess();
    }
    MyQlmrVC *tab = openMenu();
    ASSERT_EQ(tab->contentView()->contentOffset(), QPointF(0, 0));
    server.clearRequests();

    tap(tab->titleBar()->viewWithTag(TitleBar::kReturnTag));
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(businessCodes(), QStringList{"q0015"});
    if (c.session) {
      // The stored session is sent as sessionId; with none stored, the field is sent as a null
      // value.
      EXPECT_EQ(sentBody(0).value("sessionId"), c.session);
    } else {
      EXPECT_EQ(sentBody(0).value("sessionId").typeId(), QMetaType::Nullptr);
    }
    EXPECT_EQ(visibleAlertSummaries(), c.alert ? QStringList{c.alert} : QStringList());
    // The failure alert is dismissed with its cancel button before the screen is checked.
    if (c.alert) tapAlertButton(AlertView::visibleAlertWithTag(MyQlmrVC::kFailureAlertTag), "取消");

    // Run once after the logout and again after coming back to the tab, so the outcome must
    // survive the return.
    const auto check = [&] {
      EXPECT_EQ(titleOfTab(tab), c.panel ? "Quelmara用户登录" : "我的信息");
      EXPECT_EQ(tab->contentView()->contentOffset(), QPointF(c.panel ? 4 * 375 : 0, 0));
      if (!c.panel) return;
      EXPECT_TRUE(QTest::qWaitFor([tab] { return !tab->sideBarShowing(); }));
      EXPECT_EQ(shift(tab), 0);
      // Hit-testing the name field's centre proves nothing covers the panel's fields.
      TextField *field = tab->loginView()->NameTextField();
      QWidget *hit = ApplicationWindow::shared().childAt(
          field->mapTo(&ApplicationWindow::shared(), field->rect().center()));
      EXPECT_TRUE(hit == field || field->isAncestorOf(hit));
    };
    check();
    comeBackToMineTab();
    check();

    Clock::advance(1000);
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

// Coming back to the tab while a menu page shows: nobody signed in brings the
// panel back; a kept session keeps the page.
TEST_F(SideBarTest, ComingBackWithNobodySignedInShowsThePanel) {
  for (const bool session : {false, true}) {
    SCOPED_TRACE(session ? "session kept" : "nobody signed in");
    useFreshAppDataDir();
    if (session) UserDefaults::standard().setObject(QStringLiteral("S-31"), "sessionid");
    MyQlmrVC *tab = openMenu();
    // Shutting the menu exposes the information page at offset 0 before coming back.
    putMenu(tab, false);
    ASSERT_EQ(tab->contentView()->contentOffset(), QPointF(0, 0));

    comeBackToMineTab();
    EXPECT_EQ(tab->contentView()->contentOffset(), QPointF(session ? 0 : 4 * 375, 0));
    EXPECT_EQ(titleOfTab(tab), session ? "我的信息" : "Quelmara用户登录");

    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

// Signed in, the agent's page rides on the main view: opened, the menu's rows
// lie bare and take a tap, and the shade, not the page, takes touches over
// what slid aside; shut, the page is back in place.
TEST_F(SideBarTest, TheAgentsPageSlidesWithTheMainViewAndLeavesTheRowsInReach) {
  signInOnMainServer();
  MyQlmrVC *tab = openMineTab();
  // Builds the agent's page from the mine index URL on the test server before the menu is set up.
  tab->loginSuccessReture(server.baseUrl() + "qlmapp_web/mine/index.html");
  LoginSuccessView *page = tab->loginSuccessView();
  ASSERT_NE(page, nullptr);
  tab->loginSuccess(menuRows());
  ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([tab] { return tab->sideBarShowing(); }));

  ApplicationWindow &window = ApplicationWindow::shared();
  // Open, the page sits 260 points right of its shut place and 64 below the top.
  EXPECT_EQ(page->mapTo(&window, QPoint(0, 0)), QPoint(260, 64));
  // A point over the slid-aside part of the page hits the shade, not the page.
  EXPECT_EQ(window.childAt(QPoint(330, 300)), tab->shadeView());
  SideBar *menu = tab->sideBar();
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->menuTable()->visibleCells().size() == 4; }));
  // Hit-tests each row's centre to show the menu's rows are not covered.
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    TableViewCell *cell =
        menu->menuTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0));
    ASSERT_NE(cell, nullptr);
    QWidget *hit = window.childAt(cell->mapTo(&window, cell->rect().center()));
    EXPECT_TRUE(hit == cell || cell->isAncestorOf(hit));
  }
  // The agent's page beside the menu, loaded and drawn.
  ASSERT_TRUE(QTest::qWaitFor([page] { return !page->isLoading(); }, kWaitMs));
  ASSERT_TRUE(waitForPageDrawn(page));
  // Compared against the stored reference picture once the page is loaded and drawn.
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("mine-side-menu-signed-in-375")));

  putMenu(tab, false);
  // Shut, the page returns to x 0 at the same 64-point top.
  EXPECT_EQ(page->mapTo(&window, QPoint(0, 0)), QPoint(0, 64));
}

// What a menu row opens, and the panel after the menu's logout, show where
// the agent's page lay and take the taps there: the page goes, and the next
// sign-in makes it again.
TEST_F(SideBarTest, TheMenusPagesAndItsLogoutTakeTheAgentsPageAway) {
  signInOnMainServer();
  MyQlmrVC *tab = openMenu();
  SideBar *menu = tab->sideBar();
  ApplicationWindow &window = ApplicationWindow::shared();
  const struct {
    const char *name;
    // A row of -1 taps the logout button instead of a table row.
    int row;  // -1: the menu's 退出登录
    const char *title;
    // Returns the view the case expects to be shown after the tap.
    std::function<QWidget *(MyQlmrVC *)> shown;
  } cases[] = {
      {"information", 0, "我的信息", [](MyQlmrVC *t) -> QWidget * { return t->userInfoView(); }},
      {"earnings", 1, "我的财富", [](MyQlmrVC *t) -> QWidget * { return t->wealthView(); }},
      {"privileges", 3, "我的特权", [](MyQlmrVC *t) -> QWidget * { return t->myPrivilegeView(); }},
      {"logout", -1, "Quelmara用户登录", [](MyQlmrVC *t) -> QWidget * { return t->loginView(); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    tab->loginSuccessReture(server.baseUrl() + "qlmapp_web/mine/index.html");
    // A QPointer lets the test see the page destroyed after the tap.
    QPointer<LoginSuccessView> page = tab->loginSuccessView();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), tab->mainView());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isLoading(); }, kWaitMs));
    ASSERT_TRUE(waitForPageDrawn(page));
    putMenu(tab, true);

    if (c.row < 0) {
      tap(menu->logoutButton());
    } else {
      tap(menu->menuTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(c.row, 0)));
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([tab] { return !tab->sideBarShowing(); }));
    EXPECT_EQ(titleOfTab(tab), c.title);
    // The tab drops its page pointer at once; the widget itself goes later, hence the wait on the
    // QPointer.
    EXPECT_EQ(tab->loginSuccessView(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }));

    // The content view, as it draws itself, is what the window shows there.
    ScrollView *content = tab->contentView();
    const QRect area(content->mapTo(&window, QPoint(0, 0)), content->size());
    runNextTurn();
    // The window's pixels over the content area equal the content view's own rendering only when
    // nothing is drawn on top of it.
    EXPECT_TRUE(window.grab(area).toImage().convertToFormat(QImage::Format_RGB32) ==
                content->grab().toImage().convertToFormat(QImage::Format_RGB32))
        << "something else covers the content";
    QWidget *shown = c.shown(tab);
    ASSERT_NE(shown, nullptr);
    // The hit test at the area's centre must land in the view the case expects.
    QWidget *hit = window.childAt(area.center());
    EXPECT_TRUE(hit == shown || shown->isAncestorOf(hit))
        << (hit ? hit->metaObject()->className() : "nothing");
  }
}

TEST_F(SideBarTest, Screenshots) {
  // Runs on a 320 by 568 and a 375 by 667 screen, each with fresh app data and a fresh sign-in.
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    useFreshAppDataDir();
    ApplicationWindow::setScreenSize(screen);
    signInOnMainServer();
    MyQlmrVC *tab = openMenu();
    const auto shot = [&](const char *name) {
      runNextTurn();
      const QImage picture = ApplicationWindow::shared().grab().toImage();
      EXPECT_TRUE(matchesReferencePicture(
          picture, QStringLiteral("mine-%1-%2").arg(QLatin1String(name)).arg(screen.width())));
      return picture;
    };
    // Selects row 0 without animation so the first shot shows it selected.
    tab->sideBar()->menuTable()->selectRowAtIndexPath_animated_scrollPosition(
        IndexPath::indexPathForRow_inSection(0, 0), false, TableViewScrollPosition::None);
    const QImage menu = shot("side-menu");
    // Screen points are scaled to image pixels, since the grabbed image may be larger than the
    // screen size.
    const double scale = menu.width() / double(screen.width());
    // The header's dark band, the rows' lighter grey, and the shaded page.
    EXPECT_EQ(menu.pixelColor(int(200 * scale), int(30 * scale)), QColor(0x21, 0x21, 0x23));
    EXPECT_EQ(menu.pixelColor(int(200 * scale), int(300 * scale)), QColor(0x2f, 0x2f, 0x31));
    // The foot, down to the screen's edge where the tab bar slid away.
    EXPECT_EQ(menu.pixelColor(int(200 * scale), int((screen.height() - 60) * scale)), QColor(0x35, 0x35, 0x35));
    EXPECT_EQ(menu.pixelColor(int(200 * scale), int((screen.height() - 5) * scale)), QColor(0x35, 0x35, 0x35));

    const struct {
      int row;
      const char *name;
    } pages[] = {{0, "information"}, {1, "earnings"}, {3, "privileges"}};
    for (const auto &page : pages) {
      // Each page is opened through the delegate as a row tap would, and the menu shuts before the
      // shot.
      tab->sideBar_didSelectAtIndex(*tab->sideBar(), page.row);
      ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
      ASSERT_TRUE(QTest::qWaitFor([tab] { return !tab->sideBarShowing(); }));
      if (page.row == 1) {
        // The figures come with the page's own request, sent as it shows.
        ASSERT_TRUE(QTest::qWaitFor([tab] { return !tab->wealthView()->availableMoney()->text().isEmpty(); },
                                    kWaitMs));
      }
      // One reference picture per page and screen width.
      shot(page.name);
    }
    MyPrivilegeView *privileges = tab->myPrivilegeView();
    const QRectF picture = privileges->picture()->frame();
    // The privileges picture is centred across the screen width.
    EXPECT_EQ(picture.center().x(), screen.width() / 2.0);
    // Vertically it is centred in the height left after 64 points above and 48 below, e.g. a
    // 200-point picture on the 667 screen has top (667 - 64 - 200 - 48) / 2 = 177.5.
    EXPECT_EQ(picture.top(), (screen.height() - 64 - picture.height() - 48) / 2);

    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

}  // namespace
