#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <optional>
#include <vector>

#include "devserver/OnSiteOrderReplies.h"
#include "orders/OrderScreens.h"
#include "orders/OrderSearchConditionView.h"
#include "orders/SectionClickView.h"
#include "orders/SendOrderVC.h"
#include "orders/SendOrderView.h"
#include "orders/ShowOpenUserFlowVC.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "tests/support/ClockHeldStill.h"
#include "tests/support/CoveringKeyboard.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/RefreshSingleView.h"
#include "tools/TitleBar.h"

namespace {

// The "@class" value each search body must carry.
const QString kSendOrderClass = QStringLiteral("com.tkrz.app.mapp.model.req.QM0041Request");
// Typed into the agent field and sent as developCode.
const QString kDemoAgent = QStringLiteral("QD4401060023");

// Stands in for the SIM opening screen; keeps the arguments it was made with.
class SendOrderOpeningStandIn : public ViewController {
 public:
  // Keeps the arguments so a test can compare them with the order record the header passed on.
  explicit SendOrderOpeningStandIn(const QVariantMap &arguments) : arguments(arguments) {}
  QVariantMap arguments;
};

// A detail row as the agent sees it.
struct SendOrderRow {
  QString key;
  QString value;
  // The defaulted equality lets whole QList<SendOrderRow> values be compared with EXPECT_EQ.
  bool operator==(const SendOrderRow &) const = default;
};

// Lets gtest print rows as {key, value} in failure messages.
void PrintTo(const SendOrderRow &row, std::ostream *out) {
  *out << "{" << row.key.toStdString() << ", " << row.value.toStdString() << "}";
}

// The conditions with nothing typed and nothing chosen, as "查询" sends them.
QVariantMap sendOrderBlankConditions() {
  // Empty text fields and orderTypeResult "0", first page from start "0", count "20". Tests add
  // developCode and "@class" on top.
  return {{"phone", ""},       {"orderCode", ""},        {"certNum", ""},     {"orderTypeResult", "0"},
          {"developCode", ""}, {"telePhoneOrderId", ""}, {"enterWorker", ""}, {"orderResult", ""},
          {"start", "0"},      {"count", "20"}};
}

class SendOrderTest : public ScreenStackTest, public FingerOnWindow {
 protected:
  void SetUp() override {
    registerOrderScreens();
    ScreenRegistry::registerScreen(QStringLiteral("PhotoCertIDVC"), [](const QVariantMap &arguments) {
      return new SendOrderOpeningStandIn(arguments);
    });
    ScreenStackTest::SetUp();
  }
  void TearDown() override {
    ScreenStackTest::TearDown();
    ScreenRegistry::unregisterScreen(QStringLiteral("PhotoCertIDVC"));
  }

  QWindow *window() override { return ApplicationWindow::shared().windowHandle(); }
  using ScreenStackTest::tap;

  SendOrderVC *openList() {
    screen = open<SendOrderVC>(QStringLiteral("SendOrderVC"));
    return screen;
  }
  SendOrderView *list() const { return screen->orderView(); }
  // The list's refresh wrapper holds the real table, hence the two contentTable calls.
  TableView *table() const { return list()->contentTable()->contentTable(); }
  OrderSearchConditionView *form() const { return list()->conditionView(); }

  // Searches only the form's direct children by their normal-state title; returns nullptr if none
  // matches.
  Button *formButton(const QString &title) const {
    for (Button *button : form()->findChildren<Button *>(Qt::FindDirectChildrenOnly))
      if (button->titleForState(Button::Normal) == title) return button;
    return nullptr;
  }
  // Tapping first gives the field focus. keyClicks then appends to any text already there, which
  // is why a test clears the field before typing a second agent.
  void typeAgent(const QString &keys) {
    auto *field = qobject_cast<TextField *>(form()->viewWithTag(OrderSearchConditionView::kAgentIdFieldTag));
    tap(field);
    QTest::keyClicks(field->lineEdit(), keys);
  }
  // "查询", and the reply shown.
  void search() {
    // Counts requests first, so waitForAnswers waits for exactly one more. The table is scrolled
    // to the top so the form's button is in reach.
    const int before = static_cast<int>(server.requests().size());
    table()->setContentOffset(QPointF(0, 0));
    tap(formButton(QStringLiteral("查询")));
    EXPECT_TRUE(waitForAnswers(before + 1));
  }
  // Lists one order per case (the case's values and a code of its own) as
  // the answer to "查询".
  template <class Cases>
  void listOrdersOf(const Cases &cases, const QString &codePrefix) {
    // Each case becomes one order with a code of its own, e.g. "XC0000" + "3" = "XC00003".
    // Distinct codes keep the repeat filter from dropping any of them.
    QVariantList orders;
    for (size_t i = 0; i < cases.size(); ++i) {
      QVariantMap order = cases[i].values;
      order.insert("orderCode", codePrefix + QString::number(i));
      orders << order;
    }
    ASSERT_NE(openList(), nullptr);
    // The override is set before the search, so the first reply already carries these orders.
    server.setOverride("qm0041", page(orders));
    search();
  }
  // A drag up past the end of the list; true when it asked for a page (and
  // the reply arrived).
  bool pullUp() {
    const int before = static_cast<int>(server.requests().size());
    // Under the address sanitizer a first drag right after a reply has
    // been seen to move nothing; a second finger settles it either way.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Scrolls to the bottom. The max with 0 covers content shorter than the table, whose maximum
      // offset would be negative.
      table()->setContentOffset(QPointF(0, std::max(0.0, table()->maximumContentOffset().y())));
      const QPoint from = table()->mapTo(&ApplicationWindow::shared(), QPoint(160, 300));
      // The point (160, 300) in the table is mapped into window coordinates and dragged 120 points
      // up.
      slowDrag(from, from - QPoint(0, 120));
      // Gives the table one event-loop turn to react to the drag before the request count is read.
      runNextTurn();
      // A page asked for shows the dispatcher's overlay at once, however
      // long the request takes to reach the server.
      if (requestRunning() || server.requests().size() != before) {
        EXPECT_TRUE(waitForAnswers(before + 1));
        return true;
      }
    }
    // Two drags with no request sent mean no page was asked for.
    return false;
  }

