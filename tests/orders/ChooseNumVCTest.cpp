/*
 * Exercises ChooseNumVC, the phone number list, through the NumberChooserTest harness, with the
 * dev server answering qm0025. Each test pushes the list with the phone product id and a block
 * that collects every handed-over entry, then waits for the answers. It checks request fields,
 * paging, the area and type picker sheets, search highlighting, retry alerts and the tick on the
 * number NumberManager holds. The saved current city and the NumberManager number are cleared in
 * SetUp and TearDown, and leftover picker sheets are deleted, because none of them belongs to a
 * single screen.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

#include "orders/ChooseNumCell.h"
#include "orders/ChooseNumVC.h"
#include "orders/NumberManager.h"
#include "orders/OrderScreens.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "tests/orders/NumberChooserTest.h"
#include "tests/support/RegisteredScreenChecks.h"
#include "tests/support/Screenshots.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/TitleBar.h"

namespace {

// Used for search matches, the ticked number and the titles of chosen filters.
const QColor kNumListOrange(255, 128, 0);
// UserDefaults key holding the current city name that the list tries to match against its areas.
const QString kNumListCity = QStringLiteral("currentCity");

// The price defaults to "100". An invalid QVariant leaves the key out entirely, so
// numListEntry("13300000002", QVariant()) holds only phoneNum.
QVariantMap numListEntry(const QString &digits, const QVariant &price = QStringLiteral("100")) {
  QVariantMap entry{{"phoneNum", digits}};
  if (price.isValid()) entry.insert("phoneNumPrice", price);
  return entry;
}

class ChooseNumVCTest : public NumberChooserTest<ChooseNumVC> {
 protected:
  void SetUp() override {
    ScreenStackTest::SetUp();
    registerOrderScreens();
    UserDefaults::standard().removeObjectForKey(kNumListCity);
    NumberManager::shareInstance().setNum(std::nullopt);
  }
  void TearDown() override {
    // Any picker sheet still under the window is deleted, so none carries into the next test or
    // its screenshot.
    for (QVRCommonPickerView *sheet : ApplicationWindow::shared().findChildren<QVRCommonPickerView *>())
      delete sheet;
    UserDefaults::standard().removeObjectForKey(kNumListCity);
    NumberManager::shareInstance().setNum(std::nullopt);
    ScreenStackTest::TearDown();
  }

  // Pushed as an opener would push it, its first answer in (`answers` in all).
  ChooseNumVC *openList(int answers = 1) {
    // answers counts from the requests already sent, so a second list opened in the same test
    // waits for its own replies.
    const int before = sent();
    auto *list = new ChooseNumVC();
    list->setProductID(phoneProduct());
    // Every entry the list hands over is appended to handed, which the tests read afterwards.
    list->setBlock([this](const QVariantMap &chosen) { handed << chosen; });
    list->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(list, false);
    EXPECT_TRUE(QTest::qWaitFor([list] { return list->view()->isVisible(); }));
    EXPECT_TRUE(waitForAnswers(before + answers));
    return list;
  }

  // Opens the sheet of a bottom button; turns the wheel to `row` when asked
  // (-1: where it opened), then confirms or cancels and waits for the new list.
  void useSheet(ChooseNumVC *list, Button *button, bool confirm, int row = -1) {
    const int before = sent();
    tap(button);
    QPointer<QVRCommonPickerView> sheet = list->pickerSheet();
    ASSERT_FALSE(sheet.isNull());
    PickerWheel *wheel = sheet->mainPickerView();
    // A row of -1 leaves the wheel where the sheet preselected it, which is row 1.
    if (row >= 0) wheel->selectRow_inComponent_animated(row, 0, false);
    tap(confirm ? sheet->btnItemMakeSure() : sheet->btnItemDismiss());
    EXPECT_TRUE(QTest::qWaitFor([&] {
      // Pending deferred deletes are delivered on every poll so the sheet's deletion takes effect
      // and the QPointer clears.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return sheet.isNull();
    }));
    // Both confirm and cancel send a fresh list request.
    EXPECT_TRUE(waitForAnswers(before + 1));
  }
  static ChooseNumCell *cell(ChooseNumVC *list, int row) {
    return qobject_cast<ChooseNumCell *>(
        list->numberTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0)));
  }
  // The characters of the label drawn in orange, its own colour included.
  static QString orangePart(Label *label) {
    // A character counts as orange when its own colour, or the label's text colour if it has none,
    // is orange. A label whose whole text colour is orange therefore counts entirely.
    const AttributedString text = label->attributedText();
    QString drawn;
    for (qsizetype i = 0; i < text.length(); ++i) {
      const QColor colour = text.attributesAt(i).foregroundColor.value_or(label->textColor());
      if (colour == kNumListOrange) drawn += text.string().at(i);
    }
    return drawn;
  }
};

TEST_F(ChooseNumVCTest, EachAppearanceForgetsTheNumberAndAsksTheFirstPage) {
  expectRegisteredScreenWithTitle("ChooseNumVC", "选择号码");
  const QString product = phoneProduct();
  ASSERT_FALSE(product.isEmpty());
  // The number set here must be cleared simply by the list appearing.
  NumberManager::shareInstance().setNum(NumberModel("18900000000"));
  ChooseNumVC *list = openList();
  EXPECT_FALSE(NumberManager::shareInstance().num().has_value());
  ASSERT_EQ(businessCodes(), QStringList{"qm0025"});
  const std::vector<std::pair<QString, QString>> fields = {
      {"phoneNum", ""},       {"areaId", ""},     {"cardType", ""},    {"numType", ""},
      {"productId", product}, {"pageIndex", "1"}, {"pageCount", "20"}, {"requestType", "initSearch"}};
  for (const auto &[key, value] : fields) EXPECT_EQ(lastBody().value(key), value) << key.toStdString();

  EXPECT_EQ(list->dataArray().size(), 20);
  EXPECT_EQ(list->numPriceArray().size(), 20);
  EXPECT_FALSE(list->numPriceArray().first().isEmpty());
  EXPECT_EQ(list->numberTable()->numberOfRowsInSection(0), 20);
  // After page 1 the list keeps 2 as the next page to ask for, in both pageIndex and requestDict.
  EXPECT_EQ(list->pageIndex(), 2);
  EXPECT_EQ(list->requestDict().value("pageIndex"), "2");
  // Area names and ids are parallel lists: index 1 is the same area in both.
  EXPECT_EQ(list->areasData().size(), list->areasID().size());
  EXPECT_EQ(list->areasData().value(1), "厦门市");
  EXPECT_EQ(list->areasID().value(1), "350200");
  EXPECT_EQ(list->typesData(), (QStringList{"全部", "靓号", "普通号"}));
  EXPECT_EQ(list->typesIdData(), (QStringList{"", "1", "2"}));
  // ifFirst stays true because no current city is saved, so no area match has happened yet.
  EXPECT_TRUE(list->ifFirst());
  EXPECT_EQ(list->btnArea()->currentTitle(), "选择地区");
  EXPECT_EQ(list->btnType()->currentTitle(), "选择靓号");

  // Without a remembered number no row is ticked.
  ChooseNumCell *first = cell(list, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->SelectedimgView()->isHidden());
  EXPECT_EQ(first->numLable()->text(), list->dataArray().first());
  EXPECT_EQ(first->numLable()->textColor(), QColor(Qt::black));
}

TEST_F(ChooseNumVCTest, TheCurrentCityPicksItsAreaOnlyOnce) {
  struct Case {
    const char *name;
    QString city;
    QString areaId;  // of the new list; empty: no new list
    QString title;   // of the area button
  };
  // Matching works in both directions: the saved city may contain an area name ("福建省厦门市" holds
  // "厦门市"), or an area name may contain the city ("莆田市" holds "莆田").
  const std::vector<Case> cases = {
      {"city contains the second area", "福建省厦门市", "350200", "厦门市"},
      {"area contains the city", "莆田", "350300", "莆田市"},
      {"no match", "北京市", "", "选择地区"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    UserDefaults::standard().setObject(c.city, kNumListCity);
    const bool matches = !c.areaId.isEmpty();
    // A match sends a second request, page 1 for that area, so two answers are awaited. Without a
    // match only the first one comes.
    ChooseNumVC *list = openList(matches ? 2 : 1);
    // Without a match areaName keeps the saved city as written, and the button keeps its default
    // title.
    EXPECT_EQ(list->areaName(), matches ? c.title : c.city);
    EXPECT_EQ(list->areaCode(), c.areaId);
    EXPECT_EQ(lastSent("areaId"), c.areaId);
    EXPECT_EQ(lastSent("pageIndex"), "1");
    EXPECT_EQ(list->btnArea()->currentTitle(), c.title);
    EXPECT_EQ(list->btnArea()->currentTitleColor(), matches ? kNumListOrange : QColor(Qt::black));
    EXPECT_EQ(list->ifFirst(), !matches);
    EXPECT_EQ(list->requestDict().value("pageIndex"), "2");

    // Later replies do not match again.
    loadMore(list);
    EXPECT_TRUE(waitForLastSends());
    EXPECT_EQ(sent(), matches ? 3 : 2);
    EXPECT_EQ(lastSent("pageIndex"), "2");
    closePages();
  }
}

TEST_F(ChooseNumVCTest, ANewListStartsAgainAtPageOne) {
  ChooseNumVC *list = openList();
  // Each load adds 20 rows, so 20 + 3 × 20 = 80.
  for (const char *expected : {"2", "3", "4"}) {
    loadMore(list);
    EXPECT_EQ(lastSent("pageIndex"), expected);
  }
  EXPECT_EQ(list->dataArray().size(), 80);
  EXPECT_EQ(list->numPriceArray().size(), 80);

  // Confirming the preselected area (350200) restarts at page 1 and replaces the 80 rows with 20.
  useSheet(list, list->btnArea(), true);
  EXPECT_EQ(lastSent("pageIndex"), "1");
  EXPECT_EQ(list->dataArray().size(), 20);
  loadMore(list);
  EXPECT_EQ(lastSent("pageIndex"), "2");
  EXPECT_EQ(lastSent("areaId"), "350200");

  // A search also restarts at page 1, and its phoneNum stays in the requests for later pages.
  search(list, "0");
  EXPECT_EQ(lastSent("pageIndex"), "1");
  loadMore(list);
  EXPECT_EQ(lastSent("pageIndex"), "2");
  EXPECT_EQ(lastSent("phoneNum"), "0");
}

TEST_F(ChooseNumVCTest, SearchColoursTheFirstMatchOnly) {
  ChooseNumVC *list = openList();
  server.setOverride("qm0025", page(QVariantList{numListEntry("18888000088"), numListEntry("13312345678"),
                                                 numListEntry("17700880000")}));
  search(list, "88");
  EXPECT_EQ(list->searchedText(), "88");
  EXPECT_EQ(lastSent("phoneNum"), "88");
  EXPECT_EQ(lastSent("pageIndex"), "1");
  // Every field of SendDic matches the body actually sent.
  for (auto it = list->SendDic().begin(); it != list->SendDic().end(); ++it)
    EXPECT_EQ(lastBody().value(it.key()), it.value()) << it.key().toStdString();
  EXPECT_EQ(list->SendDic().value("pageIndex"), "1");
  EXPECT_EQ(list->dataArray(), (QStringList{"18888000088", "13312345678", "17700880000"}));
  EXPECT_FALSE(list->titleBar()->searchTxt()->isFirstResponder());
  struct Expect {
    int row;
    QString orange;
  };
  // "13312345678" holds no "88". "17700880000" holds one, at index 4.
  for (const Expect &e : std::vector<Expect>{{0, "88"}, {1, ""}, {2, "88"}}) {
    SCOPED_TRACE(e.row);
    Label *label = cell(list, e.row)->numLable();
    EXPECT_EQ(label->text(), list->dataArray().at(e.row));
    EXPECT_EQ(orangePart(label), e.orange);
  }
  // The first occurrence: "1[88]88000088".
  const AttributedString first = cell(list, 0)->numLable()->attributedText();
  EXPECT_EQ(first.attributesAt(1).foregroundColor, kNumListOrange);
  EXPECT_EQ(first.attributesAt(3).foregroundColor, std::nullopt);
}

TEST_F(ChooseNumVCTest, SheetsNarrowTheListAndCancelWidensIt) {
  struct Case {
    const char *name;
    bool area;
    bool confirm;
    int row;  // -1: the preselected second row
    QString key;
    QString sent;
    QString title;
  };
  // All cases run in turn on one list. A cancel clears that filter, so the two cancelled cases
  // send an empty code and restore the default title.
  const std::vector<Case> cases = {
      {"area, second row", true, true, -1, "areaId", "350200", "厦门市"},
      {"type turned to the third row", false, true, 2, "cardType", "2", "普通号"},
      {"type cancelled", false, false, -1, "cardType", "", "选择靓号"},
      {"area cancelled", true, false, -1, "areaId", "", "选择地区"},
  };
  ChooseNumVC *list = openList();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Button *button = c.area ? list->btnArea() : list->btnType();
    useSheet(list, button, c.confirm, c.row);
    EXPECT_EQ(lastSent(c.key.toLatin1().constData()), c.sent);
    // No case sets numType, so it stays empty throughout.
    EXPECT_EQ(lastSent("numType"), "");
    EXPECT_EQ(lastSent("pageIndex"), "1");
    EXPECT_EQ(button->currentTitle(), c.title);
    if (c.confirm) {
      EXPECT_EQ(button->currentTitleColor(), kNumListOrange);
    }
    EXPECT_EQ(c.area ? list->areaCode() : list->typeId(), c.sent);
  }
  // The type was cleared before the area: the last list has neither.
  EXPECT_EQ(lastSent("cardType"), "");
}

TEST_F(ChooseNumVCTest, ASheetShowsTheNamesAndPreselectsTheSecond) {
  ChooseNumVC *list = openList();
  tap(list->btnType());
  QPointer<QVRCommonPickerView> sheet = list->pickerSheet();
  ASSERT_FALSE(sheet.isNull());
  EXPECT_EQ(sheet->titleLabel()->text(), "选择靓号");
  QStringList names;
  QStringList codes;
  // The sheet lists codes "0", "1" and "2", while the list's own type ids begin with an empty id.
  for (const DataDictionary_back_cart_item &row : sheet->pickerViewDatasource()) {
    names << row.ITEM_NAME();
    codes << row.ITEM_CODE();
  }
  EXPECT_EQ(names, list->typesData());
  EXPECT_EQ(codes, (QStringList{"0", "1", "2"}));
  EXPECT_EQ(sheet->mainPickerView()->selectedRowInComponent(0), 1);
}

TEST_F(ChooseNumVCTest, AFailureOffersToRetryTheSameRequest) {
  ChooseNumVC *list = openList();
  for (const RetryCase &c : retryCases()) {
    SCOPED_TRACE(c.name);
    const qsizetype count = list->dataArray().size();
    // A "0010" reply makes the load fail. Its body is kept so the retry can be compared with it.
    server.setOverride("qm0025", answer("0010", c.message));
    loadMore(list);
    const QVariantMap failed = lastBody();
    AlertView *alert = retryAlert(c.shown);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(list->dataArray().size(), count);
    // The footer stops refreshing even though no rows were added.
    EXPECT_FALSE(list->footer()->isRefreshing());

    // The override is cleared so a retry gets a normal 20-entry page.
    server.clearOverrides();
    const int before = sent();
    const SendMark alerted = sendMark();
    tapAlertButton(alert, c.button);
    // A retrying button resends the identical body and appends 20 rows. Any other button sends
    // nothing.
    if (c.asksAgain) {
      ASSERT_TRUE(waitForAnswers(before + 1));
      EXPECT_EQ(lastBody(), failed);
      EXPECT_EQ(list->dataArray().size(), count + 20);
    } else {
      EXPECT_TRUE(sentNothingSince(alerted));
      EXPECT_EQ(sent(), before);
      EXPECT_EQ(list->dataArray().size(), count);
    }
  }
}

TEST_F(ChooseNumVCTest, ATappedNumberIsRememberedHandedOverAndTheScreenCloses) {
  // Two numbers priced "0" and "300". The tap lands in the centre of row 1's rect.
  server.setOverride(
      "qm0025", page(QVariantList{numListEntry("13300000000", "0"), numListEntry("18912345678", "300")}));
  QPointer<ChooseNumVC> list = openList();
  const QRectF second =
      list->numberTable()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0));
  tapIn(list->numberTable(), second.center());
  ASSERT_EQ(handed.size(), 1);
  // The handed map is the entry exactly as the server listed it.
  EXPECT_EQ(handed[0], (QVariantMap{{"phoneNum", "18912345678"}, {"phoneNumPrice", "300"}}));
  ASSERT_TRUE(NumberManager::shareInstance().num().has_value());
  EXPECT_EQ(NumberManager::shareInstance().num()->number(), "18912345678");
  EXPECT_TRUE(QTest::qWaitFor([this] { return nav->topViewController() == home; }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }));

  // Return leaves without a choice.
  handed.clear();
  // A second list in the same test: leaving through return calls the block no time at all.
  list = openList();
  tap(list->titleBar()->viewWithTag(TitleBar::kReturnTag));
  EXPECT_TRUE(QTest::qWaitFor([this] { return nav->topViewController() == home; }));
  EXPECT_TRUE(handed.isEmpty());
}

TEST_F(ChooseNumVCTest, TheRememberedNumberIsTickedInOrange) {
  server.setOverride("qm0025", page(QVariantList{numListEntry("13300000000"), numListEntry("18912345678")}));
  ChooseNumVC *list = openList();
  // The number is set only after opening, because the list's appearance clears it. reloadData then
  // redraws the ticks.
  NumberManager::shareInstance().setNum(NumberModel("18912345678"));
  list->numberTable()->reloadData();
  struct Expect {
    int row;
    bool ticked;
  };
  for (const Expect &e : std::vector<Expect>{{0, false}, {1, true}}) {
    SCOPED_TRACE(e.row);
    ChooseNumCell *row = cell(list, e.row);
    EXPECT_EQ(row->SelectedimgView()->isHidden(), !e.ticked);
    EXPECT_EQ(row->numLable()->textColor(), e.ticked ? kNumListOrange : QColor(Qt::black));
  }
  ChooseNumCell *ticked = cell(list, 1);
  // A ticked row shows an 18×15 tick at x 280 and keeps the 200-point-wide number label at x 20.
  EXPECT_EQ(ticked->SelectedimgView()->frame(), QRectF(280, 20, 18, 15));
  EXPECT_EQ(ticked->numLable()->frame(), QRectF(20, 5, 200, 40));
  EXPECT_DOUBLE_EQ(Font::pointSize(ticked->numLable()->font()), 15);
}

TEST_F(ChooseNumVCTest, MalformedEntriesKeepNamesAndCodesTogether) {
  // Entries survive only when phoneNum is a string. A missing, null or non-string price becomes
  // "". The entry without phoneNum, the one with a null phoneNum, the null entry and the bare
  // string are all dropped.
  const QVariantList numbers = {numListEntry("13300000001"),
                                numListEntry("13300000002", QVariant()),
                                numListEntry("13300000003", jsonNull()),
                                QVariantMap{{"phoneNumPrice", "50"}},
                                QVariantMap{{"phoneNum", jsonNull()}, {"phoneNumPrice", "60"}},
                                jsonNull(),
                                QStringLiteral("13300000009"),
                                numListEntry("13300000004", QVariantList{1}),
                                numListEntry("13300000005", "80")};
  // An area is kept when it has a string name, with a missing code becoming "". The code-only area
  // and the null-name area are dropped.
  const QVariantList areas = {QVariantMap{{"areaName", "福州市"}}, QVariantMap{{"areaCode", "350200"}},
                              QVariantMap{{"areaName", jsonNull()}, {"areaCode", "350300"}},
                              QVariantMap{{"areaName", "泉州市"}, {"areaCode", "350500"}}};
  // The type without a name is dropped. The numeric typeId 2 of the other is kept as the text "2".
  const QVariantList types = {QVariantMap{{"typeId", "1"}},
                              QVariantMap{{"typeName", "普通号"}, {"typeId", 2}}};
  struct Case {
    const char *name;
    devserver::ReplyOverride reply;
    QStringList numbers;
    QStringList prices;
    QStringList areaNames;
    QStringList areaCodes;
    QStringList typeNames;
    QStringList typeIds;
  };
  const std::vector<Case> cases = {
      {"entries missing parts",
       page(numbers, areas, types),
       {"13300000001", "13300000002", "13300000003", "13300000004", "13300000005"},
       {"100", "", "", "", "80"},
       {"福州市", "泉州市"},
       {"", "350500"},
       {"普通号"},
       {"2"}},
      {"lists of the wrong kind",
       page(QStringLiteral("none"), jsonNull(), QVariantMap{{"a", 1}}),
       {},
       {},
       {},
       {},
       {},
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.setOverride("qm0025", c.reply);
    ChooseNumVC *list = openList();
    EXPECT_EQ(list->dataArray(), c.numbers);
    EXPECT_EQ(list->numPriceArray(), c.prices);
    EXPECT_EQ(list->areasData(), c.areaNames);
    EXPECT_EQ(list->areasID(), c.areaCodes);
    EXPECT_EQ(list->typesData(), c.typeNames);
    EXPECT_EQ(list->typesIdData(), c.typeIds);
    EXPECT_EQ(list->numberTable()->numberOfRowsInSection(0), c.numbers.size());
    closePages();
  }
}

TEST_F(ChooseNumVCTest, Screenshots) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize({width, 568});
    makeStack();
    server.setOverride("qm0025",
                       page(QVariantList{numListEntry("18888000088"), numListEntry("13312388456"),
                                         numListEntry("17700880000"), numListEntry("18100088123"),
                                         numListEntry("15388881234"), numListEntry("13900001111")}));
    ChooseNumVC *list = openList();
    // The number is set after opening, so that row shows ticked in the picture.
    NumberManager::shareInstance().setNum(NumberModel("17700880000"));
    list->numberTable()->reloadData();
    runNextTurn();
    EXPECT_EQ(list->titleBar()->frame(), QRectF(0, 20, width, 44));
    // The table ends at the bottom bar's top.
    EXPECT_EQ(list->numberTable()->frame(), QRectF(0, 64, width, 568 - 64 - 44));
    // Rows are 50 high, so row 1 starts at y 50.
    EXPECT_EQ(list->numberTable()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)),
              QRectF(0, 50, width, 50));
    EXPECT_EQ(qobject_cast<View *>(list->btnArea()->parentWidget())->frame(), QRectF(0, 568 - 44, width, 44));
    // The two filter buttons split the bar in halves: 187.5 each at width 375.
    EXPECT_EQ(list->btnArea()->frame(), QRectF(0, 0, width / 2.0, 44));
    EXPECT_EQ(list->btnType()->frame(), QRectF(width / 2.0, 0, width / 2.0, 44));
    // At width 320 the top button sits at x 261 and y 468.
    EXPECT_EQ(list->topButton()->frame(), QRectF(width - 59, 568 - 100, 44, 44));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("choose-num-list-%1").arg(width)));
    search(list, "88");
    runNextTurn();
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("choose-num-search-%1").arg(width)));
    closePages();
  }
}

}  // namespace
