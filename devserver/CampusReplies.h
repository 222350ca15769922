#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "devserver/ReplyParts.h"

namespace devserver {

// The campus broadband order's checks: the customer's number ("qm0042", by
// "methodType": "1" the number, "2" an SMS code to it, "3" the typed code,
// "4" the ID number against the number) and the converged-broadband code of
// a package for the number's own package ("qm0046"). Each answers "respCode"
// "1" on success, "0" with the reason in "respDesc" otherwise.
//
// The campus customers: 13959100001 (福州市, its ID that of the simulated
// reader's default card), 13959200002 (厦门市, no "localname", "productId"
// and "skuId" null), 13959500003 (泉州市, a 2G number that no package
// converges with) and 13959100004 (福州市, its ID that of the desktop run's
// simulated card). An empty request body gets nothing here, so the server
// answers with the code's fixture.
class CampusReplies {
 public:
  explicit CampusReplies(QString smsCode) : smsCode_(std::move(smsCode)) {}

  // The reply to a request of `bizCode`; nothing for other codes and for an empty body. Any thread.
  std::optional<GeneratedReply> answer(const QString &bizCode, const QVariantMap &request) const;

 private:
  GeneratedReply customerCheck(const QVariantMap &request) const;
  static GeneratedReply convergedCode(const QVariantMap &request);

  const QString smsCode_;
};

}  // namespace devserver
