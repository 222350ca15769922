#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <optional>
#include <vector>

#include "campus/CampusScreens.h"
#include "campus/SchoolBandQueryVC.h"
#include "campus/SearchFitterView.h"
#include "devserver/CampusWorkOrderReplies.h"
#include "platform/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RegisteredScreenChecks.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/TitleBar.h"

using devserver::CampusWorkOrderReplies;

namespace {

// An ID number with two work orders in the stand-in's book, and their phone number.
const QString kTwoOrdersCard = QStringLiteral("440106199703152718");
const QString kTwoOrdersPhone = QStringLiteral("18902007788");

// The four fields as the agent fills them.
struct Terms {
  // The fields follow the form from top to bottom, so each Terms literal below reads {orderCode,
  // cardNo, phoneNum, deviceCode}.
  QString orderCode;
  QString cardNo;
  QString phoneNum;
  QString deviceCode;
};

using Rows = QList<std::pair<QString, QString>>;

class SchoolBandQueryTest : public ScreenStackTest {
 public:
  // Campus screens are registered before the base SetUp so that openQuery's lookup by name can
  // find the screen.
  void SetUp() override {
    registerCampusScreens();
    ScreenStackTest::SetUp();
  }

  // Opens the screen through its registered name rather than by constructing it. The result may be
  // null, so every test asserts on it first.
  SchoolBandQueryVC *openQuery() { return open<SchoolBandQueryVC>(QStringLiteral("SchoolBandQueryVC")); }

  // Sets all four texts directly, without key events, so each call overwrites what an earlier case
  // left; an empty string clears a field.
  static void fill(SchoolBandQueryVC *query, const Terms &terms) {
    SearchFitterView *form = query->searchFitterView();
    form->orderCodeTF()->setText(terms.orderCode);
    form->cardNoTF()->setText(terms.cardNo);
    form->phoneNumTF()->setText(terms.phoneNum);
    form->deviceCodeTF()->setText(terms.deviceCode);
  }

  // A finger put down on the control and not yet lifted.
  static void pressDown(QWidget *control) {
    QWidget *top = control->window();
    // The press goes to the top window at the control's centre, mapped into window coordinates, so
    // hit-testing runs as it would for a real touch.
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, control->mapTo(top, control->rect().center()));
  }
  // Kept apart from pressDown because the screen acts on touch-down; tests check the outcome
  // between the press and this release.
  static void lift(QWidget *control) {
    QWidget *top = control->window();
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {},
                        control->mapTo(top, control->rect().center()));
  }

  // Fills the form and puts a finger down on "搜索"; waits for the answer.
  void search(SchoolBandQueryVC *query, const Terms &terms) {
    // The count of requests so far makes the wait expect exactly one more answer, so a search the
    // screen refuses makes the wait fail.
    const int before = static_cast<int>(server.requests().size());
    fill(query, terms);
    // The form heads the table: back up to it, as the agent scrolls.
    query->mainTable()->setContentOffset(QPointF(0, 0));
    pressDown(query->searchFitterView()->seachBtn());
    // The answer arrives while the finger is still down, which shows the search goes out on press
    // rather than on release.
    EXPECT_TRUE(waitForAnswers(before + 1));
    lift(query->searchFitterView()->seachBtn());
  }

  // The arrow the section's heading shows, by picture.
  static QString arrowOf(SchoolBandQueryVC *query, int section) {
    View *heading = query->headingView(section);
    // A missing heading yields a marker text, so the expectation prints a readable mismatch
    // instead of dereferencing null.
    if (heading == nullptr) return "<no heading>";
    auto *arrow = qobject_cast<ImageView *>(heading->viewWithTag(SchoolBandQueryVC::kHeadingArrowTag));
    // The arrow is told apart only by comparing its bitmap with both named images; any other
    // picture gives "<other>".
    for (const QString &name : {SchoolBandQueryVC::openArrow(), SchoolBandQueryVC::closedArrow()}) {
      if (arrow->image().bitmap() == Image::named(name).bitmap()) return name;
    }
    return "<other>";
  }
  static QString titleOf(SchoolBandQueryVC *query, int section) {
    View *heading = query->headingView(section);
    if (heading == nullptr) return "<no heading>";
    return qobject_cast<Label *>(heading->viewWithTag(SchoolBandQueryVC::kHeadingTitleTag))->text();
  }
  void tapHeading(SchoolBandQueryVC *query, int section) {
    View *heading = query->headingView(section);
    // A failed ASSERT here leaves only this helper, so the calling test goes on and reports the
    // following mismatches too.
    ASSERT_NE(heading, nullptr);
    tap(heading);
  }

  static QList<int> openSections(SchoolBandQueryVC *query) {
    QList<int> open;
    for (int section = 0; section < query->mainTable()->numberOfSections(); ++section) {
      // A closed section reports zero rows, so this yields the indices of the expanded orders, for
      // example {0, 1} after both headings are tapped.
      if (query->mainTable()->numberOfRowsInSection(section) > 0) open << section;
    }
    return open;
  }

  // What the open section's rows show, read off their cells.
  static Rows shownRows(SchoolBandQueryVC *query, int section) {
    Rows rows;
    TableView *table = query->mainTable();
    for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
      const IndexPath path = IndexPath::indexPathForRow_inSection(row, section);
      // Scrolling each row to the middle first brings it on screen so that it has a cell to read.
      table->scrollToRowAtIndexPath_atScrollPosition_animated(path, TableViewScrollPosition::Middle, false);
      TableViewCell *cell = table->cellForRowAtIndexPath(path);
      if (cell == nullptr) {
        // A row without a cell is recorded as a marker rather than skipped, so the row count and
        // positions still line up with the expected list.
        rows.append(std::pair<QString, QString>("<no cell>", ""));
        continue;
      }
      rows.append({qobject_cast<Label *>(cell->viewWithTag(SchoolBandQueryVC::kCaptionTag))->text(),
                   qobject_cast<Label *>(cell->viewWithTag(SchoolBandQueryVC::kValueTag))->text()});
    }
    return rows;
  }
};

