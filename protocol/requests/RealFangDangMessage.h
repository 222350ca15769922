#pragma once

#include "protocol/requests/TableRequest.h"

// Files a pre-opened number under the customer's name, ID number and address.
class RealFangDangMessage : public TableRequest<RealFangDangMessage> {
 public:
  static constexpr const char *kClassName = "RealFangDangMessage";
};
