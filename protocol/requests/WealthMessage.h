/*
 * Binds the earnings query to its request-table row through kClassName.
 */
#pragma once

#include "protocol/requests/TableRequest.h"

// The agent's earnings.
class WealthMessage : public TableRequest<WealthMessage> {
 public:
  static constexpr const char *kClassName = "WealthMessage";
};
