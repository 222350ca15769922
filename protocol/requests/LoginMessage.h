#pragma once

#include "protocol/requests/TableRequest.h"

// Password login of an agent.
class LoginMessage : public TableRequest<LoginMessage> {
 public:
  static constexpr const char *kClassName = "LoginMessage";
};
