#pragma once

#include <QString>
#include <optional>

#include "devserver/ReplyAreas.h"

namespace devserver {

// The order search ("qm0021") over the order book of its fixture: an order
// is found when every term the request fills in ("orderCode",
// "receiverPhoneNum", "certNum") is its own; the terms the book matches on
// stay out of the answer, which lists the orders with their details only.
// Two order codes make the server refuse: kRefusedCode with a message,
// kRefusedSilentlyCode without one (JSON null). An empty body gets nothing
// here, so the server answers with the book itself.
class OrderSearchReplies {
 public:
  static constexpr const char *kRefusedCode = "QL000000000001";
  static constexpr const char *kRefusedSilentlyCode = "QL000000000002";
  static QString refusalMessage() { return QStringLiteral("订单查询服务繁忙，请稍后再试"); }

  static std::optional<GeneratedReply> answer(const BusinessRequest &request, const GeneratedReply &book);
};

}  // namespace devserver
