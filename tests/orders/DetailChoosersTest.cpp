#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "catalog/OrderCheck.h"
#include "catalog/OrderChoosers.h"
#include "catalog/PackManager.h"
#include "devserver/ChooserReplies.h"
#include "devserver/ProductCatalogue.h"
#include "orders/AddressComBox.h"
#include "orders/ChoosePackageVC.h"
#include "orders/ChoosePhoneNumVC.h"
#include "orders/NewChooseAddressVC.h"
#include "orders/OrderScreens.h"
#include "orders/SIMPackageChooseVC.h"
#include "orders/passParams.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "tests/catalog/ProductDetailFixture.h"

namespace {

using namespace detailtest;

// The detail page with the order choosers the application installs, each
// answering from the stand-in server, and what the agent chose coming back
// to the page's rows and into the order.
class DetailChoosersTest : public ProductDetailTest {
 protected:
  void SetUp() override {
    ProductDetailTest::SetUp();
    registerOrderScreens();
  }
  void TearDown() override {
    // Installing an empty set leaves no chooser of this test in place for the next one; it runs
    // before the base tear-down.
    OrderChoosers::install({});
    ProductDetailTest::TearDown();
    // What the choosers keep for the order form lasts the run: gone with the test.
    passParams::sharePassParams().setParams({});
    // The SIM test checks the package modes the shared manager holds, so they start empty in every
    // test.
    PackManager::shareInstance().setPackageModes({});
  }

  // A product of the stand-in's catalogue in that module, so that its
  // choosers' requests find it.
  static QString productOf(const char *module) {
    // The search is linear over a freshly built catalogue. It returns the first product of the
    // module, or an empty string when none matches; the first test asserts against the empty case.
    const devserver::ProductCatalogue catalogue;
    for (const auto &product : catalogue.products()) {
      if (product.moduleId == QLatin1String(module)) return product.productId;
    }
    return {};
  }
  // Polls until the top view controller casts to `Chooser` and its view is visible, up to kWaitMs.
  // It returns the last cast, which is nullptr when the top was never of that type.
  template <class Chooser>
  Chooser *chooserOnTop() {
    Chooser *chooser = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          chooser = qobject_cast<Chooser *>(nav->topViewController());
          return chooser != nullptr && chooser->view()->isVisible();
        },
        kWaitMs));
    return chooser;
  }
  static Button *rowButton(NewProductDetailVC *page, int tag) {
    // A block with zero or several buttons gives nullptr, so callers that dereference it depend on
    // the row having exactly one button.
    const QList<Button *> buttons = buttonsOf(page->blockWithTag(tag));
    return buttons.size() == 1 ? buttons.first() : nullptr;
  }
  static void tapRow(TableView *list, int row) {
    // The list may still be appearing, so the cell is looked up only once it is visible. An ASSERT
    // here returns only from this helper.
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
    TableViewCell *cell = list->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0));
    ASSERT_NE(cell, nullptr);
    tap(cell);
  }
  // Taps the number row and the first number the stand-in offers.
  QVariantMap chooseFirstNumber(NewProductDetailVC *page) {
    // Counting the requests first lets `waitForAnswers(before + 1)` wait for the number chooser's
    // own request and no earlier one.
    const int before = static_cast<int>(server.requests().size());
    tapInPage(page, rowButton(page, Tag::kNumberRowTag));
    auto *numbers = chooserOnTop<ChoosePhoneNumVC>();
    // The empty map tells the caller that no number chooser appeared; the first test asserts on
    // it.
    if (numbers == nullptr) return {};
    EXPECT_TRUE(waitForAnswers(before + 1));
    EXPECT_TRUE(QTest::qWaitFor([numbers] { return !numbers->phoneNumbers().isEmpty(); }, kWaitMs));
    // Entry 0 of the chooser's list is expected in the left half of row 0, which is the button
    // tapped below. The returned map is compared with the page's row and the order afterwards.
    const QVariantMap first = numbers->phoneNumbers().value(0).toMap();
    auto *cell = qobject_cast<PhoneNumPairCell *>(
        numbers->numberTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 0)));
    EXPECT_NE(cell, nullptr);
    if (cell != nullptr) tap(cell->button(PhoneNumPairCell::Left));
    // The choice counts as done only when the chooser has popped back to the page.
    EXPECT_TRUE(QTest::qWaitFor([this, page] { return nav->topViewController() == page; }, kWaitMs));
    return first;
  }
  // One entry for each CommitVC the page creates, holding its receive-data argument.
  QList<QVariantMap> handedOver;
  void catchHandOver() {
    // The factory returns a plain NamedScreen, so the hand-over can be read without the real order
    // form. The lambda captures `this`, so the test unregisters it before the fixture goes.
    ScreenRegistry::registerScreen(QStringLiteral("CommitVC"), [this](const QVariantMap &arguments) {
      handedOver << arguments.value(ScreenRegistry::kReceiveDataArgument).toMap();
      return new NamedScreen(QStringLiteral("CommitVC"));
    });
  }
};

