/*
 * Checks an order and fills in its fields. `check` empties the order, then writes the fields every
 * module shares: the product id and name, the module id, and two keys set to null. It reads the
 * module number from `moduleId` and passes the choices to that module's checker. Each checker
 * tests its choices in a fixed order and answers the first refusal text, or copies the module's
 * fields and a price and answers an empty text. The price texts come from `sumText`.
 */
#include "catalog/OrderCheck.h"

#include "catalog/ProductModule.h"
#include "protocol/ReplyValues.h"

using namespace ReplyValues;

namespace {

// Puts the key in the order with a null value, unlike `copyField`, which leaves an absent key out
// altogether.
QVariant orderCheckNull() { return QVariant::fromValue(nullptr); }

// A product sold with a phone number and a broadband installation: nothing
// to test, but the order form needs the price the page shows.
constexpr int kOrderCheckBundleModule = 1021;

// Copies a value the record holds; a key the record lacks stays out of the
// order, which the order form reads as null.
void copyField(QVariantMap &order, const char *key, const QVariantMap &record, const char *from) {
  const auto it = record.constFind(QString::fromLatin1(from));
  if (it != record.constEnd()) order.insert(QString::fromLatin1(key), *it);
}

// A phone needs a chosen SKU that is in stock.
QString skuRefusal(const OrderChoices &choices) {
  // An empty `productInfo` means no SKU was chosen. A stock count of exactly 0 refuses the order
  // as sold out.
  if (choices.productInfo.isEmpty()) return QStringLiteral("请先选择商品属性");
  if (integerValueOf(choices.productInfo.value(QStringLiteral("inventory"))) == 0)
    return QStringLiteral("该商品已售罄！");
  return {};
}

// All three tests run before anything is copied, so a refusal leaves only the shared fields. The
// price adds the package total, the number's price and the premium. For example, "1999.00", "50"
// and 0 give "2049.00".
QString checkContractPhone(const OrderChoices &choices, QVariantMap &order) {
  if (const QString refusal = skuRefusal(choices); !refusal.isEmpty()) return refusal;
  if (choices.packageInfo.isEmpty()) return QStringLiteral("请先选择合约套餐");
  if (choices.phoneNumberInfo.isEmpty()) return QStringLiteral("请先选择手机号码");
  copyField(order, "skuId", choices.productInfo, "skuId");
  copyField(order, "period", choices.packageInfo, "period");
  copyField(order, "pkgId", choices.packageInfo, "pkgId");
  copyField(order, "packageName", choices.packageInfo, "packTypeName");
  copyField(order, "cardNum", choices.phoneNumberInfo, "phoneNum");
  if (choices.insured) order.insert(QStringLiteral("vixDrennicFlag"), QStringLiteral("1"));
  order.insert(
      QStringLiteral("Price"),
      OrderCheck::sumText({choices.packageInfo.value(QStringLiteral("totalPrice")),
                           choices.phoneNumberInfo.value(QStringLiteral("phoneNumPrice")), choices.premium}));
  return {};
}

// No SKU is chosen here, so the skuId comes from the SIM package. The insurance flag is always
// written as null.
QString checkNumberCard(const OrderChoices &choices, QVariantMap &order) {
  if (choices.simPackageInfo.isEmpty()) return QStringLiteral("请先选择号卡套餐");
  if (choices.phoneNumberInfo.isEmpty()) return QStringLiteral("请先选择手机号码");
  copyField(order, "pkgId", choices.simPackageInfo, "pkgId");
  copyField(order, "skuId", choices.simPackageInfo, "skuId");
  copyField(order, "cardNum", choices.phoneNumberInfo, "phoneNum");
  copyField(order, "Price", choices.simPackageInfo, "sailPrice");
  order.insert(QStringLiteral("vixDrennicFlag"), orderCheckNull());
  return {};
}

// Fields are written between the tests. If the number test fails, the contract fields are already
// in the order. With a contract, the price is the package total plus the premium, plus the
// number's price while the number row is shown. Without one, it is the SKU's discount price plus
// the premium.
QString checkPhone(const OrderChoices &choices, QVariantMap &order) {
  if (const QString refusal = skuRefusal(choices); !refusal.isEmpty()) return refusal;
  if (choices.contract) {
    if (choices.packageInfo.isEmpty()) return QStringLiteral("请先选择合约套餐");
    copyField(order, "period", choices.packageInfo, "period");
    copyField(order, "pkgId", choices.packageInfo, "pkgId");
    copyField(order, "packageName", choices.packageInfo, "packTypeName");
  }
  if (choices.needsNumber) {
    if (choices.phoneNumberInfo.isEmpty()) return QStringLiteral("请先选择手机号码");
    copyField(order, "cardNum", choices.phoneNumberInfo, "phoneNum");
  }
  if (choices.insured) order.insert(QStringLiteral("vixDrennicFlag"), QStringLiteral("1"));
  copyField(order, "skuId", choices.productInfo, "skuId");
  const QString price =
      choices.contract
          ? OrderCheck::sumText({choices.packageInfo.value(QStringLiteral("totalPrice")),
                                 choices.needsNumber
                                     ? choices.phoneNumberInfo.value(QStringLiteral("phoneNumPrice"))
                                     : QVariant(),
                                 choices.premium})
          : OrderCheck::sumText(
                {choices.productInfo.value(QStringLiteral("discountPrice")), choices.premium});
  order.insert(QStringLiteral("Price"), price);
  return {};
}

// The price is the discount price alone. The premium is not added, even when the insurance is
// ticked.
QString checkAccessory(const OrderChoices &choices, QVariantMap &order) {
  if (choices.productInfo.isEmpty()) return QStringLiteral("请先选择商品属性");
  copyField(order, "Price", choices.productInfo, "discountPrice");
  copyField(order, "skuId", choices.productInfo, "skuId");
  if (choices.insured) order.insert(QStringLiteral("vixDrennicFlag"), QStringLiteral("1"));
  return {};
}

// The package is a map nested under "broadBandPkg". The skuId is taken from the reply's
// "netDetail" record, not from a chosen SKU.
QString checkBroadband(const OrderChoices &choices, QVariantMap &order) {
  if (choices.broadbandInfo.isEmpty()) return QStringLiteral("请先选择地址与套餐");
  const QVariantMap package = choices.broadbandInfo.value(QStringLiteral("broadBandPkg")).toMap();
  copyField(order, "Price", package, "packCost");
  copyField(order, "pkgId", package, "packCode");
  copyField(order, "broadbrand", choices.broadbandInfo, "broadbrand");
  copyField(order, "areaName", choices.broadbandInfo, "areaName");
  copyField(order, "skuId", choices.detail.value(QStringLiteral("netDetail")).toMap(), "skuId");
  return {};
}

}  // namespace

