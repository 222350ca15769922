/*
 * Tests the screen that shows an order's account-opening progress. Pushed with an order record, it
 * waits 50 ms of virtual clock and then sends one qm0047 request carrying the order's code. It
 * turns the reply's respDesc text into table rows, each with a name and a right, wrong or wait
 * mark. The fixture pushes screens onto the ScreenStackTest navigation stack and drives the
 * virtual clock. rowsOf reads the rows back through cell subviews found by tag, and stepsOf turns
 * those rows into the flowList entries the screen should keep. Further cases check that a failure
 * reply gives one alert and no rows, and that replies for other business codes leave the screen
 * unchanged.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <vector>

#include "devserver/ChooserReplies.h"
#include "devserver/OpeningReplies.h"
#include "orders/ShowOpenUserFlowVC.h"
#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/GifView.h"
#include "tools/TitleBar.h"

using devserver::OpeningReplies;

namespace {

// The "@class" value that the request body must carry, compared as an exact string in the first
// test.
const QString kShowOpenUserFlowClass = QStringLiteral("com.tkrz.app.mapp.model.req.QM0047Request");

// A row as the agent sees it: the step's name and which mark shows.
struct ShowOpenUserFlowRow {
  QString name;
  QString mark;  // "right", "wrong" or "wait"
  // Defaulted equality lets EXPECT_EQ compare whole lists of rows, name and mark alike.
  bool operator==(const ShowOpenUserFlowRow &) const = default;
};

// gtest finds this PrintTo by argument lookup, so a failed comparison prints rows as {name, mark}
// instead of raw bytes.
void PrintTo(const ShowOpenUserFlowRow &row, std::ostream *out) {
  *out << "{" << row.name.toStdString() << ", " << row.mark.toStdString() << "}";
}

class ShowOpenUserFlowTest : public ScreenStackTest {
 protected:
  // A record shaped like one row of the on-site order list. Only orderCode reaches the request,
  // and the first test checks that orderDic hands back the whole record unchanged.
  static QVariantMap orderRecord(const QString &code) {
    return {
        {"orderCode", code}, {"orderStatuName", "待开卡"}, {"orderAmount", "50.00"}, {"payType", "现场支付"}};
  }

  // Pushed as the on-site order list pushes it, before its request goes out.
  ShowOpenUserFlowVC *pushScreen(const QVariantMap &order) {
    auto *screen = new ShowOpenUserFlowVC();
    screen->setOrderDic(order);
    nav->pushViewController(screen, false);
    // Waits on the real event loop, not the virtual clock, because visibility comes from the
    // navigation push itself.
    EXPECT_TRUE(QTest::qWaitFor([screen] { return screen->view()->isVisible(); }));
    return screen;
  }
  // The same, with the delay over and the reply shown.
  ShowOpenUserFlowVC *openScreen(const QVariantMap &order) {
    // Counted before the push, so that waitForAnswers waits for exactly one more answer whatever
    // earlier cases left on the server.
    const int before = static_cast<int>(server.requests().size());
    ShowOpenUserFlowVC *screen = pushScreen(order);
    // 50 ms is the send delay; the first test shows that 49 ms is not enough.
    Clock::advance(50);
    EXPECT_TRUE(waitForAnswers(before + 1));
    return screen;
  }

  // A successful "0000" reply whose body holds only the fields given. An invalid QVariant leaves
  // its key out entirely, which differs from a JSON null: progress("1", QVariant()) sends respCode
  // alone.
  static devserver::ReplyOverride progress(const QVariant &respCode, const QVariant &respDesc) {
    QVariantMap body;
    if (respCode.isValid()) body.insert("respCode", respCode);
    if (respDesc.isValid()) body.insert("respDesc", respDesc);
    return answer("0000", "成功", body);
  }

  // Walks section 0 and records what the agent sees. A row whose cell cannot be built is recorded
  // as "<no cell>", so the comparison fails with a visible entry rather than crashing on a null
  // cell.
  static QList<ShowOpenUserFlowRow> rowsOf(ShowOpenUserFlowVC *screen) {
    QList<ShowOpenUserFlowRow> rows;
    TableView *table = screen->contentTable();
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
      TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0));
      if (cell == nullptr) {
        rows.append(ShowOpenUserFlowRow{"<no cell>", ""});
        continue;
      }
      View *content = cell->contentView();
      auto *mark = qobject_cast<ImageView *>(content->viewWithTag(ShowOpenUserFlowVC::kMarkTag));
      auto *wait = qobject_cast<GifView *>(content->viewWithTag(ShowOpenUserFlowVC::kWaitTag));
      QString shown;
      // A mark counts only when exactly one of image and gif shows. Both shown, both hidden, or an
      // image that is neither icon leaves the mark empty.
      if (!mark->isHidden() && wait->isHidden()) {
        // Compares bitmaps, so a freshly loaded icon matches the one the cell holds.
        if (mark->image().bitmap() == Image::named("icon_right.png").bitmap()) shown = "right";
        if (mark->image().bitmap() == Image::named("icon_wrong.png").bitmap()) shown = "wrong";
      } else if (mark->isHidden() && !wait->isHidden()) {
        shown = "wait";
      }
      rows.append(ShowOpenUserFlowRow{
          qobject_cast<Label *>(content->viewWithTag(ShowOpenUserFlowVC::kNameTag))->text(), shown});
    }
    return rows;
  }

  static QVariantList stepsOf(const QList<ShowOpenUserFlowRow> &rows) {
    QVariantList steps;
    for (const ShowOpenUserFlowRow &row : rows) {
      // Every mark other than right or wrong maps to "W", the empty one included. For example,
      // {"开户施工", "wait"} becomes {key: "开户施工", value: "W"}.
      const QString value = row.mark == "right" ? "Y" : row.mark == "wrong" ? "N" : "W";
      steps.append(QVariantMap{{"key", row.name}, {"value", value}});
    }
    return steps;
  }

  static QString titleOf(ShowOpenUserFlowVC *screen) {
    return qobject_cast<Label *>(screen->titleBar()->viewWithTag(TitleBar::kTitleTag))->text();
  }
};

TEST_F(ShowOpenUserFlowTest, TheScreenAsksOnceForTheOrdersCodeAfterTheShortDelay) {
  struct Case {
    const char *name;
    QVariantMap order;
    QVariant sentCode;
  };
  // A record without orderCode still sends the request, with orderCode as JSON null rather than
  // left out.
  const std::vector<Case> cases = {
      {"an order record of the list", orderRecord("XC201510120003"), "XC201510120003"},
      {"a record with its code only", {{"orderCode", "XC201510110021"}}, "XC201510110021"},
      {"a record without a code", {{"orderAmount", "50.00"}}, jsonNull()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case, so that businessCodes and sentBody(0) see only this case's request.
    server.clearRequests();
    const SendMark before = sendMark();
    ShowOpenUserFlowVC *screen = pushScreen(c.order);
    EXPECT_EQ(screen->orderDic(), c.order);
    // One millisecond short of the delay: nothing may leave the client (sendMark) or reach the
    // server yet.
    Clock::advance(49);
    EXPECT_TRUE(sentNothingSince(before));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(requestRunning());

    Clock::advance(1);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(businessCodes(), QStringList{"qm0047"});
    // The body must hold exactly these two keys and nothing else from the record.
    EXPECT_EQ(sentBody(0), (QVariantMap{{"@class", kShowOpenUserFlowClass}, {"orderCode", c.sentCode}}));

    // The screen does not refresh by itself.
    const SendMark shown = sendMark();
    Clock::advance(60000);
    EXPECT_TRUE(sentNothingSince(shown));
    EXPECT_EQ(server.requests().size(), 1);
    // Pops the pushed screen so the next case starts again from home.
    closePages();
  }
}

TEST_F(ShowOpenUserFlowTest, AWhiteTableWithoutSeparatorsUnderTheTitleBar) {
  ShowOpenUserFlowVC *screen = openScreen(orderRecord("XC201510120003"));
  View *root = screen->view();
  EXPECT_EQ(root->size(), ApplicationWindow::screenSize());
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_EQ(titleOf(screen), "开户流程");
  // The title bar sits under a 20-point strip and is 44 high, so the table starts at 64 = 20 + 44
  // and fills the rest of the height.
  EXPECT_EQ(screen->titleBar()->frame(), QRectF(0, 20, root->width(), 44));
  EXPECT_EQ(screen->titleBar()->titlePos(), 0);
  EXPECT_TRUE(screen->titleBar()->viewWithTag(TitleBar::kReturnTag)->isVisible());
  for (const int tag : {TitleBar::kHomeTag, TitleBar::kSearchTag}) {
    QWidget *part = screen->titleBar()->viewWithTag(tag);
    // Home and search may be absent or hidden; either passes.
    EXPECT_TRUE(part == nullptr || part->isHidden()) << tag;
  }
  TableView *table = screen->contentTable();
  EXPECT_EQ(table->frame(), QRectF(0, 64, root->width(), root->height() - 64));
  EXPECT_EQ(table->separatorStyle(), TableViewSeparatorStyle::None);
  EXPECT_EQ(table->backgroundColor(), QColor(Qt::white));
  EXPECT_EQ(table->numberOfSections(), 1);

  ASSERT_GT(table->numberOfRowsInSection(0), 0);
  TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 0));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->height(), ShowOpenUserFlowVC::kRowHeight);
  View *content = cell->contentView();
  auto *name = qobject_cast<Label *>(content->viewWithTag(ShowOpenUserFlowVC::kNameTag));
  ASSERT_NE(name, nullptr);
  // At width 375, the name spans 8 to 323 and the mark spans 335 to 365, leaving a 12-point gap.
  EXPECT_EQ(name->frame(), QRectF(8, 0, root->width() - 60, 40));
  EXPECT_EQ(name->font(), Font::systemFont(13));
  EXPECT_EQ(name->textColor(), QColor(Qt::black));
  EXPECT_FALSE(name->adjustsFontSizeToFitWidth());
  EXPECT_TRUE(name->textAlignment() & Qt::AlignLeft);
  const QRectF markFrame(root->width() - 40, 5, 30, 30);
  EXPECT_EQ(content->viewWithTag(ShowOpenUserFlowVC::kMarkTag)->frame(), markFrame);
  auto *wait = qobject_cast<GifView *>(content->viewWithTag(ShowOpenUserFlowVC::kWaitTag));
  ASSERT_NE(wait, nullptr);
  // The wait gif sits in exactly the mark's frame; rowsOf tells the two apart by which one is
  // hidden.
  EXPECT_EQ(wait->frame(), markFrame);
  EXPECT_GT(wait->count(), 1u);
  View *line = content->viewWithTag(ShowOpenUserFlowVC::kLineTag);
  // A 1-point line at y 39 forms the bottom of each 40-point row, in place of the separators
  // turned off above.
  EXPECT_EQ(line->frame(), QRectF(0, 39, root->width(), 1));
  EXPECT_EQ(line->backgroundColor(), QColor("#DDDDDD"));

  // A tap on a row does nothing; the return button pops the screen.
  tap(cell);
  EXPECT_EQ(nav->topViewController(), screen);
  // The QPointer turns null once the popped screen is deleted, and that is what the wait checks.
  QPointer<ShowOpenUserFlowVC> gone(screen);
  tap(screen->titleBar()->viewWithTag(TitleBar::kReturnTag));
  EXPECT_TRUE(QTest::qWaitFor([&gone] { return gone.isNull(); }));
  EXPECT_EQ(nav->topViewController(), home);
  // Still one request: neither the tap on the row nor the pop sent another.
  EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(ShowOpenUserFlowTest, EachLineOfTheProgressTextGivesAtMostOneRow) {
  struct Case {
    const char *name;
    QVariant respCode;
    QVariant respDesc;
    QList<ShowOpenUserFlowRow> rows;
  };
  // Each line is searched for OK first, then error, then six dots. The name is the text before the
  // first match, and a line with none of these gives no row. For example, "审核error后OK" gives
  // {"审核error后", right}. Three dots or lower-case "ok" match nothing.
  const std::vector<Case> cases = {
      {"done, failed and waiting",
       "1",
       "订单提交OK\n号码预占error\n开户施工......",
       {{"订单提交", "right"}, {"号码预占", "wrong"}, {"开户施工", "wait"}}},
      {"a marker anywhere in the line decides; the name ends before it",
       "1",
       "资料审核OK已完成\nerror写卡\n激活......中",
       {{"资料审核", "right"}, {"", "wrong"}, {"激活", "wait"}}},
      {"OK wins over error, error over the dots",
       "1",
       "审核error后OK\n施工......error",
       {{"审核error后", "right"}, {"施工......", "wrong"}}},
      {"markers are case-sensitive; lines without one give nothing",
       "1",
       "订单提交ok\n\n资料审核ERROR\n号码预占...\n开户施工OK",
       {{"开户施工", "right"}}},
      {"a line that is only the marker", "1", "OK", {{"", "right"}}},
      {"a reply code other than 1 still shows its steps",
       "0",
       "订单提交OK\n开户施工......",
       {{"订单提交", "right"}, {"开户施工", "wait"}}},
      {"no reply code at all", QVariant(), "订单提交error", {{"订单提交", "wrong"}}},
      {"an empty text", "1", "", {}},
      {"a null text", "1", jsonNull(), {}},
      {"no text", "1", QVariant(), {}},
      {"a number instead of a text", "1", 7, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    // Set before pushing, so the screen's one request gets this reply.
    server.setOverride("qm0047", progress(c.respCode, c.respDesc));
    ShowOpenUserFlowVC *screen = openScreen(orderRecord("XC201510120003"));
    EXPECT_EQ(rowsOf(screen), c.rows);
    // flowList keeps one {key, value} map per row, in row order.
    EXPECT_EQ(screen->flowList(), stepsOf(c.rows));
    // None of these replies raises an alert, not even a non-text respDesc.
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    closePages();
  }
}

TEST_F(ShowOpenUserFlowTest, RowsShowTheStandInsProgressOfTheOrder) {
  struct Case {
    const char *name;
    QString code;
  };
  const std::vector<Case> cases = {
      {"an opened order", "XC201510110021"},
      {"an order waiting for its card", "XC201510120003"},
      {"an order the server does not know", "ZZ-404"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QList<ShowOpenUserFlowRow> expected;
    // The expected rows come from the same OpeningReplies steps: Done maps to right, Failed to
    // wrong, and every other state to wait.
    for (const OpeningReplies::Step &step : OpeningReplies::steps(c.code)) {
      const char *mark = step.state == OpeningReplies::StepState::Done     ? "right"
                         : step.state == OpeningReplies::StepState::Failed ? "wrong"
                                                                           : "wait";
      expected.append(ShowOpenUserFlowRow{step.name, mark});
    }
    ShowOpenUserFlowVC *screen = openScreen(orderRecord(c.code));
    EXPECT_EQ(rowsOf(screen), expected);
    closePages();
  }
}

TEST_F(ShowOpenUserFlowTest, ReusedRowsAreSetAfreshForEachStep) {
  // Three wait rows, then four mixed rows, then one row. A reused cell that showed the gif must
  // show the image, and the drop from four rows to one must leave no old rows behind.
  server.setOverride("qm0047", progress("0", "一......\n二......\n三......"));
  ShowOpenUserFlowVC *screen = openScreen(orderRecord("XC201510120003"));
  ASSERT_EQ(rowsOf(screen), (QList<ShowOpenUserFlowRow>{{"一", "wait"}, {"二", "wait"}, {"三", "wait"}}));

  server.setOverride("qm0047", progress("0", "甲OK\n乙error\n丙......\n丁OK"));
  // No clock advance is needed here. The server is not cleared, so the answer counts keep growing:
  // 2, then 3.
  screen->sendHttpMessage();
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(rowsOf(screen),
            (QList<ShowOpenUserFlowRow>{{"甲", "right"}, {"乙", "wrong"}, {"丙", "wait"}, {"丁", "right"}}));

  server.setOverride("qm0047", progress("1", "戊error"));
  screen->sendHttpMessage();
  ASSERT_TRUE(waitForAnswers(3));
  EXPECT_EQ(rowsOf(screen), (QList<ShowOpenUserFlowRow>{{"戊", "wrong"}}));
}

TEST_F(ShowOpenUserFlowTest, AFailedRequestShowsTheServersMessageAndNoRows) {
  struct Case {
    const char *name;
    QVariant message;
    QString shown;
  };
  const std::vector<Case> cases = {
      {"server's message", QStringLiteral("流程查询失败"), "流程查询失败"},
      {"empty message", QStringLiteral(""), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    // The failing reply still carries a respDesc that would give a row, which shows that it is not
    // parsed on failure.
    server.setOverride("qm0047", answer(devserver::ChooserReplies::failureCode(), c.message,
                                        {{"respCode", "1"}, {"respDesc", "订单提交OK"}}));
    ShowOpenUserFlowVC *screen = openScreen(orderRecord("XC201510120003"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView *alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->title(), "提示");
    // An empty message stays empty in the alert.
    EXPECT_EQ(alert->message(), c.shown);
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    EXPECT_TRUE(screen->flowList().isEmpty());
    EXPECT_EQ(screen->contentTable()->numberOfRowsInSection(0), 0);

    // Dismissing keeps the screen on top and sends no second request.
    tapAlertButton(alert, "确定");
    EXPECT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(businessCodes(), QStringList{"qm0047"});
    closePages();
  }
}

TEST_F(ShowOpenUserFlowTest, RepliesOfOtherRequestsAreIgnored) {
  server.setOverride("qm0047", progress("1", "订单提交OK"));
  ShowOpenUserFlowVC *screen = openScreen(orderRecord("XC201510120003"));
  const QVariantList shown = screen->flowList();
  ASSERT_EQ(shown.size(), 1);
  // Delegate calls tagged qm0034 must be dropped by bussineCode, leaving the rows and raising no
  // alert.
  screen->requestDidFinished({{"bussineCode", "qm0034"}, {"errorCode", "0000"}});
  screen->requestFailed({{"bussineCode", "qm0034"}, {"MSG", "别处的失败"}});
  EXPECT_EQ(screen->flowList(), shown);
  EXPECT_EQ(screen->contentTable()->numberOfRowsInSection(0), 1);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(ShowOpenUserFlowTest, Screenshot) {
  // Six steps mixing right, wrong and wait, compared against a 375-wide reference picture.
  server.setOverride(
      "qm0047",
      progress("0", "订单提交OK\n资料审核OK\n号码预占OK\n写卡激活error\n开户施工......\n竣工归档......"));
  openScreen(orderRecord("XC201510120003"));
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("open-user-flow-375")));
}

}  // namespace
