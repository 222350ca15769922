#pragma once

#include "protocol/requests/TableRequest.h"

// Version check; the body carries the client's own name and build version.
class VersionUpdataMessage : public TableRequest<VersionUpdataMessage> {
 public:
  static constexpr const char *kClassName = "VersionUpdataMessage";
};