TEST_F(SchoolBandQueryTest, TheScreenByNameShowsTheEmptyFormAndAsksNothing) {
  expectRegisteredScreenWithTitle("SchoolBandQueryVC", "工单查询");
  // The mark is taken before opening, so a request sent while the screen loads would also fail the
  // check at the end.
  const SendMark before = sendMark();
  SchoolBandQueryVC *query = openQuery();
  ASSERT_NE(query, nullptr);
  EXPECT_FALSE(query->titleBar()->viewWithTag(TitleBar::kHomeTag)->isVisible());
  EXPECT_FALSE(query->titleBar()->viewWithTag(TitleBar::kSearchTag)->isVisible());
  const double width = query->view()->width();
  // The main view starts below the 64-point top bar and fills the rest of the 667-point screen;
  // width is read from the view, so the other checks hold at any width.
  EXPECT_EQ(query->mainView()->frame(), QRectF(0, 64, width, 667 - 64));
  EXPECT_EQ(query->mainTable()->tableHeaderView()->frame().height(), SchoolBandQueryVC::kTableHeaderHeight);
  SearchFitterView *form = query->searchFitterView();
  // At a width of 375 the form is 365 wide, inset 5 on every side.
  EXPECT_EQ(form->frame(), QRectF(5, 5, width - 10, 175));

  struct Field {
    TextField *field;
    QString caption;
    QString placeholder;
    TextField::KeyboardType keyboard;
  };
  const std::vector<Field> fields = {
      {form->orderCodeTF(), "订单号:", "请输入订单号", TextField::KeyboardType::Default},
      {form->cardNoTF(), "身份证号:", "请输入身份证号", TextField::KeyboardType::NumbersAndPunctuation},
      {form->phoneNumTF(), "手机号码:", "请输入手机号码", TextField::KeyboardType::NumbersAndPunctuation},
      {form->deviceCodeTF(), "宽带设备号:", "请输入宽带设备号", TextField::KeyboardType::Default},
  };
  for (size_t row = 0; row < fields.size(); ++row) {
    const Field &f = fields[row];
    SCOPED_TRACE(f.caption.toStdString());
    EXPECT_EQ(qobject_cast<Label *>(f.field->leftView())->text(), f.caption);
    EXPECT_EQ(f.field->placeholder(), f.placeholder);
    EXPECT_EQ(f.field->keyboardType(), f.keyboard);
    EXPECT_EQ(f.field->returnKeyType(), TextField::ReturnKeyType::Done);
    EXPECT_EQ(f.field->clearButtonMode(), TextField::ViewMode::WhileEditing);
    // kRowTops gives each field's top by row. At a width of 375 a field is 361 wide at x = 2,
    // which leaves 2 points on each side inside the 365-wide form.
    EXPECT_EQ(f.field->frame(), QRectF(2, SearchFitterView::kRowTops[row], width - 14, 33));
    EXPECT_TRUE(f.field->text().isEmpty());
    // The return key closes the keyboard.
    f.field->becomeFirstResponder();
    // textFieldShouldReturn must return true and give up the focus, so the keyboard goes away on
    // its return key.
    EXPECT_TRUE(form->textFieldShouldReturn(*f.field));
    EXPECT_FALSE(f.field->isFirstResponder());
  }
  EXPECT_EQ(form->resetBtn()->titleForState(Button::Normal), "重置");
  EXPECT_EQ(form->seachBtn()->titleForState(Button::Normal), "搜索");
  // The two buttons side by side, apart.
  EXPECT_EQ(form->resetBtn()->frame().left(), 40);
  EXPECT_LT(form->resetBtn()->frame().right(), form->seachBtn()->frame().left());
  EXPECT_LE(form->seachBtn()->frame().right(), form->width());
  // Before any search the table has no sections at all, not even empty ones.
  EXPECT_EQ(query->mainTable()->numberOfSections(), 0);
  // The client's own send mark and the server's request log are both checked, so nothing slips
  // past either side.
  EXPECT_TRUE(sentNothingSince(before));
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SchoolBandQueryTest, TheChecksRefuseInTheirOrderAndSendNothing) {
  // The cases are in the order the checks run. With nothing filled, the "at least one term"
  // refusal shows. The ID length is checked before the phone number, so a wrong ID with a wrong
  // phone shows only the ID refusal. The checks measure length only: any 18 characters pass as an
  // ID and any 11 as a phone number.
  struct Case {
    const char *name;
    Terms terms;
    QString refusal;  // empty: the query goes out
  };
  const QString noTerm = "请至少正确输入一条数据";
  const QString badId = "您的身份证号输入格式不正确";
  const QString badPhone = "请正确输入11位手机号码";
  const std::vector<Case> cases = {
      {"nothing filled", {"", "", "", ""}, noTerm},
      {"an ID number of 17 characters", {"", "44010619970315271", "", ""}, badId},
      {"an ID number of 19 characters", {"", "4401061997031527181", "", ""}, badId},
      {"a wrong ID and a wrong phone number", {"", "4401", "189", ""}, badId},
      {"a phone number of 10 characters", {"", kTwoOrdersCard, "1890200778", ""}, badPhone},
      {"a phone number of 12 characters", {"", "", "189020077881", ""}, badPhone},
      {"an ID number of 18 characters ending in X", {"", "44030619980620531X", "", ""}, ""},
      {"any 18 characters as an ID number", {"", "身份证号码共有十八个字符不查字符本身", "", ""}, ""},
      {"any 11 characters as a phone number", {"", "", "phone-12345", ""}, ""},
      {"only the order number", {"XY201510120104", "", "", ""}, ""},
      {"only the device number", {"", "", "", "GZHY-A2-0921"}, ""},
  };
  SchoolBandQueryVC *query = openQuery();
  ASSERT_NE(query, nullptr);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the log per case makes sentBody(0) and the emptiness check refer only to this
    // case's press.
    server.clearRequests();
    fill(query, c.terms);
    // The mark is taken after filling, so only what the press sends is counted.
    const SendMark filled = sendMark();
    pressDown(query->searchFitterView()->seachBtn());
    if (c.refusal.isEmpty()) {
      ASSERT_TRUE(waitForAnswers(1));
      EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
      // Empty fields still go out, as empty strings, alongside the filled ones.
      QVariantMap expected{{"@class", "com.tkrz.app.mapp.model.req.QM0052Request"},
                           {"orderCode", c.terms.orderCode},
                           {"cardNo", c.terms.cardNo},
                           {"phoneNum", c.terms.phoneNum},
                           {"deviceCode", c.terms.deviceCode}};
      EXPECT_EQ(sentBody(0), expected);
      EXPECT_EQ(businessCodes(), QStringList{"qm0052"});
    } else {
      EXPECT_EQ(visibleAlertSummaries(), QStringList{"0|提示|" + c.refusal + "|确定"});
      EXPECT_TRUE(sentNothingSince(filled));
      EXPECT_TRUE(server.requests().isEmpty());
    }
    // The lift, the removal of alerts and the hiding of overlays let the next case start with a
    // clean window and a fresh press.
    lift(query->searchFitterView()->seachBtn());
    qDeleteAll(AlertView::visibleAlerts());
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
  }
}

