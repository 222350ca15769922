#pragma once

#include "protocol/requests/TableRequest.h"

// Whether the agent may use one entry of the tools tab.
class RealNameYesOrNoMessage : public TableRequest<RealNameYesOrNoMessage> {
 public:
  static constexpr const char *kClassName = "RealNameYesOrNoMessage";
};
