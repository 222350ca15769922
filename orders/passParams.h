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

 private:
  passParams() = default;

  QVariantMap params_;
};
