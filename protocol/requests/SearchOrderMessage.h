#pragma once

#include "protocol/requests/TableRequest.h"

// One page of an order search.
class SearchOrderMessage : public TableRequest<SearchOrderMessage> {
 public:
  static constexpr const char *kClassName = "SearchOrderMessage";
};
