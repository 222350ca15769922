/*
 * Drives OrderCheck::check through a table of module ids. Each case starts from a full set of
 * choices, removes or changes one, then compares either the refusal text returned or the order map
 * written on success. The helpers build the full choices and the fields every accepted order
 * carries, and merge extra expected fields over them. A second test shows that fields whose
 * sources are missing stay out, while unreadable prices count as zero. A third pins sumText's
 * single-precision sum, printed with two decimals.
 */
#include <gtest/gtest.h>

#include <QVariantMap>
#include <functional>
#include <vector>

#include "catalog/OrderCheck.h"

namespace {

// A QVariant holding nullptr, the form in which the check writes custType, seckillFlag and, for
// module 1002, vixDrennicFlag.
QVariant null() { return QVariant::fromValue(nullptr); }

// The detail record holds the product name and the sailPrice that module 1021 hands over, the
// netDetail skuId that module 1011 hands over, and an empty delivery list.
QVariantMap detailFor(const char *name) {
  return {{"productDetail", QVariantMap{{"name", name}, {"sailPrice", "399"}}},
          {"netDetail", QVariantMap{{"skuId", "NET-SKU"}}},
          {"moduleDetail", QVariantMap{{"deliveryList", QVariantList{}}}}};
}

// Everything chosen for an order of the module; each case takes away or
// changes what it tests.
OrderChoices chosen(const char *module) {
  OrderChoices c;
  c.params = {{"productId", "10245"}, {"developId", "D1"}};
  c.moduleId = QString::fromLatin1(module);
  c.detail = detailFor("华为 Mate 7");
  // Inventory 12 passes the stock test. discountPrice 1499.5 is the bare phone's price: it prints
  // as 1499.50 once summed, and as 1499.5 when the accessory module hands it over as it comes.
  c.productInfo = {
      {"skuId", "S1"}, {"inventory", "12"}, {"discountPrice", "1499.5"}, {"ginsengPremium", "20"}};
  // totalPrice 1999 is the contract price. With phoneNumPrice 100 it gives the 2099.00 of an
  // uninsured contract order, and 2119.00 once a premium of 20 is added.
  c.packageInfo = {{"_lowCost", "96"},
                   {"packTypeName", "A套餐"},
                   {"period", "24"},
                   {"pkgId", "P96"},
                   {"totalPrice", "1999"}};
  c.phoneNumberInfo = {{"phoneNum", "18612345678"}, {"phoneNumPrice", "100"}};
  // Only module 1002 reads this: its pkgId, skuId and sailPrice 50 become the order's pkgId, skuId
  // and Price.
  c.simPackageInfo = {{"packageName", "畅聊卡"}, {"pkgId", "SIM-P"}, {"skuId", "SIM-S"}, {"sailPrice", "50"}};
  // Module 1011 hands over packCost as Price and packCode as pkgId, and passes areaName and the
  // broadbrand map unchanged.
  c.broadbandInfo = {
      {"areaName", "南京市玄武区中山路1号"},
      {"broadBandPkg", QVariantMap{{"packDesc", "50M"}, {"packCost", "360"}, {"packCode", "BB50"}}},
      {"broadbrand", QVariantMap{{"bssAddr_Id", "A1"}, {"bssBandFlag", "1"}}}};
  return c;
}

// Fields every accepted order holds: productId from params, productName from the detail, the
// module id, and custType and seckillFlag as null.
QVariantMap common(const char *module) {
  return {{"productId", "10245"},
          {"custType", null()},
          {"seckillFlag", null()},
          {"moduleId", module},
          {"productName", "华为 Mate 7"}};
}

// Takes the order by value and inserts each extra field over it, so a key in `more` replaces one
// already there.
QVariantMap with(QVariantMap order, const QVariantMap &more) {
  for (auto it = more.begin(); it != more.end(); ++it) order.insert(it.key(), it.value());
  return order;
}

struct Case {
  const char *name;
  const char *module;
  // Applied to the full choices before the check, to remove or alter what the case tests.
  std::function<void(OrderChoices &)> change;
  const char *refusal;  // nullptr: handed over
  QVariantMap order;    // the order fields when handed over
};

TEST(OrderCheckTest, EachModuleTestsItsChoicesInOrderAndWritesItsFields) {
  // What a contract order takes from the choices: skuId from productInfo; period, pkgId and
  // packTypeName (renamed packageName) from the package; and phoneNum, renamed cardNum.
  const QVariantMap contractFields{{"skuId", "S1"},
                                   {"period", "24"},
                                   {"pkgId", "P96"},
                                   {"packageName", "A套餐"},
                                   {"cardNum", "18612345678"}};
  // Leaves the full choices as they are.
  const auto none = [](OrderChoices &) {};
  const std::vector<Case> cases = {
      // Contract phone.
      {"1001 no SKU", "1001", [](OrderChoices &c) { c.productInfo.clear(); }, "请先选择商品属性", {}},
      {"1001 sold out even with package and number",
       "1001",
       [](OrderChoices &c) { c.productInfo["inventory"] = "0"; },
       "该商品已售罄！",
       {}},
      {"1001 stock not a number reads 0",
       "1001",
       [](OrderChoices &c) { c.productInfo["inventory"] = "无"; },
       "该商品已售罄！",
       {}},
      {"1001 no package", "1001", [](OrderChoices &c) { c.packageInfo.clear(); }, "请先选择合约套餐", {}},
      {"1001 no number", "1001", [](OrderChoices &c) { c.phoneNumberInfo.clear(); }, "请先选择手机号码", {}},
      {"1001 insured: package, number and premium summed", "1001",
       [](OrderChoices &c) {
         // Insured adds the premium to the price and writes vixDrennicFlag as "1": 1999 + 100 + 20
         // = 2119.00.
         c.insured = true;
         c.premium = 20;
       },
       nullptr, with(with(common("1001"), contractFields), {{"vixDrennicFlag", "1"}, {"Price", "2119.00"}})},
      {"1001 not insured", "1001", none, nullptr,
       with(with(common("1001"), contractFields), {{"Price", "2099.00"}})},
      // Number card.
      {"1002 no SIM package",
       "1002",
       [](OrderChoices &c) { c.simPackageInfo.clear(); },
       "请先选择号卡套餐",
       {}},
      {"1002 no number", "1002", [](OrderChoices &c) { c.phoneNumberInfo.clear(); }, "请先选择手机号码", {}},
      {"1002 price as it comes, no insurance flag", "1002",
       [](OrderChoices &c) {
         // For 1002 the premium is neither added nor flagged: Price stays the SIM package's "50"
         // as written, and vixDrennicFlag is null.
         c.insured = true;
         c.premium = 20;
       },
       nullptr,
       with(common("1002"), {{"pkgId", "SIM-P"},
                             {"skuId", "SIM-S"},
                             {"cardNum", "18612345678"},
                             {"Price", "50"},
                             {"vixDrennicFlag", null()}})},
      // Phone, bare or on contract.
      {"1004 no SKU", "1004", [](OrderChoices &c) { c.productInfo.clear(); }, "请先选择商品属性", {}},
      {"1004 sold out",
       "1004",
       [](OrderChoices &c) { c.productInfo["inventory"] = "0"; },
       "该商品已售罄！",
       {}},
      {"1004 bare phone ignores earlier package and number", "1004", none, nullptr,
       with(common("1004"), {{"skuId", "S1"}, {"Price", "1499.50"}})},
      {"1004 contract without package",
       "1004",
       [](OrderChoices &c) {
         c.contract = true;
         c.packageInfo.clear();
       },
       "请先选择合约套餐",
       {}},
      {"1004 contract, number row shown, no number",
       "1004",
       [](OrderChoices &c) {
         c.contract = true;
         c.needsNumber = true;
         c.phoneNumberInfo.clear();
       },
       "请先选择手机号码",
       {}},
      {"1004 contract with number, insured", "1004",
       [](OrderChoices &c) {
         c.contract = true;
         c.needsNumber = true;
         c.insured = true;
         c.premium = 20;
       },
       nullptr, with(with(common("1004"), contractFields), {{"vixDrennicFlag", "1"}, {"Price", "2119.00"}})},
      {"1004 contract without the number row: its price stays out", "1004",
       [](OrderChoices &c) { c.contract = true; }, nullptr,
       with(common("1004"), {{"skuId", "S1"},
                             {"period", "24"},
                             {"pkgId", "P96"},
                             {"packageName", "A套餐"},
                             {"Price", "1999.00"}})},
      {"1004 bare phone insured", "1004",
       [](OrderChoices &c) {
         // Bare phone insured: 1499.5 + 20 = 1519.50, with no package or number fields.
         c.insured = true;
         c.premium = 20;
       },
       nullptr, with(common("1004"), {{"skuId", "S1"}, {"vixDrennicFlag", "1"}, {"Price", "1519.50"}})},
      // Accessory: no stock test, the price as it comes, no premium in it.
      {"1005 no SKU", "1005", [](OrderChoices &c) { c.productInfo.clear(); }, "请先选择商品属性", {}},
      {"1005 insured, sold out", "1005",
       [](OrderChoices &c) {
         // Inventory 0 does not refuse an accessory, and the premium stays out of its Price.
         c.productInfo["inventory"] = "0";
         c.insured = true;
         c.premium = 20;
       },
       nullptr, with(common("1005"), {{"skuId", "S1"}, {"vixDrennicFlag", "1"}, {"Price", "1499.5"}})},
      // Broadband.
      {"1011 no address and package",
       "1011",
       [](OrderChoices &c) { c.broadbandInfo.clear(); },
       "请先选择地址与套餐",
       {}},
      {"1011 address and package", "1011", none, nullptr,
       with(common("1011"), {{"Price", "360"},
                             {"pkgId", "BB50"},
                             {"broadbrand", QVariantMap{{"bssAddr_Id", "A1"}, {"bssBandFlag", "1"}}},
                             {"areaName", "南京市玄武区中山路1号"},
                             {"skuId", "NET-SKU"}})},
      // Modules without a check.
      {"1003 passes", "1003", [](OrderChoices &c) { c.productInfo.clear(); }, nullptr, common("1003")},
      // 1010 shows a price range: no price to hand over.
      {"1010 passes", "1010", [](OrderChoices &c) { c.productInfo.clear(); }, nullptr, common("1010")},
      // 1021 hands over the price its page shows, as written.
      {"1021 passes with the detail's price", "1021", none, nullptr,
       with(common("1021"), {{"Price", "399"}})},
      {"1021 without a price", "1021",
       [](OrderChoices &c) {
         // A productDetail without sailPrice, so module 1021 writes no Price field.
         c.detail = {{"productDetail", QVariantMap{{"name", "华为 Mate 7"}}}};
       },
       nullptr, common("1021")},
      {"no module passes", "", none, nullptr, common("")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh choices, so one case's change never reaches the next.
    OrderChoices choices = chosen(c.module);
    c.change(choices);
    // The order starts with a stale field. The expected orders lack it, so an accepted check must
    // replace the whole map rather than add to it.
    QVariantMap order{{"stale", "from the last check"}};
    const QString refusal = OrderCheck::check(choices, order);
    // On refusal only the text is compared; what the order holds then is not checked.
    if (c.refusal != nullptr) {
      EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
      continue;
    }
    EXPECT_EQ(refusal, QString());
    EXPECT_EQ(order, c.order);
  }
}

TEST(OrderCheckTest, MissingValuesStayOutOfTheOrder) {
  // Module 1001 with each source reduced to something that still passes the presence checks:
  // productInfo has no skuId, the package price is not a number, and the number price is null.
  OrderChoices choices = chosen("1001");
  choices.params.clear();
  choices.detail.clear();
  choices.productInfo = {{"inventory", "3"}};
  choices.packageInfo = {{"totalPrice", "abc"}};
  choices.phoneNumberInfo = {{"phoneNumPrice", null()}};
  QVariantMap order;
  EXPECT_EQ(OrderCheck::check(choices, order), QString());
  // No productId, productName, skuId or package fields appear. The unreadable totalPrice and the
  // null phoneNumPrice count as zero, giving 0.00.
  EXPECT_EQ(
      order,
      (QVariantMap{{"custType", null()}, {"seckillFlag", null()}, {"moduleId", "1001"}, {"Price", "0.00"}}));
}

TEST(OrderCheckTest, SumsInSinglePrecisionWithTwoDecimals) {
  // Strings and a float mix in one sum: 1999 + 100 + 20.0f = 2119.00.
  EXPECT_EQ(OrderCheck::sumText({"1999", "100", 20.0f}), "2119.00");
  // 0.1 + 0.2 printed with two decimals is 0.30.
  EXPECT_EQ(OrderCheck::sumText({"0.1", "0.2"}), "0.30");
  // Single precision shows in large sums: 16777217 has no float of its own.
  EXPECT_EQ(OrderCheck::sumText({"16777216", "1"}), "16777216.00");
  // 12345678.9 rounds to the nearest float, 12345679, before printing.
  EXPECT_EQ(OrderCheck::sumText({"12345678.9"}), "12345679.00");
  // A trailing non-digit after 9.9 still yields 9.90 here, while an invalid QVariant and "x" add
  // nothing.
  EXPECT_EQ(OrderCheck::sumText({"9.9元", QVariant(), "x"}), "9.90");
}

}  // namespace
