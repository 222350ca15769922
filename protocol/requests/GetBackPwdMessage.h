#pragma once

#include "protocol/requests/TableRequest.h"

// A new password set with an SMS code.
class GetBackPwdMessage : public TableRequest<GetBackPwdMessage> {
 public:
  static constexpr const char *kClassName = "GetBackPwdMessage";
};
