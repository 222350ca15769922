#pragma once

#include "protocol/requests/TableRequest.h"

// Payment result query of the chat app's payment.
class WxPayRequestMessage : public TableRequest<WxPayRequestMessage> {
 public:
  static constexpr const char *kClassName = "WxPayRequestMessage";
  // Declared again by this class; the rule is the common one.
  bool isHouTai() const override { return message::isHouTai(); }
};
