#pragma once

#include <QString>

#include "protocol/requests/RawTextMessage.h"
#include "protocol/requests/TableRequest.h"

// The payment page address of an order (the parameter "order_code"); the
// reply text is that address.
class PaymentUrlMessage : public TableRequest<PaymentUrlMessage, RawTextMessage> {
 public:
  static constexpr const char *kClassName = "PaymentUrlMessage";

  QString paymentUrl;

 protected:
  void keepReply(const QString &reply) override { paymentUrl = reply; }
};
