/*
 * Binds the on-site order query to its request-table row through kClassName.
 */
#pragma once

#include "protocol/requests/TableRequest.h"

// The agent's on-site orders.
class SearchOpenAccountOrderMessage : public TableRequest<SearchOpenAccountOrderMessage> {
 public:
  static constexpr const char *kClassName = "SearchOpenAccountOrderMessage";
};
