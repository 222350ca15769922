#pragma once

#include "protocol/requests/TableRequest.h"

// The data of an on-site order.
class OrderCodeMessage : public TableRequest<OrderCodeMessage> {
 public:
  static constexpr const char *kClassName = "OrderCodeMessage";
  // Declared again by this class; the rule is the common one.
  bool isHouTai() const override { return message::isHouTai(); }
};
