#pragma once

#include "protocol/requests/TableRequest.h"

// Registration of an agent with an SMS code.
class registerMessage : public TableRequest<registerMessage> {
 public:
  static constexpr const char *kClassName = "registerMessage";
};
