/*
 * Drives ProductDetailVC through its option rows the way a user would: it taps rows through the
 * window, confirms picker sheets and answers StandInChooser objects, then checks the matched SKU,
 * the price text, the notices and the order handed to "CommitVC". SetUp installs chooser makers
 * that each build a StandInChooser and remember the latest one in chooser_. It also registers
 * ArgumentsScreen makers for three screen names, so a test can read the arguments a pushed screen
 * received. Replies start from the fixture's product with both prices at "2999" and a null image,
 * and each test adds phone, card or broadband details under its module id. TearDown deletes
 * leftover sheets and undoes both installations before the base teardown, so every test starts
 * with no chooser and none of the three screens registered.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <functional>
#include <optional>

#include "catalog/CatalogScreens.h"
#include "catalog/OrderChoosers.h"
#include "catalog/PackManager.h"
#include "catalog/ProductDetailVC.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/catalog/OlderDetailFixture.h"
#include "tests/catalog/StandInChooser.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PickerSheets.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowOverlays.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/QVRCommonPickerView.h"

namespace {

using namespace olderdetail;

// A screen made by name, with the arguments it was made with.
class ArgumentsScreen : public NamedScreen {
 public:
  // The map is kept exactly as the registry passed it, so a test can dig out nested values such as
  // the order under kReceiveDataArgument and then "ProductInfo".
  ArgumentsScreen(const QString &name, QVariantMap arguments)
      : NamedScreen(name), arguments(std::move(arguments)) {}
  // Set once at construction; buy(), the evaluation test and the web-screen check only ever read
  // it.
  QVariantMap arguments;
};

// Colours 101, 102 and memories 201, 202.
QVariantList colourAndMemory() {
  // Two properties with two values each give four combinations, and each test lists only the SKUs
  // it wants matchable. A pair left out, such as 102 with 202, then matches no SKU at all.
  return {valueList("颜色", {"101", "102"}), valueList("内存", {"201", "202"})};
}

// Every helper that taps goes through the real window and scroll view, so a row hidden under an
// overlay or off screen fails as it would for a user.
class ProductDetailVCChoiceTest : public OlderDetailTest {
 protected:
  void SetUp() override {
    // Base setup runs first; TearDown mirrors the order by undoing the installations below before
    // it calls the base teardown.
    OlderDetailTest::SetUp();
    OrderChoosers::Makers makers;
    // Whatever screen the page asks for, the maker builds a StandInChooser under that screen's
    // name and records the inputs. Tests compare those inputs, e.g. moduleId, skuId and productId
    // for the contract package.
    makers.contractPackage = [this](const QVariantMap &attributes, OrderChoosers::Chosen chosen) {
      return made("ChoosePackageVC", attributes, {}, std::move(chosen));
    };
    makers.phoneNumber = [this](const QVariantMap &params, OrderChoosers::Chosen chosen) {
      return made("ChoosePhoneNumVC", params, {}, std::move(chosen));
    };
    // The broadband maker folds the module into a map under "moduleId" and passes the cities
    // through as the list, so a test can compare chooser->list with the reply's
    // cardOrderKeyValuelist.
    makers.firstBroadband = [this](const QString &module, const QVariantList &cities,
                                   OrderChoosers::Chosen chosen) {
      return made("ChooseAddressVC", {{"moduleId", module}}, cities, std::move(chosen));
    };
    // install sets all three makers at once; TearDown clears them by installing an empty Makers.
    OrderChoosers::install(makers);
    // Each lambda captures its QString by value, because the loop variable is gone by the time the
    // registry builds a screen.
    for (const char *name : {"CommitVC", "ProductEvaluationVC", "ShowWebVC"}) {
      const QString screen = QString::fromLatin1(name);
      ScreenRegistry::registerScreen(
          screen, [screen](const QVariantMap &arguments) { return new ArgumentsScreen(screen, arguments); });
    }
  }
  void TearDown() override {
    // A sheet left open by a failed choose would otherwise stay a child of the shared window and
    // cover rows in the next test.
    for (QVRCommonPickerView *sheet : ApplicationWindow::shared().findChildren<QVRCommonPickerView *>())
      delete sheet;
    // An empty Makers puts the choosers back to the state ChooserRowsLogWhileNoChooserIsInstalled
    // sets up on purpose.
    OrderChoosers::install({});
    for (const char *name : {"CommitVC", "ProductEvaluationVC", "ShowWebVC"})
      ScreenRegistry::unregisterScreen(QString::fromLatin1(name));
    OlderDetailTest::TearDown();
  }

  // Only the most recent chooser is remembered. chooser_ is a QPointer, so it turns null once the
  // stack deletes the chooser.
  ViewController *made(const char *name, const QVariantMap &inputs, const QVariantList &list,
                       OrderChoosers::Chosen chosen) {
    auto *chooser = new StandInChooser(QString::fromLatin1(name), inputs, list, std::move(chosen));
    chooser->setHidesBottomBarWhenPushed(true);
    chooser_ = chooser;
    return chooser;
  }
  StandInChooser *chooserOnTop() const {
    // Yields null when no chooser was made, and also when one was made but is no longer on top,
    // e.g. after it answered and was popped.
    return nav->topViewController() == chooser_.data() ? chooser_.data() : nullptr;
  }
  ArgumentsScreen *screenOnTop(const char *name) const {
    // dynamic_cast makes any other kind of top screen yield null. The name is then matched through
    // objectName, which NamedScreen must set from the name it was given.
    auto *screen = dynamic_cast<ArgumentsScreen *>(nav->topViewController());
    return screen != nullptr && screen->objectName() == QLatin1String(name) ? screen : nullptr;
  }

  // The fixture's product, its prices 2999 and its picture left out.
  QVariantMap reply(const QString &module, const QVariantMap &details,
                    const QVariantMap &productExtra = {}) const {
    // Starting from the fixture's product keeps productId 10245 and the name that the order checks
    // expect.
    QVariantMap record = product();
    record.insert("imgURL", jsonNull());
    record.insert("discountPrice", "2999");
    record.insert("sailPrice", "2999");
    // Extras are inserted last, so they win. The card test passes sailPrice "50.1", which replaces
    // the 2999 set just above.
    for (auto it = productExtra.begin(); it != productExtra.end(); ++it) record.insert(it.key(), it.value());
    return detailReply(module, details, record);
  }
  QVariantMap phoneReply(const QString &module, const QVariantList &properties, const QVariantList &skus,
                         const QVariantMap &productExtra = {}) const {
    // The properties and SKUs sit under phoneDetail as propertyList and skuList, the shape the
    // phone modules read.
    return reply(module, {{"phoneDetail", QVariantMap{{"propertyList", properties}, {"skuList", skus}}}},
                 productExtra);
  }

  // Opens the page by name, answered with `body`, or by the stand-in's own
  // detail when there is none, and waits until it is built.
  ProductDetailVC *openPage(const std::optional<QVariantMap> &body,
                            const QVariantMap &params = {{"productId", "10245"}}) {
    // With a body, openDetail serves it. Without one, overrides are cleared so that the server
    // answers with its own detail for the productId.
    if (body) return openDetail(*body, params);
    server.clearOverrides();
    ProductDetailVC *page = pushByName(params);
    if (page == nullptr) return nullptr;
    // The table exists only once the reply has been applied, so waiting for it means the rows can
    // be tapped. Notices raised while loading are then cleared, so every test starts with none.
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->dataTable() != nullptr; }, kWaitMs));
    takeNotices();
    return page;
  }

  // The text overlays shown so far, then gone so that they take no taps.
  static QStringList takeNotices() {
    // The texts are read before hiding. Hiding without animation removes the overlays at once, so
    // they cannot swallow the next tap.
    const QStringList texts = windowOverlayTexts();
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    return texts;
  }

  // The returned index into propertyDictList doubles as the row in kOptionSection, which
  // optionCell relies on. It returns -1 when no property has that name.
  static int rowNamed(ProductDetailVC *page, const QString &name) {
    const QVariantList &rows = page->propertyDictList();
    for (int row = 0; row < rows.size(); ++row)
      if (rows.at(row).toMap().value("propertyName").toString() == name) return row;
    return -1;
  }
  static QStringList optionNames(ProductDetailVC *page) {
    QStringList names;
    for (const QVariant &row : page->propertyDictList())
      names << row.toMap().value("propertyName").toString();
    return names;
  }
  static TableViewCell *optionCell(ProductDetailVC *page, const QString &name) {
    const int row = rowNamed(page, name);
    return row < 0 ? nullptr : cellAt(page, ProductDetailVC::kOptionSection, row);
  }
  static QString shown(ProductDetailVC *page, const QString &name) {
    TableViewCell *cell = optionCell(page, name);
    // A missing row yields "<no row>" instead of a null dereference, so a comparison fails with a
    // readable value.
    return cell == nullptr ? QStringLiteral("<no row>") : cell->detailTextLabel()->text();
  }
  static QColor shownColour(ProductDetailVC *page, const QString &name) {
    TableViewCell *cell = optionCell(page, name);
    // An invalid QColor never equals kBlue or kGrey, so a missing row fails both colour checks.
    return cell == nullptr ? QColor() : cell->detailTextLabel()->textColor();
  }
  static QString priceText(ProductDetailVC *page) { return page->discountPrice()->text(); }
  static bool badgeShows(ProductDetailVC *page, const char *name) {
    // Bitmaps are compared, not Image objects, so the badge counts as shown when its pixels equal
    // the named asset.
    return page->ifHaveView()->image().bitmap() == Image::named(QString::fromLatin1(name)).bitmap();
  }

  // Scrolls the widget into sight and taps it through the window.
  void tapInPage(ProductDetailVC *page, QWidget *control) {
    ScrollView *scroll = page->mainScrollView();
    // The control's centre is found in content coordinates. With y 900 and a frame 568 high, the
    // offset becomes 900 − 284 = 616, which puts the control mid-frame.
    const double y = control->mapTo(scroll->contentView(), QRectF(control->rect()).center().toPoint()).y();
    // The clamp keeps the offset inside 0 and the maximum, so a control near the top or bottom of
    // the content is still reached without overscrolling.
    const double top = std::clamp(y - scroll->frame().height() / 2, 0.0, scroll->maximumContentOffset().y());
    scroll->setContentOffset(QPointF(0, top));
    // One pass of the event loop lets the new offset take effect before the tap lands at the
    // control's position.
    QTest::qWait(0);
    tap(control);
  }
  void tapRow(ProductDetailVC *page, const QString &name) {
    TableViewCell *cell = optionCell(page, name);
    // An ASSERT in a void helper only leaves the helper, so every caller wraps it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_NE(cell, nullptr) << name.toStdString();
    tapInPage(page, cell);
  }

  static QVRCommonPickerView *shownSheet() { return PickerSheets::shown(); }
  static QStringList sheetNames(QVRCommonPickerView *sheet) { return PickerSheets::names(sheet); }
  static void confirmSheet(int row) { PickerSheets::confirm(row); }
  // Taps the row and confirms row `index` of its sheet.
  void choose(ProductDetailVC *page, const QString &name, int index) {
    // Each step is guarded, so a row that opens no sheet stops the test before confirming a sheet
    // that is not there.
    ASSERT_NO_FATAL_FAILURE(tapRow(page, name));
    ASSERT_NE(shownSheet(), nullptr) << name.toStdString();
    ASSERT_NO_FATAL_FAILURE(confirmSheet(index));
  }
  // Taps the row and answers its chooser.
  void chooseThrough(ProductDetailVC *page, const QString &name, const QVariantMap &choice) {
    ASSERT_NO_FATAL_FAILURE(tapRow(page, name));
    ASSERT_NE(chooserOnTop(), nullptr) << name.toStdString();
    // The chooser's answer goes back through the Chosen callback the page gave the maker. The page
    // is then expected on top again, with the chooser gone.
    chooserOnTop()->choose(choice);
    ASSERT_EQ(nav->topViewController(), page);
  }
  // The 方式 row's "合约机" and then the contract package.
  void chooseContractWay(ProductDetailVC *page, const QVariantMap &package) {
    // Row 1 of the 方式 sheet is "合约机", after "裸机" at row 0, as the way test checks. Picking it
    // pushes the contract-package chooser.
    ASSERT_NO_FATAL_FAILURE(choose(page, "方式", 1));
    ASSERT_NE(chooserOnTop(), nullptr);
    chooserOnTop()->choose(package);
  }
  // "立即购买": the order handed to the order form, or nothing.
  std::optional<QVariantMap> buy(ProductDetailVC *page) {
    // The zero wait lets a push happen before the top is checked. When the check refuses, the page
    // stays on top, nullopt is returned and its notice is left for takeNotices.
    tap(page->submitBtn());
    QTest::qWait(0);
    ArgumentsScreen *form = screenOnTop("CommitVC");
    if (form == nullptr) return std::nullopt;
    const QVariantMap order =
        form->arguments.value(ScreenRegistry::kReceiveDataArgument).toMap().value("ProductInfo").toMap();
    // The form is popped without animation, so the page is on top again for the next step of the
    // test.
    nav->popViewControllerAnimated(false);
    return order;
  }

  // _lowCost shows up only on the 方式 row, as "96元A套餐24个月", while the 合约 row shows "A套餐24个月".
  // totalPrice is what a contract phone's order costs.
  static QVariantMap package(const char *totalPrice = "2999") {
    return {{"_lowCost", "96"},
            {"packTypeName", "A套餐"},
            {"period", "24"},
            {"pkgId", "P96"},
            {"totalPrice", totalPrice}};
  }
  // The number's price is added to the shown price of contract phones: 2999 + 50.1 shows
  // "3049.10".
  static QVariantMap number(const char *price = "50") {
    return {{"phoneNum", "18612345678"}, {"phoneNumPrice", price}};
  }

  // Guarded so that chooserOnTop and the tests see null once the chooser has been deleted.
  QPointer<StandInChooser> chooser_;
};

// The detail text of a chosen row is expected in this blue, and an unchosen one in kGrey.
const QColor kBlue(0, 0, 255);
const QColor kGrey(142, 142, 147);

// ---- values and the SKU ----

TEST_F(ProductDetailVCChoiceTest, BothValuesMatchOneSkuWhoseStockSetsTheBadgeAndTheButton) {
  struct Case {
    const char *inventory;
    const char *badge;
    bool enabled;
    QStringList notices;
  };
  // Inventory 11 expects one badge, 5 and 1 share a second, and 0 expects a third with the button
  // off and the stock notice. The last case is the only one that refuses the order.
  const Case cases[] = {
      {"11", "lable_content_sku_y", true, {}},
      {"5", "lable_content_sku_s", true, {}},
      {"1", "lable_content_sku_s", true, {}},
      {"0", "lable_content_sku_w", false, {"该商品暂时缺货"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.inventory);
    // S2 and S3 each share one value with S1. Choosing colour 101 alone therefore leaves S1 and S3
    // possible, and no SKU is picked.
    ProductDetailVC *page = openPage(
        phoneReply("1004", colourAndMemory(),
                   {skuRecord("S1", {"101", "201"}, c.inventory, "2899.5"),
                    skuRecord("S2", {"102", "201"}, "9", "1"), skuRecord("S3", {"101", "202"}, "9", "1")}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(optionNames(page), QStringList({"颜色", "内存", "方式"}));
    // The button is off until the options lead to a SKU.
    EXPECT_FALSE(page->submitBtn()->isEnabled());

    ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
    EXPECT_EQ(shown(page, "颜色"), QStringLiteral("值101"));
    EXPECT_EQ(shownColour(page, "颜色"), kBlue);
    EXPECT_EQ(shownColour(page, "内存"), kGrey);
    // Two SKUs still carry 101 and 201 or 202: nothing is matched yet.
    EXPECT_TRUE(takeNotices().isEmpty());
    // Before a match the skuId key is absent, not null. The no-match test shows it turning null
    // once a pair fails.
    EXPECT_FALSE(page->sendData().contains("skuId"));

    ASSERT_NO_FATAL_FAILURE(choose(page, "内存", 0));
    EXPECT_EQ(page->sendData().value("skuId"), QVariant("S1"));
    EXPECT_EQ(page->sendData().value("colorProp"), QVariant("值101"));
    EXPECT_EQ(page->sendData().value("ramProp"), QVariant("值201"));
    EXPECT_TRUE(badgeShows(page, c.badge));
    EXPECT_EQ(page->submitBtn()->isEnabled(), c.enabled);
    // S1's discount "2899.5" is shown with two decimals and the 元 suffix, whatever its stock.
    EXPECT_EQ(priceText(page), QStringLiteral("折扣价:2899.50元"));
    EXPECT_EQ(takeNotices(), c.notices);
    // Each case closes its page so that the next one opens on an empty stack.
    closePages();
  }
}

TEST_F(ProductDetailVCChoiceTest, ValuesThatNoSkuCarriesClearTheSku) {
  ProductDetailVC *page = openPage(phoneReply(
      "1004", colourAndMemory(),
      {skuRecord("S1", {"101", "201"}, "20", "2899"), skuRecord("", {"102", "202"}, "20", "2899")}));
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
  ASSERT_NO_FATAL_FAILURE(choose(page, "内存", 1));
  EXPECT_EQ(takeNotices(), QStringList{"没有匹配的商品"});
  EXPECT_TRUE(page->sendData().value("skuId").isNull());
  // A failed match keeps the key with a null value, unlike a page where nothing has been matched
  // yet.
  EXPECT_TRUE(page->sendData().contains("skuId"));
  // The one SKU of 102 and 202 has no id: no SKU either.
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 1));
  EXPECT_EQ(takeNotices(), QStringList{"没有匹配的商品"});
  EXPECT_TRUE(page->sendData().value("skuId").isNull());
  // With no SKU the way asks for none: "暂无匹配的商品".
  ASSERT_NO_FATAL_FAILURE(tapRow(page, "方式"));
  EXPECT_EQ(shownSheet(), nullptr);
  EXPECT_EQ(takeNotices(), QStringList{"暂无匹配的商品"});
}

TEST_F(ProductDetailVCChoiceTest, AValueChosenAgainChangesNothing) {
  ProductDetailVC *page =
      openPage(phoneReply("1005", {valueList("颜色", {"101", "102"})}, {skuRecord("S1", {"101"}, "0", "5")}));
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
  EXPECT_EQ(takeNotices(), QStringList{"该商品暂时缺货"});
  // sendData() is written through here. If choosing 101 again matched once more, skuId would come
  // back and the stock notice with it.
  page->sendData().remove("skuId");
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
  EXPECT_TRUE(takeNotices().isEmpty());
  EXPECT_FALSE(page->sendData().contains("skuId"));
}

TEST_F(ProductDetailVCChoiceTest, CancellingASheetGivesTheRowItsTouchesBack) {
  ProductDetailVC *page =
      openPage(phoneReply("1005", {valueList("颜色", {"101", "102"})}, {skuRecord("S1", {"101"}, "9", "5")}));
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(tapRow(page, "颜色"));
  QVRCommonPickerView *sheet = shownSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("颜色"));
  EXPECT_EQ(sheetNames(sheet), QStringList({"值101", "值102"}));
  // While the sheet is up, the row ignores mouse events, so a second tap cannot open another
  // sheet.
  EXPECT_TRUE(optionCell(page, "颜色")->testAttribute(Qt::WA_TransparentForMouseEvents));
  // The sheet is deleted later, so a QPointer is the only way to see it go.
  const QPointer<QVRCommonPickerView> gone(sheet);
  tap(sheet->btnItemDismiss());
  ASSERT_TRUE(QTest::qWaitFor([gone] {
    // Deferred deletes are flushed by hand, because qWaitFor alone need not process DeferredDelete
    // events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return gone.isNull();
  }));
  EXPECT_FALSE(optionCell(page, "颜色")->testAttribute(Qt::WA_TransparentForMouseEvents));
  // Cancelling leaves the row showing "未选择" and records no selection.
  EXPECT_EQ(shown(page, "颜色"), QStringLiteral("未选择"));
  EXPECT_TRUE(page->selectedPropetryDict().isEmpty());
}

// ---- the contract phone ----

TEST_F(ProductDetailVCChoiceTest, ContractRowWantsEveryValueAndANewColourAsksForANewPackage) {
  ProductDetailVC *page = openPage(phoneReply(
      "1001", colourAndMemory(),
      {skuRecord("S1", {"101", "201"}, "20", "2999"), skuRecord("S2", {"102", "201"}, "20", "3099")}));
  ASSERT_NE(page, nullptr);
  // Module 1001 lists the contract and number rows after the properties, with no 方式 row.
  EXPECT_EQ(optionNames(page), QStringList({"颜色", "内存", "合约", "号码"}));

  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
  // Colour alone leaves memory open, so the 合约 row refuses before any chooser is made.
  ASSERT_NO_FATAL_FAILURE(tapRow(page, "合约"));
  EXPECT_EQ(chooserOnTop(), nullptr);
  EXPECT_EQ(takeNotices(), QStringList{"请先选择商品属性"});

  ASSERT_NO_FATAL_FAILURE(choose(page, "内存", 0));
  ASSERT_NO_FATAL_FAILURE(tapRow(page, "合约"));
  ASSERT_NE(chooserOnTop(), nullptr);
  // The package chooser gets the module, the matched SKU and the page's productId.
  EXPECT_EQ(chooserOnTop()->inputs,
            QVariantMap({{"moduleId", "1001"}, {"skuId", "S1"}, {"productId", "10245"}}));
  chooserOnTop()->choose(package());
  EXPECT_EQ(shown(page, "合约"), QStringLiteral("A套餐24个月"));
  EXPECT_EQ(shownColour(page, "合约"), kBlue);
  EXPECT_EQ(page->sendData().value("pkgId"), QVariant("P96"));
  EXPECT_EQ(page->sendData().value("packageName"), QVariant("A套餐"));
  // The package leaves the price as it was.
  EXPECT_EQ(priceText(page), QStringLiteral("折扣价:2999.00元"));

  // The number's 50.1 is added to the shown 2999, giving "3049.10".
  ASSERT_NO_FATAL_FAILURE(chooseThrough(page, "号码", number("50.1")));
  // The number chooser gets only the productId, with no module or SKU.
  EXPECT_EQ(chooser_->inputs, QVariantMap({{"productId", "10245"}}));
  EXPECT_EQ(shown(page, "号码"), QStringLiteral("18612345678"));
  EXPECT_EQ(priceText(page), QStringLiteral("折扣价:3049.10元"));

  // Colour 102 matches S2, which clears the package. Its keys stay in sendData as nulls, and the
  // number is kept.
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 1));
  EXPECT_EQ(shown(page, "合约"), QStringLiteral("未选择"));
  EXPECT_EQ(shownColour(page, "合约"), kGrey);
  for (const char *key : {"period", "pkgId", "packageName"}) {
    EXPECT_TRUE(page->sendData().contains(key)) << key;
    EXPECT_TRUE(page->sendData().value(key).isNull()) << key;
  }
  // Buying without a package is refused with "请选择合约".
  EXPECT_EQ(buy(page), std::nullopt);
  EXPECT_EQ(takeNotices(), QStringList{"请选择合约"});

  ASSERT_NO_FATAL_FAILURE(chooseThrough(page, "合约", package()));
  const std::optional<QVariantMap> order = buy(page);
  ASSERT_TRUE(order);
  // 3099 + 50.1 exactly, with six decimals.
  EXPECT_EQ(order->value("Price"), QVariant("3149.100000"));
  EXPECT_EQ(order->value("skuId"), QVariant("S2"));
  EXPECT_EQ(order->value("colorProp"), QVariant("值102"));
  EXPECT_EQ(order->value("cardNum"), QVariant("18612345678"));
  // With no premium ticked the flag key is present but null, which the broadband and other-module
  // orders do not carry.
  EXPECT_TRUE(order->contains("vixDrennicFlag"));
  EXPECT_TRUE(order->value("vixDrennicFlag").isNull());
}

TEST_F(ProductDetailVCChoiceTest, AContractChooserWithoutAProductIdGetsTheFirstPairsOnly) {
  ProductDetailVC *page =
      openPage(phoneReply("1001", {}, {skuRecord("S1", {}, "20", "2999")}), QVariantMap{{"developId", "7"}});
  ASSERT_NE(page, nullptr);
  // Without properties the single SKU is matched at once, so the button starts enabled.
  EXPECT_TRUE(page->submitBtn()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tapRow(page, "合约"));
  ASSERT_NE(chooserOnTop(), nullptr);
  EXPECT_EQ(chooserOnTop()->inputs, QVariantMap({{"moduleId", "1001"}, {"skuId", "S1"}}));
  chooserOnTop()->choose(package());
  ASSERT_NO_FATAL_FAILURE(tapRow(page, "号码"));
  ASSERT_NE(chooserOnTop(), nullptr);
  EXPECT_TRUE(chooserOnTop()->inputs.isEmpty());
}

// ---- the phone's way of buying ----

TEST_F(ProductDetailVCChoiceTest, ContractWayAddsTheNumberRowAndBarePhoneTakesItAway) {
  ProductDetailVC *page =
      openPage(phoneReply("1004", {valueList("颜色", {"101"})}, {skuRecord("S1", {"101"}, "20", "1499.5")}));
  ASSERT_NE(page, nullptr);
  // Before the colour is chosen there is no SKU, so the way row refuses with a notice and opens no
  // sheet.
  ASSERT_NO_FATAL_FAILURE(tapRow(page, "方式"));
  EXPECT_EQ(takeNotices(), QStringList{"请先选择商品属性"});
  EXPECT_EQ(shownSheet(), nullptr);
  // A refused tap must not leave the row deaf to touches, as an open sheet would.
  EXPECT_FALSE(optionCell(page, "方式")->testAttribute(Qt::WA_TransparentForMouseEvents));
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
  EXPECT_EQ(buy(page), std::nullopt);
  EXPECT_EQ(takeNotices(), QStringList{"请选择方式"});

  ASSERT_NO_FATAL_FAILURE(tapRow(page, "方式"));
  ASSERT_NE(shownSheet(), nullptr);
  EXPECT_EQ(sheetNames(shownSheet()), QStringList({"裸机", "合约机"}));
  ASSERT_NO_FATAL_FAILURE(confirmSheet(1));
  ASSERT_NE(chooserOnTop(), nullptr);
  chooserOnTop()->choose(package("2999"));
  // Choosing the contract inserts the 号码 row after 方式.
  EXPECT_EQ(optionNames(page), QStringList({"颜色", "方式", "号码"}));
  EXPECT_EQ(shown(page, "方式"), QStringLiteral("96元A套餐24个月"));
  EXPECT_EQ(shown(page, "颜色"), QStringLiteral("值101"));
  EXPECT_EQ(shown(page, "号码"), QStringLiteral("未选择"));
  EXPECT_EQ(priceText(page), QStringLiteral("折扣价:2999.00元"));
  // style() records the way chosen on the sheet.
  EXPECT_EQ(page->style(), QStringLiteral("合约机"));
  EXPECT_EQ(buy(page), std::nullopt);
  EXPECT_EQ(takeNotices(), QStringList{"请选择号码"});

  ASSERT_NO_FATAL_FAILURE(chooseThrough(page, "号码", number("50")));
  // The shown price includes the number, 2999 + 50 = 3049.00, while the order's price below does
  // not.
  EXPECT_EQ(priceText(page), QStringLiteral("折扣价:3049.00元"));
  std::optional<QVariantMap> order = buy(page);
  ASSERT_TRUE(order);
  // A contract phone costs its package; the number is not added.
  EXPECT_EQ(order->value("Price"), QVariant("2999.000000"));

  // Going back to the bare phone removes the number row. The price switches to "裸机价:" with the
  // SKU's own 1499.50 and no 元 suffix.
  ASSERT_NO_FATAL_FAILURE(choose(page, "方式", 0));
  EXPECT_EQ(optionNames(page), QStringList({"颜色", "方式"}));
  EXPECT_EQ(shown(page, "方式"), QStringLiteral("裸机"));
  EXPECT_EQ(priceText(page), QStringLiteral("裸机价:1499.50"));
  EXPECT_FALSE(page->isAlreadyHaveNum());
  order = buy(page);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->value("Price"), QVariant("1499.500000"));
}

// The order form takes its type from the number: a bare phone must leave
// the number and the package of an earlier contract behind.
TEST_F(ProductDetailVCChoiceTest, BarePhoneAfterAContractLeavesPackageAndNumberBehind) {
  ProductDetailVC *page =
      openPage(phoneReply("1004", {valueList("颜色", {"101"})}, {skuRecord("S1", {"101"}, "20", "1499.5")}));
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
  ASSERT_NO_FATAL_FAILURE(chooseContractWay(page, package("2999")));
  ASSERT_NO_FATAL_FAILURE(chooseThrough(page, "号码", number("50")));
  std::optional<QVariantMap> order = buy(page);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->value("cardNum"), QVariant("18612345678"));
  EXPECT_EQ(order->value("pkgId"), QVariant("P96"));

  ASSERT_NO_FATAL_FAILURE(choose(page, "方式", 0));
  EXPECT_EQ(priceText(page), QStringLiteral("裸机价:1499.50"));
  // The number chosen under the contract is dropped from the page as well as from the order.
  EXPECT_TRUE(page->cardNum().isEmpty());
  order = buy(page);
  ASSERT_TRUE(order);
  // Each contract key is sent as null, not left out, so the form sees no number or package.
  for (const char *key : {"period", "pkgId", "packageName", "cardNum"}) {
    EXPECT_TRUE(order->contains(key)) << key;
    EXPECT_TRUE(order->value(key).isNull()) << key;
  }
  EXPECT_EQ(order->value("Price"), QVariant("1499.500000"));
  // The bare phone keeps its module, 1004, in the order.
  EXPECT_EQ(order->value("moduleId"), QVariant("1004"));

  // A contract taken again asks for a number again, at no number price.
  ASSERT_NO_FATAL_FAILURE(chooseContractWay(page, package("2999")));
  EXPECT_EQ(shown(page, "号码"), QStringLiteral("未选择"));
  EXPECT_EQ(priceText(page), QStringLiteral("折扣价:2999.00元"));
  takeNotices();
  EXPECT_EQ(buy(page), std::nullopt);
  EXPECT_EQ(takeNotices(), QStringList{"请选择号码"});
}

TEST_F(ProductDetailVCChoiceTest, NewValueAfterAContractWayAsksForTheWayAgain) {
  ProductDetailVC *page = openPage(
      phoneReply("1004", {valueList("颜色", {"101", "102"})},
                 {skuRecord("S1", {"101"}, "20", "1499.5"), skuRecord("S2", {"102"}, "20", "1599.5")}));
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
  ASSERT_NO_FATAL_FAILURE(chooseContractWay(page, package("2999")));
  // The first colour's contract must be in place, or the clearing checked below would prove
  // nothing.
  ASSERT_TRUE(page->phoneHavaChoosedPackage());
  EXPECT_EQ(shownColour(page, "方式"), kBlue);

  // A new colour matches S2 and clears the package chosen for S1, so the way must be chosen again.
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 1));
  EXPECT_EQ(page->sendData().value("skuId"), QVariant("S2"));
  for (const char *key : {"period", "pkgId", "packageName"}) {
    EXPECT_TRUE(page->sendData().contains(key)) << key;
    EXPECT_TRUE(page->sendData().value(key).isNull()) << key;
  }
  EXPECT_FALSE(page->phoneHavaChoosedPackage());
  EXPECT_EQ(shown(page, "方式"), QStringLiteral("未选择"));
  EXPECT_EQ(shownColour(page, "方式"), kGrey);
  takeNotices();
  EXPECT_EQ(buy(page), std::nullopt);
  EXPECT_EQ(takeNotices(), QStringList{"请选择方式"});

  // The bare phone of the new SKU, at its own price.
  ASSERT_NO_FATAL_FAILURE(choose(page, "方式", 0));
  const std::optional<QVariantMap> order = buy(page);
  ASSERT_TRUE(order);
  // The price is S2's 1599.5, not S1's 1499.5 or the earlier package's 2999.
  EXPECT_EQ(order->value("Price"), QVariant("1599.500000"));
  EXPECT_TRUE(order->value("pkgId").isNull());
}

TEST_F(ProductDetailVCChoiceTest, ContractWayWithoutASkuIsOutOfStock) {
  // No properties and no SKUs, so nothing is ever matched.
  ProductDetailVC *page = openPage(phoneReply("1004", {}, {}));
  ASSERT_NE(page, nullptr);
  takeNotices();
  // Choosing 合约机 without a SKU refuses as out of stock instead of pushing the package chooser.
  ASSERT_NO_FATAL_FAILURE(choose(page, "方式", 1));
  EXPECT_EQ(chooserOnTop(), nullptr);
  EXPECT_EQ(takeNotices(), QStringList{"该商品暂时缺货"});
  EXPECT_FALSE(optionCell(page, "方式")->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// A phone without properties has no colour to choose: the bare phone is
// bought at once.
TEST_F(ProductDetailVCChoiceTest, PhoneWithoutPropertiesIsBoughtBare) {
  // The fifth field is the premium, here 59. It is never ticked, so the price stays at the SKU's
  // 1499.50.
  ProductDetailVC *page = openPage(phoneReply("1004", {}, {skuRecord("S7", {}, "5", "1499.50", "59")}));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->submitBtn()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(choose(page, "方式", 0));
  const std::optional<QVariantMap> order = buy(page);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->value("Price"), QVariant("1499.500000"));
  EXPECT_EQ(order->value("skuId"), QVariant("S7"));
  // Without properties the order carries no colour key at all.
  EXPECT_FALSE(order->contains("colorProp"));
}

// ---- the number card and broadband ----

TEST_F(ProductDetailVCChoiceTest, SimPackageShowsSevenCharactersAndTheCardNeedsANumber) {
  // The second package has empty voice and flow and no skuId. It is used later to show that an
  // earlier SKU id does not survive.
  const QVariantList packages{
      QVariantMap{{"packageName", "畅聊套餐"},
                  {"packageInlandVoice", "300分钟"},
                  {"packageInlandFlow", "2G"},
                  {"pkgId", "K1"},
                  {"skuId", "SK1"}},
      QVariantMap{
          {"packageName", "卡"}, {"packageInlandVoice", ""}, {"packageInlandFlow", ""}, {"pkgId", "K2"}}};
  ProductDetailVC *page = openPage(
      reply("1002", {{"simDetail", QVariantMap{{"bsuiPkg", QVariantMap{{"packageType", packages}}}}}},
            {{"sailPrice", "50.1"}}));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(optionNames(page), QStringList({"套餐", "号码"}));
  // The button waits for the number; the check behind it still refuses.
  EXPECT_FALSE(page->submitBtn()->isEnabled());
  // BuyProduct runs the check directly, past the disabled button.
  page->BuyProduct();
  EXPECT_EQ(takeNotices(), QStringList{"请选择套餐"});

  ASSERT_NO_FATAL_FAILURE(tapRow(page, "套餐"));
  ASSERT_NE(shownSheet(), nullptr);
  // Sheet entries join the name, "通话" with the voice and "流量" with the flow. Empty fields leave
  // just the labels.
  EXPECT_EQ(sheetNames(shownSheet()), QStringList({"畅聊套餐,通话300分钟，流量2G", "卡,通话，流量"}));
  ASSERT_NO_FATAL_FAILURE(confirmSheet(0));
  // The row shows the first seven characters: 畅聊套餐 (4) + "," (1) + 通话 (2). "卡,通话，流量" has only six
  // and is shown in full.
  EXPECT_EQ(shown(page, "套餐"), QStringLiteral("畅聊套餐,通话"));
  EXPECT_EQ(page->sendData().value("pkgId"), QVariant("K1"));
  EXPECT_EQ(page->sendData().value("skuId"), QVariant("SK1"));
  EXPECT_FALSE(page->submitBtn()->isEnabled());
  page->BuyProduct();
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_EQ(takeNotices(), QStringList{"请选择号码"});

  // A package without a SKU id leaves none in the order.
  ASSERT_NO_FATAL_FAILURE(choose(page, "套餐", 1));
  EXPECT_EQ(shown(page, "套餐"), QStringLiteral("卡,通话，流量"));
  // Choosing a package without a skuId removes SK1 rather than keeping it.
  EXPECT_FALSE(page->sendData().contains("skuId"));

  ASSERT_NO_FATAL_FAILURE(chooseThrough(page, "号码", number("100")));
  // A card's shown price is its own sailPrice, 50.10, without the number's 100.
  EXPECT_EQ(priceText(page), QStringLiteral("折扣价:50.10元"));
  EXPECT_TRUE(page->submitBtn()->isEnabled());
  const std::optional<QVariantMap> order = buy(page);
  ASSERT_TRUE(order);
  // The order's price is the sailPrice with six decimals, again without the number.
  EXPECT_EQ(order->value("Price"), QVariant("50.100000"));
  EXPECT_EQ(order->value("pkgId"), QVariant("K2"));
  EXPECT_TRUE(order->contains("vixDrennicFlag"));
  EXPECT_TRUE(order->value("vixDrennicFlag").isNull());
}

TEST_F(ProductDetailVCChoiceTest, BroadbandHandsItsPackageCostOnAsWritten) {
  const QVariantList cities{QVariantMap{{"name", "福州市"}}};
  ProductDetailVC *page = openPage(
      reply("1011", {{"netDetail", QVariantMap{{"skuId", "N1"}, {"cardOrderKeyValuelist", cities}}}}));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(optionNames(page), QStringList({"地址和套餐"}));
  EXPECT_FALSE(page->submitBtn()->isEnabled());
  ASSERT_NO_FATAL_FAILURE(tapRow(page, "地址和套餐"));
  ASSERT_NE(chooserOnTop(), nullptr);
  EXPECT_EQ(chooserOnTop()->inputs, QVariantMap({{"moduleId", "1011"}}));
  EXPECT_EQ(chooserOnTop()->list, cities);
  chooserOnTop()->choose(
      {{"broadBandPkg", QVariantMap{{"packCost", "88.80"}, {"packCode", "B20"}, {"packDesc", "20M 一年"}}},
       {"broadbrand", QVariantMap{{"address", "鼓楼区"}}},
       {"areaName", "鼓楼"}});
  // The broadband price is shown with "售价：" and packCost as given, "88.80".
  EXPECT_EQ(priceText(page), QStringLiteral("售价：88.80元"));
  EXPECT_EQ(shown(page, "地址和套餐"), QStringLiteral("20M 一年"));
  EXPECT_TRUE(page->submitBtn()->isEnabled());
  const std::optional<QVariantMap> order = buy(page);
  ASSERT_TRUE(order);
  // packCost goes into the order verbatim, not reformatted to six decimals like the phone prices.
  EXPECT_EQ(order->value("Price"), QVariant("88.80"));
  EXPECT_EQ(order->value("pkgId"), QVariant("B20"));
  EXPECT_EQ(order->value("skuId"), QVariant("N1"));
  EXPECT_EQ(order->value("areaName"), QVariant("鼓楼"));
  EXPECT_EQ(order->value("broadbrand"), QVariant(QVariantMap{{"address", "鼓楼区"}}));
  // Broadband orders carry no premium flag key at all.
  EXPECT_FALSE(order->contains("vixDrennicFlag"));
}

// The order form starts the package at the modes of the chosen package, never
// at those of an earlier order.
TEST_F(ProductDetailVCChoiceTest, SimPackageSetsItsPackageModes) {
  const QVariantList modes{QVariantMap{{"codeName", "全月套餐"}, {"codeRemark", "1"}},
                           QVariantMap{{"codeName", "次月开通"}, {"codeRemark", "3"}}};
  // Stale modes are put in before each choice, so a value left over from an earlier order cannot
  // pass the check.
  const QVariantList stale{QVariantMap{{"codeName", "上一单"}, {"codeRemark", "9"}}};
  auto simPackage = [](const char *id, const QVariant &packageModes) {
    QVariantMap record{{"packageName", "畅聊"},
                       {"packageInlandVoice", "100分钟"},
                       {"packageInlandFlow", "1G"},
                       {"pkgId", id},
                       {"skuId", id}};
    // The "absent" case leaves out the packageModes key entirely, unlike "null", which sets it to
    // a JSON null.
    if (packageModes.isValid()) record.insert("packageModes", packageModes);
    return record;
  };
  struct Case {
    const char *name;
    QVariant packageModes;
    QVariantList expected;
  };
  // Only a list is handed to PackManager. A string, a JSON null or a missing key each leave an
  // empty list.
  const Case cases[] = {
      {"a list", modes, modes},
      {"not a list", "全月套餐", {}},
      {"null", jsonNullValue(), {}},
      {"absent", QVariant(), {}},
  };
  QVariantList packages;
  // Each package's pkgId and skuId are its case name, so the pkgId check below proves which sheet
  // row was confirmed.
  for (const Case &c : cases) packages << simPackage(c.name, c.packageModes);
  ProductDetailVC *page = openPage(
      reply("1002", {{"simDetail", QVariantMap{{"bsuiPkg", QVariantMap{{"packageType", packages}}}}}}));
  ASSERT_NE(page, nullptr);
  // Sheet rows follow the packages list, so row index equals case index.
  for (int index = 0; index < static_cast<int>(std::size(cases)); ++index) {
    SCOPED_TRACE(cases[index].name);
    PackManager::shareInstance().setPackageModes(stale);
    ASSERT_NO_FATAL_FAILURE(choose(page, "套餐", index));
    EXPECT_EQ(page->sendData().value("pkgId"), QVariant(cases[index].name));
    EXPECT_EQ(PackManager::shareInstance().packageModes(), cases[index].expected);
  }
}

// The stand-in's number card: the button waits for a number, and the
// check then names the missing package.
TEST_F(ProductDetailVCChoiceTest, StandInSimCardAsksForItsPackageAndHandsItsModesOn) {
  // The modes are cleared first, so the non-empty check below can only pass through the choice.
  PackManager::shareInstance().setPackageModes({});
  ProductDetailVC *page = openPage(std::nullopt, {{"productId", "20001"}});
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->moduleId(), QStringLiteral("1002"));
  ASSERT_EQ(page->packageTypeList().size(), 3);
  EXPECT_FALSE(page->submitBtn()->isEnabled());
  // Choosing a number turns the button on even with no package, so the refusal below comes from
  // the check itself.
  ASSERT_NO_FATAL_FAILURE(chooseThrough(page, "号码", number("0")));
  EXPECT_TRUE(page->submitBtn()->isEnabled());
  takeNotices();
  EXPECT_EQ(buy(page), std::nullopt);
  EXPECT_EQ(takeNotices(), QStringList{"请选择套餐"});

  ASSERT_NO_FATAL_FAILURE(choose(page, "套餐", 1));
  // The expected modes and pkgId are read from the page's own packageTypeList instead of being
  // written into the test.
  const QVariantMap chosen = page->packageTypeList().at(1).toMap();
  EXPECT_FALSE(PackManager::shareInstance().packageModes().isEmpty());
  EXPECT_EQ(PackManager::shareInstance().packageModes(), chosen.value("packageModes").toList());
  const std::optional<QVariantMap> order = buy(page);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->value("pkgId"), chosen.value("pkgId"));
  // The order must carry the reply's moduleDetail with at least one delivery entry.
  EXPECT_FALSE(order->value("moduleDetail").toMap().value("deliveryList").toList().isEmpty());
}

// ---- the order check of each module ----

TEST_F(ProductDetailVCChoiceTest, EachModuleRefusesWhatIsMissing) {
  struct Case {
    const char *name;
    QVariantMap body;
    QStringList chosen;  // rows whose first value is chosen before buying
    const char *refusal;
  };
  // S1 carries both values and S2 only colour 101. Chosen rows take value 0, so colour alone
  // matches S2 in the contract-package case.
  const QVariantList skus{skuRecord("S1", {"101", "201"}, "20", "10"), skuRecord("S2", {"101"}, "20", "10")};
  // "phone colour" chooses memory first, which shows that the check asks for colour whatever order
  // values are chosen in.
  const Case cases[] = {
      {"contract colour", phoneReply("1001", colourAndMemory(), skus), {}, "请选择颜色"},
      {"contract memory", phoneReply("1001", colourAndMemory(), skus), {"颜色"}, "请选择内存"},
      {"contract package", phoneReply("1001", colourAndMemory(), skus), {"颜色", "内存"}, "请选择合约"},
      {"phone colour", phoneReply("1004", colourAndMemory(), skus), {"内存"}, "请选择颜色"},
      {"phone way", phoneReply("1004", {valueList("内存", {"201"})}, skus), {"内存"}, "请选择方式"},
      {"accessory colour", phoneReply("1005", {valueList("颜色", {"101"})}, skus), {}, "请选择颜色"},
      {"card package", reply("1002", {{"simDetail", QVariantMap()}}), {}, "请选择套餐"},
      {"broadband", reply("1011", {{"netDetail", QVariantMap()}}), {}, "请选择地址和套餐"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProductDetailVC *page = openPage(c.body);
    ASSERT_NE(page, nullptr);
    for (const QString &row : c.chosen) ASSERT_NO_FATAL_FAILURE(choose(page, row, 0));
    takeNotices();
    // The check is called directly, because the disabled button would not react to a tap.
    page->BuyProduct();
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(takeNotices(), QStringList{QString::fromUtf8(c.refusal)});
    // A refused check still leaves productId and custType in sendData, but never Price, which is
    // only set on an order that passes.
    EXPECT_EQ(page->sendData().value("productId"), QVariant("10245"));
    EXPECT_TRUE(page->sendData().contains("custType"));
    EXPECT_FALSE(page->sendData().contains("Price"));
    closePages();
  }
}

TEST_F(ProductDetailVCChoiceTest, AccessoryAndOtherModulesPassWithTheirOwnPrice) {
  struct Case {
    const char *module;
    QVariantMap body;
    std::optional<QString> price;
  };
  // Module 1005 passes with the SKU's price at six decimals. Module 1010 has no check and no
  // price, so its order has no Price key.
  const Case cases[] = {
      {"1005", phoneReply("1005", {}, {skuRecord("A1", {}, "25", "99.00", "9")}),
       QStringLiteral("99.000000")},
      {"1010", reply("1010", {}), std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.module);
    ProductDetailVC *page = openPage(c.body);
    ASSERT_NE(page, nullptr);
    page->BuyProduct();
    ArgumentsScreen *form = screenOnTop("CommitVC");
    ASSERT_NE(form, nullptr);
    const QVariantMap order =
        form->arguments.value(ScreenRegistry::kReceiveDataArgument).toMap().value("ProductInfo").toMap();
    EXPECT_EQ(order.value("moduleId"), QVariant(c.module));
    EXPECT_EQ(order.contains("Price"), c.price.has_value());
    EXPECT_EQ(order.value("Price"), c.price ? QVariant(*c.price) : QVariant());
    EXPECT_FALSE(order.contains("vixDrennicFlag"));
    // Neither module ever chooses a number, so cardNum is null in the order.
    EXPECT_TRUE(order.value("cardNum").isNull());
    EXPECT_EQ(order.value("productName"), QVariant("华为 Mate 7"));
    closePages();
  }
}

// The order form offers its delivery and pay choices from the reply's
// "moduleDetail", handed over with every order that passes its check.
TEST_F(ProductDetailVCChoiceTest, TheOrderCarriesTheRepliesModuleDetail) {
  const QVariantMap moduleDetail{
      {"deliveryList",
       QVariantList{QVariantMap{
           {"deliveryName", "邮寄快递"},
           {"deliveryid", "1"},
           {"payTypeList", QVariantList{QVariantMap{{"payTypeName", "网上支付"}, {"payTypeId", "2"}}}}}}}};
  struct Case {
    const char *name;
    QVariantMap body;
    std::function<void(ProductDetailVC *)> choices;
    std::optional<QVariant> handed;  // nothing: no "moduleDetail" key
  };
  // Modules without option rows need no choices before buying.
  const auto none = [](ProductDetailVC *) {};
  const Case cases[] = {
      {"bare phone",
       reply("1004",
             {{"phoneDetail", QVariantMap{{"propertyList", QVariantList()},
                                          {"skuList", QVariantList{skuRecord("S7", {}, "5", "1499.50")}}}},
              {"moduleDetail", moduleDetail}}),
       [this](ProductDetailVC *page) { ASSERT_NO_FATAL_FAILURE(choose(page, "方式", 0)); },
       QVariant(moduleDetail)},
      {"broadband",
       reply("1011", {{"netDetail", QVariantMap{{"skuId", "N1"}}}, {"moduleDetail", moduleDetail}}),
       [this](ProductDetailVC *page) {
         ASSERT_NO_FATAL_FAILURE(
             chooseThrough(page, "地址和套餐",
                           {{"broadBandPkg", QVariantMap{{"packCost", "88.80"}, {"packCode", "B20"}}}}));
       },
       QVariant(moduleDetail)},
      {"no check, null", reply("1010", {{"moduleDetail", jsonNullValue()}}), none, jsonNullValue()},
      {"no check, none in the reply", reply("1010", {}), none, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProductDetailVC *page = openPage(c.body);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(c.choices(page));
    // Straight to the check: a page without option rows keeps its button off.
    page->BuyProduct();
    ArgumentsScreen *form = screenOnTop("CommitVC");
    ASSERT_NE(form, nullptr);
    const QVariantMap order =
        form->arguments.value(ScreenRegistry::kReceiveDataArgument).toMap().value("ProductInfo").toMap();
    // The key must be present exactly when the case expects a value, and then equal it.
    EXPECT_EQ(order.contains("moduleDetail"), c.handed.has_value());
    if (c.handed) {
      EXPECT_EQ(order.value("moduleDetail"), *c.handed);
    }
    closePages();
  }
}

// ---- accident insurance ----

TEST_F(ProductDetailVCChoiceTest, PremiumRowTicksIntoThePriceAndGoesWithASkuWithoutOne) {
  ProductDetailVC *page = openPage(phoneReply(
      "1001", {valueList("颜色", {"101", "102"})},
      {skuRecord("S1", {"101"}, "20", "2999", "59"), skuRecord("S2", {"102"}, "20", "2999", "null")}));
  ASSERT_NE(page, nullptr);
  // Before any SKU is matched the insurance section has no row.
  EXPECT_EQ(page->dataTable()->numberOfRowsInSection(ProductDetailVC::kInsuranceSection), 0);
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
  ASSERT_EQ(page->dataTable()->numberOfRowsInSection(ProductDetailVC::kInsuranceSection), 1);
  TableViewCell *row = cellAt(page, ProductDetailVC::kInsuranceSection, 0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->detailTextLabel()->text(), QStringLiteral("服务费59元/年"));
  QList<Button *> buttons = row->contentView()->findChildren<Button *>();
  ASSERT_EQ(buttons.size(), 2);
  // The tick box is found as the button 33 wide. The other button is the agreement link.
  Button *box = buttons.at(0)->frame().width() == 33 ? buttons.at(0) : buttons.at(1);
  Button *agreement = box == buttons.at(0) ? buttons.at(1) : buttons.at(0);
  EXPECT_EQ(agreement->currentTitle(), QStringLiteral("《Veltra手机意外保服务协议》"));
  EXPECT_FALSE(box->isSelected());

  // Opening the agreement before ticking is refused with a notice, and no web screen is pushed.
  tapInPage(page, agreement);
  EXPECT_EQ(screenOnTop("ShowWebVC"), nullptr);
  EXPECT_EQ(takeNotices(), QStringList{"请先勾选意外保"});

  tapInPage(page, box);
  EXPECT_TRUE(box->isSelected());
  // Ticking adds the 59 premium: 2999 + 59 = 3058.00.
  EXPECT_EQ(priceText(page), QStringLiteral("折扣价:3058.00元"));
  tapInPage(page, agreement);
  ASSERT_NE(screenOnTop("ShowWebVC"), nullptr);
  // The agreement opens the server's base URL with "wap/yiwaibao.html" appended.
  EXPECT_EQ(screenOnTop("ShowWebVC")->arguments.value(ScreenRegistry::kUrlStrArgument),
            QVariant(server.baseUrl() + QStringLiteral("wap/yiwaibao.html")));
  nav->popViewControllerAnimated(false);

  ASSERT_NO_FATAL_FAILURE(chooseThrough(page, "合约", package()));
  ASSERT_NO_FATAL_FAILURE(chooseThrough(page, "号码", number("50.1")));
  // Package, premium and number together give 2999 + 59 + 50.1 = 3108.10, and the order uses the
  // same sum.
  EXPECT_EQ(priceText(page), QStringLiteral("折扣价:3108.10元"));
  std::optional<QVariantMap> order = buy(page);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->value("Price"), QVariant("3108.100000"));
  // With the tick the order carries "1" for the flag.
  EXPECT_EQ(order->value("vixDrennicFlag"), QVariant("1"));

  // A SKU without a premium: no row, no tick, no premium in the order.
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 1));
  EXPECT_EQ(page->dataTable()->numberOfRowsInSection(ProductDetailVC::kInsuranceSection), 0);
  EXPECT_FALSE(page->selectedYiWaibao());
  // The premium leaves the price with the tick, so 2999 + 50.1 = 3049.10.
  EXPECT_EQ(priceText(page), QStringLiteral("折扣价:3049.10元"));
  // The colour change cleared the package, so it has to be chosen again before buying.
  ASSERT_NO_FATAL_FAILURE(chooseThrough(page, "合约", package()));
  order = buy(page);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->value("Price"), QVariant("3049.100000"));
  EXPECT_TRUE(order->contains("vixDrennicFlag"));
  EXPECT_TRUE(order->value("vixDrennicFlag").isNull());
}

// Values that no SKU carries leave no premium behind.
TEST_F(ProductDetailVCChoiceTest, PremiumGoesWhenNoSkuMatches) {
  ProductDetailVC *page = openPage(phoneReply(
      "1004", colourAndMemory(), {skuRecord("S1", {"101", "201"}, "20", "2899", "59")}));
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
  ASSERT_NO_FATAL_FAILURE(choose(page, "内存", 0));
  ASSERT_EQ(page->dataTable()->numberOfRowsInSection(ProductDetailVC::kInsuranceSection), 1);
  // yiWaiBaoClicked with nullptr ticks the box without a tap, as the rows test also does.
  page->yiWaiBaoClicked(nullptr);
  ASSERT_TRUE(page->selectedYiWaibao());
  takeNotices();

  ASSERT_NO_FATAL_FAILURE(choose(page, "内存", 1));
  EXPECT_EQ(takeNotices(), QStringList{"没有匹配的商品"});
  // A failed match removes the row and clears the tick together.
  EXPECT_EQ(page->dataTable()->numberOfRowsInSection(ProductDetailVC::kInsuranceSection), 0);
  EXPECT_FALSE(page->selectedYiWaibao());
}

// The row made again for another SKU's premium keeps the agent's tick.
TEST_F(ProductDetailVCChoiceTest, PremiumRowMadeAgainShowsTheTick) {
  ProductDetailVC *page = openPage(phoneReply(
      "1004", {valueList("颜色", {"101", "102"})},
      {skuRecord("S1", {"101"}, "20", "1000", "59"), skuRecord("S2", {"102"}, "20", "2000", "99")}));
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
  page->yiWaiBaoClicked(nullptr);
  ASSERT_TRUE(page->selectedYiWaibao());
  // The row is built again for S2's premium of 99. The earlier tick must carry over to it.
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 1));
  TableViewCell *row = cellAt(page, ProductDetailVC::kInsuranceSection, 0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->detailTextLabel()->text(), QStringLiteral("服务费99元/年"));
  int ticked = 0;
  // Exactly one of the row's buttons, the box, is selected. The agreement link stays unselected.
  for (Button *button : row->contentView()->findChildren<Button *>()) ticked += button->isSelected() ? 1 : 0;
  EXPECT_EQ(ticked, 1);
  // S2's 2000 plus its 99 premium gives 2099.00, so the carried tick also counts in the price.
  EXPECT_EQ(priceText(page), QStringLiteral("折扣价:2099.00元"));
}

// ---- the evaluations and late answers ----

TEST_F(ProductDetailVCChoiceTest, EvaluationRowOpensTheEvaluationsByName) {
  ProductDetailVC *page = openPage(phoneReply("1005", {}, {}));
  ASSERT_NE(page, nullptr);
  // The evaluation section's single row opens the evaluations screen.
  TableViewCell *row = cellAt(page, ProductDetailVC::kEvaluateSection, 0);
  ASSERT_NE(row, nullptr);
  tapInPage(page, row);
  ArgumentsScreen *evaluations = screenOnTop("ProductEvaluationVC");
  ASSERT_NE(evaluations, nullptr);
  const QVariantMap params = evaluations->arguments.value(ScreenRegistry::kParamsArgument).toMap();
  EXPECT_EQ(params.value("productId"), QVariant("10245"));
  // The screen gets the reply's counts as evaluateResult, next to the productId.
  EXPECT_EQ(params.value("evaluateResult"),
            QVariant(QVariantMap{{"evaluateCount", "8"}, {"evaluateNiceCount", "7"}}));
}

TEST_F(ProductDetailVCChoiceTest, AChooserAnsweringAfterThePageWentChangesNothing) {
  ProductDetailVC *page = openPage(phoneReply("1001", {}, {skuRecord("S1", {}, "20", "2999")}));
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(tapRow(page, "号码"));
  ASSERT_NE(chooserOnTop(), nullptr);
  // The callback is copied before the page goes, standing in for a chooser that answers after its
  // page was closed.
  const OrderChoosers::Chosen late = chooserOnTop()->chosen;
  const QPointer<ProductDetailVC> gone(page);
  closePages();
  // The page must really be deleted, or the late call below would prove nothing.
  ASSERT_TRUE(gone.isNull());
  // Calling it with the page gone must neither crash nor raise a notice.
  late(number());
  EXPECT_TRUE(takeNotices().isEmpty());
}

TEST_F(ProductDetailVCChoiceTest, ChooserRowsLogWhileNoChooserIsInstalled) {
  // An empty set of makers means the broadband row has no chooser to push.
  OrderChoosers::install({});
  ProductDetailVC *page = openPage(reply(
      "1011", {{"netDetail", QVariantMap{{"skuId", "N1"}, {"cardOrderKeyValuelist", QVariantList()}}}}));
  ASSERT_NE(page, nullptr);
  // Capture starts only after opening, so only the tap's log lines are checked.
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(tapRow(page, "地址和套餐"));
  // The tap logs "no broadband chooser installed" and leaves the page on top.
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_TRUE(log.lines.join('\n').contains(QStringLiteral("no broadband chooser installed")))
      << log.lines.join('\n').toStdString();
}

// ---- over the stand-in's own products ----

// Colour 101 with memory 201 is SKU 1024501, with a premium; 102 with 201
// is 1024503, without one.
TEST_F(ProductDetailVCChoiceTest, StandInPhoneHandsTheOrderFormAnExactPrice) {
  // The server's own product 10245 is a 1004 phone whose SKU ids are derived from the product id.
  ProductDetailVC *page = openPage(std::nullopt, {{"productId", "10245"}});
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->moduleId(), QStringLiteral("1004"));
  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
  ASSERT_NO_FATAL_FAILURE(choose(page, "内存", 0));
  ASSERT_EQ(page->sendData().value("skuId"), QVariant("1024501"));
  ASSERT_EQ(page->dataTable()->numberOfRowsInSection(ProductDetailVC::kInsuranceSection), 1);
  page->yiWaiBaoClicked(nullptr);
  ASSERT_NO_FATAL_FAILURE(choose(page, "方式", 0));
  QString discount;
  // The discount is read from the page's skuList, so the expected price follows whatever the
  // server serves.
  for (const QVariant &sku : page->skuList())
    if (sku.toMap().value("skuId") == QVariant("1024501"))
      discount = sku.toMap().value("discountPrice").toString();
  ASSERT_FALSE(discount.isEmpty());
  std::optional<QVariantMap> order = buy(page);
  ASSERT_TRUE(order);
  // Whole cents add exactly in a double too.
  EXPECT_EQ(order->value("Price"), QVariant(QString::asprintf("%.6f", discount.toDouble() + 59)));
  EXPECT_EQ(order->value("vixDrennicFlag"), QVariant("1"));
  EXPECT_EQ(order->value("productId"), QVariant("10245"));
  EXPECT_EQ(order->value("moduleId"), QVariant("1004"));
  EXPECT_EQ(order->value("ramProp"), page->sendData().value("ramProp"));

  ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 1));
  ASSERT_EQ(page->sendData().value("skuId"), QVariant("1024503"));
  // Colour 102 matches 1024503, which has no premium, so the row goes and the flag is null.
  EXPECT_EQ(page->dataTable()->numberOfRowsInSection(ProductDetailVC::kInsuranceSection), 0);
  order = buy(page);
  ASSERT_TRUE(order);
  EXPECT_TRUE(order->value("vixDrennicFlag").isNull());
}

// ---- how the chosen rows look ----

TEST_F(ProductDetailVCChoiceTest, ScreenshotsOfChosenRows) {
  // Each screen size needs a new stack, so that the window lays out at that size before the page
  // opens.
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(screen);
    makeStack();
    const QString base = QStringLiteral("older-detail-chosen-%1").arg(screen.width());
    ProductDetailVC *page = openPage(phoneReply(
        "1004", colourAndMemory(),
        {skuRecord("S1", {"101", "201"}, "5", "2999", "59"), skuRecord("S2", {"102", "201"}, "20", "1")},
        {{"gifts", QVariantList{QVariantMap{{"giftDetail", "原装耳机"}}}}}));
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(choose(page, "颜色", 0));
    ASSERT_NO_FATAL_FAILURE(tapRow(page, "内存"));
    ASSERT_NE(shownSheet(), nullptr);
    // One more turn lets the sheet lay itself out before the window is compared with its reference
    // picture.
    runNextTurn();
    EXPECT_TRUE(windowMatchesReferencePicture(base + "-sheet"));
    ASSERT_NO_FATAL_FAILURE(confirmSheet(0));
    ASSERT_NO_FATAL_FAILURE(chooseContractWay(page, package("2999")));
    ASSERT_NO_FATAL_FAILURE(chooseThrough(page, "号码", number("50")));
    // The tick is set directly, and the insurance section is reloaded so that the screenshot shows
    // its row drawn anew.
    page->yiWaiBaoClicked(nullptr);
    page->dataTable()->reloadSections_withRowAnimation({ProductDetailVC::kInsuranceSection},
                                                       TableViewRowAnimation::None);
    // Notices are cleared so that no overlay appears in the picture.
    takeNotices();
    ScrollView *scroll = page->mainScrollView();
    // Scrolling to the end brings the chosen rows and the insurance row into the frame for the
    // second picture.
    scroll->setContentOffset(QPointF(0, scroll->maximumContentOffset().y()));
    runNextTurn();
    EXPECT_TRUE(windowMatchesReferencePicture(base + "-rows"));
    closePages();
  }
}

}  // namespace
