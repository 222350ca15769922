#pragma once

#include "protocol/requests/TableRequest.h"

// Organisations the agent may choose.
class GetSelectJiGouMessage : public TableRequest<GetSelectJiGouMessage> {
 public:
  static constexpr const char *kClassName = "GetSelectJiGouMessage";
};
