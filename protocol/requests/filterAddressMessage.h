#pragma once

#include "protocol/requests/TableRequest.h"

// Installation addresses matching a text.
class filterAddressMessage : public TableRequest<filterAddressMessage> {
 public:
  static constexpr const char *kClassName = "filterAddressMessage";
};