  // Reads the view's item list rather than its cells, so orders scrolled out of sight still count.
  QStringList shownCodes() const {
    QStringList codes;
    for (const QVariant &order : list()->itemList()) codes << order.toMap().value("orderCode").toString();
    return codes;
  }
  // Codes of order-book entries from `from` up to but not including `to`.
  static QStringList bookCodes(int from, int to) {
    QStringList codes;
    const QJsonArray book = devserver::OnSiteOrderReplies::orders();
    for (int i = from; i < to; ++i) codes << book.at(i).toObject().value("orderCode").toString();
    return codes;
  }
  static QVariantList bookOrders(int from, int to) {
    QVariantList orders;
    const QJsonArray book = devserver::OnSiteOrderReplies::orders();
    for (int i = from; i < to; ++i) orders << book.at(i).toObject().toVariantMap();
    return orders;
  }
  // A success envelope ("0000") whose body holds respCode "1" by default and the orders under
  // orderData.
  static devserver::ReplyOverride page(const QVariantList &orders, const QString &respCode = "1",
                                       const QString &respDesc = "查询成功") {
    return answer("0000", "成功", {{"respCode", respCode}, {"respDesc", respDesc}, {"orderData", orders}});
  }
  // A refused search; an invalid text leaves "respDesc" out.
  static devserver::ReplyOverride refusal(const QVariant &respDesc) {
    // respCode "0" with an empty orderData marks the search as refused.
    QVariantMap body{{"respCode", "0"}, {"orderData", QVariantList()}};
    if (respDesc.isValid()) body.insert("respDesc", respDesc);
    return answer("0000", "成功", body);
  }

  // The header of the section now in the table.
  SectionClickView *header(int section) const {
    SectionClickView *found = nullptr;
    for (SectionClickView *view : table()->findChildren<SectionClickView *>()) {
      // Headers that are hidden are skipped; among the visible ones the last match wins. A later
      // test checks the tag as 500 + section.
      if (view->tag() == SendOrderView::kSectionTagBase + section && !view->hidden()) found = view;
    }
    return found;
  }
  // Scrolls the header to the top and taps it outside its buttons.
  void tapHeader(int section) {
    SectionClickView *view = header(section);
    ASSERT_NE(view, nullptr);
    // Brings the header to the top, capped at the maximum offset for sections near the end.
    table()->setContentOffset(QPointF(0, std::min(view->frame().y(), table()->maximumContentOffset().y())));
    runNextTurn();
    // On a 375-point table the tap lands at x 355, right of the last button, which ends at 211 +
    // 60 = 271, and right of the arrow, which ends at 316.5.
    tapIn(view, QPointF(view->width() - 20, 60));
    // Lets the open or close toggle take effect before the caller reads rows.
    QCoreApplication::processEvents();
  }
  QList<SendOrderRow> rowsOf(int section) {
    QList<SendOrderRow> rows;
    for (int row = 0; row < table()->numberOfRowsInSection(section); ++row) {
      TableViewCell *cell =
          table()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, section));
      // A row with no cell is recorded as "<not in sight>" so a mismatch shows which row it was.
      if (cell == nullptr) {
        rows << SendOrderRow{"<not in sight>", ""};
        continue;
      }
      View *content = cell->contentView();
      rows << SendOrderRow{qobject_cast<Label *>(content->viewWithTag(SendOrderView::kRowKeyTag))->text(),
                           qobject_cast<Label *>(content->viewWithTag(SendOrderView::kRowValueTag))->text()};
    }
    return rows;
  }
  static Button *headerButton(SectionClickView *view, const QString &title) {
    for (Button *button : view->findChildren<Button *>())
      if (button->titleForState(Button::Normal) == title) return button;
    return nullptr;
  }
  // A null widget counts as not shown.
  static bool shows(QWidget *widget) { return widget != nullptr && widget->isVisible(); }

  QPointer<SendOrderVC> screen;
};