TEST_F(DetailChoosersTest, ContractPhoneGetsPackageAndNumberFromTheirChoosers) {
  catchHandOver();
  const QString productId = productOf("1001");
  ASSERT_FALSE(productId.isEmpty());
  NewProductDetailVC *page = openDetail(
      detailReply(
          "1001",
          {{"phoneDetail",
            phoneWithSkus(1, 1, {sku("S1", {"101", "201"}, "20", "1499.5", "1699.00", std::nullopt)})}}),
      {{"productId", productId}});
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->skuId(), "S1");
  // The evaluation's answer goes to whoever asked last: let it reach the
  // page before a chooser asks.
  ASSERT_TRUE(QTest::qWaitFor([page] { return page->firstframe() != nullptr; }, kWaitMs));

  // One package and one period: saved without a picker.
  const QVariantMap package{
      {"packageName", "A套餐"},
      {"pkgId", "P96"},
      {"packageModes", QVariantList{QVariantMap{{"codeName", "全月套餐"}, {"codeRemark", "1"}}}}};
  const QVariantMap period{
      {"period", "24"}, {"rangePrice", "1999"}, {"thawmon", "83"}, {"innetrtnfee", "100"}};
  // With a single package and a single period, the package chooser saves without opening a picker.
  // The save fills the way row and the package info.
  server.setOverride("qm0024", answer("0000", "ok",
                                      {{"packageType", QVariantList{package}},
                                       {"paMonthData", QVariantList{period}},
                                       {"validLowCost", QVariantList{"96", "136"}}}));
  const int before = static_cast<int>(server.requests().size());
  Button *way = rowButton(page, Tag::kWayRowTag);
  tapInPage(page, way);
  auto *packages = chooserOnTop<ChoosePackageVC>();
  ASSERT_NE(packages, nullptr);
  ASSERT_TRUE(waitForAnswers(before + 1));
  // The chooser's request, at index `before`, carries the page's SKU, product and module.
  EXPECT_EQ(sentBody(before).value("skuId"), "S1");
  EXPECT_EQ(sentBody(before).value("productId"), productId);
  EXPECT_EQ(sentBody(before).value("moduleId"), "1001");
  tap(packages->saveButton());
  ASSERT_TRUE(QTest::qWaitFor([this, page] { return nav->topViewController() == page; }, kWaitMs));
  // The expected title shows 96, the first validLowCost entry, followed by the package name in 【】.
  EXPECT_EQ(way->titleForState(Button::Normal), "96【A套餐】");
  // totalPrice is the period's rangePrice, 1999.
  EXPECT_EQ(page->packageInfoDict().value("totalPrice"), "1999");
  // "保存成功" lies over the page for a second.
  EXPECT_EQ(overlayTexts(), QStringList{"保存成功"});
  // The saved notice is removed so that it does not cover the page while the number row is tapped.
  ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);

  const QVariantMap number = chooseFirstNumber(page);
  ASSERT_FALSE(number.isEmpty());
  EXPECT_EQ(rowButton(page, Tag::kNumberRowTag)->titleForState(Button::Normal), number.value("phoneNum"));

  ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
  tap(qobject_cast<Button *>(page->blockWithTag(Tag::kBuyButtonTag)));
  ASSERT_EQ(handedOver.size(), 1);
  const QVariantMap order = handedOver[0].value("ProductInfo").toMap();
  EXPECT_EQ(order.value("pkgId"), "P96");
  EXPECT_EQ(order.value("period"), "24");
  EXPECT_EQ(order.value("cardNum"), number.value("phoneNum"));
  // The order's Price is the text OrderCheck::sumText makes from the period price 1999 and the
  // chosen number's phoneNumPrice.
  EXPECT_EQ(order.value("Price"), OrderCheck::sumText({"1999", number.value("phoneNumPrice")}));
  ScreenRegistry::unregisterScreen(QStringLiteral("CommitVC"));
}

