#pragma once

#include "protocol/requests/TableRequest.h"

// Data of the web home page frame.
class ZhuYeMessage : public TableRequest<ZhuYeMessage> {
 public:
  static constexpr const char *kClassName = "ZhuYeMessage";
};
