// "立即购买" on the older product detail page: the order fields, the check of
// the product's module and the hand-over to the order form.
#include "catalog/DecimalAmount.h"
#include "catalog/ProductDetailVC.h"
#include "catalog/ProductModule.h"
#include "protocol/ReplyValues.h"
#include "shell/ScreenRegistry.h"

using namespace ReplyValues;

namespace {

QVariant orderNull() { return QVariant::fromValue(nullptr); }

// Null or absent.
bool orderMissing(const QVariantMap &order, const char *key) {
  return isNothing(order.value(QString::fromLatin1(key)));
}

}  // namespace

// Returns the message for the first order field still missing for the product's module, or an
// empty string when the order may go on; modules not listed never refuse. Each case checks in a
// fixed order, so that order decides which message shows first. needCheckColor_ and needCheckRom_
// are turned on by the table when it draws a "颜色" or "内存" option row.
QString ProductDetailVC::orderRefusal() const {
  const auto missing = [this](const char *key) { return orderMissing(sendData_, key); };
  switch (integerValueOf(moduleId_)) {
    case ProductModule::kContractPhone:
      if (needCheckColor_ && missing("colorProp")) return QStringLiteral("请选择颜色");
      if (needCheckRom_ && missing("ramProp")) return QStringLiteral("请选择内存");
      // A contract needs both its period and its package.
      if (missing("period") || missing("pkgId")) return QStringLiteral("请选择合约");
      if (missing("cardNum")) return QStringLiteral("请选择号码");
      return {};
    case ProductModule::kNumberCard:
      if (missing("pkgId")) return QStringLiteral("请选择套餐");
      if (missing("cardNum")) return QStringLiteral("请选择号码");
      return {};
    case ProductModule::kPhone: {
      // A phone without a colour row has no colour to choose.
      if (needCheckColor_ && missing("colorProp")) return QStringLiteral("请选择颜色");
      // Only "裸机" or an empty but non-null style counts as bare. A null style_, as when no style
      // was ever set, still asks for a package and a number.
      const bool bare = style_ == QStringLiteral("裸机") || (!style_.isNull() && style_.isEmpty());
      if (bare) return {};
      if (missing("pkgId")) return QStringLiteral("请选择方式");
      if (missing("cardNum")) return QStringLiteral("请选择号码");
      return {};
    }
    case ProductModule::kAccessory:
      if (needCheckColor_ && missing("colorProp")) return QStringLiteral("请选择颜色");
      return {};
    case ProductModule::kBroadband:
      if (missing("pkgId")) return QStringLiteral("请选择地址和套餐");
      return {};
    default:
      return {};
  }
}

// Prices are added as the decimals the server wrote and given with six
// decimals, as the order form expects.
void ProductDetailVC::writeOrderPrice() {
  // The ticked premium is added to the contract, number-card and phone prices, never to an
  // accessory's or broadband's.
  const DecimalAmount premium = DecimalAmount::of(tickedPremium());
  // The flag is "1" or an explicit null, and is only written for the three modules that carry the
  // premium.
  const QVariant flag = selectedYiWaibao_ ? QVariant(QStringLiteral("1")) : orderNull();
  const QString price = QStringLiteral("Price");
  switch (integerValueOf(moduleId_)) {
    case ProductModule::kContractPhone:
      // The contract price adds the product, the chosen number and the premium, e.g. 100 + 50 + 10
      // gives 160 written with kDecimals places.
      sendData_.insert(price, (DecimalAmount::of(productPrice_) + DecimalAmount::of(phoneNumPrice_) + premium)
                                  .text(DecimalAmount::kDecimals));
      sendData_.insert(QStringLiteral("vixDrennicFlag"), flag);
      break;
    case ProductModule::kNumberCard:
      sendData_.insert(price, (DecimalAmount::of(productPrice_) + premium).text(DecimalAmount::kDecimals));
      sendData_.insert(QStringLiteral("vixDrennicFlag"), flag);
      break;
    case ProductModule::kPhone:
      // The number's price is not part of a phone's price.
      sendData_.insert(price, (DecimalAmount::of(phoneHavaChoosedPackage_ ? phonePriceAfterChoosepackage_
                                                                          : productPrice_) +
                               premium)
                                  .text(DecimalAmount::kDecimals));
      sendData_.insert(QStringLiteral("vixDrennicFlag"), flag);
      break;
    case ProductModule::kAccessory:
      sendData_.insert(price, DecimalAmount::of(productPrice_).text(DecimalAmount::kDecimals));
      break;
    case ProductModule::kBroadband: {
      // The broadband price is copied as the server sent it, not through DecimalAmount. Without
      // "packCost" no Price is written at all.
      const QVariantMap package = netInfoDict_.value(QStringLiteral("broadBandPkg")).toMap();
      if (package.contains(QStringLiteral("packCost")))
        sendData_.insert(price, package.value(QStringLiteral("packCost")));
      break;
    }
    default:
      break;
  }
}

// The fields are written into sendData_ before orderRefusal runs, because the check reads them
// from there. On a refusal those fields stay in sendData_ and no price is written.
void ProductDetailVC::BuyProduct() {
  const QString productId = QStringLiteral("productId");
  if (params_.contains(productId)) sendData_.insert(productId, params_.value(productId));
  // A null cardNum_ goes in as an explicit null, which orderMissing treats as missing.
  sendData_.insert(QStringLiteral("cardNum"), cardNum_.isNull() ? orderNull() : QVariant(cardNum_));
  // custType and seckillFlag are always sent, as explicit nulls.
  sendData_.insert(QStringLiteral("custType"), orderNull());
  sendData_.insert(QStringLiteral("seckillFlag"), orderNull());
  if (!moduleId_.isEmpty()) sendData_.insert(QStringLiteral("moduleId"), moduleId_);
  // Broadband copies only the keys present in netInfoDict_, so an absent key is left out rather
  // than sent as null.
  if (ProductModule::is(moduleId_, ProductModule::kBroadband)) {
    for (const char *key : {"broadbrand", "areaName"}) {
      const auto it = netInfoDict_.constFind(QString::fromLatin1(key));
      if (it != netInfoDict_.constEnd()) sendData_.insert(QString::fromLatin1(key), *it);
    }
  }
  if (const QString refusal = orderRefusal(); !refusal.isEmpty()) {
    ShowProgressHUDwithMessage(refusal);
    return;
  }
  writeOrderPrice();
  // The order form offers its delivery and pay choices from it.
  if (moduleDetail_.isValid()) sendData_.insert(QStringLiteral("moduleDetail"), moduleDetail_);

  const QString form = QStringLiteral("CommitVC");
  // The whole order reaches the form under the single key "ProductInfo".
  const QVariantMap receiveData{{QStringLiteral("ProductInfo"), sendData_}};
  // When "CommitVC" is not registered, pushScreen receives nullptr together with the label "order
  // form".
  pushScreen(*this,
             ScreenRegistry::contains(form)
                 ? ScreenRegistry::create(
                       form, {{QString::fromLatin1(ScreenRegistry::kReceiveDataArgument), receiveData}})
                 : nullptr,
             {.missing = QStringLiteral("order form")});
}
