#pragma once

#include "protocol/requests/TableRequest.h"

// Creation of an order; keeps what the payment step needs.
class CreateOrderMessage : public TableRequest<CreateOrderMessage> {
 public:
  static constexpr const char *kClassName = "CreateOrderMessage";
};
