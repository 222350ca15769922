#pragma once

#include "protocol/requests/TableRequest.h"

// Campus order: SMS code check ("methodType" "3").
class ComfirmIndentifyMessage : public TableRequest<ComfirmIndentifyMessage> {
 public:
  static constexpr const char *kClassName = "ComfirmIndentifyMessage";
};
