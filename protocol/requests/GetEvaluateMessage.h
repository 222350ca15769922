#pragma once

#include "protocol/requests/TableRequest.h"

// One page of a product's evaluations.
class GetEvaluateMessage : public TableRequest<GetEvaluateMessage> {
 public:
  static constexpr const char *kClassName = "GetEvaluateMessage";
};
