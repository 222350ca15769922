#pragma once

#include "protocol/requests/TableRequest.h"

// Creation of an order; keeps what the payment step needs.
class CreateOrderMessage : public TableRequest<CreateOrderMessage> {
 public:
  static constexpr const char *kClassName = "CreateOrderMessage";

  // The server's class of one nested member of the order ("AddrInfo",
  // "ProductInfo", "PayInfo"), which the body names in its "@class".
  static QString memberClassName(const QString &member) {
    return tableRow().serverClassName() + QLatin1Char('$') + member;
  }
};