TEST_F(SendOrderTest, TheScreenWaitsForTheFirstSearchAndAPullUpSendsNothing) {
  ASSERT_NE(openList(), nullptr);
  View *root = screen->view();
  EXPECT_EQ(root->size(), ApplicationWindow::screenSize());
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_EQ(qobject_cast<Label *>(screen->titleBar()->viewWithTag(TitleBar::kTitleTag))->text(), "现场开户");
  EXPECT_EQ(screen->titleBar()->frame(), QRectF(0, 20, root->width(), 44));
  EXPECT_TRUE(shows(screen->titleBar()->viewWithTag(TitleBar::kReturnTag)));
  EXPECT_EQ(list()->frame(), QRectF(0, 64, root->width(), root->height() - 64));
  EXPECT_EQ(list()->backgroundColor(), QColor("#F0F0F0"));
  // Five is the paging step the later tests see as the "start" of the second page.
  EXPECT_EQ(list()->contentTable()->loadIndex(), 5);
  EXPECT_EQ(table()->tableHeaderView(), form());
  // The form is screen height − 300 tall: 667 − 300 = 367 on the default screen.
  EXPECT_EQ(form()->frame().size(), QSizeF(root->width(), ApplicationWindow::screenSize().height() - 300));

  // Before any search there are no conditions to page with, so a pull-up must send nothing and no
  // sections appear.
  const SendMark opened = sendMark();
  EXPECT_FALSE(pullUp());
  EXPECT_TRUE(sentNothingSince(opened));
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_EQ(table()->numberOfSections(), 0);

  // The return button pops the screen.
  tap(screen->titleBar()->viewWithTag(TitleBar::kReturnTag));
  EXPECT_TRUE(QTest::qWaitFor([this] { return screen.isNull(); }));
  EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(SendOrderTest, TheSearchFormLeavesMoreRoomOnAShortScreen) {
  struct Case {
    QSize screen;
    double formHeight;
  };
  // Heights 667 → 367 and 568 → 268 follow height − 300. 480 gets 280 instead of 180.
  for (const Case &c : std::vector<Case>{{{375, 667}, 367}, {{320, 568}, 268}, {{320, 480}, 280}}) {
    SCOPED_TRACE(c.screen.height());
    ApplicationWindow::setScreenSize(c.screen);
    // Rebuilds the stack at the new screen size; closePages clears it for the next case.
    makeStack();
    ASSERT_NE(openList(), nullptr);
    EXPECT_EQ(list()->frame(), QRectF(0, 64, c.screen.width(), c.screen.height() - 64));
    EXPECT_EQ(form()->frame(), QRectF(0, 0, c.screen.width(), c.formHeight));
    EXPECT_EQ(form()->backgroundColor(), QColor(Qt::white));
    closePages();
  }
}

TEST_F(SendOrderTest, SearchSendsTheFormsConditionsAndShowsOneClosedSectionPerOrder) {
  ASSERT_NE(openList(), nullptr);
  typeAgent(kDemoAgent);
  search();
  ASSERT_EQ(businessCodes(), QStringList{"qm0041"});
  QVariantMap body = sendOrderBlankConditions();
  body.insert("developCode", kDemoAgent);
  body.insert("@class", kSendOrderClass);
  // The sent body is the blank conditions plus the typed agent and the class name.
  EXPECT_EQ(sentBody(0), body);

  EXPECT_EQ(shownCodes(), bookCodes(0, 8));
  // paramterDic keeps the last search's conditions, which later pages send again.
  EXPECT_EQ(list()->paramterDic().value("developCode"), kDemoAgent);
  ASSERT_EQ(table()->numberOfSections(), 8);
  for (int section = 0; section < 8; ++section) {
    // Every section starts closed, so it has zero rows.
    EXPECT_EQ(table()->numberOfRowsInSection(section), 0) << section;
    SectionClickView *view = header(section);
    ASSERT_NE(view, nullptr) << section;
    EXPECT_EQ(view->height(), SendOrderView::kHeaderHeight);
    EXPECT_FALSE(view->isOpen());
    EXPECT_EQ(qobject_cast<Label *>(view->viewWithTag(SectionClickView::kOrderCodeTag))->text(),
              bookCodes(section, section + 1).first());
  }

  // A new search replaces the conditions and the orders.
  qobject_cast<TextField *>(form()->viewWithTag(OrderSearchConditionView::kAgentIdFieldTag))->setText("");
  typeAgent("QD3502000017");
  search();
  body.insert("developCode", "QD3502000017");
  EXPECT_EQ(sentBody(1), body);
  // The second agent matches one book order, and the old eight are gone.
  EXPECT_EQ(shownCodes(), bookCodes(8, 9));
  EXPECT_EQ(table()->numberOfSections(), 1);
}

TEST_F(SendOrderTest, LaterPagesStartFiveOnAndARepeatedOrderShowsOnce) {
  ASSERT_NE(openList(), nullptr);

  // The stand-in's windows overlap: the second page repeats the first's tail.
  // (the blank form asks for agent orders: the book's first nine)
  search();
  // The blank form answers with the book's first nine orders.
  ASSERT_EQ(shownCodes(), bookCodes(0, 9));
  ASSERT_TRUE(pullUp());
  // The second page starts at 5 even though nine orders are shown, and count stays "20".
  EXPECT_EQ(sentBody(1).value("start"), "5");
  EXPECT_EQ(sentBody(1).value("count"), "20");
  // All of the second page's orders are repeats and get dropped, so the list is unchanged.
  EXPECT_EQ(shownCodes(), bookCodes(0, 9));
  // Nothing new came: the paging of this search has ended.
  EXPECT_FALSE(pullUp());

  // Pages that bring some new orders among repeated ones.
  server.setOverride("qm0041", page(bookOrders(0, 5)));
  search();
  ASSERT_EQ(shownCodes(), bookCodes(0, 5));
  // Entries 3 to 7 overlap the shown 3 and 4, so only 5, 6 and 7 are added, giving 0 to 7.
  server.setOverride("qm0041", page(bookOrders(3, 8)));
  ASSERT_TRUE(pullUp());
  EXPECT_EQ(sentBody(3).value("start"), "5");
  EXPECT_EQ(shownCodes(), bookCodes(0, 8));
  server.setOverride("qm0041", page(bookOrders(8, 10)));
  ASSERT_TRUE(pullUp());
  EXPECT_EQ(list()->pageLoadNum(), 2);
  // Page three: start is 5 + 5 = 10 and developCode is still empty. "@class" is removed because
  // the blank conditions lack it.
  QVariantMap third = sentBody(4);
  third.remove("@class");
  QVariantMap expected = sendOrderBlankConditions();
  expected.insert("start", "10");
  EXPECT_EQ(third, expected);
  EXPECT_EQ(shownCodes(), bookCodes(0, 10));
}

TEST_F(SendOrderTest, OrdersWithoutACodeAreNeverTakenForRepeats) {
  // An order with an invalid code gets no orderCode key at all. Code-less orders also come as JSON
  // null or an empty string.
  const auto order = [](const QVariant &code, const QString &customer) {
    QVariantMap record{{"custName", customer}, {"orderResult", "1"}};
    if (code.isValid()) record.insert("orderCode", code);
    return record;
  };
  const auto shownCustomers = [this] {
    QStringList customers;
    for (const QVariant &record : list()->itemList())
      customers << record.toMap().value("custName").toString();
    return customers;
  };
  ASSERT_NE(openList(), nullptr);
  server.setOverride("qm0041", page({order("XC01", "甲"), order(QVariant(), "乙"), order(jsonNull(), "丙"),
                                     order("", "丁"), order(QVariant(), "戊")}));
  search();
  EXPECT_EQ(shownCustomers(), (QStringList{"甲", "乙", "丙", "丁", "戊"}));

  // A later page: the coded order it repeats goes, those without a code stay.
  server.setOverride("qm0041", page({order("XC01", "甲"), order(QVariant(), "乙"), order(jsonNull(), "己"),
                                     order("XC02", "庚")}));
  ASSERT_TRUE(pullUp());
  // "XC01" is dropped as a repeat, while "乙" shows twice because it has no code. The new "己" and
  // "庚" are added.
  EXPECT_EQ(shownCustomers(), (QStringList{"甲", "乙", "丙", "丁", "戊", "乙", "己", "庚"}));
  EXPECT_EQ(table()->numberOfSections(), 8);
}

TEST_F(SendOrderTest, AFirstPageOfFewerThanFiveAsksForNoMore) {
  struct Case {
    int orders;
    bool asks;
  };
  for (const Case &c : std::vector<Case>{{3, false}, {4, false}, {5, true}}) {
    SCOPED_TRACE(c.orders);
    ASSERT_NE(openList(), nullptr);
    // Cleared so each case counts only its own search and pull-up.
    server.clearRequests();
    server.setOverride("qm0041", page(bookOrders(0, c.orders)));
    search();
    EXPECT_EQ(pullUp(), c.asks);
    // One search, plus one page request when the first page had five or more orders.
    EXPECT_EQ(server.requests().size(), c.asks ? 2 : 1);
    if (c.asks) {
      // The page request starts at "5", the same step as after a full first page.
      EXPECT_EQ(sentBody(1).value("start"), "5");
    }
    closePages();
  }
}

TEST_F(SendOrderTest, AHeaderTapOpensAndClosesItsOrdersDetailRows) {
  ASSERT_NE(openList(), nullptr);
  typeAgent(kDemoAgent);
  search();
  ASSERT_EQ(table()->numberOfSections(), 8);

  tapHeader(0);
  // showItems holds the open flag for each section.
  EXPECT_TRUE(list()->showItems().at(0));
  EXPECT_TRUE(header(0)->isOpen());
  // Nine rows, in this order, for the book's first order.
  const QList<SendOrderRow> rows = {
      {"客户信息:", "王*明"},    {"订购号码:", "15313716267"},
      {"订购金额:", "50"},       {"支付方式:", "现场支付"},
      {"订单状态:", "待开卡"},   {"下单时间:", "2015-12-15 10:05:33"},
      {"ridu单号:", "3001007"},  {"收件人联系电话:", "15313716267"},
      {"白卡类型:", "普通白卡"},
  };
  EXPECT_EQ(rowsOf(0), rows);
  TableViewCell *cell = table()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 0));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->height(), SendOrderView::kRowHeight);
  EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::None);
  auto *key = qobject_cast<Label *>(cell->contentView()->viewWithTag(SendOrderView::kRowKeyTag));
  auto *value = qobject_cast<Label *>(cell->contentView()->viewWithTag(SendOrderView::kRowValueTag));
  // The key label sits at 43.5 and is 100 wide; the value starts 5 points after it, at 148.5, and
  // runs to the table's right edge.
  EXPECT_EQ(key->frame(), QRectF(43.5, 0, 100, 30));
  EXPECT_EQ(key->font(), Font::systemFont(13));
  EXPECT_EQ(key->textColor(), QColor("#333333"));
  EXPECT_TRUE(key->textAlignment() & Qt::AlignRight);
  EXPECT_EQ(value->frame(), QRectF(148.5, 0, table()->width() - 148.5, 30));
  EXPECT_EQ(value->textColor(), QColor("#F96C00"));
  EXPECT_TRUE(value->textAlignment() & Qt::AlignLeft);
  // The other sections stay closed.
  for (int section = 1; section < 8; ++section) EXPECT_EQ(table()->numberOfRowsInSection(section), 0);

  // A row tap does nothing; a second header tap closes the section.
  tap(cell);
  // A tap on a detail row pushes nothing.
  EXPECT_EQ(nav->topViewController(), screen);
  tapHeader(0);
  EXPECT_FALSE(list()->showItems().at(0));
  EXPECT_EQ(table()->numberOfRowsInSection(0), 0);

  // A later page closes every section.
  tapHeader(2);
  // Section 2 is opened before paging so the test can see the page close it.
  ASSERT_EQ(table()->numberOfRowsInSection(2), 9);
  server.setOverride("qm0041", page(bookOrders(8, 13)));
  ASSERT_TRUE(pullUp());
  // The first eight plus book entries 8 to 12 give 13 sections, all of them closed.
  EXPECT_EQ(table()->numberOfSections(), 13);
  for (int section = 0; section < 13; ++section) EXPECT_EQ(table()->numberOfRowsInSection(section), 0);
}

