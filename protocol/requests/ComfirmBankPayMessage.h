#pragma once

#include "protocol/requests/TableRequest.h"

// Asks for or confirms the bank-card payment's SMS code.
class ComfirmBankPayMessage : public TableRequest<ComfirmBankPayMessage> {
 public:
  static constexpr const char *kClassName = "ComfirmBankPayMessage";
  // Declared again by this class; the rule is the common one.
  bool isHouTai() const override { return message::isHouTai(); }
};
