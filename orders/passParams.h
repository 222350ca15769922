#pragma once

#include <QVariantMap>

// The delivery or broadband area chosen on the area and address choosers,
// kept for the order form for the whole run. Keys: "cityCode" and
// "countryCode", each a map with "areaName" and "areaCode" ("cityCode" from
// the broadband choosers also holds "resAreaCode").
class passParams {
 public:
  // The one holder, made on first use with an empty map.
  static passParams &sharePassParams();

  // Callers change the map in place.
  QVariantMap &params() { return params_; }
  const QVariantMap &params() const { return params_; }
  void setParams(const QVariantMap &params) { params_ = params; }

  // What the broadband choosers write for a picked address: the address as
  // "cityCode" (with the city's "resAreaCode") and an empty "countryCode".
  void keepBroadbandAddress(const QString &resAreaCode, const QString &areaName, const QString &areaCode);

 private:
  passParams() = default;

  QVariantMap params_;
};
