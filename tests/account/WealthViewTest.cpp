/*
 * Drives the earnings page the mine tab shows from its side menu: the first showing sends c0008
 * twice with the stored userId, three labels take their figures from brokerageInfo and keep their
 * old text when a value is null or absent, the fixed rows and withdraw button only show a text
 * overlay, and failures put their message over the tab's main view. The fixture keeps the tab in a
 * QPointer so overlay texts can be read from its main view, and showWealthFilled leaves a loaded
 * page with no request in flight before a case starts.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "account/MyQlmrVC.h"
#include "account/WealthView.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/bussineDataService.h"
#include "tests/account/SideMenuTestFixture.h"

namespace {

// The earnings page, shown from the side menu.
class WealthViewTest : public SideMenuTest {
 protected:
  // Opens a new tab and shows the page, keeping the tab in mine for later overlay lookups.
  WealthView *showWealth() {
    MyQlmrVC *tab = openMineTab();
    mine = tab;
    tab->showWealthView();
    return tab->wealthView();
  }
  // Gathers the label text of every overlay on the tab's main view; an empty list means all have
  // hidden.
  QStringList mainViewTexts() const {
    QStringList texts;
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(mine->mainView())) texts << hud->labelText();
    return texts;
  }
  // The page shown without an id, then filled by one request for the
  // stand-in's agent: nothing is on its way afterwards. (A first showing
  // asks twice, and the second answer could land on a later request's turn.)
  WealthView *showWealthFilled() {
    // The userId is stored only after showing, so the showing finds none and sends nothing, and
    // the explicit load then sends one c0008 for 10023.
    WealthView *page = showWealth();
    UserDefaults::standard().setObject("10023", "userId");
    page->loadWealthInfo();
    EXPECT_TRUE(waitForAnswers(1));
    // These three figures are the server's answer for that id and the baseline later cases compare
    // against.
    EXPECT_TRUE(QTest::qWaitFor([page] { return figures(page) == QStringList{"356.50", "2890.00", "68%"}; }));
    server.clearRequests();
    return page;
  }
  // Order follows the reply's fields: available, total, then the percentage with its sign added,
  // e.g. exceptBrokerage 12 shows as 12%.
  static QStringList figures(WealthView *page) {
    return {page->availableMoney()->text(), page->WealthMoney()->text(), page->overNum()->text()};
  }
  // An invalid argument leaves brokerageInfo out of the body, unlike sending it as JSON null.
  static QVariantMap earnings(const QVariant &brokerageInfo) {
    QVariantMap body;
    if (brokerageInfo.isValid()) body.insert("brokerageInfo", brokerageInfo);
    return body;
  }
  QPointer<MyQlmrVC> mine;
};

// Each case starts from fresh app data; an empty or missing userId sends nothing and leaves the
// labels empty, while 10023 sends c0008 twice with that id.
TEST_F(WealthViewTest, TheFirstShowingAsksTwiceForTheStoredUserId) {
  const struct {
    const char *name;
    std::optional<QString> userId;
    QStringList asked;
    QStringList shown;
  } cases[] = {
      {"an empty id", "", {}, {"", "", ""}},
      {"no id", std::nullopt, {}, {"", "", ""}},
      // Last: the second answer may still be on its way when the case ends.
      {"the stand-in's agent", "10023", {"c0008", "c0008"}, {"356.50", "2890.00", "68%"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    server.clearRequests();
    if (c.userId) UserDefaults::standard().setObject(*c.userId, "userId");
    WealthView *page = showWealth();
    // Every send answered: the server's list is complete.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.requests().size() >= c.asked.size() && !requestRunning() && lastSendsAnswered(); },
        kWaitMs));
    // The second wait pins the count exactly, so an extra send fails here instead of slipping past
    // the at-least check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == c.asked.size(); }, kWaitMs));
    EXPECT_EQ(businessCodes(), c.asked);
    // The dereference is reached only when asked is non-empty, which is only in the case that sets
    // userId.
    for (int i = 0; i < c.asked.size(); ++i) EXPECT_EQ(sentBody(i).value("userId"), *c.userId);
    EXPECT_TRUE(QTest::qWaitFor([&] { return figures(page) == c.shown; }, kWaitMs));
    EXPECT_EQ(bussineDataService::sharedDataService().target(), page);
    // The page sits one screen to the right, at x 375, and the tab's content view is scrolled by
    // 375 to show it.
    EXPECT_EQ(page->frame(), QRectF(375, 0, 375, 667 - 64));
    EXPECT_EQ(page->contentSize(), QSizeF(375, 600));
    EXPECT_EQ(mine->contentView()->contentOffset(), QPointF(375, 0));
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

// From the filled baseline, each override changes only the figures it carries as strings, e.g.
// sumBrokerage alone at 9.90 changes just the middle label, while nulls or a null, text or missing
// brokerageInfo change none.
TEST_F(WealthViewTest, AValueThatIsNullOrMissingKeepsItsLabel) {
  const QVariant null = jsonNull();
  const struct {
    const char *name;
    QVariant brokerageInfo;
    QStringList shown;
  } cases[] = {
      {"a whole number", QVariantMap{{"abledwithdrawcash", "1.00"}, {"sumBrokerage", "2.00"}, {"exceptBrokerage", "12"}},
       {"1.00", "2.00", "12%"}},
      {"null values", QVariantMap{{"abledwithdrawcash", null}, {"sumBrokerage", null}, {"exceptBrokerage", null}},
       {"356.50", "2890.00", "68%"}},
      {"one value", QVariantMap{{"sumBrokerage", "9.90"}}, {"356.50", "9.90", "68%"}},
      {"null brokerage", null, {"356.50", "2890.00", "68%"}},
      {"brokerage as text", "brokerageInfo", {"356.50", "2890.00", "68%"}},
      {"no brokerage", QVariant(), {"356.50", "2890.00", "68%"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    useFreshAppDataDir();
    // Overrides are cleared first so showWealthFilled gets the server's normal answer for its
    // baseline.
    server.clearOverrides();
    WealthView *page = showWealthFilled();
    server.setOverride("c0008", answer("0000", "成功", earnings(c.brokerageInfo)));
    page->loadWealthInfo();
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(figures(page), c.shown);
    server.clearRequests();
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

// The table sits below a 200-high top area with two sections of two rows, read here with i % 2 as
// the row and i / 2 as the section.
TEST_F(WealthViewTest, TheFixedRowsAndTheWithdrawButtonAreStillToCome) {
  WealthView *page = showWealth();
  TableView *table = page->table();
  EXPECT_EQ(table->frame(), QRectF(0, 200, 375, 400));
  const QStringList expected[] = {{"Quelmara发展Dornvel", "查看清单"},
                                  {"财富余额提醒", "未设置"},
                                  {"绑定支付宝", "未绑定"},
                                  {"全民付", "财富转至银行卡，需登录全民付"}};
  ASSERT_EQ(table->numberOfSections(), 2);
  for (int i = 0; i < 4; ++i) {
    TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(i % 2, i / 2));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ((QStringList{cell->textLabel()->text(), cell->detailTextLabel()->text()}), expected[i]);
    EXPECT_EQ(cell->accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
  }
  // Only the second section gets a 10-point gap above it.
  EXPECT_EQ(page->tableView_heightForHeaderInSection(*table, 0), 0);
  EXPECT_EQ(page->tableView_heightForHeaderInSection(*table, 1), 10);

  // Tapping a row shows the text overlay at once and clears the selection; advancing the clock
  // then hides the overlay.
  tapIn(table, table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 1)).center());
  EXPECT_EQ(mainViewTexts(), QStringList{"敬请期待"});
  EXPECT_TRUE(QTest::qWaitFor([table] { return !table->indexPathForSelectedRow().has_value(); }));
  Clock::advance(1000);
  EXPECT_TRUE(QTest::qWaitFor([&] { return mainViewTexts().isEmpty(); }));

  EXPECT_EQ(page->getMoneyButton()->frame(), QRectF(275, 10, 80, 30));
  // The withdraw button shows the same text overlay.
  tap(page->getMoneyButton());
  EXPECT_EQ(mainViewTexts(), QStringList{"敬请期待"});
}

// Each 2011 reply shows its message, or a fixed text when it is null or absent, and the figures
// keep their baseline values; the clock hides each overlay before the next case.
TEST_F(WealthViewTest, AFailureShowsItsMessageOverTheMainView) {
  const struct {
    const char *name;
    QVariant message;
    const char *shown;
  } cases[] = {
      {"with a message", QStringLiteral("用户不存在"), "用户不存在"},
      {"null message", jsonNull(), "获取财富信息失败！"},
      {"no message", QVariant(), "获取财富信息失败！"},
  };
  WealthView *page = showWealthFilled();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.setOverride("c0008", answer("2011", c.message));
    page->loadWealthInfo();
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(mainViewTexts(), QStringList{c.shown});
    EXPECT_EQ(figures(page), (QStringList{"356.50", "2890.00", "68%"}));
    Clock::advance(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainViewTexts().isEmpty(); }));
  }
}

}  // namespace