// The order code is copied by holding it still; a drag of the list that
// starts on it pops up nothing, however long the finger stays down.
TEST_F(SendOrderTest, AnOrderCodeHeldStillOffersCopyingADragFromItDoesNot) {
  ASSERT_NE(openList(), nullptr);
  search();
  ASSERT_GT(table()->numberOfSections(), 0);
  struct Case {
    const char *name;
    int dragUp;  // points the finger moves before it rests
    bool menu;
  };
  // The smallest drag is the platform's start distance: the table takes it as a drag, yet the
  // press has not failed merely from moving.
  const Case cases[] = {
      {"held still", 0, true},
      // Just far enough for the list to take it, not so far that the press
      // fails on its own.
      {"dragged the least", QApplication::startDragDistance(), false},
      {"dragged far", 120, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    table()->setContentOffset(QPointF(0, 0));
    runNextTurn();
    auto *code = qobject_cast<Label *>(header(0)->viewWithTag(SectionClickView::kOrderCodeTag));
    ASSERT_NE(code, nullptr);
    // The centre of the code label, in window coordinates, for press and release.
    const QPoint at = code->mapTo(&ApplicationWindow::shared(), code->rect().center());
    const QPoint rest = at - QPoint(0, c.dragUp);
    {
      // With the clock held still only Clock::advance moves time, so the press has lasted exactly
      // 500 ms when the menu is checked.
      const ClockHeldStill clock;
      press(at);
      if (c.dragUp > 0) QTest::mouseMove(window(), rest, 200);
      Clock::advance(500);
      EXPECT_EQ(EditMenu::shared().isMenuVisible(), c.menu);
      release(rest);
    }
    // The list followed the finger point for point: the offset equals the drag, and 0 when the
    // finger was held still.
    EXPECT_EQ(table()->contentOffset(), QPointF(0, c.dragUp));
    // The press took the touch from the header: its section stays closed.
    EXPECT_FALSE(header(0)->isOpen());
    // Hides the menu so the next case starts without it.
    EditMenu::shared().setMenuVisible(false);
  }
}

TEST_F(SendOrderTest, DetailRowsLeaveOutMissingValuesAndShowTheAmountInThousands) {
  struct Case {
    QVariantMap values;
    QList<SendOrderRow> rows;
  };
  // Amounts are divided by 1000 and cut toward zero: 999 → 0, −999 → 0, −3000 → −3, 1500.5 → 1,
  // and " 2999.99" with its space → 2. The number 1500.5 gives 1 like its text form. Null and
  // empty values drop their row, and the last case has no rows left.
  const std::vector<Case> cases = {
      {{{"orderAmount", "5000"}}, {{"订购金额:", "5"}}},
      {{{"orderAmount", "1000"}}, {{"订购金额:", "1"}}},
      {{{"orderAmount", "999"}}, {{"订购金额:", "0"}}},
      {{{"orderAmount", "-999"}}, {{"订购金额:", "0"}}},
      {{{"orderAmount", "-3000"}}, {{"订购金额:", "-3"}}},
      {{{"orderAmount", "1500.5"}}, {{"订购金额:", "1"}}},
      {{{"orderAmount", " 2999.99"}}, {{"订购金额:", "2"}}},
      {{{"orderAmount", "-1500.5"}}, {{"订购金额:", "-1"}}},
      {{{"orderAmount", 1500.5}}, {{"订购金额:", "1"}}},
      {{{"custName", jsonNull()}, {"mainNumber", ""}, {"payType", "在线支付"}}, {{"支付方式:", "在线支付"}}},
      {{{"custName", jsonNull()}, {"mainNumber", ""}, {"orderStatuName", ""}}, {}},
  };
  // ASSERT_NO_FATAL_FAILURE is needed because the helper's own ASSERTs only leave the helper.
  ASSERT_NO_FATAL_FAILURE(listOrdersOf(cases, "XC0000"));
  ASSERT_EQ(table()->numberOfSections(), static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    tapHeader(static_cast<int>(i));
    EXPECT_TRUE(list()->showItems().at(static_cast<int>(i)));
    EXPECT_EQ(rowsOf(static_cast<int>(i)), cases[i].rows);
  }
}

TEST_F(SendOrderTest, TheHeaderShowsTheOpenStateAndOffersOpeningOnlyWhileItCan) {
  struct Case {
    QVariantMap values;
    QString state;
    bool photo;
  };
  // The state reads 已开户 only for orderResult "0". In these cases "开卡" is shown and enabled only
  // when the order is not opened and its status is not 订单关闭.
  const std::vector<Case> cases = {
      {{{"orderResult", "0"}, {"orderStatuName", "已开通"}}, "已开户", false},
      {{{"orderResult", "1"}, {"orderStatuName", "待开卡"}}, "未开户", true},
      {{{"orderResult", ""}}, "未开户", true},
      {{}, "未开户", true},
      {{{"orderResult", "1"}, {"orderStatuName", "订单关闭"}}, "未开户", false},
      {{{"orderResult", "0"}, {"orderStatuName", "订单关闭"}}, "已开户", false},
  };
  ASSERT_NO_FATAL_FAILURE(listOrdersOf(cases, "XC1000"));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    SectionClickView *view = header(static_cast<int>(i));
    ASSERT_NE(view, nullptr);
    // Scrolls the header into view so its labels and buttons are laid out.
    table()->setContentOffset(QPointF(0, std::min(view->frame().y(), table()->maximumContentOffset().y())));
    runNextTurn();
    EXPECT_EQ(view->tag(), 500 + static_cast<int>(i));
    EXPECT_EQ(qobject_cast<Label *>(view->viewWithTag(SectionClickView::kOpenStateTag))->text(),
              cases[i].state);
    EXPECT_EQ(qobject_cast<Label *>(view->viewWithTag(SectionClickView::kOrderCodeTag))->text(),
              QStringLiteral("XC1000%1").arg(i));
    auto *photo = qobject_cast<Button *>(view->viewWithTag(SectionClickView::kPhotoTag));
    EXPECT_EQ(shows(photo), cases[i].photo);
    EXPECT_EQ(photo->isEnabled(), cases[i].photo);
    // "流程" and the icon always show, and the close-order and remarks buttons stay hidden in every
    // case.
    EXPECT_TRUE(shows(headerButton(view, "流程")));
    EXPECT_TRUE(shows(view->viewWithTag(SectionClickView::kIconTag)));
    EXPECT_FALSE(shows(view->viewWithTag(SectionClickView::kCloseOrderTag)));
    EXPECT_FALSE(shows(view->viewWithTag(SectionClickView::kRemarksTag)));
  }
}

