#pragma once

#include <QJsonArray>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "devserver/ReplyParts.h"

namespace devserver {

// The agent's messages for the message centre ("qm0038"): link messages
// (type 10) to a product list, a product and the mall's activity pages,
// notices (one carrying a link that opens nothing, one long), a type written
// "10.0" and a time without its clock part. Their links start with the
// server's own address. An empty request body gets nothing here, so the
// server answers with the code's fixture.
class MessageCenterReplies {
 public:
  // The reply to a request of `bizCode`; nothing for other codes and for an empty body.
  static std::optional<GeneratedReply> answer(const QString &bizCode, const QVariantMap &request);

  // The messages, newest first, with "{{server}}/" in their links.
  static QJsonArray messages();
};

}  // namespace devserver
