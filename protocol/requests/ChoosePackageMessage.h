#pragma once

#include "protocol/requests/TableRequest.h"

// The contract packages of a product.
class ChoosePackageMessage : public TableRequest<ChoosePackageMessage> {
 public:
  static constexpr const char *kClassName = "ChoosePackageMessage";
};
