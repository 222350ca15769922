/*
 * Drives the phone-number chooser screen against the fixture's test server and checks both the
 * qm0025 requests it sends and what it shows. Each test pushes a ChoosePhoneNumVC with openChooser
 * and waits for its first answer. It then acts through taps, searches, page loads and the two
 * filter sheets, and compares request fields, the numbers list, table rows and button titles. The
 * helpers share the fixture's server, its navigation stack and the `handed` list that the
 * chooser's handler fills. Stored state the screen reads, such as the current city and the area
 * file, is set before the chooser opens, because the first request already carries the matched
 * area.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

#include "orders/ChoosePhoneNumVC.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"
#include "tests/orders/NumberChooserTest.h"
#include "tests/support/Screenshots.h"
#include "tools/FilterView.h"
#include "tools/TitleBar.h"

namespace {

// Compared exactly, by RGB, with the title colour of a chosen filter and with the colour of search
// matches.
const QColor kChooserOrange(255, 128, 0);
// UserDefaults key of the stored city name, which the chooser matches against the area list when
// it opens.
const QString kChooserCity = QStringLiteral("currentCity");

// One area entry as the area list holds it: a display name and the code sent as "areaId".
QVariantMap chooserArea(const QString &name, const QString &code) {
  return {{"areaName", name}, {"areaCode", code}};
}
// One number entry with a fixed price and type "2", so only the digits tell entries apart.
QVariantMap chooserNumber(const QString &digits) {
  return {{"phoneNum", digits}, {"phoneNumPrice", "100"}, {"numType", "2"}};
}
// Gives `count` numbers whose last four digits count up from `first`, zero-padded:
// chooserNumbers(2, 20) gives 18900000020 and 18900000021.
QVariantList chooserNumbers(int count, int first = 0) {
  QVariantList list;
  for (int i = first; i < first + count; ++i)
    list << chooserNumber(QStringLiteral("1890000%1").arg(i, 4, 10, QChar('0')));
  return list;
}

// Fixture for the chooser, built on the shared number-chooser base that supplies the server, the
// navigation stack, taps and the counts of answers.
class ChoosePhoneNumTest : public NumberChooserTest<ChoosePhoneNumVC> {
 protected:
  // Writes raw bytes to the file the chooser keeps its areas in, so a test can leave a file that
  // is not JSON. ASSERT_TRUE in a void helper returns only from this helper when it fails.
  static void storeAreaFile(const QByteArray &content) {
    QFile file(Paths::inDocuments("AreaList"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  // Pushed as the detail page pushes it; waits for the first answer when one is asked.
  ChoosePhoneNumVC *openChooser(const QVariantMap &params, bool asks = true) {
    // Taken before the push, so that waiting for before + 1 waits for this chooser's own first
    // answer and not for one already counted.
    const int before = sent();
    auto *chooser = new ChoosePhoneNumVC();
    chooser->setParams(params);
    // Each chosen entry is appended whole to `handed`, which tests read after tapping a number.
    chooser->setHandler([this](const QVariantMap &chosen) { handed << chosen; });
    chooser->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(chooser, false);
    // Waits for the view to show, so that later taps and table queries reach a laid-out screen.
    EXPECT_TRUE(QTest::qWaitFor([chooser] { return chooser->view()->isVisible(); }));
    // Pass asks = false for openings that send nothing, such as one without a productId; waiting
    // for an answer there would only time out.
    if (asks) {
      EXPECT_TRUE(waitForAnswers(before + 1));
    }
    return chooser;
  }
  // The fixture's phone product always makes the screen ask for its first page.
  ChoosePhoneNumVC *openForPhone() { return openChooser({{"productId", phoneProduct()}}); }

  // Opens the sheet of the bottom bar button and taps row `row` of it where it shows.
  void chooseInSheet(ChoosePhoneNumVC *chooser, Button *filter, int row) {
    // Counted before the tap, so the wait below is for the answer to the row choice.
    const int before = sent();
    tap(filter);
    FilterView *sheet = openSheet(chooser);
    ASSERT_NE(sheet, nullptr);
    // The row's rectangle in the sheet table's own coordinates; tapping its centre selects that
    // row.
    const QRectF rect =
        sheet->tableView()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0));
    tapIn(sheet->tableView(), rect.center());
    // Choosing a row sends a fresh request, and the test waits for its answer before checking the
    // screen.
    EXPECT_TRUE(waitForAnswers(before + 1));
  }
  // Polls for a visible FilterView that is a direct child of the chooser's view, then lets one
  // turn of the event loop run so that the sheet's layout is final. On a timeout it records a
  // failure and returns whatever it last found, which may be null.
  static FilterView *openSheet(ChoosePhoneNumVC *chooser) {
    FilterView *sheet = nullptr;
    const bool shows = QTest::qWaitFor([&] {
      sheet = chooser->view()->findChild<FilterView *>(QString(), Qt::FindDirectChildrenOnly);
      return sheet != nullptr && sheet->isVisible();
    });
    EXPECT_TRUE(shows);
    runNextTurn();
    return sheet;
  }
  // Row `r` of the numbers table as a pair cell; the result is null if that row has no cell of
  // this type.
  static PhoneNumPairCell *row(ChoosePhoneNumVC *chooser, int r) {
    return qobject_cast<PhoneNumPairCell *>(
        chooser->numberTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(r, 0)));
  }
  // The characters of the label's text drawn in orange.
  static QString orangePart(Label *label) {
    // Walks the attributed text character by character and keeps only those drawn exactly in
    // orange; uncoloured characters are skipped. For "18888000088" with its first "88" coloured,
    // the result is "88".
    const AttributedString text = label->attributedText();
    QString drawn;
    for (qsizetype i = 0; i < text.length(); ++i) {
      if (text.attributesAt(i).foregroundColor == kChooserOrange) drawn += text.string().at(i);
    }
    return drawn;
  }
  // The digits of every entry the chooser holds, in order, including entries the table shows past
  // its visible rows.
  static QStringList shown(ChoosePhoneNumVC *chooser) {
    QStringList digits;
    for (const QVariant &entry : chooser->phoneNumbers())
      digits << entry.toMap().value("phoneNum").toString();
    return digits;
  }
};

// A first visit finds no area list to match, so the screen searches unfiltered and stores the
// areas from the reply. A city is stored first, so the screen does not start locating.
TEST_F(ChoosePhoneNumTest, FirstVisitAsksWithoutAnAreaAndKeepsTheAreas) {
  const QString product = phoneProduct();
  ASSERT_FALSE(product.isEmpty());
  UserDefaults::standard().setObject(QStringLiteral("厦门市"), kChooserCity);
  OutsideServiceLog::clear();
  ChoosePhoneNumVC *chooser = openForPhone();
  // The only business call of the visit is the number search.
  ASSERT_EQ(businessCodes(), QStringList{"qm0025"});
  const std::vector<std::pair<QString, QString>> fields = {
      {"phoneNum", ""}, {"pageIndex", "1"}, {"pageCount", "20"}, {"productId", product},
      {"numType", ""},  {"cardType", ""},   {"areaId", ""},      {"requestType", "initSearch"}};
  // Streaming the key makes a failure name the field that differed.
  for (const auto &[key, value] : fields) EXPECT_EQ(lastBody().value(key), value) << key.toStdString();
  EXPECT_EQ(chooser->phoneNumbers().size(), 20);
  // Twenty numbers at two a row make ten rows.
  EXPECT_EQ(chooser->numberTable()->numberOfRowsInSection(0), 10);
  // After a full page, the stored request already names the next page, so a load-more asks for
  // page 2.
  EXPECT_EQ(chooser->requestParamsDict().value("pageIndex"), "2");
  EXPECT_EQ(chooser->currentpageIndex(), 2);
  ASSERT_FALSE(chooser->areas().isEmpty());
  // The areas written to the file are exactly those of the reply.
  EXPECT_EQ(ChoosePhoneNumVC::readAreaList(), chooser->areas());
  EXPECT_EQ(chooser->types().size(), 3);
  // No city match on a first visit.
  EXPECT_EQ(chooser->areaButton()->currentTitle(), "地区");
  EXPECT_FALSE(OutsideServiceLog::names().contains("location.startUpdatingLocation"));
  closePages();

  // Without a product the screen asks nothing.
  server.clearRequests();
  // Requests were cleared and a send mark taken, so both checks below see only this second
  // opening.
  const SendMark closed = sendMark();
  chooser = openChooser({{"productName", "x"}}, false);
  EXPECT_TRUE(sentNothingSince(closed));
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_EQ(chooser->numberTable()->numberOfRowsInSection(0), 0);
}

// Stored areas are matched against the stored city in both directions: the city name may contain
// an area name, or an area name may contain the city. On two matches the one earlier in the list
// wins, and a file that cannot be read behaves like a first visit.
TEST_F(ChoosePhoneNumTest, StoredAreasPickTheCurrentCity) {
  const QVariantList stored = {chooserArea("鼓楼", "350102"), chooserArea("福州市", "350100"),
                               chooserArea("厦门市", "350200"), chooserArea("泉州市", "350500")};
  struct Case {
    const char *name;
    QString city;
    bool corruptFile;
    QString areaId;  // sent
    QString title;   // of the area button
  };
  // Example: the city "福州市鼓楼区" contains both "鼓楼" and "福州市", and "鼓楼" comes first in `stored`, so
  // "350102" is sent.
  const std::vector<Case> cases = {
      {"city contains the area", "福建省厦门市", false, "350200", "厦门市"},
      {"city inside the area", "泉州", false, "350500", "泉州市"},
      {"two matches: the earlier", "福州市鼓楼区", false, "350102", "鼓楼"},
      {"no match: no area", "北京市", false, "", "地区"},
      {"unreadable file: a first visit", "厦门市", true, "", "地区"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    OutsideServiceLog::clear();
    if (c.corruptFile) {
      storeAreaFile("{not json");
    } else {
      ChoosePhoneNumVC::writeAreaList(stored);
    }
    UserDefaults::standard().setObject(c.city, kChooserCity);
    ChoosePhoneNumVC *chooser = openForPhone();
    // Only the opening search is sent; the match is made before it, not with a second request.
    ASSERT_EQ(sent(), 1);
    EXPECT_EQ(lastSent("areaId"), c.areaId);
    EXPECT_EQ(lastSent("pageIndex"), "1");
    EXPECT_EQ(chooser->areaButton()->currentTitle(), c.title);
    // The area title turns orange only when an area was matched; without a match it stays black
    // with the placeholder title.
    EXPECT_EQ(chooser->areaButton()->currentTitleColor(),
              c.areaId.isEmpty() ? QColor(Qt::black) : kChooserOrange);
    EXPECT_FALSE(OutsideServiceLog::names().contains("location.startUpdatingLocation"));
    // The reply's areas replace the stored ones.
    EXPECT_EQ(ChoosePhoneNumVC::readAreaList(), chooser->areas());
    closePages();
  }
}

// With no stored city, the screen asks for the position after its first search, names the place by
// reverse geocoding, stops the location updates and stores the locality as the city. The visit
// itself stays unfiltered.
TEST_F(ChoosePhoneNumTest, WithoutACityTheScreenLocatesForTheNextVisit) {
  struct Case {
    const char *name;
    std::optional<QString> locality;  // nullopt: the place cannot be named
    std::optional<QString> city;      // stored afterwards
  };
  const std::vector<Case> cases = {
      {"named", QStringLiteral("泉州市"), QStringLiteral("泉州市")},
      {"no placemark", std::nullopt, std::nullopt},
      {"placemark without locality", QString(""), std::nullopt},
  };
  // These Config keys set what the location services answer in the test: permission, a fixed
  // position and the locality a placemark names.
  Config &config = Config::shared();
  config.set("location/authorization", "always");
  config.set("location/latitude", "24.9");
  config.set("location/longitude", "118.6");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A set locality gives a named placemark, and an empty one gives a placemark without a
    // locality; removing the key gives no placemark at all.
    if (c.locality) {
      config.set("location/locality", *c.locality);
    } else {
      config.remove("location/locality");
    }
    server.clearRequests();
    OutsideServiceLog::clear();
    // Removing the city makes this visit locate instead of match.
    UserDefaults::standard().removeObjectForKey(kChooserCity);
    ChoosePhoneNumVC::writeAreaList({chooserArea("泉州市", "350500")});
    ChoosePhoneNumVC *chooser = openForPhone();
    EXPECT_EQ(lastSent("areaId"), "");
    // Geocoding happens after the first answer, so both service calls are polled for.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return OutsideServiceLog::names().contains("geocoder.reverseGeocodeLocation"); }));
    EXPECT_TRUE(
        QTest::qWaitFor([] { return OutsideServiceLog::names().contains("location.stopUpdatingLocation"); }));
    const QVariant city = UserDefaults::standard().objectForKey(kChooserCity);
    // An invalid value means nothing was stored. Mapping it to nullopt lets one comparison cover
    // all three cases, and an empty locality stores nothing.
    EXPECT_EQ(city.isValid() ? std::optional<QString>(city.toString()) : std::nullopt, c.city);
    // This visit does not match again.
    EXPECT_EQ(sent(), 1);
    EXPECT_EQ(chooser->areaButton()->currentTitle(), "地区");
    closePages();
  }
  // Config is shared by every test, so the location keys are removed again.
  config.remove("location/authorization");
  config.remove("location/latitude");
  config.remove("location/longitude");
  config.remove("location/locality");
}

// Numbers are shown two to a row: seven entries fill four rows, row r shows entries 2r and 2r + 1,
// and the last row hides its right half. Each row is 45 points high.
TEST_F(ChoosePhoneNumTest, NumbersShowTwoARow) {
  server.setOverride("qm0025", page(chooserNumbers(7)));
  ChoosePhoneNumVC *chooser = openForPhone();
  ASSERT_EQ(chooser->phoneNumbers().size(), 7);
  ASSERT_EQ(chooser->numberTable()->numberOfRowsInSection(0), 4);
  EXPECT_EQ(
      chooser->numberTable()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 0)).height(), 45);
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    PhoneNumPairCell *cell = row(chooser, r);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->label(PhoneNumPairCell::Left)->text(), shown(chooser).at(2 * r));
    EXPECT_EQ(cell->label(PhoneNumPairCell::Left)->textColor(), QColor(0x66, 0x66, 0x66));
    // Half of the 375-point screen less half a point gives 187.0.
    EXPECT_EQ(cell->button(PhoneNumPairCell::Left)->frame().width(), 375 / 2.0 - 0.5);
    const bool lastOdd = r == 3;
    EXPECT_EQ(cell->button(PhoneNumPairCell::Right)->isHidden(), lastOdd);
    EXPECT_EQ(cell->label(PhoneNumPairCell::Right)->isHidden(), lastOdd);
    if (!lastOdd) {
      EXPECT_EQ(cell->label(PhoneNumPairCell::Right)->text(), shown(chooser).at(2 * r + 1));
    }
  }

  // Eight after a new query: the reused last row shows both halves again.
  server.setOverride("qm0025", page(chooserNumbers(8, 20)));
  // An empty search asks again from page 1 and replaces the list, which reuses the cell that had
  // its right half hidden.
  search(chooser, "");
  ASSERT_EQ(chooser->numberTable()->numberOfRowsInSection(0), 4);
  PhoneNumPairCell *last = row(chooser, 3);
  EXPECT_FALSE(last->button(PhoneNumPairCell::Right)->isHidden());
  EXPECT_FALSE(last->label(PhoneNumPairCell::Right)->isHidden());
  EXPECT_EQ(last->label(PhoneNumPairCell::Right)->text(), shown(chooser).at(7));
}

// A search sends its text as "phoneNum" from page 1 and colours only the first occurrence of the
// text in each number. An empty search ends search mode, and the labels lose their colour.
TEST_F(ChoosePhoneNumTest, SearchColoursTheFirstMatchAndAnEmptySearchClearsIt) {
  ChoosePhoneNumVC *chooser = openForPhone();
  const QVariantList found = {chooserNumber("18888000088"), chooserNumber("13312345678"),
                              chooserNumber("17700880000")};
  server.setOverride("qm0025", page(found));
  // Something shown beforehand is dropped by the search.
  search(chooser, "88");
  EXPECT_EQ(lastSent("phoneNum"), "88");
  EXPECT_EQ(lastSent("pageIndex"), "1");
  EXPECT_TRUE(chooser->isSearch());
  EXPECT_EQ(chooser->searchKey(), "88");
  // Numbers listed before the search are not kept: the list is exactly the three entries of the
  // override.
  ASSERT_EQ(shown(chooser), (QStringList{"18888000088", "13312345678", "17700880000"}));
  struct Expect {
    int row;
    PhoneNumPairCell::Side side;
    QString orange;
    QString text;
  };
  // "13312345678" has no "88", so no character is orange; in "17700880000" the first match is at
  // characters 5 and 6.
  for (const Expect &e : std::vector<Expect>{{0, PhoneNumPairCell::Left, "88", "18888000088"},
                                             {0, PhoneNumPairCell::Right, "", "13312345678"},
                                             {1, PhoneNumPairCell::Left, "88", "17700880000"}}) {
    SCOPED_TRACE(e.text.toStdString());
    Label *label = row(chooser, e.row)->label(e.side);
    EXPECT_EQ(label->attributedText().string(), e.text);
    EXPECT_EQ(orangePart(label), e.orange);
  }
  // Only the first occurrence.
  const AttributedString first = row(chooser, 0)->label(PhoneNumPairCell::Left)->attributedText();
  // In "18888000088", "88" first occurs at index 1, so indexes 1 and 2 are orange. Index 3, though
  // also an 8, and the later "88" at indexes 9 and 10 have no colour.
  EXPECT_EQ(first.attributesAt(1).foregroundColor, kChooserOrange);
  EXPECT_EQ(first.attributesAt(3).foregroundColor, std::nullopt);
  EXPECT_EQ(first.attributesAt(9).foregroundColor, std::nullopt);

  search(chooser, "");
  EXPECT_EQ(lastSent("phoneNum"), "");
  EXPECT_EQ(lastSent("pageIndex"), "1");
  EXPECT_FALSE(chooser->isSearch());
  EXPECT_EQ(orangePart(row(chooser, 0)->label(PhoneNumPairCell::Left)), "");
  EXPECT_EQ(row(chooser, 0)->label(PhoneNumPairCell::Left)->text(), "18888000088");
}

// Pages 2 to 5 load on top of the first page to make 100 numbers. Choosing an area, and then a
// type, each starts again at page 1 with a replaced list, and each later request keeps the filters
// already chosen.
TEST_F(ChoosePhoneNumTest, AFilterStartsAgainAtPageOneAndFiltersCombine) {
  ChoosePhoneNumVC *chooser = openForPhone();
  for (int page = 2; page <= 5; ++page) {
    loadMore(chooser);
    EXPECT_EQ(lastSent("pageIndex"), QString::number(page));
  }
  // Five pages of twenty make 100 numbers, and the next request would ask for page 6.
  EXPECT_EQ(chooser->phoneNumbers().size(), 100);
  EXPECT_EQ(chooser->requestParamsDict().value("pageIndex"), "6");

  const QVariantMap second = chooser->areas().at(1).toMap();
  chooseInSheet(chooser, chooser->areaButton(), 1);
  EXPECT_EQ(lastSent("pageIndex"), "1");
  EXPECT_EQ(lastSent("areaId"), second.value("areaCode").toString());
  EXPECT_EQ(chooser->areaButton()->currentTitle(), second.value("areaName").toString());
  EXPECT_EQ(chooser->areaButton()->currentTitleColor(), kChooserOrange);
  // The area choice replaced the 100 numbers with one fresh page of 20.
  EXPECT_EQ(chooser->phoneNumbers().size(), 20);
  loadMore(chooser);
  EXPECT_EQ(lastSent("pageIndex"), "2");
  EXPECT_EQ(lastSent("areaId"), second.value("areaCode").toString());

  const QVariantMap nice = chooser->types().at(1).toMap();
  chooseInSheet(chooser, chooser->typeButton(), 1);
  EXPECT_EQ(lastSent("pageIndex"), "1");
  EXPECT_EQ(lastSent("numType"), nice.value("typeId").toString());
  EXPECT_EQ(lastSent("areaId"), second.value("areaCode").toString());
  EXPECT_EQ(chooser->typeButton()->currentTitle(), nice.value("typeName").toString());
  EXPECT_EQ(chooser->typeButton()->currentTitleColor(), kChooserOrange);
  // Every number held is of type "1" after the type choice, so no earlier entry, all of type "2",
  // remains.
  for (const QVariant &entry : chooser->phoneNumbers()) EXPECT_EQ(entry.toMap().value("numType"), "1");
}

// For each retry case of the base fixture, a failed page load shows an alert, keeps the numbers
// and stops the footer's spinner. The alert's buttons either ask for the same page again or send
// nothing.
TEST_F(ChoosePhoneNumTest, AFailedPageKeepsTheNumbersAndRetryAsksTheSamePage) {
  ChoosePhoneNumVC *chooser = openForPhone();
  for (const RetryCase &c : retryCases()) {
    SCOPED_TRACE(c.name);
    const int count = static_cast<int>(chooser->phoneNumbers().size());
    // The page the failed load asks for, which a retry must ask for again.
    const QString asked = chooser->requestParamsDict().value("pageIndex").toString();
    server.setOverride("qm0025", answer("0010", c.message));
    loadMore(chooser);
    AlertView *alert = retryAlert(c.shown);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(chooser->phoneNumbers().size(), count);
    EXPECT_FALSE(chooser->footer()->isRefreshing());

    // Removing the override lets the retry get a normal page of twenty.
    server.clearOverrides();
    const int before = sent();
    const SendMark failed = sendMark();
    tapAlertButton(alert, c.button);
    if (c.asksAgain) {
      ASSERT_TRUE(waitForAnswers(before + 1));
      EXPECT_EQ(lastSent("pageIndex"), asked);
      EXPECT_EQ(chooser->phoneNumbers().size(), count + 20);
    } else {
      EXPECT_TRUE(sentNothingSince(failed));
      EXPECT_EQ(sent(), before);
      EXPECT_EQ(chooser->phoneNumbers().size(), count);
    }
  }
}

// A reply replaces the screen's area and type lists unless it carries null for them. A null
// numbers list adds nothing and leaves the page index where it was. The cases run in order on one
// screen, so the second starts where the first ended.
TEST_F(ChoosePhoneNumTest, RepliesReplaceTheListsUnlessNull) {
  ChoosePhoneNumVC *chooser = openForPhone();
  const QVariantList areas = chooser->areas();
  const QVariantList types = chooser->types();
  struct Case {
    const char *name;
    devserver::ReplyOverride reply;
    bool listsKept;
    int numbersAfter;
    QString pageAfter;
  };
  const std::vector<Case> cases = {
      {"all null", page(jsonNull(), jsonNull(), jsonNull()), true, 20, "2"},
      {"numbers only", page(chooserNumbers(3)), false, 23, "3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.setOverride("qm0025", c.reply);
    loadMore(chooser);
    EXPECT_EQ(chooser->phoneNumbers().size(), c.numbersAfter);
    EXPECT_EQ(chooser->requestParamsDict().value("pageIndex"), c.pageAfter);
    EXPECT_EQ(chooser->areas(), c.listsKept ? areas : QVariantList());
    EXPECT_EQ(chooser->types(), c.listsKept ? types : QVariantList());
    // The area file follows the screen's area list in both cases, including when it becomes empty.
    EXPECT_EQ(ChoosePhoneNumVC::readAreaList(), chooser->areas());
  }
}

// Tapping a number hands its whole entry, nested fields included, to the handler and pops back to
// the home screen. The chooser is then deleted, which the QPointer shows by turning null. The
// title bar's return button leaves without calling the handler.
TEST_F(ChoosePhoneNumTest, ATappedNumberGoesToTheHandlerAndTheScreenCloses) {
  QVariantMap special = chooserNumber("18912345678");
  special.insert("extra", QVariantMap{{"level", "A"}});
  server.setOverride("qm0025",
                     page(QVariantList{chooserNumber("13300000000"), special, chooserNumber("17700000000")}));
  QPointer<ChoosePhoneNumVC> chooser = openForPhone();
  // The right half of row 0 holds entry 1, the entry with the extra nested map.
  tap(row(chooser, 0)->button(PhoneNumPairCell::Right));
  ASSERT_EQ(handed.size(), 1);
  EXPECT_EQ(handed[0], special);
  EXPECT_TRUE(QTest::qWaitFor([this] { return nav->topViewController() == home; }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return chooser.isNull(); }));

  // Return leaves without a choice.
  handed.clear();
  chooser = openForPhone();
  tap(chooser->titleBar()->viewWithTag(TitleBar::kReturnTag));
  EXPECT_TRUE(QTest::qWaitFor([this] { return nav->topViewController() == home; }));
  EXPECT_TRUE(handed.isEmpty());
}

// Before any reply has come, each filter button still opens a sheet, with no rows. The sheet's
// type is 0 for areas and 1 for number types, and a tap outside its table closes and deletes it.
// Nothing is sent, and the titles and request parameters stay at their starting values.
TEST_F(ChoosePhoneNumTest, AFilterBeforeItsListArrivedShowsAnEmptySheet) {
  // Without a product nothing is asked, so no list ever arrives.
  ChoosePhoneNumVC *chooser = openChooser({}, false);
  for (Button *filter : {chooser->areaButton(), chooser->typeButton()}) {
    tap(filter);
    QPointer<FilterView> sheet = openSheet(chooser);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(sheet->myType(), filter == chooser->areaButton() ? 0 : 1);
    tapIn(sheet, QPointF(100, 100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
  }
  EXPECT_EQ(sent(), 0);
  EXPECT_EQ(chooser->areaButton()->currentTitle(), "地区");
  EXPECT_EQ(chooser->typeButton()->currentTitle(), "靓号");
  EXPECT_EQ(chooser->requestParamsDict(), QVariantMap());
}

// Lays the screen out at widths 320 and 375, checks the frames that the reference pictures rely
// on, and compares the window with those pictures. The search reply repeats the current areas and
// types, so the area sheet pictured afterwards still has its rows.
TEST_F(ChoosePhoneNumTest, Screenshots) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize({width, 568});
    makeStack();
    server.clearOverrides();
    ChoosePhoneNumVC *chooser = openForPhone();
    // Set after the chooser opens, so the opening search gets the server's default page and this
    // override answers only the search.
    server.setOverride("qm0025", page(QVariantList{chooserNumber("18888000088"), chooserNumber("13312388456"),
                                                   chooserNumber("17700880000"), chooserNumber("18100088123"),
                                                   chooserNumber("15388881234")},
                                      chooser->areas(), chooser->types()));
    search(chooser, "88");
    // The touched look, which a tap shows only as the screen closes.
    row(chooser, 0)->button(PhoneNumPairCell::Right)->setSelected(true);
    runNextTurn();
    // The table between the bars in 45-point rows; the bottom bar's two
    // buttons of equal width either side of a 1-point divider.
    EXPECT_EQ(chooser->titleBar()->frame(), QRectF(0, 20, width, 44));
    // The table sits between the 64 points of status and title bar and the 44-point bottom bar:
    // 568 - 64 - 44 = 460 points high.
    EXPECT_EQ(chooser->numberTable()->frame(), QRectF(0, 64, width, 568 - 64 - 44));
    EXPECT_EQ(chooser->numberTable()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)),
              QRectF(0, 45, width, 45));
    EXPECT_EQ(qobject_cast<View *>(chooser->areaButton()->parentWidget())->frame(),
              QRectF(0, 568 - 44, width, 44));
    // At width 320 each button is 159.5 points wide, and the type button starts at 160.5, after
    // the 1-point gap.
    const double half = (width - 1) / 2.0;
    EXPECT_EQ(chooser->areaButton()->frame(), QRectF(0, 0, half, 44));
    EXPECT_EQ(chooser->typeButton()->frame(), QRectF(half + 1, 0, half, 44));
    // The top button sits 60 points from the right edge and 100 points from the bottom: at width
    // 320 that is x 260, y 468.
    EXPECT_EQ(chooser->topButton()->frame(), QRectF(width - 60, 568 - 100, 44, 44));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("choose-number-%1").arg(width)));
    tap(chooser->areaButton());
    ASSERT_NE(openSheet(chooser), nullptr);
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("choose-number-areas-%1").arg(width)));
    closePages();
  }
}

}  // namespace
