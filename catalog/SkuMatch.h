#pragma once

#include <QStringList>
#include <QVariantList>

// The SKUs of a product ("skuList" of the detail reply) that carry every one
// of the given property value ids: for each id in turn, the SKUs whose
// "propertyList" holds a record with that "propertyId" stay. No id keeps
// them all.
namespace SkuMatch {

QVariantList skusWithValues(const QVariantList &skus, const QStringList &valueIds);

}  // namespace SkuMatch
