#pragma once

#include "protocol/requests/TableRequest.h"

// Starts a bank-card payment.
class BankPayMessage : public TableRequest<BankPayMessage> {
 public:
  static constexpr const char *kClassName = "BankPayMessage";
  // Declared again by this class; the rule is the common one.
  bool isHouTai() const override { return message::isHouTai(); }
};
