/*
 * Its kClassName matches a table row that sends "id", "modelId" and "developerId".
 */
#pragma once

#include "protocol/requests/TableRequest.h"

// One product's detail.
class ProductDetail : public TableRequest<ProductDetail> {
 public:
  static constexpr const char *kClassName = "ProductDetail";
};
