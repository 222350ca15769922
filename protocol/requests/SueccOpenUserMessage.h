#pragma once

#include "protocol/requests/TableRequest.h"

// Reports the result of writing the SIM card.
class SueccOpenUserMessage : public TableRequest<SueccOpenUserMessage> {
 public:
  static constexpr const char *kClassName = "SueccOpenUserMessage";
};