TEST_F(SchoolBandQueryTest, OrdersFoundAreListedClosedAndOpenToTheirRowsOnATap) {
  SchoolBandQueryVC *query = openQuery();
  ASSERT_NE(query, nullptr);
  search(query, {"", kTwoOrdersCard, "", ""});
  ASSERT_EQ(query->orderList().size(), 2);
  ASSERT_EQ(query->mainTable()->numberOfSections(), 2);
  // Found orders start with every section closed and showDic empty; the heading title carries the
  // order code.
  EXPECT_EQ(openSections(query), QList<int>());
  EXPECT_EQ(titleOf(query, 0), "订单号：XY201510090012");
  EXPECT_EQ(titleOf(query, 1), "订单号：XY201509020086");
  EXPECT_EQ(arrowOf(query, 1), SchoolBandQueryVC::closedArrow());
  EXPECT_TRUE(query->showDic().isEmpty());

  tapHeading(query, 1);
  EXPECT_EQ(openSections(query), QList<int>{1});
  // showDic keys the open state by section number as text, here "1" for the second order.
  EXPECT_EQ(query->showDic(), (QVariantMap{{"1", "1"}}));
  EXPECT_EQ(arrowOf(query, 1), SchoolBandQueryVC::openArrow());
  EXPECT_EQ(arrowOf(query, 0), SchoolBandQueryVC::closedArrow());
  // The first status of the list counts; an empty one means the work is done.
  EXPECT_EQ(shownRows(query, 1), (Rows{{"创建时间：", "2015-09-02 10:05:43"},
                                       {"受理手机号：", kTwoOrdersPhone},
                                       {"宽带账号：", "020XY0011872"},
                                       {"订单进度状态：", "竣工"}}));
  // Row cells take no selection highlight; they only show values.
  TableViewCell *cell = query->mainTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 1));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->selectionStyle(), TableViewCellSelectionStyle::None);

  tapHeading(query, 0);
  // Sections open independently: opening the first leaves the second open, and tapping the second
  // again closes only it.
  EXPECT_EQ(openSections(query), (QList<int>{0, 1}));
  EXPECT_EQ(shownRows(query, 0).value(3), (std::pair<QString, QString>{"订单进度状态：", "施工中"}));
  tapHeading(query, 1);
  EXPECT_EQ(openSections(query), QList<int>{0});
  EXPECT_EQ(arrowOf(query, 1), SchoolBandQueryVC::closedArrow());
  // Opening and closing sections only redraws locally: the single search is still the only
  // request.
  EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(SchoolBandQueryTest, OpenOrdersStayOpenBySectionNumberAcrossSearchesAndReset) {
  SchoolBandQueryVC *query = openQuery();
  ASSERT_NE(query, nullptr);
  search(query, {"", kTwoOrdersCard, "", ""});
  tapHeading(query, 1);
  ASSERT_EQ(openSections(query), QList<int>{1});

  struct Step {
    const char *name;
    Terms terms;
    QStringList codes;
    QList<int> open;
  };
  // The open state follows the section number, not the order. With one order there is no section
  // 1, so nothing opens, but "1" stays in showDic. With two orders again, section 1 opens at once.
  // With nothing found, there are no sections.
  const std::vector<Step> steps = {
      {"one order: the second number stays open for later",
       {"XY201510140055", "", "", ""},
       {"XY201510140055"},
       {}},
      {"two orders again: the second is open",
       {"", "", kTwoOrdersPhone, ""},
       {"XY201510090012", "XY201509020086"},
       {1}},
      {"nothing found", {"XY209912310001", "", "", ""}, {}, {}},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.name);
    search(query, step.terms);
    QStringList codes;
    // The codes are read from orderList in the order of the reply, which is also the section
    // order.
    for (const QVariant &order : query->orderList()) codes << order.toMap().value("orderCode").toString();
    EXPECT_EQ(codes, step.codes);
    EXPECT_EQ(openSections(query), step.open);
    EXPECT_EQ(query->showDic(), (QVariantMap{{"1", "1"}}));
  }

  // "重置" on touch-down empties the fields; what was found and opened stays.
  search(query, {"", kTwoOrdersCard, "", ""});
  fill(query, {"XY201510090012", kTwoOrdersCard, kTwoOrdersPhone, "GZHY-C12-0317"});
  const int requests = static_cast<int>(server.requests().size());
  const SendMark found = sendMark();
  // Reset works on touch-down: the fields are already empty before the lift.
  pressDown(query->searchFitterView()->resetBtn());
  SearchFitterView *form = query->searchFitterView();
  for (TextField *field : {form->orderCodeTF(), form->cardNoTF(), form->phoneNumTF(), form->deviceCodeTF()}) {
    EXPECT_EQ(field->text(), "");
  }
  lift(form->resetBtn());
  // Reset keeps the listed orders and the open section, and sends no request.
  EXPECT_EQ(query->orderList().size(), 2);
  EXPECT_EQ(openSections(query), QList<int>{1});
  EXPECT_TRUE(sentNothingSince(found));
  EXPECT_EQ(server.requests().size(), requests);
}