TEST_F(SendOrderTest, TheHeaderLaysOutItsRowsButtonsAndArrow) {
  ASSERT_NE(openList(), nullptr);
  typeAgent(kDemoAgent);
  search();
  // Section 0 is opened so its arrow is the turned one, while section 1 stays closed for
  // comparison.
  tapHeader(0);
  for (const int section : {0, 1}) {
    SCOPED_TRACE(section);
    SectionClickView *view = header(section);
    ASSERT_NE(view, nullptr);
    // 84 = the 5-point gap above the panel + the 79-point white panel.
    EXPECT_EQ(view->frame().size(), QSizeF(table()->width(), 84));
    EXPECT_EQ(view->backgroundColor(), QColor("#F0F0F0"));
    View *panel = view->viewWithTag(SectionClickView::kPanelTag);
    EXPECT_EQ(panel->frame(), QRectF(0, 5, table()->width(), 79));
    EXPECT_EQ(panel->backgroundColor(), QColor(Qt::white));
    auto *state = qobject_cast<Label *>(view->viewWithTag(SectionClickView::kOpenStateTag));
    EXPECT_EQ(state->frame(), QRectF(10, 39.5, 60, 39.5));
    EXPECT_EQ(state->font(), Font::systemFont(15));
    EXPECT_EQ(state->textColor(), QColor("#333333"));
    EXPECT_EQ(view->viewWithTag(SectionClickView::kOrderCodeTag)->frame().x(), 71);
    EXPECT_EQ(view->viewWithTag(SectionClickView::kIconTag)->frame().size(), QSizeF(13, 13));
    struct HeaderButton {
      QString title;
      double x;
      double width;
    };
    for (const HeaderButton &entry : std::vector<HeaderButton>{
             {"流程", 90, 30}, {"开卡", 131, 30}, {"闭单", 171, 30}, {"填写备注", 211, 60}}) {
      Button *button = headerButton(view, entry.title);
      ASSERT_NE(button, nullptr) << entry.title.toStdString();
      EXPECT_EQ(button->frame().x(), entry.x);
      EXPECT_EQ(button->frame().width(), entry.width);
      EXPECT_EQ(button->frame().center().y(), state->frame().center().y());
      EXPECT_EQ(button->titleColorForState(Button::Normal), QColor(Qt::black));
    }
    auto *arrow = qobject_cast<ImageView *>(view->viewWithTag(SectionClickView::kArrowTag));
    EXPECT_EQ(arrow->frame(), QRectF(305, 35.5, 11.5, 8));
    const Image down = Image::named("down.png");
    // An open section shows down.png turned by orientation 1; a closed one shows it unturned.
    const Image expected = section == 0 ? SectionClickView::image_rotation(down, 1) : down;
    EXPECT_EQ(arrow->image().bitmap(), expected.bitmap());
  }
}

