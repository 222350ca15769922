#pragma once

#include "protocol/requests/TableRequest.h"

// Campus order: SMS code to the number ("methodType" "2").
class GetIndentifyCodeMessage : public TableRequest<GetIndentifyCodeMessage> {
 public:
  static constexpr const char *kClassName = "GetIndentifyCodeMessage";
};
