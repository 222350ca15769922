/*
 * Tests the product evaluation screens from the record up. EvaluateModel reads a server map,
 * EvaluateCellFrame places a row's parts and EvaluateCell fills them. ProductEvaluationVC shows a
 * good, neutral and bad summary with a counting-up good rate. It makes one lazily loaded list per
 * tab, pages each list twenty records at a time and posts a new comment. The page tests open the
 * page through the screen registry as the detail page does, answer its qm0030 list and qm0031
 * posting requests from the test server, and step a fake clock to watch the rate count.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>

#include "catalog/CatalogScreens.h"
#include "catalog/EvaluateCell.h"
#include "catalog/EvaluateModel.h"
#include "catalog/EvaluateTableVC.h"
#include "catalog/ProductEvaluationVC.h"
#include "platform/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/StarView.h"
#include "tools/TitleBar.h"
#include "tools/UnderlineTabBar.h"

namespace {

// A QVariant holding nullptr, the form a JSON null takes, so tests can tell null keys from missing
// ones.
QVariant jsonNullValue() { return QVariant::fromValue(nullptr); }

// ---- the record and its row ----

TEST(EvaluateModel, KeysNullsAndTheAnonymousWriter) {
  struct Case {
    const char *name;
    QVariantMap dict;
    QString user;
    QString content;
    bool contentNull;
  };
  // An empty or null writer shows a fixed anonymous name. A null comment becomes an empty but
  // non-null string, while a missing one stays a null QString.
  const Case cases[] = {
      {"all sent", {{"evaluateUser", "张三"}, {"evaluateContent", "好用"}}, "张三", "好用", false},
      {"empty writer", {{"evaluateUser", ""}, {"evaluateContent", "好用"}}, "游客", "好用", false},
      {"null writer and comment",
       {{"evaluateUser", jsonNullValue()}, {"evaluateContent", jsonNullValue()}},
       "游客",
       "",
       false},
      {"nothing sent", {}, QString(), QString(), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const EvaluateModel model = EvaluateModel::initWithDict(c.dict);
    EXPECT_EQ(model.evaluateUser, c.user);
    EXPECT_EQ(model.evaluateContent, c.content);
    EXPECT_EQ(model.evaluateContent.isNull(), c.contentNull);
  }

  // Every field is read as text: the integer star count 4 comes back as "4", and a null reply is
  // empty rather than null.
  const EvaluateModel full = EvaluateModel::initWithDict({{"evaluateId", "e1"},
                                                          {"evaluatesType", "1"},
                                                          {"evaluatesStar", 4},
                                                          {"evalateTime", "2016-01-02"},
                                                          {"replyContent", jsonNullValue()},
                                                          {"replyName", "客服"}});
  EXPECT_EQ(full.evaluateId, "e1");
  EXPECT_EQ(full.evaluatesType, "1");
  EXPECT_EQ(full.evaluatesStar, "4");
  EXPECT_EQ(full.evalateTime, "2016-01-02");
  EXPECT_TRUE(full.replyContent.isEmpty());
  EXPECT_FALSE(full.replyContent.isNull());
  EXPECT_EQ(full.replyName, "客服");
}

TEST(EvaluateCellFrame, HeightWithAndWithoutAReply) {
  struct Case {
    const char *name;
    QVariantMap dict;
    bool reply;
  };
  const QString longText = QString(QStringLiteral("很好用，屏幕清楚，电池耐用。")).repeated(6);
  // The first two cases lay out without a reply box; an empty replyContent counts as no reply.
  const Case cases[] = {
      {"no reply key",
       {{"evaluateContent", longText}, {"evaluateUser", "李四"}, {"evalateTime", "2016-01-02"}},
       false},
      {"empty reply",
       {{"evaluateContent", "好"}, {"evaluateUser", ""}, {"replyContent", ""}, {"replyName", "客服"}},
       false},
      {"answered",
       {{"evaluateContent", longText},
        {"evaluateUser", "李四"},
        {"replyContent", longText},
        {"replyName", "客服"}},
       true},
  };
  for (const double width : {320.0, 375.0}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromLatin1(c.name)).arg(width).toStdString());
      // Parts stack with 15-point margins: the comment at (15, 15), then the writer and time 15
      // points below it. The stars sit 5 points higher at the right, 100 points in from the edge.
      // Without a reply the cell ends 10 points below the writer.
      const EvaluateCellFrame layout(EvaluateModel::initWithDict(c.dict), width);
      const QRectF content = layout.evaluateContentFrame();
      const double ch = content.height();
      const double uh = layout.evaluateUserFrame().height();
      EXPECT_EQ(content.topLeft(), QPointF(15, 15));
      EXPECT_LE(content.width(), width - 30);
      EXPECT_GT(uh, 0);
      EXPECT_EQ(layout.evaluateUserFrame().topLeft(), QPointF(15, ch + 30));
      EXPECT_EQ(layout.evalateTimeFrame().topLeft(),
                QPointF(layout.evaluateUserFrame().width() + 25, ch + 30));
      EXPECT_EQ(layout.evaluatesStarFrame(), QRectF(width - 100, ch + 25, 80, 20));
      if (!c.reply) {
        EXPECT_DOUBLE_EQ(layout.cellHeight(), ch + uh + 40);
        EXPECT_EQ(layout.replyContentFrame(), QRectF());
        EXPECT_EQ(layout.replyNameFrame(), QRectF());
        continue;
      }
      const double nh = layout.replyNameFrame().height();
      // The reply box wraps the reply text and the replier's name with 30 points of padding, so
      // the reply text's own height is what remains.
      const double rh = layout.replyContentFrame().height() - 30 - nh;
      EXPECT_GT(rh, uh) << "a long reply wraps";
      EXPECT_EQ(layout.replyContentFrame().topLeft(), QPointF(15, ch + uh + 35));
      // The name sits 20 points below the reply text inside the box.
      EXPECT_EQ(layout.replyNameFrame().topLeft(), QPointF(15, ch + uh + rh + 55));
      // With ch 40, uh 20, rh 60 and nh 20, the box runs from 95 to 205 and the row is 210 points
      // tall, 5 below the box.
      EXPECT_DOUBLE_EQ(layout.cellHeight(), ch + uh + rh + nh + 70);
    }
  }
}

TEST(EvaluateCell, FillsItsPartsAndShowsScoresWithinTheRow) {
  struct Case {
    const char *stars;
    double lit;
  };
  // 80 points for five stars: 16 a star.
  const Case cases[] = {{"3", 48}, {"5", 80}, {"0", 0}, {"9", 80}, {"-2", 0}, {"abc", 0}, {"", 0}};
  EvaluateCell cell;
  EXPECT_EQ(cell.reuseIdentifier(), "EvaluationCell");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stars);
    auto layout = std::make_shared<EvaluateCellFrame>(
        EvaluateModel::initWithDict({{"evaluateContent", "好用"},
                                     {"evaluateUser", "王五"},
                                     {"evalateTime", "2016-01-02"},
                                     {"evaluatesStar", QString::fromLatin1(c.stars)},
                                     {"replyContent", "谢谢"},
                                     {"replyName", "客服"}}),
        320);
    // One cell is reused for every case, as a table would reuse it, so each record must overwrite
    // whatever the last one left.
    cell.setMyEvaluateCellFrame(layout);
    EXPECT_EQ(cell.evaluateContent()->text(), "好用");
    EXPECT_EQ(cell.evaluateUser()->text(), "王五");
    EXPECT_EQ(cell.evaluateTime()->text(), "2016-01-02");
    EXPECT_EQ(cell.replyContent()->text(), "谢谢");
    EXPECT_EQ(cell.replyName()->text(), "客服");
    EXPECT_FALSE(cell.replyContent()->hidden());
    EXPECT_EQ(cell.evaluateStar()->frame(), layout->evaluatesStarFrame());
    // Scores above five fill all 80 points; negative, non-numeric and empty scores fill none.
    EXPECT_EQ(cell.evaluateStar()->starForegroundView()->frame().width(), c.lit);
  }
  // A record without a reply hides the pale box a reused row had.
  cell.setMyEvaluateCellFrame(
      std::make_shared<EvaluateCellFrame>(EvaluateModel::initWithDict({{"evaluateContent", "一般"}}), 320));
  EXPECT_TRUE(cell.replyContent()->hidden());
  EXPECT_TRUE(cell.replyName()->hidden());

  // Every row is drawn 2 points shorter than the table's row.
  EXPECT_EQ(EvaluateCell::drawnFrame(QRectF(0, 100, 320, 80)), QRectF(0, 100, 320, 78));
}

// ---- the page ----

class EvaluationsTest : public ScreenStackTest {
 protected:
  // Registers the catalog screens so openPage can create ProductEvaluationVC by name.
  void SetUp() override {
    registerCatalogScreens();
    ScreenStackTest::SetUp();
  }

  // Counts are sent as strings under the key names the page reads, spelled as written.
  static QVariantMap summary(int total, int good, int neutral, int bad) {
    return {{"evaluateCount", QString::number(total)},
            {"evaluateNiceCount", QString::number(good)},
            {"evaluateNeutralCoun", QString::number(neutral)},
            {"evaluateNegativeCoun", QString::number(bad)}};
  }

  // Opened as the detail page opens it.
  ProductEvaluationVC *openPage(const QVariantMap &result = summary(0, 0, 0, 0)) {
    // evaluateResult carries the summary that the bars and the good rate are drawn from.
    const QVariantMap params{{"productId", "P100"}, {"evaluateResult", result}};
    auto *page = qobject_cast<ProductEvaluationVC *>(
        ScreenRegistry::create("ProductEvaluationVC", {{ScreenRegistry::kParamsArgument, params}}));
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return nullptr;
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, false);
    // Waits until the pushed page is visible before any frame is read.
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->view()->isVisible(); }));
    return page;
  }

  // The good rate's texts as it counts up, until it stops.
  // The good, neutral and bad bars on their tracks, by their widths.
  static void expectBars(ProductEvaluationVC *page, double good, double neutral, double bad) {
    // Each bar starts at x 155 on a 150-point track, 30 points below the one above.
    EXPECT_EQ(page->evaLine_G()->frame(), QRectF(155, 24, good, 20));
    EXPECT_EQ(page->evaLine_N()->frame(), QRectF(155, 54, neutral, 20));
    EXPECT_EQ(page->evaLine_B()->frame(), QRectF(155, 84, bad, 20));
  }
  // Advances the fake clock 150 times by 20 milliseconds, three seconds in all, and keeps each
  // distinct text in the order shown.
  static QStringList countUp(ProductEvaluationVC *page) {
    QStringList shown{page->evaNumLable_G()->text()};
    for (int tick = 0; tick < 150; ++tick) {
      Clock::advance(20);
      const QString text = page->evaNumLable_G()->text();
      if (text != shown.last()) shown << text;
    }
    return shown;
  }

  // Reply keys are added only when a reply is given, so other rows get no reply box.
  static QVariantMap record(int number, const QString &reply = QString()) {
    QVariantMap entry{{"evaluateId", QString::number(number)},
                      {"evaluateContent", QStringLiteral("第 %1 条评价").arg(number)},
                      {"evaluatesType", "1"},
                      {"evaluatesStar", "4"},
                      {"evaluateUser", QStringLiteral("用户%1").arg(number)},
                      {"evalateTime", "2016-03-08 10:20"}};
    if (!reply.isNull()) {
      entry.insert("replyContent", reply);
      entry.insert("replyName", "客服小美");
    }
    return entry;
  }
  // A successful answer holding count records, numbered from first.
  static devserver::ReplyOverride evaluationsPage(int first, int count) {
    QVariantList list;
    for (int i = first; i < first + count; ++i) list << record(i);
    return answer("0000", "ok", {{"evaluates", list}});
  }

  // The body of the newest request the server received.
  QVariantMap lastBody() const { return sentBody(static_cast<int>(server.requests().size()) - 1); }
  QString lastSent(const char *key) const { return lastBody().value(QString::fromLatin1(key)).toString(); }
  int requestCount() const { return static_cast<int>(server.requests().size()); }

  // Taps, then waits for exactly one more server answer.
  void tapAndWait(QWidget *control) {
    const int before = requestCount();
    tap(control);
    EXPECT_TRUE(waitForAnswers(before + 1));
  }
  // Starts the footer's pull-up refresh, which asks for the list's next page.
  void pullUp(EvaluateTableVC *list) {
    const int before = requestCount();
    list->footer()->beginRefreshing();
    EXPECT_TRUE(waitForAnswers(before + 1));
  }

  static QStringList pageOverlays(ProductEvaluationVC *page) {
    QStringList texts;
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(page->view())) texts << hud->labelText();
    return texts;
  }

  // Starts writing the comment and types the text.
  static void write(ProductEvaluationVC *page, const QString &text) {
    tap(page->myTextView());
    ASSERT_TRUE(page->myTextView()->isEditing());
    QTest::keyClicks(page->myTextView()->editor(), text);
  }
};

TEST_F(EvaluationsTest, GoodRateBarsAndNumber) {
  struct Case {
    const char *name;
    QVariantMap result;
    double good, neutral, bad;
    int rate;
  };
  // Each bar is its count's share of 150 points, cut to whole points, and the rate is the good
  // share as a percentage cut the same way. So 1 of 3 gives 50 points and 33, and 9 of 100 gives
  // 13 points and 9. A rate of -1 means the text never leaves 00.
  const Case cases[] = {
      {"ten", summary(10, 7, 2, 1), 105, 30, 15, 70},
      {"a third", summary(3, 1, 1, 1), 50, 50, 50, 33},
      {"nine in a hundred", summary(100, 9, 90, 1), 13, 135, 1, 9},
      {"none bad", summary(4, 4, 0, 0), 150, 0, 0, 100},
      {"no evaluations", summary(0, 0, 0, 0), 0, 0, 0, -1},
      {"nothing sent", QVariantMap(), 0, 0, 0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProductEvaluationVC *page = openPage(c.result);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->starCount(), 5);
    expectBars(page, c.good, c.neutral, c.bad);
    // The number steps up by one from 00, with two digits below ten, and stops at the rate.
    QStringList expected{"00"};
    for (int n = 1; n <= c.rate; ++n)
      expected << (n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n));
    EXPECT_EQ(countUp(page), expected);
    closePages();
  }
}

TEST_F(EvaluationsTest, CountsPastTheTotalOrHugeStayWithinTheTracks) {
  struct Case {
    const char *name;
    QVariantMap result;
    double good, neutral, bad;
    int rate;
  };
  // Counts above the total fill the track and counts below zero empty it. Counts past 32 bits
  // still divide right: 4.5e18 of 9e18 gives 75 points and 50. A double too large for any integer
  // fills the track, and null reads as zero.
  const Case cases[] = {
      {"more good than evaluated", summary(10, 25, 2, 1), 150, 30, 15, 100},
      {"every count past the total", summary(3, 7, 9, 11), 150, 150, 150, 100},
      {"counts below 0", summary(10, -5, -1, 4), 0, 0, 60, 0},
      {"counts past 32 bits",
       {{"evaluateCount", "3000000000"},
        {"evaluateNiceCount", "3000000000"},
        {"evaluateNeutralCoun", "1500000000"},
        {"evaluateNegativeCoun", "0"}},
       150,
       75,
       0,
       100},
      {"counts near the 64-bit limit",
       {{"evaluateCount", "9000000000000000000"},
        {"evaluateNiceCount", "4500000000000000000"},
        {"evaluateNeutralCoun", "9000000000000000000"},
        {"evaluateNegativeCoun", "1"}},
       75,
       150,
       0,
       50},
      {"numbers, one too large for any integer, and null",
       {{"evaluateCount", 8},
        {"evaluateNiceCount", 1e30},
        {"evaluateNeutralCoun", 4.0},
        {"evaluateNegativeCoun", jsonNullValue()}},
       150,
       75,
       0,
       100},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProductEvaluationVC *page = openPage(c.result);
    ASSERT_NE(page, nullptr);
    expectBars(page, c.good, c.neutral, c.bad);
    const QStringList shown = countUp(page);
    EXPECT_EQ(shown.last(), c.rate < 10 ? QStringLiteral("0%1").arg(c.rate) : QString::number(c.rate));
    closePages();
  }
}

TEST_F(EvaluationsTest, ListsAreMadeWhenFirstShown) {
  ProductEvaluationVC *page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->myTabbar()->itemTitles(), QStringList({"评论", "好评", "中评", "差评"}));
  // No list exists and no request is sent until a tab is first chosen.
  EXPECT_TRUE(page->tableVC_G() == nullptr);
  EXPECT_TRUE(page->tableVC_N() == nullptr);
  EXPECT_TRUE(page->tableVC_B() == nullptr);
  EXPECT_EQ(requestCount(), 0);

  server.setOverride("qm0030", evaluationsPage(1, 3));
  // The good tab, index 1, makes its list and asks for productType 1, page 1, twenty records.
  tapAndWait(page->myTabbar()->buttons().at(1));
  ASSERT_FALSE(page->tableVC_G() == nullptr);
  EXPECT_TRUE(page->tableVC_N() == nullptr);
  EXPECT_EQ(businessCodes(), QStringList({"qm0030"}));
  EXPECT_EQ(lastSent("productId"), "P100");
  EXPECT_EQ(lastSent("productType"), "1");
  EXPECT_EQ(lastSent("pageIndex"), "1");
  EXPECT_EQ(lastSent("pageCount"), "20");
  const double w = page->mainContentView()->width();
  // Choosing tab n scrolls the content to n page widths and places that tab's list view there.
  EXPECT_EQ(page->mainContentView()->contentOffset(), QPointF(w, 0));
  EXPECT_EQ(page->tableVC_G()->view()->frame(), QRectF(w, 0, w, page->mainContentView()->height()));
  EXPECT_EQ(page->tableVC_G()->evaluatesList().size(), 3);

  // The good list again asks nothing.
  const SendMark shown = sendMark();
  tap(page->myTabbar()->buttons().at(0));
  tap(page->myTabbar()->buttons().at(1));
  EXPECT_TRUE(sentNothingSince(shown));
  EXPECT_EQ(requestCount(), 1);

  // Swiping to the last page selects "差评" and makes the bad list.
  page->mainContentView()->setContentOffset(QPointF(3 * w, 0));
  // The deceleration callback is called by hand, as a finished swipe would call it.
  page->scrollViewDidEndDecelerating(*page->mainContentView());
  EXPECT_TRUE(waitForAnswers(2));
  EXPECT_EQ(page->myTabbar()->currentItemIndex(), 3);
  ASSERT_FALSE(page->tableVC_B() == nullptr);
  EXPECT_TRUE(page->tableVC_N() == nullptr);
  // The bad list keeps 3, the productType it sends.
  EXPECT_EQ(page->tableVC_B()->evaluateId(), 3);
  EXPECT_EQ(lastSent("productType"), "3");
}

TEST_F(EvaluationsTest, PagesOfTwentyAndWhatEndsThem) {
  ProductEvaluationVC *page = openPage();
  ASSERT_NE(page, nullptr);
  server.setOverride("qm0030", evaluationsPage(1, 20));
  // Tab 2 makes the neutral list.
  tapAndWait(page->myTabbar()->buttons().at(2));
  EvaluateTableVC *list = page->tableVC_N();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(lastSent("productType"), "2");
  EXPECT_EQ(list->evaluatesList().size(), 20);
  // A full first page moves the next index to 2, both in the list and in the request it will send.
  EXPECT_EQ(list->pageIndex(), 2);
  EXPECT_EQ(list->requestDict().value("pageIndex").toString(), "2");
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 20);

  struct Step {
    const char *name;
    devserver::ReplyOverride reply;
    int rows;
    int pageIndex;
    QString overlay;
  };
  // A non-empty page appends its records and advances the index. An empty, null or missing list,
  // or a refusal, keeps both and shows a message; a refusal shows the server's own text.
  const Step steps[] = {
      {"second page", evaluationsPage(21, 5), 25, 3, QString()},
      {"empty page", answer("0000", "ok", {{"evaluates", QVariantList()}}), 25, 3, "没有更多评论了！"},
      {"null list", answer("0000", "ok", {{"evaluates", jsonNull()}}), 25, 3, "没有更多评论了！"},
      {"no list", answer("0000", "ok", {}), 25, 3, "没有更多评论了！"},
      {"refused", answer("0002", "服务繁忙"), 25, 3, "服务繁忙"},
  };
  int asked = 2;
  for (const Step &s : steps) {
    SCOPED_TRACE(s.name);
    server.setOverride("qm0030", s.reply);
    pullUp(list);
    // An empty page leaves the index: the next pull asks the same page.
    EXPECT_EQ(lastSent("pageIndex"), QString::number(asked));
    EXPECT_EQ(list->evaluatesList().size(), s.rows);
    EXPECT_EQ(list->pageIndex(), s.pageIndex);
    asked = s.pageIndex;
    if (!s.overlay.isNull()) {
      EXPECT_TRUE(overlayTexts().contains(s.overlay)) << overlayTexts().join('|').toStdString();
    }
    // Every answer, good or not, ends the footer's refreshing.
    EXPECT_FALSE(list->footer()->isRefreshing());
    // Clears the overlays so the next step sees only its own.
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
  }
  // Row 20, the twenty-first record, is the second page's first.
  EXPECT_EQ(list->evaluatesList().at(20)->evaluateModel().evaluateContent, "第 21 条评价");
}

TEST_F(EvaluationsTest, WritingTheComment) {
  ProductEvaluationVC *page = openPage();
  ASSERT_NE(page, nullptr);
  // An empty comment cannot be posted.
  EXPECT_FALSE(page->submitBtn()->isEnabled());
  EXPECT_FALSE(page->placeholder_lable()->hidden());
  EXPECT_EQ(page->placeholder_lable()->text(), "服务评价，限100字以内");

  struct Case {
    int typed;
    int kept;
  };
  // Text stays uncut while editing; ending the edit keeps at most 100 characters.
  const Case cases[] = {{1, 1}, {100, 100}, {101, 100}, {120, 100}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    write(page, QString(c.typed, QChar('a')));
    // Beginning to write emptied what was there before.
    EXPECT_EQ(page->myTextView()->text().size(), c.typed);
    EXPECT_TRUE(page->placeholder_lable()->hidden());
    EXPECT_TRUE(page->submitBtn()->isEnabled());
    // The line break key ends editing and adds nothing.
    QTest::keyClick(page->myTextView()->editor(), Qt::Key_Return);
    EXPECT_FALSE(page->myTextView()->isEditing());
    EXPECT_EQ(page->myTextView()->text(), QString(c.kept, QChar('a')));
  }

  // Emptied by hand: no placeholder until the header is tapped, no posting.
  write(page, "a");
  QTest::keyClick(page->myTextView()->editor(), Qt::Key_Backspace);
  EXPECT_FALSE(page->submitBtn()->isEnabled());
  tapIn(page->summaryHeader(), QPointF(60, 110));
  EXPECT_FALSE(page->myTextView()->isEditing());
  EXPECT_FALSE(page->placeholder_lable()->hidden());
  const SendMark empty = sendMark();
  // The disabled button sends nothing.
  tap(page->submitBtn());
  EXPECT_TRUE(sentNothingSince(empty));
  EXPECT_EQ(requestCount(), 0);
}

TEST_F(EvaluationsTest, Posting) {
  struct Case {
    const char *name;
    bool touchStars;
    devserver::ReplyOverride reply;
    QString stars;
    QString overlay;
    QString textAfter;
    double goodBar;
  };
  const QString typed(120, QChar('a'));
  // Untouched stars send 5, and a tap 30 points into the star view sends 2. Success empties the
  // text and redraws the bars from the answer's assess summary: 2 good of 4 gives 75. A null
  // assess leaves them at zero. A refusal keeps the text and shows the server's message, or a
  // fixed one when the message is null.
  const Case cases[] = {
      {"stars untouched", false, answer("0000", "ok", {{"assess", summary(4, 2, 1, 1)}}), "5", "评价成功", "",
       75},
      {"two stars", true, answer("0000", "ok", {{"assess", jsonNull()}}), "2", QString(), "", 0},
      {"refused", false, answer("0002", "评价太频繁"), "5", "评价太频繁", typed, 0},
      {"refused without a message", false, answer("0002", jsonNull()), "5", "评价失败！", typed, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case counts only its own requests.
    server.clearRequests();
    ProductEvaluationVC *page = openPage();
    ASSERT_NE(page, nullptr);
    if (c.touchStars) tapIn(page->starView(), QPointF(30, 10));
    server.setOverride("qm0031", c.reply);
    // Posted while still being written: sent as typed, uncut.
    write(page, typed);
    ASSERT_TRUE(page->myTextView()->isEditing());
    tapAndWait(page->submitBtn());
    EXPECT_EQ(businessCodes(), QStringList({"qm0031"}));
    EXPECT_EQ(lastSent("productId"), "P100");
    EXPECT_EQ(lastSent("evaluateContent"), typed);
    EXPECT_EQ(lastSent("evaluatesStar"), c.stars);
    // After any answer the button is disabled and the placeholder is showing again.
    EXPECT_FALSE(page->submitBtn()->isEnabled());
    EXPECT_FALSE(page->placeholder_lable()->hidden());
    if (!c.overlay.isNull()) {
      EXPECT_EQ(pageOverlays(page), QStringList({c.overlay}));
    } else {
      EXPECT_TRUE(pageOverlays(page).isEmpty());
    }
    EXPECT_EQ(page->myTextView()->text(), c.textAfter);
    EXPECT_EQ(page->evaLine_G()->frame().width(), c.goodBar);
    closePages();
  }
}

TEST_F(EvaluationsTest, Screenshots) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    // makeStack rebuilds the stack for the new window size before the page opens.
    ApplicationWindow::setScreenSize({width, 667});
    makeStack();
    server.clearRequests();
    ProductEvaluationVC *page = openPage(summary(10, 7, 2, 1));
    ASSERT_NE(page, nullptr);
    // Runs the count-up to its end, so the picture shows the final rate.
    countUp(page);
    const double h = 667;
    auto *bar = page->view()->findChild<TitleBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->frame(), QRectF(0, 20, width, 44));
    EXPECT_EQ(page->myTabbar()->frame(), QRectF(0, 64, width, 33));
    EXPECT_EQ(page->mainContentView()->frame(), QRectF(0, 97, width, h - 97));
    EXPECT_EQ(page->summaryHeader()->frame(), QRectF(0, 0, width, 130));
    EXPECT_EQ(page->myTextView()->frame(), QRectF(0, 135, width, 100));
    EXPECT_EQ(page->placeholder_lable()->frame(), QRectF(10, 10, width - 20, 20));
    EXPECT_EQ(page->starView()->frame(), QRectF(180, 10, 100, 21));
    EXPECT_EQ(qobject_cast<View *>(page->submitBtn()->parentWidget())->frame(),
              QRectF(0, h - 147, width, 50));
    EXPECT_EQ(page->submitBtn()->frame(), QRectF(10, 7, width - 20, 36));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("evaluations-%1").arg(width)));

    // Long, short and missing replies plus a long comment, so the picture covers rows with and
    // without reply boxes.
    QVariantList list{record(1, QStringLiteral("感谢您的支持，欢迎再次光临！我们会继续努力。")), record(2),
                      record(3, QStringLiteral("谢谢"))};
    QVariantMap longOne = record(4);
    longOne["evaluateContent"] =
        QStringLiteral("手机收到了，外观漂亮，运行流畅，拍照清楚，续航也不错，值得购买。");
    longOne["evaluatesStar"] = "5";
    list << longOne;
    server.setOverride("qm0030", answer("0000", "ok", {{"evaluates", list}}));
    tapAndWait(page->myTabbar()->buttons().at(1));
    // Lets the new rows lay out and paint before the comparison.
    runNextTurn();
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("evaluations-good-%1").arg(width)));
    closePages();
  }
}

}  // namespace
