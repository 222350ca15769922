#pragma once

#include "protocol/requests/TableRequest.h"

// Campus order: number check ("methodType" "1").
class IndentifyMessage : public TableRequest<IndentifyMessage> {
 public:
  static constexpr const char *kClassName = "IndentifyMessage";
};
