#pragma once

#include <QMutex>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "devserver/ReplyParts.h"

namespace devserver {

// Filing a pre-opened number under its new holder ("qm0039"). The pre-opened
// numbers are the eleven-digit ones beginning with kPreOpenedPrefix. The
// body's "respCode" is "0" once filed, "1" for a number that was never
// pre-opened, "2" for one filed before (on this server's run) and "3" for a
// session the server does not know; "respDesc" says why. An empty request
// body gets nothing here, so the server answers with the code's fixture.
class RealNameFilingReplies {
 public:
  static inline const QString kPreOpenedPrefix = QStringLiteral("1860000");

  explicit RealNameFilingReplies(std::function<bool(const QString &session)> knownSession)
      : knownSession_(std::move(knownSession)) {}

  // The reply to a request of `bizCode`; nothing for other codes and for an empty body. Any thread.
  std::optional<GeneratedReply> answer(const QString &bizCode, const QVariantMap &request);

 private:
  const std::function<bool(const QString &)> knownSession_;
  QMutex mutex_;
  QSet<QString> filed_;
};

}  // namespace devserver
