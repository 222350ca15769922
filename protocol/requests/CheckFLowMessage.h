#pragma once

#include "protocol/requests/TableRequest.h"

// Account-opening progress of an on-site order. The reply's "respDesc" text
// is turned into a list of {"key", "value"} lines: "Y" done, "N" failed, "W" waiting.
class CheckFLowMessage : public TableRequest<CheckFLowMessage> {
 public:
  static constexpr const char *kClassName = "CheckFLowMessage";
  void parseMessage() override;
};
