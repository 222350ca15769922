/*
 * Drives the user-information page of the mine tab against the test server: which stored keys
 * decide whether it sends business code c0005 and with what body, how a reply's groups become
 * table sections with headers, value cells and a code row, how parts of a reply that are not of
 * their kind are dropped, and how a failure puts a text overlay on the tab's main view that the
 * virtual clock then hides. Looping tests reset requests between cases, and a case that opens a
 * new tab clears the root view controller so the next one starts from nothing.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "account/MyQlmrVC.h"
#include "account/UserInfoView.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/bussineDataService.h"
#include "tests/account/SideMenuTestFixture.h"
#include "tools/InsetsLabel.h"

namespace {

using UserInfoViewTest = SideMenuTest;

// Reads the live cell through the table, so the test sees what the page's data source gives for
// that place; IndexPath takes the row first and the section second.
TableViewCell *cellAt(UserInfoView *page, int section, int row) {
  return page->mytable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, section));
}

// Builders for the reply shape the page reads: a group map with groupName and infos, each info an
// item map with itemName and itemValue.
QVariantMap item(const QVariant &name, const QVariant &value) { return {{"itemName", name}, {"itemValue", value}}; }
QVariantMap group(const QVariant &name, const QVariant &infos) { return {{"groupName", name}, {"infos", infos}}; }

// Each case stores or leaves out userCode and userType and sets the signed-in flag, then opens the
// tab and shows the page; only signed-in cases must send c0005 twice, and without a code the body
// carries neither key.
TEST_F(UserInfoViewTest, AsksOnlyWhileSignedInOnTheMainServerWithTheStoredCodes) {
  const struct {
    const char *name;
    bool signedIn;
    std::optional<QString> userCode;
    std::optional<QString> userType;
    std::optional<QVariantMap> sent;
  } cases[] = {
      {"signed in with code and type", true, "gz_zhangxm", "2", QVariantMap{{"userCode", "gz_zhangxm"}, {"userType", "2"}}},
      {"signed in with a code only", true, "gz_zhangxm", std::nullopt, QVariantMap{{"userCode", "gz_zhangxm"}}},
      {"no code: no parameters, not even the type", true, std::nullopt, "2", QVariantMap()},
      {"signed out", false, "gz_zhangxm", "2", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    server.clearRequests();
    UserDefaults &defaults = UserDefaults::standard();
    if (c.userCode) defaults.setObject(*c.userCode, "userCode");
    if (c.userType) defaults.setObject(*c.userType, "userType");
    bussineDataService::sharedDataService().setHasLogIn(c.signedIn);
    MyQlmrVC *tab = openMineTab();
    tab->showUserInfoView();
    // Every send answered: the server's list is complete.
    const qsizetype asked = c.sent ? 2 : 0;
    // In the signed-out case asked is 0, so this only waits for quiet, after which the empty
    // business-code list shows that nothing went out.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.requests().size() >= asked && !requestRunning() && lastSendsAnswered(); }, kWaitMs));
    UserInfoView *page = tab->userInfoView();
    // The page is the full 375 wide and 667 less 64 high.
    EXPECT_EQ(page->frame(), QRectF(0, 0, 375, 667 - 64));
    if (c.sent) {
      // The tab shows the page as it loads, and the showing here asks again.
      ASSERT_EQ(businessCodes(), (QStringList{"c0005", "c0005"}));
      // Both sends are checked key by key; a null value becomes an invalid QVariant so that a key
      // absent from the expectation matches, e.g. the code-only case expects no userType in either
      // body.
      for (int i = 0; i < 2; ++i) {
        for (const char *key : {"userCode", "userType"}) {
          const QVariant sent = sentBody(i).value(key);
          EXPECT_EQ(sent.isNull() ? QVariant() : sent, c.sent->value(key)) << key;
        }
      }
      // The page keeps the parameters it last sent, and the shared service points its replies at
      // the page.
      EXPECT_EQ(page->requestDict(), *c.sent);
      EXPECT_EQ(bussineDataService::sharedDataService().target(), page);
    } else {
      EXPECT_TRUE(businessCodes().isEmpty());
    }
    // Dropping the root controller and draining events frees this tab before the next case opens
    // another.
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

// With the stored keys signed in, the tab's own load of the page answers once with the test
// server's information, which fills three groups.
TEST_F(UserInfoViewTest, ShowsTheGroupsWithHeadersValuesAndTheCodeSection) {
  signInOnMainServer();
  MyQlmrVC *tab = openMineTab();
  ASSERT_TRUE(waitForAnswers(1));  // the stand-in's own information
  UserInfoView *page = tab->userInfoView();
  TableView *table = page->mytable();
  // The table fills a 600-high content area and does not scroll.
  EXPECT_EQ(page->contentSize(), QSizeF(0, 600));
  EXPECT_EQ(table->frame(), QRectF(0, 0, 375, 600));
  EXPECT_FALSE(table->isScrollEnabled());

  ASSERT_EQ(table->numberOfSections(), 3);
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);
  EXPECT_EQ(table->numberOfRowsInSection(2), 1);
  // Every section, named or not, reserves a 30-point header.
  for (int section = 0; section < 3; ++section) {
    EXPECT_EQ(page->tableView_heightForHeaderInSection(*table, section), 30);
  }
  // The header view comes back to the caller, which owns it here through unique_ptr; it is an
  // InsetsLabel indented 10 on the left in grey.
  std::unique_ptr<View> header(page->tableView_viewForHeaderInSection(*table, 1));
  auto *label = qobject_cast<InsetsLabel *>(header.get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "渠道信息");
  EXPECT_EQ(label->insets(), (EdgeInsets{0, 10, 0, 0}));
  EXPECT_EQ(label->textColor(), QColor(0xac, 0xac, 0xac));
  // A group without a name keeps its space but has no heading.
  EXPECT_EQ(page->tableView_viewForHeaderInSection(*table, 2), nullptr);

  TableViewCell *named = cellAt(page, 0, 0);
  EXPECT_EQ(named->reuseIdentifier(), "cell_identifier");
  EXPECT_EQ(named->textLabel()->text(), "姓名");
  EXPECT_EQ(named->detailTextLabel()->text(), "张晓明");
  EXPECT_EQ(named->accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
  // A row whose value is missing shows the placeholder text rather than an empty detail.
  EXPECT_EQ(cellAt(page, 1, 2)->detailTextLabel()->text(), "未填写");
  // The last section holds one fixed row with no detail text and a 19 by 18 image as its accessory
  // view.
  TableViewCell *code = cellAt(page, 2, 0);
  EXPECT_EQ(code->textLabel()->text(), "我的二维码名片");
  EXPECT_EQ(code->detailTextLabel()->text(), "");
  auto *icon = qobject_cast<ImageView *>(code->accessoryView());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->frame().size(), QSizeF(19, 18));
  EXPECT_FALSE(icon->image().isNull());

  // A tap only marks the row for a moment.
  tapIn(table, table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 0)).center());
  EXPECT_TRUE(QTest::qWaitFor([table] { return !table->indexPathForSelectedRow().has_value(); }));
}

// After the first load, each case overrides the models of the c0005 reply and counts rows per
// section, e.g. the list of 7, an item with a null value and a null gives one row, since only the
// map counts.
TEST_F(UserInfoViewTest, PartsOfTheReplyThatAreNotOfTheirKindCountAsMissing) {
  const QVariant null = jsonNull();
  const struct {
    const char *name;
    QVariant models;
    QList<int> rows;  // per section
  } cases[] = {
      {"no models", QVariant(), {}},
      {"null models", null, {}},
      {"models as text", "models", {}},
      {"a group that is not a map is left out", QVariantList{"group", group("A", QVariantList{item("n", "v")})}, {1}},
      {"null or text infos give no rows", QVariantList{group("A", null), group("B", "infos"), group("C", QVariant())}, {0, 0, 0}},
      {"an item that is not a map is left out", QVariantList{group("A", QVariantList{7, item("n", null), null})}, {1}},
  };
  signInOnMainServer();
  MyQlmrVC *tab = openMineTab();
  ASSERT_TRUE(waitForAnswers(1));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    QVariantMap body;
    // An invalid models value leaves the key out of the body entirely, unlike a JSON null.
    if (c.models.isValid()) body.insert("models", c.models);
    server.setOverride("c0005", answer("0000", "成功", body));
    tab->showUserInfoView();
    ASSERT_TRUE(waitForAnswers(1));
    TableView *table = tab->userInfoView()->mytable();
    QList<int> rows;
    for (int section = 0; section < table->numberOfSections(); ++section) rows << table->numberOfRowsInSection(section);
    EXPECT_EQ(rows, c.rows);
  }
  // The last case's one row has a null value, so its cell shows the placeholder.
  EXPECT_EQ(cellAt(tab->userInfoView(), 0, 0)->detailTextLabel()->text(), "未填写");
}

// A 1001 reply with a message, a null one or none puts one text overlay on the tab's main view,
// with a fixed text when the message is null or absent, and the table keeps its three sections
// from the first load; advancing the clock 1000 ms hides it before the next case.
TEST_F(UserInfoViewTest, AFailureShowsItsMessageOverTheMainViewAndKeepsTheTable) {
  const struct {
    const char *name;
    QVariant message;
    const char *shown;
  } cases[] = {
      {"with a message", QStringLiteral("工号不存在"), "工号不存在"},
      {"null message", jsonNull(), "获取数据失败！"},
      {"no message", QVariant(), "获取数据失败！"},
  };
  signInOnMainServer();
  MyQlmrVC *tab = openMineTab();
  ASSERT_TRUE(waitForAnswers(1));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.setOverride("c0005", answer("1001", c.message));
    tab->showUserInfoView();
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(ProgressHUD::allHUDsForView(tab->mainView()).size(), 1);
    ProgressHUD *hud = ProgressHUD::allHUDsForView(tab->mainView()).first();
    EXPECT_EQ(hud->mode(), ProgressHUD::Mode::Text);
    EXPECT_EQ(hud->labelText(), c.shown);
    EXPECT_EQ(tab->userInfoView()->mytable()->numberOfSections(), 3);
    Clock::advance(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProgressHUD::allHUDsForView(tab->mainView()).isEmpty(); }));
  }

  // Another request's failure only takes the window's overlay away.
  tab->userInfoView()->requestFailed({{"bussineCode", "c0008"}, {"errorCode", "1001"}, {"MSG", "x"}});
  EXPECT_TRUE(ProgressHUD::allHUDsForView(tab->mainView()).isEmpty());
}

TEST_F(UserInfoViewTest, AReplyAfterTheTabWentTouchesNothing) {
  signInOnMainServer();
  // The server holds the reply so the tab can be destroyed while its request is still open;
  // QPointer tracks that deletion.
  devserver::ReplyOverride held = answer("1001", QStringLiteral("稍后"));
  held.held = true;
  server.setOverride("c0005", held);
  QPointer<MyQlmrVC> tab = openMineTab();
  ASSERT_TRUE(server.waitForRequests(1, kWaitMs));
  ViewController::setRootViewController(nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tab.isNull(); }));
  // The answer comes to nobody, and the window shows no text.
  server.releaseHeld();
  EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
  EXPECT_TRUE(waitForLastSends());
  EXPECT_TRUE(overlayTexts().isEmpty());
}

}  // namespace
