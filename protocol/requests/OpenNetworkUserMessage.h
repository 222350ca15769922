#pragma once

#include "protocol/requests/TableRequest.h"

// Campus order: ID card and number check ("methodType" "4").
class OpenNetworkUserMessage : public TableRequest<OpenNetworkUserMessage> {
 public:
  static constexpr const char *kClassName = "OpenNetworkUserMessage";
};
