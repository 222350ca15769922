/*
 * Drives the order search flow end to end against the dev server. It opens the search form through
 * the URL router, types terms, taps search and inspects the details screen that gets pushed. The
 * fixture helpers chain together. openForm waits until the form is on top and visible. search
 * counts requests before tapping so it can wait for exactly one more answer. rowsOf scrolls to
 * each row, taps it and pops any web page the tap opened, so the next row starts from the details
 * screen again. The tests cover the request body, the empty-input refusal, accordion headings,
 * detail rows and their links, empty results, failure and retry alerts, masking in the crash
 * report and log, and reference screenshots.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <stdexcept>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/OrderSearchReplies.h"
#include "orders/OrderScreens.h"
#include "orders/SeachedTermVC.h"
#include "orders/SearchOrderVC.h"
#include "platform/Paths.h"
#include "platform/UncaughtExceptions.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/StatusBar.h"
#include "shell/NdUncaughtExceptionHandler.h"
#include "shell/ShowWebVC.h"
#include "shell/UrlParser.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/CellStyle.h"
#include "tools/IgnoreException.h"
#include "tools/TitleBar.h"

using devserver::OrderSearchReplies;

namespace {

// Certificate number that the cases below treat as shared by two orders in the book, so a search
// on it yields two sections; several tests reuse it to get a two-order result.
const QString kSharedCert = QStringLiteral("440106198801012345");

// The search terms as the agent types them.
struct Terms {
  // Any of the three may be empty; the first test checks that the request carries all three
  // regardless.
  QString orderCode;
  QString receiverPhoneNum;
  QString certNum;
};

// A detail row as the agent sees it, and what a tap on it opens ("" for nothing).
struct DetailRow {
  QString caption;
  QString shown;
  // Text colour of the value label: black for plain values and blue for link values in the
  // expected tables.
  QColor colour;
  // rowsOf fills this with the urlStr of the ShowWebVC the tap pushes, and leaves it empty when
  // nothing is pushed.
  QString opens;
  // The defaulted comparison lets EXPECT_EQ compare whole lists of rows field by field.
  bool operator==(const DetailRow &) const = default;
};

// Lets gtest print mismatching rows readably, with the colour written as its name() string.
void PrintTo(const DetailRow &row, std::ostream *out) {
  *out << "{" << row.caption.toStdString() << ", " << row.shown.toStdString() << ", "
       << row.colour.name().toStdString() << ", " << row.opens.toStdString() << "}";
}

// The order book the stand-in answers from: each order's code and details.
QJsonArray bookOrders() {
  // Reads the fixture named after the qm0021 business code from the dev server's default fixtures
  // directory, so the crash test can list every detail value without hard-coding them.
  QFile file(devserver::DevServer::defaultFixturesDir() + "/qm0021.json");
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  // Takes body.orderDetail. A missing file or key gives an empty array, which the crash test
  // rejects through its ASSERT_FALSE on the collected values.
  return QJsonDocument::fromJson(file.readAll())["body"]["orderDetail"].toArray();
}

class OrderSearchTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    registerOrderScreens();
    ScreenStackTest::SetUp();
  }

  // As the home page's "订单查询" opens it: through the link router.
  SeachedTermVC *openForm() {
    // Routes through UrlParser with the server's base URL plus "qry", with home as the presenting
    // controller, rather than constructing the form directly, so the routing is exercised too.
    UrlParser::gotoNewVCWithUrl_VC(server.baseUrl() + "qry", home);
    // The push may finish later, so this polls until the top controller is a visible
    // SeachedTermVC. On timeout the expectation fails and the cast below yields null, which
    // callers check with ASSERT_NE.
    EXPECT_TRUE(QTest::qWaitFor([this] {
      auto *form = qobject_cast<SeachedTermVC *>(nav->topViewController());
      return form != nullptr && form->view()->isVisible();
    }));
    return qobject_cast<SeachedTermVC *>(nav->topViewController());
  }

  // Types the terms into the form and taps "搜索"; the details once their answer is in.
  SearchOrderVC *search(SeachedTermVC *form, const Terms &terms) {
    // Counting requests first makes the wait target before + 1, so earlier searches in the same
    // test do not satisfy it; for example, 1 earlier request means waiting for 2.
    const int before = static_cast<int>(server.requests().size());
    form->orderCode()->setText(terms.orderCode);
    form->receiverPhoneNum()->setText(terms.receiverPhoneNum);
    form->certNum()->setText(terms.certNum);
    tap(form->searchButton());
    EXPECT_TRUE(waitForAnswers(before + 1));
    // If the tap pushed nothing, the top controller is still the form, the cast gives null and
    // EXPECT_NE flags it; callers assert on the result.
    auto *details = qobject_cast<SearchOrderVC *>(nav->topViewController());
    EXPECT_NE(details, nullptr);
    return details;
  }

  SearchOrderVC *searchFromHome(const Terms &terms) { return search(openForm(), terms); }

  // The headings as shown, made by the table as it lays the sections out.
  static MyHeader *heading(SearchOrderVC *details, int section) {
    // A section with no heading in sectionDict yields null here, which openSections skips and
    // other callers assert against.
    return details->sectionDict().value(section).data();
  }
  static QList<int> openSections(SearchOrderVC *details) {
    QList<int> open;
    // Collects the indices of sections whose heading reports open, so tests can compare the whole
    // open set at once.
    for (int section = 0; section < details->mytable()->numberOfSections(); ++section) {
      MyHeader *header = heading(details, section);
      if (header != nullptr && header->isOpen()) open << section;
    }
    return open;
  }

  QList<DetailRow> rowsOf(SearchOrderVC *details, int section) {
    QList<DetailRow> rows;
    TableView *table = details->mytable();
    // Each row is scrolled to the middle first so that a cell can be fetched for it. A missing
    // cell is recorded as "<no cell>", which makes the comparison fail visibly instead of
    // dereferencing null.
    for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
      const IndexPath path = IndexPath::indexPathForRow_inSection(row, section);
      table->scrollToRowAtIndexPath_atScrollPosition_animated(path, TableViewScrollPosition::Middle, false);
      auto *cell = qobject_cast<CellStyle *>(table->cellForRowAtIndexPath(path));
      if (cell == nullptr) {
        rows.append({"<no cell>", "", QColor(), ""});
        continue;
      }
      DetailRow shown{cell->label1()->text(), cell->label2()->text(), cell->label2()->textColor(), ""};
      // The tap decides what opens. If a ShowWebVC is pushed, its URL is recorded and it is popped
      // without animation. The wait until the QPointer goes null ensures the page is destroyed
      // before the next row is tapped.
      tap(cell);
      if (auto *page = qobject_cast<ShowWebVC *>(nav->topViewController()); page != nullptr) {
        shown.opens = page->urlStr();
        QPointer<ShowWebVC> gone(page);
        nav->popViewControllerAnimated(false);
        EXPECT_TRUE(QTest::qWaitFor([&gone] { return gone.isNull(); }));
      }
      // Every row, link or not, must leave the details screen on top again; otherwise later rows
      // would be tapped on the wrong page.
      EXPECT_EQ(nav->topViewController(), details);
      rows.append(shown);
    }
    return rows;
  }
};

// Each case fills one term and leaves the other two empty. It checks that the body carries all
// three plus orderStatus "", pageIndex "1" and pageCount "20", that SendDic matches, that one
// section appears per order found, and that all sections start closed.
TEST_F(OrderSearchTest, EachTermAloneIsSentWithTheOthersEmptyAndFindsItsOrders) {
  struct Case {
    const char *name;
    Terms terms;
    QStringList found;
  };
  const std::vector<Case> cases = {
      {"the order code", {"QL201510110015", "", ""}, {"QL201510110015"}},
      {"the receiver's phone number", {"", "13900139000", ""}, {"QL201510120031"}},
      {"the ID number of two orders", {"", "", kSharedCert}, {"QL201510110015", "QL201510120031"}},
      {"the ID number of one order", {"", "", "350102199002023456"}, {"QL201510150007"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Requests are cleared per case so that sentBody(0) and the single-request check refer to this
    // case's search only.
    server.clearRequests();
    SeachedTermVC *form = openForm();
    EXPECT_TRUE(form->hidesBottomBarWhenPushed());
    SearchOrderVC *details = search(form, c.terms);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(businessCodes(), QStringList{"qm0021"});
    // The request's own members, past the envelope's class and expansion.
    QVariantMap sent = sentBody(0);
    sent.remove("@class");
    sent.remove("expand");
    const QVariantMap expected{{"orderCode", c.terms.orderCode},
                               {"receiverPhoneNum", c.terms.receiverPhoneNum},
                               {"certNum", c.terms.certNum},
                               {"orderStatus", ""},
                               {"pageIndex", "1"},
                               {"pageCount", "20"}};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(details->SendDic(), expected);
    EXPECT_EQ(details->orderCodesList(), c.found);
    EXPECT_EQ(details->mytable()->numberOfSections(), c.found.size());
    EXPECT_EQ(openSections(details), QList<int>());

    // Back on the form, its texts are still there; nothing more was asked.
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(nav->topViewController(), form);
    EXPECT_EQ(form->orderCode()->text(), c.terms.orderCode);
    EXPECT_EQ(form->receiverPhoneNum()->text(), c.terms.receiverPhoneNum);
    EXPECT_EQ(form->certNum()->text(), c.terms.certNum);
    EXPECT_EQ(server.requests().size(), 1);
    closePages();
  }
}

// Checks the title, the light status bar, the home button, placeholders, field heights and Done
// return keys, and the search button's 33-point height with 30-point margins on both sides.
TEST_F(OrderSearchTest, TheFormLaysOutItsThreeFieldsAndAsksForATermBeforeSearching) {
  SeachedTermVC *form = openForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(qobject_cast<Label *>(form->titleBar()->viewWithTag(TitleBar::kTitleTag))->text(), "订单查询");
  EXPECT_EQ(ApplicationWindow::shared().statusBar()->style(), StatusBar::kLightContent);
  EXPECT_TRUE(form->titleBar()->viewWithTag(TitleBar::kHomeTag)->isVisible());
  QList<QString> placeholders;
  for (TextField *field : {form->orderCode(), form->receiverPhoneNum(), form->certNum()}) {
    placeholders << field->placeholder();
    EXPECT_EQ(field->frame().height(), SeachedTermVC::kFieldHeight);
    EXPECT_EQ(field->returnKeyType(), TextField::ReturnKeyType::Done);
  }
  EXPECT_EQ(placeholders, (QList<QString>{"订单号", "收件人手机号码", "入网证件号码"}));
  EXPECT_EQ(form->searchButton()->frame().height(), 33);
  EXPECT_EQ(form->searchButton()->frame().left(), 30);
  EXPECT_EQ(form->searchButton()->frame().right(), form->view()->width() - 30);

  // Nothing typed, or only spaces typed nowhere: the notice, no request, no push.
  const SendMark empty = sendMark();
  tap(form->searchButton());
  EXPECT_EQ(overlayTexts(), QStringList{"请输入搜索条件！"});
  EXPECT_TRUE(sentNothingSince(empty));
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_EQ(nav->topViewController(), form);

  // The return key ends editing and is refused.
  form->certNum()->becomeFirstResponder();
  // The call returns false and still ends editing, so the field is no longer first responder
  // afterwards.
  EXPECT_FALSE(form->textFieldShouldReturn(*form->certNum()));
  EXPECT_FALSE(form->certNum()->isFirstResponder());
}

// Opening a heading turns its title orange and gives its section as many rows as that order has
// details. Opening another closes the first and turns it black again. Tapping the open one again
// leaves all closed, and none of this sends a request.
TEST_F(OrderSearchTest, OneOrderIsOpenAtATimeWithItsCodeInOrange) {
  SearchOrderVC *details = searchFromHome({"", "", kSharedCert});
  ASSERT_NE(details, nullptr);
  ASSERT_EQ(details->mytable()->numberOfSections(), 2);
  MyHeader *first = heading(details, 0);
  MyHeader *second = heading(details, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->textLabel()->text(), "QL201510110015");
  EXPECT_EQ(second->textLabel()->text(), "QL201510120031");
  // Sections start closed with zero rows before any heading is tapped.
  EXPECT_EQ(details->mytable()->numberOfRowsInSection(0), 0);

  const QColor orange = HeaderAccordion::openTitleColor();
  const QColor black(Qt::black);
  tap(first->button());
  EXPECT_EQ(openSections(details), QList<int>{0});
  EXPECT_EQ(first->textLabel()->textColor(), orange);
  EXPECT_EQ(details->mytable()->numberOfRowsInSection(0), details->detailsList().at(0).size());

  tap(second->button());
  EXPECT_EQ(openSections(details), QList<int>{1});
  EXPECT_EQ(first->textLabel()->textColor(), black);
  EXPECT_EQ(second->textLabel()->textColor(), orange);
  EXPECT_EQ(details->mytable()->numberOfRowsInSection(0), 0);
  EXPECT_EQ(details->mytable()->numberOfRowsInSection(1), details->detailsList().at(1).size());

  tap(second->button());
  EXPECT_EQ(openSections(details), QList<int>());
  EXPECT_EQ(second->textLabel()->textColor(), black);
  EXPECT_EQ(details->mytable()->numberOfRowsInSection(1), 0);
  EXPECT_EQ(server.requests().size(), 1);
}

// Each heading is opened in turn before its rows are read, since closed sections have no rows.
// Link rows show linkText in blue, and their expected targets start with the server's baseUrl
// followed by a wap page and the order code.
TEST_F(OrderSearchTest, DetailRowsShowTheirValuesAndOpenOnlyWebAddresses) {
  SearchOrderVC *details = searchFromHome({"", "", kSharedCert});
  ASSERT_NE(details, nullptr);
  const QString base = server.baseUrl();
  const QColor blue(Qt::blue);
  const QColor black(Qt::black);
  const QString link = SearchOrderVC::linkText();
  const QList<QList<DetailRow>> expected = {
      {
          {"订单状态:", "已发货", black, ""},
          {"商品名称:", "华为 Mate 7 全网通", black, ""},
          {"收货人:", "李小华", black, ""},
          {"收件人手机:", "13800138000", black, ""},
          {"收货地址:", "天河区体育西路 101 号", black, ""},
          {"下单时间:", "2015-10-11 15:42:08", black, ""},
          {"订单金额:", "2799.00", black, ""},
          {"查看证件:", link, blue, base + "wap/order-cert.html?orderCode=QL201510110015"},
          {"物流查询:", link, blue, base + "wap/order-logistics.html?orderCode=QL201510110015"},
          {"查看协议:", link, blue, base + "wap/order-agreement.html?orderCode=QL201510110015"},
      },
      {
          {"订单状态:", "待发货", black, ""},
          {"商品名称:", "4G 畅享套餐 新号码", black, ""},
          {"收货人:", "李小华", black, ""},
          {"收件人手机:", "13900139000", black, ""},
          {"收货地址:", "越秀区中山五路 2 号", black, ""},
          {"下单时间:", "2015-10-12 09:15:31", black, ""},
          {"订单金额:", "100.00", black, ""},
          // Without its colon the caption names no page: the value shows and opens nothing.
          {"物流查询", "顺丰快递 SF1001882231", black, ""},
          // A link caption whose value is no web address opens nothing.
          {"查看协议:", link, blue, ""},
      },
  };
  for (int section = 0; section < 2; ++section) {
    SCOPED_TRACE(section);
    tap(heading(details, section)->button());
    EXPECT_EQ(rowsOf(details, section), expected.at(section));
  }
}

// Terms that match no order still push the details screen, which shows the "没有搜索到订单" notice, zero
// sections and no alert.
TEST_F(OrderSearchTest, ATermThatFindsNothingLeavesTheDetailsEmptyWithANotice) {
  SearchOrderVC *details = searchFromHome({"QL999999999999", "13700137000", ""});
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(overlayTexts(), QStringList{"没有搜索到订单"});
  EXPECT_TRUE(details->orderCodesList().isEmpty());
  EXPECT_EQ(details->mytable()->numberOfSections(), 0);
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

// For each failure shape, the alert carries kRetryAlertTag and the title 提示, with the server's
// message or "搜索失败！" when the message is missing, absent or JSON null, and offers 取消 and 重试.
TEST_F(OrderSearchTest, AFailureOffersARetryThatSendsTheSameTermsAgain) {
  struct Case {
    const char *name;
    QString orderCode;
    std::optional<devserver::ReplyOverride> reply;
    QString message;
  };
  const std::vector<Case> cases = {
      {"the stand-in's refusal with its message", OrderSearchReplies::kRefusedCode, std::nullopt,
       OrderSearchReplies::refusalMessage()},
      {"the stand-in's refusal without a message", OrderSearchReplies::kRefusedSilentlyCode, std::nullopt,
       "搜索失败！"},
      {"a refusal whose message is absent", "QL201510110015", answer("0010", QVariant()), "搜索失败！"},
      {"a refusal whose message is JSON null", "QL201510110015", answer("0010", jsonNull()), "搜索失败！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    // The override replaces the qm0021 reply for this case only; it is cleared at the end of each
    // iteration so the next case starts from the normal answer.
    if (c.reply) server.setOverride("qm0021", *c.reply);
    SearchOrderVC *details = searchFromHome({c.orderCode, "", ""});
    ASSERT_NE(details, nullptr);
    const QString alert = QString("%1|提示|%2|取消,重试").arg(SearchOrderVC::kRetryAlertTag).arg(c.message);
    ASSERT_EQ(visibleAlertSummaries(), QStringList{alert});

    // "取消" only closes the alert.
    const SendMark failed = sendMark();
    tapAlertButton(AlertView::visibleAlerts().first(), "取消");
    EXPECT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_TRUE(sentNothingSince(failed));
    EXPECT_EQ(server.requests().size(), 1);

    // After another failure "重试" sends the same parameters again.
    details->requestFailed({{"errorCode", "0010"}, {"bussineCode", "qm0021"}});
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    tapAlertButton(AlertView::visibleAlerts().first(), "重试");
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(businessCodes(), (QStringList{"qm0021", "qm0021"}));
    EXPECT_EQ(sentBody(1), sentBody(0));
    server.clearOverrides();
    closePages();
    // Alerts still showing are deleted so the next case's check for exactly one alert starts from
    // none.
    qDeleteAll(AlertView::visibleAlerts());
  }
}

// With the override removed before 重试, the retry gets the normal reply for 13800138000, and the
// same details screen fills one section.
TEST_F(OrderSearchTest, ARetryThatSucceedsShowsTheOrdersFound) {
  server.setOverride("qm0021", answer("0010", "服务忙"));
  SearchOrderVC *details = searchFromHome({"", "13800138000", ""});
  ASSERT_NE(details, nullptr);
  ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
  server.clearOverrides();
  tapAlertButton(AlertView::visibleAlerts().first(), "重试");
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(details->orderCodesList(), QStringList{"QL201510110015"});
  EXPECT_EQ(details->mytable()->numberOfSections(), 1);
}

// Installs the app's exception handlers, raises an uncaught error after a two-order search,
// restores the previous handler, then reads Exception.txt from the documents path. The report must
// contain the reply with the order code masked to "QL***", and no detail value from the fixture
// may appear in the report or the captured log.
TEST_F(OrderSearchTest, ACrashAfterASearchLeavesNoDetailValueInTheReportOrTheLog) {
  // The previous handler is saved so it can be put back right after the report, leaving later
  // tests unaffected.
  const UncaughtExceptions::Handler previous = UncaughtExceptions::handler();
  IgnoreException::installIgnoreException();
  NdUncaughtExceptionHandler::setDefaultHandler();
  LogCapture log;

  SearchOrderVC *details = searchFromHome({"", "", kSharedCert});
  ASSERT_NE(details, nullptr);
  ASSERT_EQ(details->orderCodesList().size(), 2);
  UncaughtExceptions::report(std::make_exception_ptr(std::runtime_error("lost the order list")));
  UncaughtExceptions::setHandler(previous);

  QFile file(Paths::inDocuments(QStringLiteral("Exception.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString report = QString::fromUtf8(file.readAll());
  ASSERT_TRUE(report.contains("bus.rsp:{")) << report.toStdString();
  // The reply is there, passed as a server's text: even the order code's long number is masked.
  EXPECT_TRUE(report.contains(R"("orderCode":"QL***")")) << report.toStdString();
  EXPECT_FALSE(report.contains("201510110015")) << report.toStdString();
  QStringList values;
  // Collects every detail value in the fixture except those containing the {{server}} placeholder.
  for (const QJsonValue &order : bookOrders()) {
    for (const QJsonValue &detail : order["details"].toArray()) {
      const QString value = detail["value"].toString();
      if (!value.contains("{{server}}")) values << value;
    }
  }
  // An empty list would make the loop below pass vacuously, hence the assertion first.
  ASSERT_FALSE(values.isEmpty());
  for (const QString &value : values) {
    EXPECT_FALSE(report.contains(value)) << value.toStdString();
    EXPECT_FALSE(log.lines.join('\n').contains(value)) << value.toStdString();
  }
}

// For widths 320 and 375 (heights 568 and 667), rebuilds the stack and compares the form, with one
// code typed, against a reference picture. It then does the same for the details with the first
// order open, checking frames too: the title bar at y 20 with height 44, the table from y 64 with
// height h - 60 (508 at width 320), and 35-point headings and rows.
TEST_F(OrderSearchTest, Screenshots) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize({width, width == 320 ? 568 : 667});
    makeStack();
    SeachedTermVC *form = openForm();
    ASSERT_NE(form, nullptr);
    form->orderCode()->setText("QL201510110015");
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("SeachedTermVC-%1").arg(width)));

    SearchOrderVC *details = search(form, {"", "", kSharedCert});
    ASSERT_NE(details, nullptr);
    tap(heading(details, 0)->button());
    // One more turn lets the opened section lay out before its frames are read.
    runNextTurn();
    const double h = width == 320 ? 568 : 667;
    EXPECT_EQ(details->titleBar()->frame(), QRectF(0, 20, width, 44));
    EXPECT_EQ(details->mytable()->frame(), QRectF(0, 64, width, h - 60));
    EXPECT_EQ(heading(details, 0)->frame().height(), 35);
    EXPECT_EQ(details->mytable()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 0)).height(),
              35);
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("SearchOrderVC-%1").arg(width)));
    closePages();
  }
}

}  // namespace
