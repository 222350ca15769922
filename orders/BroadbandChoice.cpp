/*
 * Turns a package reply's broadband offer into the ids the order sends, and removes a chosen
 * package from a chooser's result.
 */
#include "orders/BroadbandChoice.h"

namespace BroadbandChoice {

QVariantMap orderIds(const QVariantMap &offer) {
  // Four ids are copied under the order's names; a key the offer lacks gives an invalid QVariant,
  // and "bssBandFlag" is always "1".
  return {{QStringLiteral("bssAddr_Id"), offer.value(QStringLiteral("addrId"))},
          {QStringLiteral("usertype_Id"), offer.value(QStringLiteral("usertypeId"))},
          {QStringLiteral("bssproduct_Id"), offer.value(QStringLiteral("bssProductId"))},
          {QStringLiteral("aLType_Id"), offer.value(QStringLiteral("alTypeId"))},
          {QStringLiteral("bssBandFlag"), QStringLiteral("1")}};
}

void forgetPackage(QVariantMap &result) {
  // Both the package and its ids go, so neither can outlive the address.
  result.remove(QStringLiteral("broadBandPkg"));
  result.remove(QStringLiteral("broadbrand"));
}

}  // namespace BroadbandChoice