QString OrderCheck::sumText(std::initializer_list<QVariant> values) {
  // The sum is kept as a float, so large amounts can lose their cents before being formatted.
  float sum = 0;
  for (const QVariant &value : values) sum += floatValueOf(value);
  return QString::asprintf("%.2f", static_cast<double>(sum));
}

QString OrderCheck::check(const OrderChoices &choices, QVariantMap &order) {
  // Clearing first means no field from an earlier check remains in the order.
  order.clear();
  copyField(order, "productId", choices.params, "productId");
  order.insert(QStringLiteral("custType"), orderCheckNull());
  order.insert(QStringLiteral("seckillFlag"), orderCheckNull());
  order.insert(QStringLiteral("moduleId"), choices.moduleId);
  copyField(order, "productName", choices.detail.value(QStringLiteral("productDetail")).toMap(), "name");

  const qint64 module = integerValueOf(choices.moduleId);
  switch (module) {
    case ProductModule::kContractPhone:
      return checkContractPhone(choices, order);
    case ProductModule::kNumberCard:
      return checkNumberCard(choices, order);
    case ProductModule::kPhone:
      return checkPhone(choices, order);
    case ProductModule::kAccessory:
      return checkAccessory(choices, order);
    case ProductModule::kBroadband:
      return checkBroadband(choices, order);
    // The bundle module has nothing to test. It only copies the product's sale price.
    case kOrderCheckBundleModule:
      copyField(order, "Price", choices.detail.value(QStringLiteral("productDetail")).toMap(), "sailPrice");
      return {};
    // Any other module keeps just the shared fields and is accepted.
    default:
      // The other modules are not tested.
      return {};
  }
}