TEST_F(SendOrderTest, AnImageTurnsByTheOrientationsQuarterTurns) {
  QImage bitmap(4, 2, QImage::Format_ARGB32);
  bitmap.fill(Qt::white);
  bitmap.setPixelColor(0, 0, Qt::red);
  // A 4 by 2 bitmap with one red corner pixel at (0, 0), held at scale 2, so each turn can be
  // traced by where the red pixel goes.
  const Image image(bitmap, 2);
  struct Case {
    int orientation;
    QSize size;
    QPoint red;
  };
  // Orientation 1 is a half turn: (0, 0) → (3, 1) with the size kept. Orientation 2 swaps to 2 by
  // 4 with red at (1, 0), and 3 puts it at (0, 3). Orientations 0 and 4 leave the image unchanged.
  for (const Case &c : std::vector<Case>{{1, {4, 2}, {3, 1}},
                                         {2, {2, 4}, {1, 0}},
                                         {3, {2, 4}, {0, 3}},
                                         {0, {4, 2}, {0, 0}},
                                         {4, {4, 2}, {0, 0}}}) {
    SCOPED_TRACE(c.orientation);
    const Image turned = SectionClickView::image_rotation(image, c.orientation);
    EXPECT_EQ(turned.bitmap().size(), c.size);
    EXPECT_EQ(turned.scale(), 2);
    EXPECT_EQ(turned.bitmap().pixelColor(c.red), QColor(Qt::red));
  }
}

