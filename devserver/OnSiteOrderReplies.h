#pragma once

#include <QJsonArray>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "devserver/ReplyParts.h"

namespace devserver {

// The on-site account-opening orders of the branch ("qm0041"): a fixed book
// of orders in every open state and of the three order types (agent orders
// of the demo agent "QD4401060023" and of another agent, telephone
// marketing, centralised opening), some closed. A search keeps the orders
// that match every condition it fills in and answers the window from
// "start" of at most "count" orders, as the real search does: the client's
// pages of five with twenty per answer overlap. The reply's own result is
// "respCode" "1" with "respDesc"; a body without "start" and "count" as
// whole numbers is refused with "0010". An empty body gets nothing here, so
// the server answers with the code's fixture.
class OnSiteOrderReplies {
 public:
  static std::optional<GeneratedReply> answer(const QString &bizCode, const QVariantMap &request);

  // Every order of the book, newest first, with the fields the search
  // matches on ("certNum", "orderTypeResult", "developCode",
  // "telePhoneOrderId", "enterWorker") besides those the list shows.
  static QJsonArray orders();
};

}  // namespace devserver
