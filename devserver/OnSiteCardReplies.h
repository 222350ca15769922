#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "devserver/ReplyParts.h"

namespace devserver {

// Opening an on-site order's line on the spot, for the orders of the on-site
// list (OnSiteOrderReplies' book and the two orders of the list's fixture):
// - "qm0048" gives the customer data the order holds. Orders paid online
//   (and the fixture's opened order) carry the customer's identity, with
//   "isRealName" "0"; the others "1" and empty texts. An unknown order code
//   fails with the header "0010" "订单不存在".
// - "qm0043" commits the opening and, once the order is open to it and the
//   ICCID and the customer's data are complete, hands out the IMSI to write.
//   The body's "respCode" is "0" on success, "2" for a line already opened,
//   "1" otherwise, with the reason in "respDesc".
// - "qm0044" takes the card writer's result: status "0" opened, "1" and
//   digits a failed write.
// An empty request body gets nothing here, so the server answers with the
// code's fixture.
class OnSiteCardReplies {
 public:
  // The reply to a request of `bizCode`; nothing for other codes and for an empty body.
  static std::optional<GeneratedReply> answer(const QString &bizCode, const QVariantMap &request);

  // The IMSI a commit of the order hands out: "46011" and ten digits made
  // from the order code, the same on every run.
  static QString imsiFor(const QString &orderCode);
};

}  // namespace devserver