TEST_F(SchoolBandQueryTest, MissingValuesShowEmptyAndOnlyAnEmptyStatusTextShowsFinished) {
  // Stands for a JSON null in a reply, as opposed to a missing key.
  const QVariant null = jsonNull();
  const QVariantMap full{
      {"orderCode", "XY1"},
      {"createTime", "2015-10-09 14:20:11"},
      {"phoneNum", "18902007788"},
      {"pniStatusList", QVariantList{QVariantMap{{"payNo165", "020XY1"}, {"iomStatus", "施工中"}}}}};
  struct Case {
    const char *name;
    QVariantMap order;
    QString title;
    Rows rows;
  };
  // Missing keys, nulls and numbers all end up as texts, with numbers shown as their digits. A
  // status list that is empty, null or a dictionary shows nothing, not even the account number.
  // Only a first status whose text is empty shows "竣工"; a null status shows empty.
  const std::vector<Case> cases = {
      {"every value there",
       full,
       "订单号：XY1",
       {{"创建时间：", "2015-10-09 14:20:11"},
        {"受理手机号：", "18902007788"},
        {"宽带账号：", "020XY1"},
        {"订单进度状态：", "施工中"}}},
      {"nothing but the code",
       {{"orderCode", "XY2"}},
       "订单号：XY2",
       {{"创建时间：", ""}, {"受理手机号：", ""}, {"宽带账号：", ""}, {"订单进度状态：", ""}}},
      {"null values and a null status list",
       {{"orderCode", null}, {"createTime", null}, {"phoneNum", null}, {"pniStatusList", null}},
       "订单号：",
       {{"创建时间：", ""}, {"受理手机号：", ""}, {"宽带账号：", ""}, {"订单进度状态：", ""}}},
      {"an empty status list",
       {{"orderCode", "XY3"}, {"pniStatusList", QVariantList{}}},
       "订单号：XY3",
       {{"创建时间：", ""}, {"受理手机号：", ""}, {"宽带账号：", ""}, {"订单进度状态：", ""}}},
      {"a status list that is a dictionary",
       {{"orderCode", "XY4"}, {"pniStatusList", QVariantMap{{"payNo165", "020XY4"}, {"iomStatus", ""}}}},
       "订单号：XY4",
       {{"创建时间：", ""}, {"受理手机号：", ""}, {"宽带账号：", ""}, {"订单进度状态：", ""}}},
      {"a null status and numbers for texts",
       {{"orderCode", 20151009},
        {"createTime", 20151009},
        {"pniStatusList", QVariantList{QVariantMap{{"payNo165", 2012345}, {"iomStatus", null}}}}},
       "订单号：20151009",
       {{"创建时间：", "20151009"}, {"受理手机号：", ""}, {"宽带账号：", "2012345"}, {"订单进度状态：", ""}}},
      {"an empty status text",
       {{"orderCode", "XY5"}, {"pniStatusList", QVariantList{QVariantMap{{"iomStatus", ""}}}}},
       "订单号：XY5",
       {{"创建时间：", ""}, {"受理手机号：", ""}, {"宽带账号：", ""}, {"订单进度状态：", "竣工"}}},
  };
  QVariantList orders;
  for (const Case &c : cases) orders << c.order;
  // Entries that are no order are no section.
  orders.insert(1, "XY-not-an-order");
  orders.append(null);
  server.setOverride("qm0052", answer("0000", "成功", {{"orderList", orders}}));

  SchoolBandQueryVC *query = openQuery();
  ASSERT_NE(query, nullptr);
  // Any term that passes the checks will do, because the override answers every qm0052 search the
  // same way.
  search(query, {"XY1", "", "", ""});
  ASSERT_EQ(query->mainTable()->numberOfSections(), static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case &c = cases[i];
    SCOPED_TRACE(c.name);
    const int section = static_cast<int>(i);
    // Scrolling back up and closing every other section leaves the tapped one as the only open
    // section, with its heading reachable.
    query->mainTable()->setContentOffset(QPointF(0, 0));
    for (int other : openSections(query)) tapHeading(query, other);
    ASSERT_EQ(openSections(query), QList<int>());
    tapHeading(query, section);
    EXPECT_EQ(titleOf(query, section), c.title);
    EXPECT_EQ(shownRows(query, section), c.rows);
  }

  // An "orderList" that is no list, or none at all, finds nothing.
  const std::vector<std::pair<const char *, QVariantMap>> notLists = {
      {"a text", {{"orderList", "XY1"}}},
      {"a dictionary", {{"orderList", full}}},
      {"JSON null", {{"orderList", null}}},
      {"absent", {}},
  };
  for (const auto &[name, body] : notLists) {
    SCOPED_TRACE(name);
    // Each shape first loads one good order, so a list left over from before would show as a stale
    // section when the bad reply fails to clear it.
    server.setOverride("qm0052", answer("0000", "成功", {{"orderList", QVariantList{full}}}));
    search(query, {"XY1", "", "", ""});
    ASSERT_EQ(query->mainTable()->numberOfSections(), 1);
    server.setOverride("qm0052", answer("0000", "成功", body));
    search(query, {"XY1", "", "", ""});
    EXPECT_TRUE(query->orderList().isEmpty());
    EXPECT_EQ(query->mainTable()->numberOfSections(), 0);
    // A malformed orderList empties the list quietly, with no failure text.
    EXPECT_TRUE(overlayTexts().isEmpty());
  }
}