TEST_F(SendOrderTest, TheHeaderButtonsLeadToTheProgressAndToTheOpeningWithTheRecord) {
  ASSERT_NE(openList(), nullptr);
  typeAgent(kDemoAgent);
  search();
  const QVariantMap record = list()->itemList().at(1).toMap();

  // "流程": the progress screen, with the record.
  tapHeader(1);
  tapHeader(1);
  SectionClickView *view = header(1);
  tap(headerButton(view, "流程"));
  ASSERT_TRUE(
      QTest::qWaitFor([this] { return qobject_cast<ShowOpenUserFlowVC *>(nav->topViewController()); }));
  auto *flow = qobject_cast<ShowOpenUserFlowVC *>(nav->topViewController());
  EXPECT_EQ(flow->orderDic(), record);
  // The button acted alone: the section stayed closed.
  EXPECT_FALSE(list()->showItems().at(1));
  nav->popViewControllerAnimated(false);
  ASSERT_TRUE(QTest::qWaitFor([this] { return nav->topViewController() == screen; }));

  // "开卡": the opening screen made by name with the record.
  view = header(1);
  tap(view->viewWithTag(SectionClickView::kPhotoTag));
  ASSERT_TRUE(
      QTest::qWaitFor([this] { return dynamic_cast<SendOrderOpeningStandIn *>(nav->topViewController()); }));
  auto *opening = dynamic_cast<SendOrderOpeningStandIn *>(nav->topViewController());
  EXPECT_EQ(opening->arguments, (QVariantMap{{ScreenRegistry::kOrderInfoArgument, record}}));
  nav->popViewControllerAnimated(false);
  ASSERT_TRUE(QTest::qWaitFor([this] { return nav->topViewController() == screen; }));

  // Without the opening screen nothing is pushed.
  ScreenRegistry::unregisterScreen(QStringLiteral("PhotoCertIDVC"));
  QStringList missing;
  // With the name unregistered, the missing-screen handler receives the name and nothing is
  // pushed. The handler is reset afterwards so later tests are unaffected.
  ScreenRegistry::setMissingScreenHandler([&missing](const QString &name) { missing << name; });
  tap(header(1)->viewWithTag(SectionClickView::kPhotoTag));
  EXPECT_TRUE(QTest::qWaitFor([&missing] { return !missing.isEmpty(); }));
  EXPECT_EQ(missing, QStringList{"PhotoCertIDVC"});
  EXPECT_EQ(nav->topViewController(), screen);
  ScreenRegistry::setMissingScreenHandler({});
}

TEST_F(SendOrderTest, ARefusedOrFailedSearchAlertsAndEmptiesOnlyAFirstPage) {
  struct Case {
    const char *name;
    devserver::ReplyOverride reply;
    QString message;
  };
  // The alert text comes from respDesc on a refusal and from the envelope's message on a failure.
  // Null or absent text gives "获取数据失败!", and empty text stays empty.
  const std::vector<Case> cases = {
      {"a refusal", page({}, "0", "没有查询权限"), "没有查询权限"},
      {"a refusal with a null text", refusal(jsonNull()), "获取数据失败!"},
      {"a refusal without a text", refusal(QVariant()), "获取数据失败!"},
      {"a refusal with an empty text", refusal(""), ""},
      {"a failure", answer("0010", "数据错误"), "数据错误"},
      {"a failure with a null message", answer("0010", jsonNull()), "获取数据失败!"},
      {"a failure without a message", answer("0010", QVariant()), "获取数据失败!"},
      {"a failure with an empty message", answer("0010", ""), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(openList(), nullptr);

    // On the first page: the list empties.
    server.setOverride("qm0041", page(bookOrders(0, 5)));
    search();
    ASSERT_EQ(table()->numberOfSections(), 5);
    server.setOverride("qm0041", c.reply);
    search();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView *alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), c.message);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    tapAlertButton(alert, "确定");
    EXPECT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }));
    // A failed first page empties the list, and with nothing shown a pull-up sends nothing.
    EXPECT_TRUE(list()->itemList().isEmpty());
    EXPECT_EQ(table()->numberOfSections(), 0);
    EXPECT_FALSE(pullUp());

    // On a later page: the orders stay and the paging ends.
    server.setOverride("qm0041", page(bookOrders(0, 5)));
    search();
    server.setOverride("qm0041", c.reply);
    // The pull-up counts because the request was sent, even though the reply is refused.
    ASSERT_TRUE(pullUp());
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), c.message);
    tapAlertButton(AlertView::visibleAlerts().first(), "确定");
    // A failed later page keeps the orders already shown and ends paging.
    EXPECT_EQ(shownCodes(), bookCodes(0, 5));
    EXPECT_FALSE(pullUp());

    closePages();
    // Clears the failing reply so the next case's first search succeeds.
    server.clearOverrides();
  }
}

