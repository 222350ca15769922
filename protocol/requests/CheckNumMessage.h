#pragma once

#include "protocol/requests/TableRequest.h"

// Sends an SMS verification code to a phone number.
class CheckNumMessage : public TableRequest<CheckNumMessage> {
 public:
  static constexpr const char *kClassName = "CheckNumMessage";
};
