#pragma once

#include "protocol/requests/TableRequest.h"

// Commits an on-site opening; "iccid" is read from the parameter "ICCID".
class CommitOpenUserMessage : public TableRequest<CommitOpenUserMessage> {
 public:
  static constexpr const char *kClassName = "CommitOpenUserMessage";
};
