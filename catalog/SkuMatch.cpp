/*
 * Narrows a SKU list one value id at a time, keeping only those whose property records include
 * each id.
 */
#include "catalog/SkuMatch.h"

#include <algorithm>

#include "protocol/ReplyValues.h"

QVariantList SkuMatch::skusWithValues(const QVariantList &skus, const QStringList &valueIds) {
  using namespace ReplyValues;
  QVariantList left = skus;
  for (const QString &id : valueIds) {
    // With ids a then b, the second pass only sees the SKUs that kept a.
    left.removeIf([&id](const QVariant &sku) {
      const QList<QVariantMap> values = mapsIn(sku.toMap().value(QStringLiteral("propertyList")));
      return std::none_of(values.begin(), values.end(), [&id](const QVariantMap &value) {
        return textOf(value.value(QStringLiteral("propertyId"))) == id;
      });
    });
  }
  return left;
}
