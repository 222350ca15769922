#pragma once

#include "protocol/requests/TableRequest.h"

// A new evaluation of a product.
class ProductEvaluateMessage : public TableRequest<ProductEvaluateMessage> {
 public:
  static constexpr const char *kClassName = "ProductEvaluateMessage";
};