TEST_F(DetailChoosersTest, NumberCardTakesATappedSimPackage) {
  // The package modes are cleared so that the check at the end sees only what this choice stored.
  PackManager::shareInstance().setPackageModes({});
  QVariantMap second = simPackage("畅聊卡");
  // Only the second package carries package modes, so the shared manager's value shows which row
  // was taken.
  second.insert("packageModes", QVariantList{QVariantMap{{"codeName", "次月开通"}, {"codeRemark", "3"}}});
  NewProductDetailVC *page =
      openDetail(detailReply("1002", {{"simDetail", simDetail({simPackage("畅玩卡"), second})}}),
                 {{"productId", productOf("1002")}});
  ASSERT_NE(page, nullptr);
  Button *row = rowButton(page, Tag::kSimPackageRowTag);
  tapInPage(page, row);
  auto *chooser = chooserOnTop<SIMPackageChooseVC>();
  ASSERT_NE(chooser, nullptr);
  // Row 1 is the second package, the one with its own package modes.
  tapRow(chooser->tableView(), 1);
  ASSERT_TRUE(QTest::qWaitFor([this, page] { return nav->topViewController() == page; }, kWaitMs));
  EXPECT_EQ(page->SIMPackageInfoDict(), second);
  // The selected-state title joins the package's name and its allowances with commas.
  EXPECT_EQ(row->titleForState(Button::Selected), "畅聊卡,100分钟,1G,50条");
  EXPECT_EQ(PackManager::shareInstance().packageModes(), second.value("packageModes").toList());
}

TEST_F(DetailChoosersTest, BroadbandGetsAddressAndPackageFromItsChooser) {
  const QJsonArray cities = devserver::ChooserReplies::broadbandCities();
  ASSERT_FALSE(cities.isEmpty());
  NewProductDetailVC *page = openDetail(
      detailReply("1011", {{"netDetail", QVariantMap{{"cardOrderKeyValuelist", cities.toVariantList()},
                                                     {"skuId", "NET"}}}}),
      {{"productId", productOf("1011")}});
  ASSERT_NE(page, nullptr);
  Button *row = rowButton(page, Tag::kBroadbandRowTag);
  tapInPage(page, row);
  auto *chooser = chooserOnTop<NewChooseAddressVC>();
  ASSERT_NE(chooser, nullptr);
  // The chooser carries the page's module id.
  EXPECT_EQ(chooser->moduleId(), "1011");

  tap(chooser->cityBox());
  tapRow(chooser->cityBox()->tableView(), 0);
  int before = static_cast<int>(server.requests().size());
  tap(chooser->addressField());
  // Typing "1" into the focused address field sends one suggestion request, counted from `before`.
  QTest::keyClicks(QApplication::focusWidget(), "1");
  ASSERT_TRUE(waitForAnswers(before + 1));
  ASSERT_FALSE(chooser->addrs().isEmpty());
  before = static_cast<int>(server.requests().size());
  // Suggestions that have packages come first in the stand-in's list.
  tapRow(chooser->addressList(), 0);
  ASSERT_TRUE(waitForAnswers(before + 1));
  ASSERT_FALSE(chooser->broadBandPkg().isEmpty());
  // The package list fills only after an address with packages is tapped. The confirm button is
  // expected to be enabled once a package is picked.
  tapRow(chooser->packageList(), 0);
  const QVariantMap package = chooser->broadBandPkg().value(0).toMap();
  ASSERT_TRUE(chooser->confirmButton()->isEnabled());
  tap(chooser->confirmButton());
  ASSERT_TRUE(QTest::qWaitFor([this, page] { return nav->topViewController() == page; }, kWaitMs));

  EXPECT_EQ(page->broadbandInfoDict().value("broadBandPkg").toMap(), package);
  EXPECT_EQ(row->titleForState(Button::Selected), package.value("packDesc").toString());
  // The expectation parses packCost through float and prints it with %.2f; a packCost of "59.9"
  // would read 折扣价¥:59.90元.
  EXPECT_EQ(label(page, Tag::kPriceLabelTag)->text(),
            QString::asprintf("折扣价¥:%.2f元",
                              static_cast<double>(package.value("packCost").toString().toFloat())));
  // The chosen address waits for the order form.
  EXPECT_TRUE(passParams::sharePassParams().params().contains("cityCode"));
  EXPECT_TRUE(passParams::sharePassParams().params().contains("countryCode"));
}

}  // namespace
