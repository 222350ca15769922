#pragma once

#include "protocol/requests/TableRequest.h"

// Payment request for the chat app's payment.
class AliPayMessage : public TableRequest<AliPayMessage> {
 public:
  static constexpr const char *kClassName = "AliPayMessage";
  // Declared again by this class; the rule is the common one.
  bool isHouTai() const override { return message::isHouTai(); }
};
