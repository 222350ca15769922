#pragma once

#include "protocol/requests/TableRequest.h"

// The broadband packages available at an address.
class FilterAddressPackageMessage : public TableRequest<FilterAddressPackageMessage> {
 public:
  static constexpr const char *kClassName = "FilterAddressPackageMessage";
};
