/*
 * Turns one entry of a list reply into a ProductModel, reading each field as text under its reply
 * key.
 */
#include "catalog/ProductModel.h"

namespace {

// Null for a missing key, so callers can tell "not sent" from "sent empty".
QString textOf(const QVariantMap &entry, const char *key) {
  const auto found = entry.constFind(QString::fromLatin1(key));
  if (found == entry.constEnd()) return QString();
  return found->toString();
}

}  // namespace

ProductModel ProductModel::fromReply(const QVariantMap &entry) {
  ProductModel product;
  product.ID = textOf(entry, "productId");
  product.imgURL = textOf(entry, "imgURL");
  product.name = textOf(entry, "name");
  product.desc = textOf(entry, "desc");
  // A key that is present but holds a JSON null gives null text, so desc alone is made empty. For
  // example, {"desc": null} gives "", while a missing desc stays null.
  if (entry.contains(QStringLiteral("desc")) && product.desc.isNull()) product.desc = QStringLiteral("");
  product.sellCount = textOf(entry, "sellCount");
  product.sailPrice = textOf(entry, "sailPrice");
  product.contractPrice = textOf(entry, "contractPrice");
  product.discountPrice = textOf(entry, "discountPrice");
  product.clickURL = textOf(entry, "clickUrl");
  product.moduleId = textOf(entry, "moduleId");
  return product;
}
