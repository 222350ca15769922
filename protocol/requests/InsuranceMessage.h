#pragma once

#include "protocol/requests/TableRequest.h"

// An accident-insurance order for a phone.
class InsuranceMessage : public TableRequest<InsuranceMessage> {
 public:
  static constexpr const char *kClassName = "InsuranceMessage";
};
