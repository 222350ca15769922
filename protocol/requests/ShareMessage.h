#pragma once

#include "protocol/requests/TableRequest.h"

// Report of one share to one platform.
class ShareMessage : public TableRequest<ShareMessage> {
 public:
  static constexpr const char *kClassName = "ShareMessage";
};
