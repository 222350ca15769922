#pragma once

#include <QString>
#include <optional>

#include "devserver/ReplyAreas.h"

namespace devserver {

// The campus work-order query ("qm0052") over the work-order book of its
// fixture: an order is found when every term the request fills in
// ("orderCode", "cardNo", "phoneNum", "deviceCode") is its own, so any one
// term alone finds its orders. The answer lists each order with what the
// agent sees of it ("orderCode", "createTime", "phoneNum" and, where the
// order has one, "pniStatusList"); the ID and device numbers the book
// matches on stay out of it. Two order codes make the server refuse:
// kRefusedCode with a message, kRefusedSilentlyCode without one (JSON
// null). An empty body gets nothing here, so the server answers with the
// book itself.
class CampusWorkOrderReplies {
 public:
  static constexpr const char *kRefusedCode = "XY000000000001";
  static constexpr const char *kRefusedSilentlyCode = "XY000000000002";
  static QString refusalMessage() { return QStringLiteral("工单系统繁忙，请稍后再查"); }

  static std::optional<GeneratedReply> answer(const BusinessRequest &request, const GeneratedReply &book);
};

}  // namespace devserver
