/*
 * Keeps one shared parameter map for the order form; keepBroadbandAddress overwrites both area
 * entries together.
 */
#include "orders/passParams.h"

passParams &passParams::sharePassParams() {
  // A function-local static is made once, even by two first callers.
  static passParams holder;
  return holder;
}

void passParams::keepBroadbandAddress(const QString &resAreaCode, const QString &areaName,
                                      const QString &areaCode) {
  // insert replaces any earlier "countryCode", so a country picked before is cleared to an empty
  // name and code.
  params_.insert(QStringLiteral("countryCode"), QVariantMap{{QStringLiteral("areaName"), QString("")},
                                                            {QStringLiteral("areaCode"), QString("")}});
  // Replaces the whole "cityCode" map as well, dropping any other keys it held.
  params_.insert(QStringLiteral("cityCode"), QVariantMap{{QStringLiteral("resAreaCode"), resAreaCode},
                                                         {QStringLiteral("areaName"), areaName},
                                                         {QStringLiteral("areaCode"), areaCode}});
}
