#pragma once

#include "protocol/requests/TableRequest.h"

// One page of a product list.
class ProductsMessage : public TableRequest<ProductsMessage> {
 public:
  static constexpr const char *kClassName = "ProductsMessage";
};