TEST_F(SchoolBandQueryTest, FailuresShowTheirTextForOneSecondAndKeepTheList) {
  struct Case {
    const char *name;
    std::function<void(SchoolBandQueryVC *)> fail;
    QString shown;  // empty: nothing shows
  };
  const auto searchFor = [this](const QString &code) {
    return [this, code](SchoolBandQueryVC *query) { search(query, {code, "", "", ""}); };
  };
  const auto overridden = [this](const QVariant &message) {
    return [this, message](SchoolBandQueryVC *query) {
      server.setOverride("qm0052", answer("0010", message));
      search(query, {"XY201510090012", "", "", ""});
      server.clearOverrides();
    };
  };
  // Straight from the dispatcher, whose overlay every reply takes down.
  const auto finished = [](const QVariantMap &result) {
    return [result](SchoolBandQueryVC *query) {
      // An overlay is put up first, as the dispatcher would have shown one; the reply handlers are
      // then called directly with a hand-made result.
      ProgressHUD::showHUDAddedTo(&ApplicationWindow::shared(), false);
      query->requestDidFinished(result);
    };
  };
  const auto failed = [](const QVariantMap &result) {
    return [result](SchoolBandQueryVC *query) {
      ProgressHUD::showHUDAddedTo(&ApplicationWindow::shared(), false);
      query->requestFailed(result);
    };
  };
  const QVariant null = jsonNull();
  // Refusals that come back through the server show the failure text "获取数据失败!" when they carry no
  // message. A result handed to requestDidFinished with a code other than 0000 shows its MSG, or
  // "获取数据异常！" when MSG is missing or null. Another request's success shows nothing, while its
  // failure still shows its message.
  const std::vector<Case> cases = {
      {"the server's refusal with its message", searchFor(CampusWorkOrderReplies::kRefusedCode),
       CampusWorkOrderReplies::refusalMessage()},
      {"the server's refusal with a null message", searchFor(CampusWorkOrderReplies::kRefusedSilentlyCode),
       "获取数据失败!"},
      {"a refusal without a message", overridden(QVariant()), "获取数据失败!"},
      {"a result other than 0000 with a null message",
       finished({{"bussineCode", "qm0052"}, {"errorCode", "0010"}, {"MSG", null}}), "获取数据异常！"},
      {"a result other than 0000 without a message",
       finished({{"bussineCode", "qm0052"}, {"errorCode", "0010"}}), "获取数据异常！"},
      {"a result other than 0000 with a message",
       finished({{"bussineCode", "qm0052"}, {"errorCode", "0010"}, {"MSG", "工单不存在"}}), "工单不存在"},
      {"a reply of another request", finished({{"bussineCode", "qm0021"}, {"errorCode", "0000"}}), ""},
      {"a failure of another request with its message",
       failed({{"bussineCode", "qm0021"}, {"errorCode", "0010"}, {"MSG", "服务忙"}}), "服务忙"},
  };
  SchoolBandQueryVC *query = openQuery();
  ASSERT_NE(query, nullptr);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the two-order list with no overlay, so a failure that cleared the list
    // or left an overlay up is caught.
    search(query, {"", kTwoOrdersCard, "", ""});
    ASSERT_EQ(query->orderList().size(), 2);
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);

    c.fail(query);
    // Every failure path takes the request out of the running state.
    EXPECT_FALSE(requestRunning());
    EXPECT_EQ(query->orderList().size(), 2);
    EXPECT_EQ(query->mainTable()->numberOfSections(), 2);
    if (c.shown.isEmpty()) {
      EXPECT_TRUE(overlayTexts().isEmpty());
      continue;
    }
    EXPECT_EQ(overlayTexts(), QStringList{c.shown});
    // At 999 ms the text still shows after a turn of the loop; one more millisecond makes it go,
    // so it lasts exactly 1000 ms.
    Clock::advance(999);
    runNextTurn();
    EXPECT_EQ(overlayTexts(), QStringList{c.shown});
    Clock::advance(1);
    EXPECT_TRUE(QTest::qWaitFor([] { return overlayTexts().isEmpty(); }));
  }
}

