/*
 * Drives the address-and-package chooser screen through the window as a user would, against a dev
 * server whose requests are recorded and whose replies can be overridden per business code. Each
 * edit of the address field sends a "qm0029" suggestion request. Tapping a suggestion writes the
 * address into the shared passParams and sends a "qm0035" package request. Tapping a package
 * enables the confirm button, which hands one result map back and pops the screen. The fixture's
 * helpers add row reading, tapping and waiting on top of AddressChooserTest; most checks count or
 * read recorded requests to prove what was sent and what was not.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <vector>

#include "devserver/ChooserReplies.h"
#include "orders/AddressComBox.h"
#include "orders/NewChooseAddressVC.h"
#include "orders/passParams.h"
#include "platform/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/orders/AddressChooserTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tools/TitleBar.h"

namespace {

// The city that chooseCity(0) selects: it is expected as the "city" value of suggestion requests
// and as the prefix of every suggested address.
const QString kFuzhou = QStringLiteral("福州市");

class NewChooseAddressTest : public AddressChooserTest {
 protected:
  // Keeps the server's recorded requests whose bizCode matches, in the order the server lists
  // them; an unmatched code gives an empty list.
  QList<devserver::RecordedRequest> requestsOf(const QString &code) const {
    QList<devserver::RecordedRequest> found;
    for (const devserver::RecordedRequest &request : server.requests())
      if (request.bizCode == code) found << request;
    return found;
  }
  // True both when the key is absent (an invalid QVariant) and when it is present but null, so a
  // test accepts either way of leaving a value out.
  static bool carriesNoValue(const QVariantMap &body, const QString &key) {
    const QVariant value = body.value(key);
    return !value.isValid() || value.isNull();
  }

  // Select-all then Backspace go to whatever widget holds focus after focusField(), so this relies
  // on focusField() handing focus to the address field; the tests below expect an emptied field to
  // send no request.
  void clearField() {
    focusField();
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Backspace);
  }

  // Reads section 0 only; a row without a cell adds an empty string, so the list keeps one entry
  // per row and a comparison fails rather than silently shrinking.
  QStringList rowTexts(TableView *list) {
    QStringList texts;
    for (int row = 0; row < list->numberOfRowsInSection(0); ++row) {
      TableViewCell *cell = list->cellForRowAtIndexPath(rowAt(row));
      texts << (cell ? cell->textLabel()->text() : QString());
    }
    return texts;
  }

  // A row of the shown list, tapped through the window.
  void tapRow(TableView *list, int row) {
    ASSERT_TRUE(list->isVisible());
    TableViewCell *cell = list->cellForRowAtIndexPath(rowAt(row));
    ASSERT_NE(cell, nullptr);
    tap(cell);
  }
  // Picks suggestion `row` and waits for the package reply.
  void chooseAddressRow(int row) {
    // Counting first lets the wait below stop at exactly the one package reply this tap triggers.
    const int before = requestCount();
    tapRow(page->addressList(), row);
    ASSERT_TRUE(waitForAnswers(before + 1));
  }

  // 福州 chosen and the addresses on 五四路 suggested.
  void openWithSuggestions() {
    openChooser();
    chooseCity(0);
    commitAndWait(QStringLiteral("五四路"));
    // At least two suggestions are required because some tests tap row 1 as a second, different
    // address.
    ASSERT_GE(page->addrs().size(), 2);
  }

  // The title bar's return button.
  void backOut() {
    tap(page->titleBar()->viewWithTag(TitleBar::kReturnTag));
    // page is a guarded pointer, so it reads null once the popped screen object has been
    // destroyed.
    EXPECT_TRUE(QTest::qWaitFor([this] { return page.isNull(); }));
  }
};

// Checks that each accessor returns the view registered under its tag, the screen's starting
// state, and that leaving by Home gives no result.
TEST_F(NewChooseAddressTest, ScreenStartsEmptyWithTheCitiesOffered) {
  openChooser();
  EXPECT_EQ(qobject_cast<Label *>(page->titleBar()->viewWithTag(TitleBar::kTitleTag))->text(), "地址与套餐");
  EXPECT_EQ(page->cityBox(), page->view()->viewWithTag(NewChooseAddressVC::kCityBoxTag));
  EXPECT_EQ(page->addressField(), page->view()->viewWithTag(NewChooseAddressVC::kAddressFieldTag));
  EXPECT_EQ(page->addressList(), page->view()->viewWithTag(NewChooseAddressVC::kAddressListTag));
  EXPECT_EQ(page->packageLabel(), page->view()->viewWithTag(NewChooseAddressVC::kPackageLabelTag));
  EXPECT_EQ(page->packageList(), page->view()->viewWithTag(NewChooseAddressVC::kPackageListTag));
  EXPECT_EQ(page->confirmButton(), page->view()->viewWithTag(NewChooseAddressVC::kConfirmTag));
  EXPECT_EQ(page->cityBox()->dataSources(), cities());
  EXPECT_EQ(page->addressField()->placeholder(), "请输入您的地址(模糊匹配)");
  EXPECT_EQ(page->confirmButton()->currentTitle(), "确认选择");
  EXPECT_FALSE(page->confirmButton()->isEnabled());
  EXPECT_TRUE(page->addressList()->isHidden());
  EXPECT_TRUE(page->packageList()->isHidden());

  // Nothing offered yet: the package label opens nothing, and nothing went out.
  tap(page->packageLabel());
  EXPECT_TRUE(page->packageList()->isHidden());
  EXPECT_EQ(requestCount(), 0);

  // The return key and a touch on the background end the editing.
  focusField();
  // Return on the focused field must end editing, so focus leaves the field's tag.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_NE(focusedTag(), NewChooseAddressVC::kAddressFieldTag);
  focusField();
  // The point is 40 above the view's bottom, e.g. y 627 on a 667-high view, below every control,
  // so the tap lands on the background.
  tapIn(page->view(), QPointF(page->view()->width() / 2, page->view()->height() - 40));
  EXPECT_NE(focusedTag(), NewChooseAddressVC::kAddressFieldTag);

  // Home goes back to the bottom of the stack.
  tap(page->titleBar()->viewWithTag(TitleBar::kHomeTag));
  EXPECT_TRUE(QTest::qWaitFor([this] { return page.isNull(); }));
  EXPECT_EQ(nav->topViewController(), home);
  // Leaving by Home hands back no result map.
  EXPECT_TRUE(results.isEmpty());
}

TEST_F(NewChooseAddressTest, EachEditAsksForTheAddressesOfTheChosenCity) {
  openChooser();
  chooseCity(0);
  // The city hands the keyboard to the address field.
  EXPECT_EQ(focusedTag(), NewChooseAddressVC::kAddressFieldTag);

  // Each commit adds to the field, so the two requests carry the whole text so far: "五", then
  // "五四".
  commitAndWait(QStringLiteral("五"));
  commitAndWait(QStringLiteral("四"));
  const QList<devserver::RecordedRequest> sent = requestsOf(QStringLiteral("qm0029"));
  ASSERT_EQ(sent.size(), 2);
  for (const auto &[index, typed] : std::vector<std::pair<int, QString>>{{0, "五"}, {1, "五四"}}) {
    const QVariantMap body = bodyOf(sent.at(index));
    EXPECT_EQ(body.value("addrInfo"), typed);
    EXPECT_EQ(body.value("city"), kFuzhou);
    // maxRows goes out as the string "10", not a number.
    EXPECT_EQ(body.value("maxRows"), "10");
  }

  // The suggestions of the last answer show, the package list stays shut.
  ASSERT_FALSE(page->addrs().isEmpty());
  EXPECT_TRUE(page->addressList()->isVisible());
  EXPECT_TRUE(page->packageList()->isHidden());
  const QStringList shown = rowTexts(page->addressList());
  // Rows show each suggestion's areaName in the order the server sent them.
  EXPECT_EQ(shown, valuesOf(page->addrs(), "areaName"));
  for (const QString &address : shown)
    EXPECT_TRUE(address.startsWith(kFuzhou + "鼓楼区五四路")) << address.toStdString();
  EXPECT_TRUE(overlayTexts().isEmpty());

  // Deleting the whole text shuts the suggestions and asks nothing.
  const SendMark suggested = sendMark();
  clearField();
  EXPECT_TRUE(page->addressField()->text().isEmpty());
  EXPECT_TRUE(page->addressList()->isHidden());
  EXPECT_TRUE(sentNothingSince(suggested));
  // Still the two requests of the two edits: emptying the field sent none.
  EXPECT_EQ(requestCount(), 2);
}

// Typing with no city still sends the suggestion request, but with "city" absent or null, and
// shows a warning overlay.
TEST_F(NewChooseAddressTest, TypingBeforeACityWarnsAndAsksWithoutTheCity) {
  openChooser();
  focusField();
  QTest::keyClicks(QApplication::focusWidget(), "A");
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(overlayTexts(), QStringList{"请先选择城市"});
  const QVariantMap body = sentBody(0);
  EXPECT_EQ(businessCodes(), QStringList{"qm0029"});
  EXPECT_EQ(body.value("addrInfo"), "A");
  EXPECT_TRUE(carriesNoValue(body, "city"));
  EXPECT_EQ(body.value("maxRows"), "10");
  // The whole branch is searched.
  ASSERT_FALSE(page->addrs().isEmpty());
  EXPECT_TRUE(page->addressList()->isVisible());
  // With no city, the server searches the whole branch; every match here contains "A座".
  for (const QString &address : valuesOf(page->addrs(), "areaName")) EXPECT_TRUE(address.contains("A座"));

  // Without a city the address carries no "resAreaCode", and the package
  // request goes without the city.
  const QVariantMap address = page->addrs().at(0).toMap();
  // The warning goes after a second.
  Clock::advance(NewChooseAddressVC::kHudMs);
  ASSERT_TRUE(QTest::qWaitFor([] { return overlayTexts().isEmpty(); }));
  chooseAddressRow(0);
  // With no city, resAreaCode is written as an empty string, while areaName and areaCode are
  // copied from the tapped suggestion.
  EXPECT_EQ(passParams::sharePassParams().params().value("cityCode").toMap(),
            (QVariantMap{{"resAreaCode", ""},
                         {"areaName", address.value("areaName")},
                         {"areaCode", address.value("areaCode")}}));
  const QVariantMap packageBody = sentBody(1);
  EXPECT_EQ(businessCodes(), (QStringList{"qm0029", "qm0035"}));
  EXPECT_EQ(packageBody.value("addrId"), address.value("areaCode"));
  EXPECT_TRUE(packageBody.contains("bandAddress"));
  // Without a city, the package request leaves cityCode absent or null.
  EXPECT_TRUE(carriesNoValue(packageBody, "cityCode"));
  EXPECT_EQ(packageBody.value("moduleId"), page->moduleId());
}

TEST_F(NewChooseAddressTest, ChoosingAnAddressSharesItAndAsksForItsPackages) {
  openWithSuggestions();
  const QVariantMap address = page->addrs().at(0).toMap();
  const int before = requestCount();
  // tapRow rather than chooseAddressRow, so the state right after the tap can be checked before
  // the package reply arrives.
  tapRow(page->addressList(), 0);

  // Written at once, before any package is chosen.
  const QVariantMap expected{{"cityCode", QVariantMap{{"resAreaCode", "0591"},
                                                      {"areaName", address.value("areaName")},
                                                      {"areaCode", address.value("areaCode")}}},
                             {"countryCode", QVariantMap{{"areaName", ""}, {"areaCode", ""}}}};
  // The whole params map is compared, so nothing besides cityCode and an empty countryCode may be
  // written.
  EXPECT_EQ(passParams::sharePassParams().params(), expected);
  EXPECT_EQ(page->addressField()->text(), address.value("areaName").toString());
  // Until the package reply comes, the result holds only the address name.
  EXPECT_EQ(page->returnDict(), (QVariantMap{{"areaName", address.value("areaName")}}));
  EXPECT_TRUE(page->addressList()->isHidden());
  EXPECT_NE(focusedTag(), NewChooseAddressVC::kAddressFieldTag);

  ASSERT_TRUE(waitForAnswers(before + 1));
  // The address shown in the field is not searched for.
  EXPECT_EQ(requestsOf("qm0029").size(), 1);
  const QList<devserver::RecordedRequest> packages = requestsOf("qm0035");
  ASSERT_EQ(packages.size(), 1);
  const QVariantMap body = bodyOf(packages.first());
  EXPECT_EQ(body.value("addrId"), address.value("areaCode"));
  EXPECT_TRUE(body.contains("bandAddress"));
  // bandAddress is sent as an explicit null, not left out.
  EXPECT_TRUE(body.value("bandAddress").isNull());
  EXPECT_EQ(body.value("cityCode"), "350100");
  EXPECT_EQ(body.value("moduleId"), "1011");

  // The offer shows as the server sent it, with the address's ids.
  EXPECT_EQ(rowTexts(page->packageList()), valuesOf(page->broadBandPkg(), "packDesc"));
  // The broadbrand ids come from the offer, with bssAddr_Id set to the address's areaCode.
  EXPECT_EQ(page->returnDict().value("broadbrand").toMap(),
            (QVariantMap{{"bssAddr_Id", address.value("areaCode")},
                         {"usertype_Id", "1"},
                         {"bssproduct_Id", "BSS350100"},
                         {"aLType_Id", "2"},
                         {"bssBandFlag", "1"}}));
  // The values outlive the screen.
  backOut();
  // Popping the screen leaves the shared params as they were written.
  EXPECT_EQ(passParams::sharePassParams().params(), expected);
}

TEST_F(NewChooseAddressTest, ChoosingAPackageCompletesTheResult) {
  openWithSuggestions();
  // Captures log lines from here on, so the later checks see the choice, the package request and
  // the confirmation.
  LogCapture log;
  chooseAddressRow(0);
  ASSERT_FALSE(page->broadBandPkg().isEmpty()) << "the first 五四路 address offers packages";
  const QVariantMap address = page->addrs().at(0).toMap();
  EXPECT_TRUE(page->packageList()->isVisible());
  EXPECT_TRUE(page->addressList()->isHidden());

  // The label shuts and opens the list.
  tap(page->packageLabel());
  EXPECT_TRUE(page->packageList()->isHidden());
  tap(page->packageLabel());
  EXPECT_TRUE(page->packageList()->isVisible());

  const QVariantMap package = page->broadBandPkg().last().toMap();
  // The last package, at index size - 1, so the label text proves the tapped row rather than a
  // default first row is used.
  tapRow(page->packageList(), static_cast<int>(page->broadBandPkg().size()) - 1);
  EXPECT_EQ(page->packageLabel()->text(), package.value("packDesc").toString());
  EXPECT_TRUE(page->packageList()->isHidden());
  EXPECT_TRUE(page->confirmButton()->isEnabled());

  tap(page->confirmButton());
  ASSERT_EQ(results.size(), 1);
  // The result joins the address name, the offer's ids and the tapped package map exactly as the
  // server sent it.
  EXPECT_EQ(results.first(),
            (QVariantMap{{"areaName", address.value("areaName")},
                         {"broadbrand", QVariantMap{{"bssAddr_Id", address.value("areaCode")},
                                                    {"usertype_Id", "1"},
                                                    {"bssproduct_Id", "BSS350100"},
                                                    {"aLType_Id", "2"},
                                                    {"bssBandFlag", "1"}}},
                         {"broadBandPkg", package}}));
  EXPECT_TRUE(QTest::qWaitFor([this] { return page.isNull(); }));
  EXPECT_EQ(nav->topViewController(), home);
  // The choice is logged, the customer's address is not.
  EXPECT_EQ(log.lines.filter("confirmed").size(), 1) << log.lines.join('\n').toStdString();
  for (const QString &line : log.lines)
    EXPECT_FALSE(line.contains(address.value("areaName").toString())) << line.toStdString();
}

// Each case overrides the package reply; a broadbrand left as an invalid QVariant means the key is
// absent, since QVariantMap::value returns a default QVariant for a missing key.
TEST_F(NewChooseAddressTest, PackageRepliesWithoutPackagesLeaveNothingToConfirm) {
  struct Case {
    const char *name;
    QVariantMap body;
    QStringList overlays;
    QVariant broadbrand;  // invalid: not set
  };
  // An offer whose list is empty or holds no package maps still sets the ids and warns; a null
  // list, a null offer or no offer sets no ids, and only the last two show no overlay.
  const std::vector<Case> cases = {
      {"empty list", offerBody(QVariantList{}), {"没有匹配套餐"}, offerIds()},
      {"null list", offerBody(jsonNull()), {"没有匹配套餐"}, QVariant()},
      {"list without packages", offerBody(QVariantList{"x", jsonNull()}), {"没有匹配套餐"}, offerIds()},
      {"null offer", {{"broadbandPackage", jsonNull()}}, {}, QVariant()},
      {"no offer", {}, {}, QVariant()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a clean request log and its own override, and closePages() at the end
    // lets the next case open a fresh screen.
    server.clearRequests();
    server.setOverride("qm0035", answer("0000", "成功", c.body));
    openWithSuggestions();
    chooseAddressRow(0);
    EXPECT_EQ(overlayTexts(), c.overlays);
    EXPECT_TRUE(page->broadBandPkg().isEmpty());
    EXPECT_TRUE(page->packageList()->isHidden());
    EXPECT_EQ(page->returnDict().value("broadbrand"), c.broadbrand);
    tap(page->packageLabel());
    EXPECT_TRUE(page->packageList()->isHidden());
    EXPECT_FALSE(page->confirmButton()->isEnabled());
    closePages();
  }
}

TEST_F(NewChooseAddressTest, FailedRequestsKeepWhatWasShown) {
  openWithSuggestions();
  const QVariantList suggested = page->addrs();
  // One refusal reply, reused below for both the suggestion and the package request.
  const devserver::ReplyOverride refused = answer(devserver::ChooserReplies::failureCode(), "失败");

  server.setOverride("qm0029", refused);
  commitAndWait(QStringLiteral("1"));
  EXPECT_EQ(overlayTexts(), QStringList{"获取网络数据失败"});
  // A refused search keeps the earlier suggestions instead of emptying the list.
  EXPECT_EQ(page->addrs(), suggested);

  // Back to a text the server answers, then the package request refused.
  ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
  server.clearOverrides();
  // Without clearing, the new text would be appended to the "1" already in the field.
  clearField();
  commitAndWait(QStringLiteral("五四路"));
  server.setOverride("qm0035", refused);
  chooseAddressRow(0);
  EXPECT_EQ(overlayTexts(), QStringList{"获取网络数据失败"});
  EXPECT_TRUE(page->packageList()->isHidden());
  // After a refused package request, the result still holds the address name but no broadbrand
  // ids.
  EXPECT_EQ(page->returnDict(), (QVariantMap{{"areaName", suggested.at(0).toMap().value("areaName")}}));
  EXPECT_FALSE(page->confirmButton()->isEnabled());
}

TEST_F(NewChooseAddressTest, ALateAnswerToAnEarlierTextIsDropped) {
  LogCapture log;
  openChooser();
  chooseCity(0);
  devserver::ReplyOverride late =
      answer("0000", "成功",
             {{"addrs", QVariantList{QVariantMap{{"areaName", "福州市过时的建议"}, {"areaCode", "OLD"}}}}});
  // The answer to "五" is held back 1500 ms so that it arrives after the answer to "五四".
  late.delayMs = 1500;
  server.setOverride("qm0029", late);
  commit(QStringLiteral("五"));
  // The first request must go out while the delayed override is set; clearing the overrides then
  // lets "四" get the normal, immediate answer.
  ASSERT_TRUE(server.waitForRequests(1, kWaitMs));
  server.clearOverrides();
  commit(QStringLiteral("四"));
  // Both answers have reached the dispatcher, the earlier one last.
  ASSERT_TRUE(QTest::qWaitFor(
      [&log] { return log.lines.filter(QStringLiteral("\"bussineCode\":\"qm0029\"")).size() == 2; },
      kWaitMs));
  ASSERT_FALSE(page->addrs().isEmpty());
  for (const QString &address : valuesOf(page->addrs(), "areaName"))
    EXPECT_TRUE(address.contains("五四")) << address.toStdString();
  EXPECT_EQ(rowTexts(page->addressList()), valuesOf(page->addrs(), "areaName"));
  EXPECT_TRUE(page->addressList()->isVisible());
}

TEST_F(NewChooseAddressTest, AnotherAddressForgetsTheChosenPackage) {
  openWithSuggestions();
  const QVariantMap second = page->addrs().at(1).toMap();
  chooseAddressRow(0);
  ASSERT_FALSE(page->broadBandPkg().isEmpty());
  tapRow(page->packageList(), 0);
  ASSERT_TRUE(page->confirmButton()->isEnabled());

  clearField();
  commitAndWait(QStringLiteral("五四路"));
  const int before = requestCount();
  // Tapped without waiting, so the cleared package label and disabled button are seen before the
  // new offer arrives.
  tapRow(page->addressList(), 1);
  EXPECT_TRUE(page->packageLabel()->text().isEmpty());
  EXPECT_FALSE(page->confirmButton()->isEnabled());
  EXPECT_EQ(page->returnDict(), (QVariantMap{{"areaName", second.value("areaName")}}));
  ASSERT_TRUE(waitForAnswers(before + 1));
  // The ids come from the new address's offer.
  EXPECT_EQ(page->returnDict().value("broadbrand").toMap().value("bssAddr_Id"), second.value("areaCode"));
  // The new offer brings ids, but the earlier package choice is not carried over, so confirm stays
  // disabled.
  EXPECT_FALSE(page->returnDict().contains("broadBandPkg"));
  EXPECT_FALSE(page->confirmButton()->isEnabled());
}

TEST_F(NewChooseAddressTest, Screenshots) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize({width, 667});
    // Rebuilds the stack at the new screen size, so the layout is computed afresh for each width.
    makeStack();
    server.clearRequests();
    openWithSuggestions();
    // Rows from the bar's foot, controls from 60 to 10 before the right edge.
    const double controls = width - 70;
    // At width 375, controls is 305: they span x 60 to 365, ending 10 before the edge, and the
    // confirm button is 355 wide with 10 on each side.
    EXPECT_EQ(page->titleBar()->frame(), QRectF(0, 20, width, 44));
    EXPECT_EQ(page->cityBox()->frame(), QRectF(60, 30, controls, 40));
    EXPECT_EQ(page->addressField()->frame(), QRectF(60, 80, controls, 40));
    EXPECT_EQ(page->addressList()->frame(), QRectF(60, 120, controls, 240));
    EXPECT_EQ(page->packageLabel()->frame(), QRectF(60, 130, controls, 40));
    EXPECT_EQ(page->packageList()->frame(), QRectF(60, 170, controls, 180));
    EXPECT_EQ(page->confirmButton()->frame(), QRectF(10, 180, width - 20, 33));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("choose-address-suggestions-%1").arg(width)));
    chooseAddressRow(0);
    ASSERT_TRUE(page->packageList()->isVisible());
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("choose-address-packages-%1").arg(width)));
    tapRow(page->packageList(), 0);
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("choose-address-chosen-%1").arg(width)));
    // Closes the screen so the next width starts from a fresh stack.
    closePages();
  }
}

}  // namespace