TEST_F(SendOrderTest, RepliesOfOtherRequestsAndRepliesAfterTheListWentAreIgnored) {
  ASSERT_NE(openList(), nullptr);
  server.setOverride("qm0041", page(bookOrders(0, 5)));
  search();
  // Replies tagged with another business code must not alert or change the list.
  list()->requestFailed({{"bussineCode", "qm0047"}, {"MSG", "别处的失败"}});
  list()->requestDidFinished({{"bussineCode", "qm0047"}, {"errorCode", "0000"}});
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  EXPECT_EQ(shownCodes(), bookCodes(0, 5));

  // The list goes while its search is out: the reply finds no one.
  devserver::ReplyOverride slow = page(bookOrders(0, 5));
  // The 300 ms delay keeps the search in flight while the screen is popped.
  slow.delayMs = 300;
  server.setOverride("qm0041", slow);
  const int before = static_cast<int>(server.requests().size());
  tap(formButton(QStringLiteral("查询")));
  // Kept as a QPointer so the wait can see the view deleted.
  QPointer<SendOrderView> gone(list());
  ASSERT_TRUE(requestRunning());
  nav->popToRootViewControllerAnimated(false);
  EXPECT_TRUE(QTest::qWaitFor([&gone] { return gone.isNull(); }));
  // The request outlives the view, and its reply must arrive without raising an alert.
  EXPECT_TRUE(requestRunning());
  EXPECT_TRUE(waitForAnswers(before + 1));
  EXPECT_TRUE(waitForLastSends());
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(SendOrderTest, TheRemarkOverlayKeepsOneTextForAllOrders) {
  ASSERT_NE(openList(), nullptr);
  // The stored text is preloaded so the field can be seen to show it.
  UserDefaults::standard().setObject(QStringLiteral("kept"), QStringLiteral("remarksText"));
  screen->didGoToRemarks({});
  View *overlay = screen->remarksView();
  ASSERT_TRUE(shows(overlay));
  View *box = overlay->viewWithTag(SendOrderVC::kRemarkBoxTag);
  const QSize size = ApplicationWindow::screenSize();
  // The box is the screen less 40 wide and 260 tall: 335 by 407 on 375 by 667.
  EXPECT_EQ(box->size(), QSizeF(size.width() - 40, size.height() - 260));
  EXPECT_EQ(box->frame().center(), QRectF(overlay->rect()).center());
  EXPECT_EQ(box->cornerRadius(), 5);
  auto *field = qobject_cast<TextField *>(box->viewWithTag(SendOrderVC::kRemarkFieldTag));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "kept");
  const double boxWidth = box->frame().width();
  EXPECT_EQ(field->frame(), QRectF(boxWidth / 2 - 120, 80, boxWidth - 40, 50));
  EXPECT_EQ(field->returnKeyType(), TextField::ReturnKeyType::Done);

  // Under a phone's keyboard editing lifts the box by 50 points, the return key brings it back.
  const CoveringKeyboard panel(216);
  const QRectF rest = box->frame();
  tap(field);
  ASSERT_TRUE(field->isEditing());
  EXPECT_EQ(box->frame(), rest.translated(0, -50));
  // Ctrl+A selects "kept" so the typing replaces it.
  QTest::keyClick(field->lineEdit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field->lineEdit(), "call after 6pm");
  QTest::keyClick(field->lineEdit(), Qt::Key_Return);
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(box->frame(), rest);

  Button *submit = nullptr;
  for (Button *button : box->findChildren<Button *>())
    if (button->titleForState(Button::Normal) == "提交") submit = button;
  ASSERT_NE(submit, nullptr);
  // The submit button sits 30 in from the left and 70 above the box's bottom, and is boxWidth − 60
  // wide.
  EXPECT_EQ(submit->frame(), QRectF(30, box->frame().height() - 70, boxWidth - 60, 30));
  tap(submit);
  EXPECT_EQ(UserDefaults::standard().stringForKey("remarksText"), "call after 6pm");
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
  AlertView *alert = AlertView::visibleAlerts().first();
  EXPECT_EQ(alert->title(), "提示信息");
  EXPECT_EQ(alert->message(), "提交成功");
  // The overlay stays up until the alert is dismissed.
  EXPECT_TRUE(shows(overlay));
  tapAlertButton(alert, "确定");
  EXPECT_TRUE(QTest::qWaitFor([overlay] { return !overlay->isVisible(); }));

  // The same overlay comes back; an empty field stores the empty text.
  screen->didGoToRemarks({});
  // The overlay object is reused, not rebuilt.
  EXPECT_EQ(screen->remarksView(), overlay);
  EXPECT_TRUE(shows(overlay));
  field->setText(QString());
  tap(submit);
  // An empty field is stored as an empty string, not removed.
  EXPECT_EQ(UserDefaults::standard().objectForKey("remarksText"), QVariant(QString("")));
  tapAlertButton(AlertView::visibleAlerts().first(), "确定");

  // "关闭" takes the overlay away without storing.
  screen->didGoToRemarks({});
  field->setText("not stored");
  for (Button *button : overlay->findChildren<Button *>())
    if (button->titleForState(Button::Normal) == "关闭") tap(button);
  EXPECT_FALSE(shows(overlay));
  // Still the empty text from the previous submit.
  EXPECT_EQ(UserDefaults::standard().stringForKey("remarksText"), "");
}

TEST_F(SendOrderTest, TheRemarkBoxRisesNoFurtherThanAKeyboardPanelCovers) {
  ASSERT_NE(openList(), nullptr);
  screen->didGoToRemarks({});
  View *box = screen->remarksView()->viewWithTag(SendOrderVC::kRemarkBoxTag);
  auto *field = qobject_cast<TextField *>(box->viewWithTag(SendOrderVC::kRemarkFieldTag));
  ASSERT_NE(field, nullptr);
  const QRectF rest = box->frame();
  const struct {
    std::optional<double> panel;  // none: a desktop
    double lift;
  } cases[] = {{std::nullopt, 0}, {30, 30}, {216, 50}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.panel.value_or(0));
    std::optional<CoveringKeyboard> keyboard;
    // The keyboard exists only for the cases with a panel and is destroyed at the end of each
    // iteration.
    if (c.panel) keyboard.emplace(*c.panel);
    tap(field);
    ASSERT_TRUE(field->isEditing());
    EXPECT_EQ(box->frame(), rest.translated(0, -c.lift));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(box->frame(), rest);
  }

  // A panel told after editing began lifts the box then, once however often told.
  tap(field);
  ASSERT_TRUE(field->isEditing());
  const CoveringKeyboard late(216);
  // Two notifications must still lift the box by 50 in total, not 100.
  Keyboard::panelChanged();
  Keyboard::panelChanged();
  EXPECT_EQ(box->frame(), rest.translated(0, -50));
  QTest::keyClick(field->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(box->frame(), rest);
}

TEST_F(SendOrderTest, Screenshot) {
  ASSERT_NE(openList(), nullptr);
  typeAgent(kDemoAgent);
  search();
  tapHeader(1);
  ASSERT_EQ(table()->numberOfRowsInSection(1), 9);
  // Section 1 is open and the view is scrolled to the first header, so the picture shows a closed
  // header above an open one.
  table()->setContentOffset(QPointF(0, header(0)->frame().y()));
  runNextTurn();
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("send-order-375")));
}

}  // namespace
