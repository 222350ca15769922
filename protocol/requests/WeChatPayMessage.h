#pragma once

#include "protocol/requests/TableRequest.h"

// An order code and an open id for a chat-app payment.
class WeChatPayMessage : public TableRequest<WeChatPayMessage> {
 public:
  static constexpr const char *kClassName = "WeChatPayMessage";
  // Declared again by this class; the rule is the common one.
  bool isHouTai() const override { return message::isHouTai(); }
};
