#pragma once

#include <QString>
#include <QVariantMap>
#include <mutex>
#include <optional>

#include "devserver/ReplyParts.h"

namespace devserver {

// The accident insurance of a customer's phone ("qm0020"). An order whose
// six fields are all there and whose IMEI is fifteen digits is taken and
// gets a new order code each time ("BX", the date digits, a four-digit
// count); anything else is refused with the reason. An empty request body
// gets nothing here, so the server answers with the code's fixture.
class InsuranceReplies {
 public:
  static QString bizCode() { return QStringLiteral("qm0020"); }
  static QString failureCode() { return QStringLiteral("0010"); }
  static QString badImeiMessage() { return QStringLiteral("手机IMEI号应为15位数字"); }
  static QString missingFieldMessage() { return QStringLiteral("投保信息不完整"); }

  InsuranceReplies();

  // The reply to a request of `code`; nothing for other codes and for an empty body. Thread-safe.
  std::optional<GeneratedReply> answer(const QString &code, const QVariantMap &request);

 private:
  mutable std::mutex mutex_;
  const QString day_;  // the date digits of the codes handed out by this server
  int ordersMade_ = 0;
};

}  // namespace devserver
