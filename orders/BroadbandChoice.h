#pragma once

#include <QVariantMap>

// The result the two broadband choosers hand back: "areaName", the offer's
// order ids as "broadbrand" and the chosen package as "broadBandPkg".
namespace BroadbandChoice {

// The ids the order form sends for the "broadbandPackage" of a package reply,
// under the names the order expects.
QVariantMap orderIds(const QVariantMap &offer);

// The package and its ids belong to the address they were offered at.
void forgetPackage(QVariantMap &result);

}  // namespace BroadbandChoice
