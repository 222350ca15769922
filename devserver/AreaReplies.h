#pragma once

#include <QJsonArray>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "devserver/ChooserReplies.h"

namespace devserver {

// The delivery areas of the order form ("qm0034"): without a "cityCode" the
// branch's cities (the same the number and broadband choosers offer), with
// one the counties of that city; a city the branch does not have gets an
// empty list. An empty request body gets nothing here, so the server answers
// with the code's fixture.
class AreaReplies {
 public:
  // The reply to a request of `bizCode`; nothing for other codes and for an empty body.
  static std::optional<ChooserReplies::Reply> answer(const QString &bizCode, const QVariantMap &request);

  // {"areaName", "areaCode"} of each city, and of each county of `cityCode`.
  static QJsonArray cities();
  static QJsonArray counties(const QString &cityCode);
};

}  // namespace devserver