TEST_F(SchoolBandQueryTest, AQueryLeavesNoNumberOfTheCustomerInTheLog) {
  LogCapture log;
  SchoolBandQueryVC *query = openQuery();
  ASSERT_NE(query, nullptr);
  search(query, {"", kTwoOrdersCard, kTwoOrdersPhone, "GZHY-C12-0318"});
  ASSERT_EQ(query->orderList().size(), 1);
  search(query, {"", kTwoOrdersCard, "", ""});
  ASSERT_EQ(query->orderList().size(), 2);
  // What a crash report would write of the last reply goes through the same masking.
  log.lines << QString::fromUtf8(
      QJsonDocument::fromVariant(Log::redacted(bussineDataService::sharedDataService().rspInfo())).toJson());
  const QString logged = log.lines.join('\n');
  // Requiring qm0052 in the log proves the capture really recorded the query; without it, the
  // absence checks below would prove nothing.
  ASSERT_TRUE(logged.contains("qm0052")) << logged.toStdString();
  for (const QString &number : {kTwoOrdersCard, kTwoOrdersPhone, QStringLiteral("GZHY-C12-0318"),
                                QStringLiteral("020XY0011872"), QStringLiteral("020XY0012345")}) {
    // Neither the ID number, phone number and device number sent, nor the account numbers in the
    // replies, may appear anywhere in what was logged.
    EXPECT_FALSE(logged.contains(number)) << number.toStdString() << "\n" << logged.toStdString();
  }
}

TEST_F(SchoolBandQueryTest, Screenshots) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    // The 320-point width is paired with a 568 height and 375 with 667. makeStack rebuilds the
    // page stack at that size before opening.
    ApplicationWindow::setScreenSize({width, width == 320 ? 568 : 667});
    makeStack();
    SchoolBandQueryVC *query = openQuery();
    ASSERT_NE(query, nullptr);
    search(query, {"", kTwoOrdersCard, "", ""});
    tapHeading(query, 1);
    // One turn of the loop lets layout and the open section settle before the window is compared
    // with its reference picture.
    runNextTurn();
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("SchoolBandQueryVC-%1").arg(width)));
    // Closing the pages before the next width keeps the screen from the previous width out of the
    // next picture.
    closePages();
  }
}

}  // namespace
