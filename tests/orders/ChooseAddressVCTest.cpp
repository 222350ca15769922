/*
 * Tests drive the first-form broadband address chooser through its own controls, from opening it
 * to handing a result back. A maker from OrderChoosers builds the page and the fixture pushes it
 * on the navigation stack. The agent then picks a city in the combo box, types through
 * input-method events and presses Return, which sends the address search (qm0029). Picking from
 * the picker sheet sends the package request (qm0035), and confirming a package then submitting
 * passes a map to the callback that fills `results`. The helpers must run in that order and wait
 * on the server's count of answered requests; each test shapes replies with `server.setOverride`,
 * and `passParams::sharePassParams()` and the recorded requests are state shared across each
 * test's steps.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>
#include <optional>
#include <vector>

#include "catalog/OrderChoosers.h"
#include "devserver/ChooserReplies.h"
#include "orders/ChooseAddressVC.h"
#include "orders/OrderScreens.h"
#include "orders/passParams.h"
#include "platform/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "tests/orders/AddressChooserTest.h"
#include "tests/support/RegisteredScreenChecks.h"
#include "tests/support/PickerSheets.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/ComBoxView.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/TitleBar.h"

namespace {

// The city name, city code and resAreaCode the tests expect from the first entry of cities(),
// which chooseCity(0) picks.
const QString kFuzhouName = QStringLiteral("福州市");
const QString kFuzhouCode = QStringLiteral("350100");
const QString kFuzhouResCode = QStringLiteral("0591");
// The street searched in every address search; each offered address name is expected to start with
// the city name and contain it.
const QString kStreet = QStringLiteral("五四路");

// The first-form broadband chooser made as the older detail page makes it
// and pushed, answered by the stand-in server; the agent picks the city in
// the combo box, types through the input method and picks from the sheets.
class ChooseAddressVCTest : public BroadbandChooserTest {
 protected:
  // The order screens are registered on top of the base fixture; expectRegisteredScreenWithTitle
  // in the first test checks that registration.
  void SetUp() override {
    BroadbandChooserTest::SetUp();
    registerOrderScreens();
  }
  // Every picker sheet still parented under the shared window is deleted so none outlives the
  // test, and an empty chooser set is installed before the base tear-down.
  void TearDown() override {
    for (QVRCommonPickerView *sheet : ApplicationWindow::shared().findChildren<QVRCommonPickerView *>())
      delete sheet;
    OrderChoosers::install({});
    BroadbandChooserTest::TearDown();
  }

  // Module id "1011" is later checked as moduleId() and in the package request body; the callback
  // appends each handed-back map to `results`, which tests expect to stay empty or hold exactly
  // one entry.
  ChooseAddressVC *openChooser() {
    ViewController *made = OrderChoosers::makers().firstBroadband(
        QStringLiteral("1011"), cities(), [this](const QVariantMap &result) { results.append(result); });
    // qobject_cast yields null when the maker builds another type; the expectation then fails and
    // null is returned, but `page` stays null for the caller.
    page = qobject_cast<ChooseAddressVC *>(made);
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return nullptr;
    page->setHidesBottomBarWhenPushed(true);
    // Pushed without animation, then waited on until its view is visible, because every later
    // helper taps into that view.
    nav->pushViewController(page, false);
    EXPECT_TRUE(QTest::qWaitFor([this] { return page->view()->isVisible(); }));
    return page;
  }

  // The combo box opened by a tap and the city's row tapped.
  void chooseCity(int index) {
    // ASSERTs in these void helpers abort only the helper, not the test that called it.
    tap(page->cityBox());
    TableView *list = page->cityBox()->listTable();
    ASSERT_NE(list, nullptr);
    // The row is fetched only once the drop-down list is shown with a nonzero height.
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible() && list->height() > 0; }));
    TableViewCell *cell = list->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(index, 0));
    ASSERT_NE(cell, nullptr);
    tap(cell);
    // Choosing a city must set the page's resAreaCode to that entry's "resAreaCode" value.
    ASSERT_EQ(page->resAreaCode(), cities().at(index).toMap().value("resAreaCode").toString());
  }

  // The field's whole text replaced as the input method commits it.
  void type(const QString &text) {
    TextField *field = page->addressInput();
    // The field is tapped only when it is not already first responder, so repeated typing does not
    // tap again.
    if (Responder::firstResponderView() != field) tap(field);
    ASSERT_EQ(focusedTag(), ChooseAddressVC::kAddressFieldTag);
    // Cleared first so the committed string replaces the text instead of appending; an empty
    // `text` commits nothing and leaves the field empty.
    field->setText(QString());
    QInputMethodEvent input;
    input.setCommitString(text);
    // The event goes to whichever widget holds focus, which the tag check above has confirmed is
    // the address field.
    QCoreApplication::sendEvent(QApplication::focusWidget(), &input);
    ASSERT_EQ(field->text(), text);
  }
  // The return key, which leaves the field.
  static void pressReturn() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
  // Typed, the field left, and the server's answer in.
  void search(const QString &text) {
    type(text);
    // The count is read before Return so the wait is for exactly one answer more than before,
    // whatever this test sent earlier.
    const int before = requestCount();
    pressReturn();
    ASSERT_TRUE(waitForAnswers(before + 1));
  }

  // Thin wrappers so tests read sheet state through the fixture.
  static QVRCommonPickerView *shownSheet() { return PickerSheets::shown(); }
  static QStringList sheetNames(QVRCommonPickerView *sheet) { return PickerSheets::names(sheet); }
  static QStringList sheetCodes(QVRCommonPickerView *sheet) { return PickerSheets::codes(sheet); }

  // The shown sheet offers `offered` (no sheet when that is empty) and is cancelled.
  void expectSheetOffering(const QStringList &offered) {
    QVRCommonPickerView *sheet = shownSheet();
    // A sheet must be shown exactly when `offered` is non-empty; either way the helper ends only
    // once no sheet is shown, so the next step starts without one.
    EXPECT_EQ(sheet != nullptr, !offered.isEmpty());
    if (sheet != nullptr) {
      EXPECT_EQ(sheetNames(sheet), offered);
      tap(sheet->btnItemDismiss());
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return shownSheet() == nullptr; }));
  }

  // Also used to pick a package, where no request follows and so nothing is waited on.
  static void confirmSheet(int row) { PickerSheets::confirm(row); }
  // Picks address `row` from the sheet and waits for its packages.
  void pickAddress(int row) {
    // Confirming a row of the address sheet is expected to send exactly one package request.
    const int before = requestCount();
    confirmSheet(row);
    ASSERT_TRUE(waitForAnswers(before + 1));
  }

  // 福州 chosen and the addresses on 五四路 offered in the sheet.
  void openWithAddresses() {
    openChooser();
    chooseCity(0);
    search(kStreet);
    // At least two addresses are required because the tests pick row 1.
    ASSERT_GE(page->addrs().size(), 2);
    ASSERT_NE(shownSheet(), nullptr);
  }

  QVariantMap lastBody(const QString &code) const {
    QVariantMap body;
    // Every recorded request is scanned, so the body kept is the last one with that business code;
    // an empty map is returned when none matches.
    for (const devserver::RecordedRequest &request : server.requests())
      if (request.bizCode == code) body = bodyOf(request);
    return body;
  }
  // The ids the page is expected to store under "broadbrand": bssAddr_Id is the address's areaCode
  // and bssproduct_Id is "BSS" plus the city code, e.g. "BSS350100" for kFuzhouCode; the other
  // three are fixed.
  static QVariantMap idsOf(const QVariantMap &address, const QString &cityCode) {
    return {{"bssAddr_Id", address.value("areaCode")},
            {"usertype_Id", "1"},
            {"bssproduct_Id", "BSS" + cityCode},
            {"aLType_Id", "2"},
            {"bssBandFlag", "1"}};
  }

  // A QPointer becomes null once the chooser is deleted, which is how tests learn that it closed.
  QPointer<ChooseAddressVC> page;
};

TEST_F(ChooseAddressVCTest, OpensWithTheCitiesAndNothingToConfirm) {
  expectRegisteredScreenWithTitle(QStringLiteral("ChooseAddressVC"), QStringLiteral("地址和套餐"));

  openChooser();
  EXPECT_EQ(page->moduleId(), "1011");
  auto *title = qobject_cast<Label *>(page->titleBar()->viewWithTag(TitleBar::kTitleTag));
  EXPECT_EQ(title->text(), "地址和套餐");
  // Masking keeps only the horizontal alignment bits, so a vertical alignment flag does not affect
  // the check.
  EXPECT_EQ(title->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  QStringList labels;
  // Only labels ending in a colon are collected, so the three captions are compared without any
  // other label text.
  for (Label *label : page->view()->findChildren<Label *>())
    if (label->text().endsWith(':')) labels << label->text();
  EXPECT_EQ(labels, (QStringList{"城市:", "地址:", "套餐:"}));

  ComBoxView *box = page->cityBox();
  EXPECT_EQ(box->titlesList(), cities());
  EXPECT_EQ(box->arrowImgName(), "down_dark0.png");
  EXPECT_EQ(box->supView(), box->parentWidget());
  EXPECT_EQ(box->delegate(), static_cast<ComBoxViewDelegate *>(page.data()));

  TextField *field = page->addressInput();
  EXPECT_EQ(page->view()->viewWithTag(ChooseAddressVC::kAddressFieldTag), field);
  EXPECT_EQ(field->placeholder(), "请输入您的地址(模糊匹配)");
  EXPECT_EQ(field->font().pointSizeF(), Font::systemFont(14).pointSizeF());
  EXPECT_TRUE(page->packageLabel()->text().isEmpty());
  EXPECT_EQ(page->submitBtn()->currentTitle(), "确认选择");
  EXPECT_FALSE(page->submitBtn()->isEnabled());
  // The submit button is disabled, so a tap must not reach the callback.
  tap(page->submitBtn());
  EXPECT_TRUE(results.isEmpty());

  // Home goes back to the bottom of the stack; nothing went out.
  tap(page->titleBar()->viewWithTag(TitleBar::kHomeTag));
  EXPECT_TRUE(QTest::qWaitFor([this] { return page.isNull(); }));
  EXPECT_EQ(nav->topViewController(), home);
  EXPECT_EQ(requestCount(), 0);
  EXPECT_TRUE(results.isEmpty());
}

TEST_F(ChooseAddressVCTest, LeavingTheFieldWithTooLittleOrNoCityKeepsItOpenAndSendsNothing) {
  struct Case {
    const char *name;
    bool cityChosen;
    QString typed;
    QString overlay;
  };
  const std::vector<Case> cases = {
      {"nothing typed", true, "", "请至少输入两个字符"},
      {"one character", true, "五", "请至少输入两个字符"},
      {"no city", false, kStreet, "请先选择城市"},
  };
  // Each case opens a fresh chooser and closes it at the end, so no case sees another's field
  // text, overlay or request.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    openChooser();
    if (c.cityChosen) chooseCity(0);
    type(c.typed);
    pressReturn();
    EXPECT_EQ(overlayTexts(), QStringList{c.overlay});
    // The keyboard stays up over what was typed.
    EXPECT_EQ(focusedTag(), ChooseAddressVC::kAddressFieldTag);
    EXPECT_EQ(page->addressInput()->text(), c.typed);
    // Text long enough is kept for the search all the same.
    EXPECT_EQ(page->addressRequest().value("addrInfo"), c.typed.size() >= 2 ? QVariant(c.typed) : QVariant());
    EXPECT_EQ(shownSheet(), nullptr);
    EXPECT_FALSE(requestRunning());
    EXPECT_EQ(requestCount(), 0);
    // The warning goes after a second of the clock.
    Clock::advance(ChooseAddressVC::kHudMs);
    EXPECT_TRUE(QTest::qWaitFor([] { return overlayTexts().isEmpty(); }));
    closePages();
  }
}

TEST_F(ChooseAddressVCTest, LeavingTheFieldSearchesTheCityAndOffersTheAddressesInASheet) {
  openChooser();
  chooseCity(0);
  // Choosing a city seeds the request with maxRows and the city name before anything is typed.
  EXPECT_EQ(page->addressRequest(), (QVariantMap{{"maxRows", "10"}, {"city", kFuzhouName}}));
  search(kStreet);
  // After the search, focus has left the address field.
  EXPECT_NE(focusedTag(), ChooseAddressVC::kAddressFieldTag);
  EXPECT_EQ(businessCodes(), QStringList{"qm0029"});
  const QVariantMap body = sentBody(0);
  EXPECT_EQ(body.value("maxRows"), "10");
  EXPECT_EQ(body.value("city"), kFuzhouName);
  EXPECT_EQ(body.value("addrInfo"), kStreet);

  QVRCommonPickerView *sheet = shownSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet, page->pickerSheet());
  EXPECT_EQ(sheet->titleLabel()->text(), "地址选择");
  EXPECT_EQ(sheetNames(sheet), valuesOf(page->addrs(), "areaName"));
  EXPECT_EQ(sheetCodes(sheet), valuesOf(page->addrs(), "areaCode"));
  // The sheet opens with its first row selected.
  EXPECT_EQ(sheet->mainPickerView()->selectedRowInComponent(0), 0);
  for (const QString &address : sheetNames(sheet))
    EXPECT_TRUE(address.startsWith(kFuzhouName) && address.contains(kStreet)) << address.toStdString();
  EXPECT_EQ(page->lastRequest(), "qm0029");

  // Cancelling picks nothing and sends nothing.
  tap(sheet->btnItemDismiss());
  EXPECT_TRUE(QTest::qWaitFor([] { return shownSheet() == nullptr; }));
  EXPECT_EQ(requestCount(), 1);
  EXPECT_TRUE(page->returnDict().isEmpty());
  EXPECT_TRUE(passParams::sharePassParams().params().isEmpty());
}

TEST_F(ChooseAddressVCTest, AddressRepliesWithoutAddressesSayNothingWasFound) {
  const QVariantMap one{{"areaName", "福州市某路1号"}, {"areaCode", "X1"}};
  struct Case {
    const char *name;
    QVariantMap body;
    QStringList overlays;
    QStringList offered;
  };
  // A null, missing or empty "addrs", or one holding no maps, all count as nothing found; in a
  // list mixing one map with other values only the map is offered.
  const std::vector<Case> cases = {
      {"null list", {{"addrs", jsonNull()}}, {"没有搜索结果"}, {}},
      {"no list", {}, {"没有搜索结果"}, {}},
      {"empty list", {{"addrs", QVariantList{}}}, {"没有搜索结果"}, {}},
      {"list without addresses", {{"addrs", QVariantList{"x", jsonNull()}}}, {"没有搜索结果"}, {}},
      {"one address", {{"addrs", QVariantList{one, "x"}}}, {}, {"福州市某路1号"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case replaces the qm0029 reply with a success answer carrying that case's body.
    server.setOverride("qm0029", answer("0000", "成功", c.body));
    openChooser();
    chooseCity(0);
    search(kStreet);
    EXPECT_EQ(overlayTexts(), c.overlays);
    expectSheetOffering(c.offered);
    closePages();
  }
}

TEST_F(ChooseAddressVCTest, PickingAnAddressSharesItAndAsksForItsPackages) {
  openWithAddresses();
  // Row 1 is read before the pick so its name and code can be compared afterwards.
  const QVariantMap address = page->addrs().at(1).toMap();
  pickAddress(1);

  EXPECT_EQ(page->addressInput()->text(), address.value("areaName").toString());
  // The shared params hold the city's resAreaCode with the picked address's name and code under
  // "cityCode", and empty strings under "countryCode".
  const QVariantMap shared{{"cityCode", QVariantMap{{"resAreaCode", kFuzhouResCode},
                                                    {"areaName", address.value("areaName")},
                                                    {"areaCode", address.value("areaCode")}}},
                           {"countryCode", QVariantMap{{"areaName", ""}, {"areaCode", ""}}}};
  EXPECT_EQ(passParams::sharePassParams().params(), shared);

  // The package request carries "bandAddress" as a JSON null.
  EXPECT_EQ(businessCodes(), (QStringList{"qm0029", "qm0035"}));
  const QVariantMap body = lastBody("qm0035");
  EXPECT_TRUE(body.contains("bandAddress"));
  EXPECT_TRUE(body.value("bandAddress").isNull());
  EXPECT_EQ(body.value("moduleId"), "1011");
  EXPECT_EQ(body.value("cityCode"), kFuzhouCode);
  EXPECT_EQ(body.value("addrId"), address.value("areaCode"));

  // The address's ids come with its packages, offered in the same sheet.
  EXPECT_EQ(page->returnDict(), (QVariantMap{{"areaName", address.value("areaName")},
                                             {"broadbrand", idsOf(address, kFuzhouCode)}}));
  QVRCommonPickerView *sheet = shownSheet();
  ASSERT_NE(sheet, nullptr) << "the second 五四路 address offers packages";
  EXPECT_EQ(sheet->titleLabel()->text(), "地址选择");
  EXPECT_EQ(sheetNames(sheet), valuesOf(page->broadBandPkg(), "packDesc"));
  EXPECT_EQ(sheetCodes(sheet), valuesOf(page->broadBandPkg(), "packCode"));
  EXPECT_EQ(page->lastRequest(), "qm0035");
  EXPECT_FALSE(page->submitBtn()->isEnabled());

  // Leaving by the return button hands nothing back; the shared address stays.
  tap(sheet->btnItemDismiss());
  EXPECT_TRUE(QTest::qWaitFor([] { return shownSheet() == nullptr; }));
  // The return button closes the page without calling back, and the shared params set by the pick
  // remain.
  tap(page->titleBar()->viewWithTag(TitleBar::kReturnTag));
  EXPECT_TRUE(QTest::qWaitFor([this] { return page.isNull(); }));
  EXPECT_TRUE(results.isEmpty());
  EXPECT_EQ(passParams::sharePassParams().params(), shared);
}

TEST_F(ChooseAddressVCTest, PackageRepliesWithoutPackagesOfferNothing) {
  const QVariantMap package{{"packDesc", "100M光宽带"}, {"packCode", "BB100"}};
  struct Case {
    const char *name;
    QVariantMap body;
    QStringList overlays;
    QVariant broadbrand;  // invalid: not written
    QStringList offered;
  };
  // A missing or null "broadbandPackage" shows nothing and writes no ids; a null package list
  // shows the overlay without ids; an empty list or one without package maps shows it and writes
  // the ids; one package writes the ids and is offered.
  const std::vector<Case> cases = {
      {"null offer", {{"broadbandPackage", jsonNull()}}, {}, QVariant(), {}},
      {"no offer", {}, {}, QVariant(), {}},
      {"null list", offerBody(jsonNull()), {"没有匹配套餐"}, QVariant(), {}},
      {"empty list", offerBody(QVariantList{}), {"没有匹配套餐"}, offerIds(), {}},
      {"list without packages", offerBody(QVariantList{"x"}), {"没有匹配套餐"}, offerIds(), {}},
      {"one package", offerBody(QVariantList{package}), {}, offerIds(), {"100M光宽带"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.setOverride("qm0035", answer("0000", "成功", c.body));
    openWithAddresses();
    pickAddress(0);
    EXPECT_EQ(overlayTexts(), c.overlays);
    EXPECT_EQ(page->returnDict().value("broadbrand"), c.broadbrand);
    expectSheetOffering(c.offered);
    EXPECT_FALSE(page->submitBtn()->isEnabled());
    closePages();
    // Recorded requests are cleared so the next case's lastBody and business codes start from
    // none.
    server.clearRequests();
  }
}

TEST_F(ChooseAddressVCTest, ConfirmingHandsTheAddressAndPackageBackAndCloses) {
  openWithAddresses();
  const QVariantMap address = page->addrs().at(1).toMap();
  pickAddress(1);
  ASSERT_GE(page->broadBandPkg().size(), 2);
  const QVariantMap package = page->broadBandPkg().at(1).toMap();
  // Confirming package row 1 sends nothing, so the label and submit state can be checked at once.
  confirmSheet(1);
  EXPECT_EQ(page->packageLabel()->text(), package.value("packDesc").toString());
  EXPECT_TRUE(page->submitBtn()->isEnabled());

  // The callback gets one map with the address name, its ids and the whole package map under
  // "broadBandPkg", and the page closes back to home.
  tap(page->submitBtn());
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(results.first(), (QVariantMap{{"areaName", address.value("areaName")},
                                          {"broadbrand", idsOf(address, kFuzhouCode)},
                                          {"broadBandPkg", package}}));
  EXPECT_TRUE(QTest::qWaitFor([this] { return page.isNull(); }));
  EXPECT_EQ(nav->topViewController(), home);
  // Nothing more was asked on the way out.
  EXPECT_EQ(businessCodes(), (QStringList{"qm0029", "qm0035"}));
}

TEST_F(ChooseAddressVCTest, AnotherAddressForgetsTheChosenPackage) {
  openWithAddresses();
  pickAddress(1);
  confirmSheet(0);
  ASSERT_TRUE(page->submitBtn()->isEnabled());
  ASSERT_TRUE(page->returnDict().contains("broadBandPkg"));

  // A second search on the same street, then row 2, an address other than the one picked first.
  search(kStreet);
  const QVariantMap other = page->addrs().at(2).toMap();
  confirmSheet(2);
  // Cleared at once, before the new address's packages arrive.
  EXPECT_TRUE(page->packageLabel()->text().isEmpty());
  EXPECT_FALSE(page->submitBtn()->isEnabled());
  EXPECT_EQ(page->returnDict(), (QVariantMap{{"areaName", other.value("areaName")}}));
  // Four answers in all: qm0029, qm0035, the second qm0029 and the second qm0035.
  ASSERT_TRUE(waitForAnswers(4));
  EXPECT_EQ(page->returnDict().value("broadbrand").toMap().value("bssAddr_Id"), other.value("areaCode"));
  EXPECT_FALSE(page->returnDict().contains("broadBandPkg"));
  EXPECT_FALSE(page->submitBtn()->isEnabled());
}

TEST_F(ChooseAddressVCTest, Screenshots) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    // Each width gets a fresh stack and cleared requests, so request counts restart for each
    // screenshot.
    ApplicationWindow::setScreenSize({width, 667});
    makeStack();
    server.clearRequests();
    openWithAddresses();
    pickAddress(1);
    confirmSheet(1);
    ASSERT_TRUE(page->submitBtn()->isEnabled());
    // Only the title bar and submit button follow the width; at 375 the submit button is 355 wide,
    // while the other frames stay the same at both widths.
    EXPECT_EQ(page->titleBar()->frame(), QRectF(0, 20, width, 44));
    EXPECT_EQ(page->cityBox()->frame(), QRectF(80, 30, 235, 40));
    EXPECT_EQ(page->addressInput()->frame(), QRectF(85, 82, 200, 25));
    EXPECT_EQ(page->packageLabel()->frame(), QRectF(85, 127, 220, 25));
    EXPECT_EQ(page->submitBtn()->frame(), QRectF(10, 180, width - 20, 33));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("first-address-chosen-%1").arg(width)));
    closePages();
  }
}

}  // namespace
