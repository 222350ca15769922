/*
 * Drives the product detail page through its order flow. The fixture swaps every order chooser for
 * a StandInChooser and registers an order-form screen that records what it receives. Each test
 * taps a row, answers the chooser it opened and presses buy. It then inspects either the overlay
 * naming the first missing choice or the order map handed over. Cases cover contract phones, bare
 * phones, number cards, broadband, modules without checks, late or missing choosers, and reference
 * pictures at two screen widths.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <functional>
#include <vector>

#include "catalog/OrderChoosers.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "tests/catalog/ProductDetailFixture.h"
#include "tests/catalog/StandInChooser.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"

namespace {

using namespace detailtest;

// gtest builds a fresh fixture for each test, so chooser_ and handedOver start empty every time.
class DetailOrderTest : public ProductDetailTest {
 protected:
  void SetUp() override {
    ProductDetailTest::SetUp();
    // Each maker records the name, inputs and list the page passed, so tests can assert on exactly
    // what a real chooser would have received.
    OrderChoosers::Makers makers;
    makers.contractPackage = [this](const QVariantMap &attributes, OrderChoosers::Chosen chosen) {
      return made("ChoosePackageVC", attributes, {}, std::move(chosen));
    };
    makers.phoneNumber = [this](const QVariantMap &params, OrderChoosers::Chosen chosen) {
      return made("ChoosePhoneNumVC", params, {}, std::move(chosen));
    };
    makers.simPackage = [this](const QVariantList &packages, OrderChoosers::Chosen chosen) {
      return made("SIMPackageChooseVC", {}, packages, std::move(chosen));
    };
    makers.broadband = [this](const QString &module, const QVariantList &cities,
                              OrderChoosers::Chosen chosen) {
      // Broadband gets its module as the only input and the page's city list as its list, as the
      // broadband test checks.
      return made("NewChooseAddressVC", {{"moduleId", module}}, cities, std::move(chosen));
    };
    OrderChoosers::install(makers);
    // Every map the page hands to the order form lands in handedOver. A test that unregisters this
    // screen sees the page log instead of pushing.
    ScreenRegistry::registerScreen(QStringLiteral("CommitVC"), [this](const QVariantMap &arguments) {
      handedOver << arguments.value(ScreenRegistry::kReceiveDataArgument).toMap();
      return new NamedScreen(QStringLiteral("CommitVC"));
    });
  }
  // Both installs capture this fixture, so they are undone before the base teardown; otherwise a
  // later test would call into a destroyed object.
  void TearDown() override {
    OrderChoosers::install({});
    ScreenRegistry::unregisterScreen(QStringLiteral("CommitVC"));
    ProductDetailTest::TearDown();
  }

  // Only the newest chooser is remembered. Because chooser_ is a QPointer, it goes null once that
  // chooser is deleted.
  ViewController *made(const char *name, const QVariantMap &inputs, const QVariantList &list,
                       OrderChoosers::Chosen chosen) {
    auto *chooser = new StandInChooser(QString::fromLatin1(name), inputs, list, std::move(chosen));
    chooser->setHidesBottomBarWhenPushed(true);
    chooser_ = chooser;
    return chooser;
  }
  // The chooser on top of the stack, when the last one made is there.
  StandInChooser *chooserOnTop() const {
    // Null when a tap opened nothing, or when something else sits on top.
    return nav->topViewController() == chooser_.data() ? chooser_.data() : nullptr;
  }
  // Taps the row's only (or given) button and answers its chooser.
  void chooseThrough(NewProductDetailVC *page, Button *button, const QVariantMap &choice) {
    tapInPage(page, button);
    ASSERT_NE(chooserOnTop(), nullptr);
    chooserOnTop()->choose(choice);
    // Proves that answering the chooser pops it and returns to the page.
    ASSERT_EQ(nav->topViewController(), page);
  }
  // Null when the tagged row is missing or does not hold exactly one button. A changed layout then
  // fails at the caller's assertion instead of tapping a stray button.
  static Button *rowButton(NewProductDetailVC *page, int tag) {
    View *row = page->blockWithTag(tag);
    const QList<Button *> buttons = row == nullptr ? QList<Button *>() : buttonsOf(row);
    return buttons.size() == 1 ? buttons.first() : nullptr;
  }
  void buy(NewProductDetailVC *page) {
    tap(qobject_cast<Button *>(page->blockWithTag(Tag::kBuyButtonTag)));
    // Waiting zero milliseconds lets queued events run, so any push or overlay the tap caused has
    // happened before the test looks.
    QTest::qWait(0);
  }
  // The page's text overlays, hidden again so that they take no taps.
  QStringList takeOverlays(NewProductDetailVC *page) {
    const QStringList texts = pageOverlayTexts(page);
    ProgressHUD::hideAllHUDsForView(page->view(), false);
    return texts;
  }

  // One SKU, S1, priced 1499.5 against 1699.00. When premium is given, it is the insurance price
  // that a contract order adds.
  static QVariantMap oneSkuPhone(const char *inventory = "20",
                                 std::optional<QVariant> premium = std::nullopt) {
    return phoneWithSkus(1, 1, {sku("S1", {"101", "201"}, inventory, "1499.5", "1699.00", premium)});
  }
  // The button title joins _lowCost and packTypeName. totalPrice is what a contract order charges
  // before the number and insurance.
  static QVariantMap package(const char *lowCost = "96", const char *name = "A套餐") {
    return {{"_lowCost", lowCost},
            {"packTypeName", name},
            {"period", "24"},
            {"pkgId", "P96"},
            {"totalPrice", "1999"}};
  }
  // phoneNumPrice is added to a contract order's price; a card order does not add it.
  static QVariantMap number() { return {{"phoneNum", "18612345678"}, {"phoneNumPrice", "100"}}; }

  QPointer<StandInChooser> chooser_;
  // One received map per push of the order form, in push order.
  QList<QVariantMap> handedOver;
};

TEST_F(DetailOrderTest, ContractPhoneChoosesPackageAndNumberAndHandsTheOrderOver) {
  NewProductDetailVC *page = openDetail(detailReply(
      "1001", {{"phoneDetail", oneSkuPhone()}, {"moduleDetail", QVariantMap{{"deliveryList", "D"}}}}));
  ASSERT_NE(page, nullptr);
  Button *way = rowButton(page, Tag::kWayRowTag);
  ASSERT_NE(way, nullptr);

  // Buying with nothing chosen names the first thing missing.
  buy(page);
  EXPECT_EQ(takeOverlays(page), QStringList{"请先选择合约套餐"});
  // Nothing reaches the order form while a check fails.
  EXPECT_TRUE(handedOver.isEmpty());

  chooseThrough(page, way, package());
  EXPECT_EQ(chooser_->objectName(), "ChoosePackageVC");
  // The package chooser receives the chosen SKU, the product and the module.
  EXPECT_EQ(chooser_->inputs, (QVariantMap{{"skuId", "S1"}, {"productId", "10245"}, {"moduleId", "1001"}}));
  EXPECT_EQ(way->titleForState(Button::Normal), "96【A套餐】");
  EXPECT_TRUE(way->isSelected());
  // The short title keeps the button at 120 points wide.
  EXPECT_EQ(way->frame(), QRectF(20, 45, 120, 33));
  // A longer text widens the button to the text and 20 points.
  const QString longText = "96【畅享四G飞享套餐全国版】";
  chooseThrough(page, way, package("96", "畅享四G飞享套餐全国版"));
  // Measured with the button's own font on one line, so the expected frame follows the text rather
  // than a fixed number.
  const double width = Label::textSize(longText, way->titleFont(), QSizeF(1e6, 33), 1).width();
  ASSERT_GT(width, 100);
  EXPECT_EQ(way->frame(), QRectF(20, 45, width + 20, 33));

  buy(page);
  EXPECT_EQ(takeOverlays(page), QStringList{"请先选择手机号码"});
  Button *numberButton = rowButton(page, Tag::kNumberRowTag);
  chooseThrough(page, numberButton, number());
  // The number chooser gets only the product id.
  EXPECT_EQ(chooser_->inputs, (QVariantMap{{"productId", "10245"}}));
  EXPECT_EQ(numberButton->titleForState(Button::Normal), "18612345678");
  EXPECT_TRUE(numberButton->isSelected());

  buy(page);
  EXPECT_TRUE(takeOverlays(page).isEmpty());
  ASSERT_EQ(handedOver.size(), 1);
  EXPECT_EQ(nav->topViewController()->objectName(), "CommitVC");
  const QVariantMap order = handedOver[0].value("ProductInfo").toMap();
  // ProductInfo is the only key handed over.
  EXPECT_EQ(handedOver[0].keys(), QStringList{"ProductInfo"});
  // Price is the package's totalPrice 1999 plus the number's 100, printed as 2099.00. custType and
  // seckillFlag go as JSON nulls, and moduleDetail passes through unchanged.
  EXPECT_EQ(order, (QVariantMap{{"productId", "10245"},
                                {"custType", jsonNull()},
                                {"seckillFlag", jsonNull()},
                                {"moduleId", "1001"},
                                {"productName", "华为 Mate 7"},
                                {"skuId", "S1"},
                                {"period", "24"},
                                {"pkgId", "P96"},
                                {"packageName", "畅享四G飞享套餐全国版"},
                                {"cardNum", "18612345678"},
                                {"Price", "2099.00"},
                                {"moduleDetail", QVariantMap{{"deliveryList", "D"}}}}));
}

TEST_F(DetailOrderTest, PhoneSwitchesBetweenBareAndContract) {
  // Module 1004 offers a bare phone or a contract; the second argument gives the SKU a premium of
  // 20.
  NewProductDetailVC *page = openDetail(detailReply("1004", {{"phoneDetail", oneSkuPhone("20", "20")}}));
  ASSERT_NE(page, nullptr);
  Button *contract = page->contractBtn();
  // Clearing the SKU makes the contract button refuse to open its chooser.
  page->setSkuId({});
  // A contract needs a chosen SKU first.
  tapInPage(page, contract);
  EXPECT_EQ(takeOverlays(page), QStringList{"请先选择商品属性"});
  EXPECT_EQ(chooserOnTop(), nullptr);
  page->setSkuId("S1");

  chooseThrough(page, contract, package());
  EXPECT_EQ(contract->titleForState(Button::Normal), "96【A套餐】");
  EXPECT_FALSE(page->onlyPhoneBtn()->isSelected());
  ASSERT_NE(page->blockWithTag(Tag::kNumberRowTag), nullptr);
  EXPECT_TRUE(page->ifNeedCheckPhoneNumber());
  buy(page);
  EXPECT_EQ(takeOverlays(page), QStringList{"请先选择手机号码"});
  chooseThrough(page, rowButton(page, Tag::kNumberRowTag), number());
  // Turning insurance on adds the premium: 1999 + 100 + 20 gives 2119.00.
  tapInPage(page, page->blockWithTag(Tag::kInsuranceTag)->findChild<Button *>());
  ASSERT_TRUE(page->joinVixDrennic());
  buy(page);
  ASSERT_EQ(handedOver.size(), 1);
  const QVariantMap contractOrder = handedOver[0].value("ProductInfo").toMap();
  EXPECT_EQ(contractOrder.value("Price"), "2119.00");
  EXPECT_EQ(contractOrder.value("cardNum"), "18612345678");
  EXPECT_EQ(contractOrder.value("vixDrennicFlag"), "1");
  // Pops the order form so the page is on top again.
  nav->popViewControllerAnimated(false);

  // Back to a bare phone: the package goes, the number row goes, and the
  // order carries neither; the insurance taken off leaves no premium.
  tapInPage(page, page->onlyPhoneBtn());
  EXPECT_TRUE(page->onlyPhoneBtn()->isSelected());
  EXPECT_FALSE(contract->isSelected());
  // Going bare restores the contract button's original 60-point frame and its plain title.
  EXPECT_EQ(contract->frame(), QRectF(100, 50, 60, 28));
  EXPECT_EQ(contract->titleForState(Button::Normal), "合约机");
  EXPECT_TRUE(page->packageInfoDict().isEmpty());
  EXPECT_EQ(page->blockWithTag(Tag::kNumberRowTag), nullptr);
  EXPECT_FALSE(page->ifNeedCheckPhoneNumber());
  tapInPage(page, page->blockWithTag(Tag::kInsuranceTag)->findChild<Button *>());
  ASSERT_FALSE(page->joinVixDrennic());
  buy(page);
  ASSERT_EQ(handedOver.size(), 2);
  // A bare order carries the SKU's own 1499.5 with two decimals and no package, number or
  // insurance keys. moduleDetail is null because this reply sent none.
  EXPECT_EQ(handedOver[1].value("ProductInfo").toMap(), (QVariantMap{{"productId", "10245"},
                                                                     {"custType", jsonNull()},
                                                                     {"seckillFlag", jsonNull()},
                                                                     {"moduleId", "1004"},
                                                                     {"productName", "华为 Mate 7"},
                                                                     {"skuId", "S1"},
                                                                     {"Price", "1499.50"},
                                                                     {"moduleDetail", QVariant()}}));
}

TEST_F(DetailOrderTest, NumberCardTakesTheChosenSimPackage) {
  // Cleared first, so the later check proves that choosing the package stored its packageModes in
  // the shared PackManager.
  PackManager::shareInstance().setPackageModes({});
  QVariantMap second = simPackage("畅聊卡");
  second.insert("packageModes", QVariantList{QVariantMap{{"codeName", "次月开通"}, {"codeRemark", "3"}}});
  second.insert("pkgId", "SIM-P");
  second.insert("skuId", "SIM-S");
  second.insert("sailPrice", "50");
  const QVariantList packages{simPackage("畅玩卡"), second};
  NewProductDetailVC *page = openDetail(detailReply("1002", {{"simDetail", simDetail(packages)}}));
  ASSERT_NE(page, nullptr);
  Button *row = rowButton(page, Tag::kSimPackageRowTag);
  // The second package's pkgId, skuId and sailPrice are what the order must carry.
  chooseThrough(page, row, second);
  EXPECT_EQ(chooser_->list, packages);
  EXPECT_EQ(PackManager::shareInstance().packageModes(), second.value("packageModes").toList());
  // The selected title joins the chosen package's fields with commas. The row spans the view less
  // 20 points on each side, in a regular 14-point font.
  EXPECT_EQ(row->titleForState(Button::Selected), "畅聊卡,100分钟,1G,50条");
  EXPECT_EQ(row->titleFont().pointSizeF(), Font::systemFont(14).pointSizeF());
  EXPECT_EQ(row->frame(), QRectF(20, 50, page->view()->frame().width() - 40, 28));
  EXPECT_TRUE(row->isSelected());

  buy(page);
  EXPECT_EQ(takeOverlays(page), QStringList{"请先选择手机号码"});
  chooseThrough(page, rowButton(page, Tag::kNumberRowTag), number());
  buy(page);
  ASSERT_EQ(handedOver.size(), 1);
  const QVariantMap order = handedOver[0].value("ProductInfo").toMap();
  // A card order charges the package's sailPrice as written, without the number's 100.
  EXPECT_EQ(order.value("Price"), "50");
  EXPECT_EQ(order.value("pkgId"), "SIM-P");
  EXPECT_EQ(order.value("skuId"), "SIM-S");
  // No insurance was taken, so the flag goes as a JSON null.
  EXPECT_EQ(order.value("vixDrennicFlag"), jsonNull());
}

TEST_F(DetailOrderTest, BroadbandShowsTheChosenPackageAndItsPrice) {
  const QVariantList cities{
      QVariantMap{{"areaName", "南京"}, {"areaCode", "025"}, {"resAreaCode", "320100"}}};
  NewProductDetailVC *page = openDetail(
      detailReply("1011", {{"netDetail", QVariantMap{{"cardOrderKeyValuelist", cities}, {"skuId", "NET"}}}}));
  ASSERT_NE(page, nullptr);
  buy(page);
  EXPECT_EQ(takeOverlays(page), QStringList{"请先选择地址与套餐"});
  Button *row = rowButton(page, Tag::kBroadbandRowTag);
  const QVariantMap choice{
      {"areaName", "中山路1号"},
      {"broadBandPkg", QVariantMap{{"packDesc", "50M光纤包年"}, {"packCost", "360"}, {"packCode", "BB50"}}},
      {"broadbrand", QVariantMap{{"bssAddr_Id", "A1"}, {"bssBandFlag", "1"}}}};
  chooseThrough(page, row, choice);
  EXPECT_EQ(chooser_->inputs, (QVariantMap{{"moduleId", "1011"}}));
  EXPECT_EQ(chooser_->list, cities);
  // The price label reprints packCost with two decimals, while the order keeps "360" as written.
  EXPECT_EQ(label(page, Tag::kPriceLabelTag)->text(), "折扣价¥:360.00元");
  EXPECT_EQ(row->titleForState(Button::Selected), "50M光纤包年");
  const double width = Label::textSize("50M光纤包年", Font::boldSystemFont(14), QSizeF(1e6, 28), 1).width();
  // Unlike the card row, the broadband title is bold, and the button hugs it plus 20 points.
  EXPECT_EQ(row->frame(), QRectF(20, 50, width + 20, 28));
  EXPECT_TRUE(row->isSelected());
  buy(page);
  ASSERT_EQ(handedOver.size(), 1);
  const QVariantMap order = handedOver[0].value("ProductInfo").toMap();
  EXPECT_EQ(order.value("areaName"), "中山路1号");
  EXPECT_EQ(order.value("Price"), "360");
  EXPECT_EQ(order.value("skuId"), "NET");
}

TEST_F(DetailOrderTest, AnswersThatFindNoPageAndPagesWithoutChoosersOrDetail) {
  NewProductDetailVC *page = openDetail(detailReply("1002", {{"simDetail", simDetail({})}}));
  ASSERT_NE(page, nullptr);
  tapInPage(page, rowButton(page, Tag::kNumberRowTag));
  ASSERT_NE(chooserOnTop(), nullptr);
  // The answer callback is kept past closing the page, to show that an answer arriving after its
  // page is gone is ignored.
  const OrderChoosers::Chosen late = chooserOnTop()->chosen;
  closePages();
  late(number());  // the page is gone: nothing happens

  // Without choosers installed a row opens nothing and says so.
  OrderChoosers::install({});
  LogCapture log;
  // An empty netDetail still builds the broadband row.
  page = openDetail(detailReply("1011", {{"netDetail", QVariantMap{}}}));
  ASSERT_NE(page, nullptr);
  tapInPage(page, rowButton(page, Tag::kBroadbandRowTag));
  EXPECT_EQ(nav->topViewController(), page);
  // The missing chooser is logged exactly once.
  EXPECT_EQ(log.lines.filter("no broadband chooser installed").size(), 1);
  closePages();

  // A reply without any product record: buying does nothing, not even a check.
  page = openDetail(detailReply("1001", {{"productDetail", jsonNull()}}));
  ASSERT_NE(page, nullptr);
  buy(page);
  EXPECT_TRUE(takeOverlays(page).isEmpty());
  EXPECT_TRUE(handedOver.isEmpty());
}

TEST_F(DetailOrderTest, ModulesWithoutACheckGoStraightToTheOrderForm) {
  // 1010 shows a price range and hands none over; 1021 hands over the
  // price its page shows, as written.
  struct Case {
    const char *module;
    std::optional<QString> price;
  };
  // Each case opens its own page and clears handedOver, so the single handed-over order belongs to
  // that module.
  for (const Case &c : {Case{"1010", std::nullopt}, Case{"1021", QStringLiteral("2999.00")}}) {
    SCOPED_TRACE(c.module);
    handedOver.clear();
    NewProductDetailVC *page =
        openDetail(detailReply(c.module, {{"moduleDetail", QVariantMap{{"payTypeList", "P"}}}}));
    ASSERT_NE(page, nullptr);
    buy(page);
    ASSERT_EQ(handedOver.size(), 1);
    const QVariantMap order = handedOver[0].value("ProductInfo").toMap();
    // Only the base keys plus Price where the module has one. moduleDetail carries the reply's
    // payTypeList map through.
    QStringList keys{"custType", "moduleDetail", "moduleId", "productId", "productName", "seckillFlag"};
    if (c.price) keys << "Price";
    keys.sort();
    EXPECT_EQ(order.keys(), keys);
    EXPECT_EQ(order.value("Price"), c.price ? QVariant(*c.price) : QVariant());
    closePages();
  }
  // Without an order form the checked order is only logged.
  ScreenRegistry::unregisterScreen(QStringLiteral("CommitVC"));
  LogCapture log;
  NewProductDetailVC *page = openDetail(detailReply("1010"));
  ASSERT_NE(page, nullptr);
  buy(page);
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_EQ(log.lines.filter("no order form installed").size(), 1);
}

TEST_F(DetailOrderTest, ScreenshotsWithEveryRowFilled) {
  const QVariantList cities{
      QVariantMap{{"areaName", "南京"}, {"areaCode", "025"}, {"resAreaCode", "320100"}}};
  const QVariantMap broadband{
      {"areaName", "中山路1号"},
      {"broadBandPkg", QVariantMap{{"packDesc", "50M光纤包年"}, {"packCost", "360"}}}};
  // The same three pages are drawn at two screen widths. makeStack rebuilds the stack after the
  // window size changes.
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(screen);
    makeStack();
    const QString base = QStringLiteral("product-detail-chosen-%1").arg(screen.width());
    // The evaluation on each page before its detail, so that the block shows it.
    const QVariantMap params{{"productId", "10245"}};
    const devserver::ReplyOverride review = evaluations(QVariantList{oneEvaluation()});
    // Each page scrolled so that its option rows show.
    auto save = [&](NewProductDetailVC *page, int firstRow, const char *name) {
      ProgressHUD::hideAllHUDsForView(page->view(), false);
      ScrollView *scroll = page->mainScrollView();
      // Puts the first option row 60 points below the top. The offset is capped at the furthest
      // the view can scroll, so short pages are not overscrolled.
      scroll->setContentOffset(QPointF(
          0, std::min(page->blockWithTag(firstRow)->frame().y() - 60, scroll->maximumContentOffset().y())));
      // Lets layout and painting settle before the window is compared.
      runNextTurn();
      EXPECT_TRUE(windowMatchesReferencePicture(base + QString::fromLatin1(name)));
    };

    NewProductDetailVC *phone = openDetail(detailReply("1004", {{"phoneDetail", oneSkuPhone("20", "20")}}),
                                           params, review, evaluationShown);
    ASSERT_NE(phone, nullptr);
    chooseThrough(phone, phone->contractBtn(), package("96", "畅享四G飞享套餐"));
    chooseThrough(phone, rowButton(phone, Tag::kNumberRowTag), number());
    // Insurance is turned on, so the picture shows package, number and insurance all filled.
    tapInPage(phone, phone->blockWithTag(Tag::kInsuranceTag)->findChild<Button *>());
    save(phone, Tag::kColourRowTag, "-phone");
    closePages();

    NewProductDetailVC *card =
        openDetail(detailReply("1002", {{"simDetail", simDetail({simPackage("A"), simPackage("B")})}}),
                   params, review, evaluationShown);
    ASSERT_NE(card, nullptr);
    chooseThrough(card, rowButton(card, Tag::kSimPackageRowTag), simPackage("畅聊卡"));
    chooseThrough(card, rowButton(card, Tag::kNumberRowTag), number());
    save(card, Tag::kSimPackageRowTag, "-card");
    closePages();

    NewProductDetailVC *net =
        openDetail(detailReply("1011", {{"netDetail", QVariantMap{{"cardOrderKeyValuelist", cities}}}}),
                   params, review, evaluationShown);
    ASSERT_NE(net, nullptr);
    chooseThrough(net, rowButton(net, Tag::kBroadbandRowTag), broadband);
    save(net, Tag::kBroadbandRowTag, "-broadband");
    closePages();
  }
}

}  // namespace
