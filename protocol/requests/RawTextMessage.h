#pragma once

#include <QString>

#include "protocol/message.h"
#include "protocol/requests/RequestRow.h"

// A request posted as one plain form value, without envelope or session,
// whose reply text is used exactly as it comes.
class RawTextMessage : public message {
 public:
  explicit RawTextMessage(const RequestRow &row) : row_(row) {}

  const RequestRow &row() const { return row_; }

  QString getBusinessCode() const override { return row_.code; }
  // The posted parameter unchanged; a null text when it is missing.
  QString getRequest() override;
  // Keeps the text as it is; no JSON reading, rspInfo stays untouched.
  void parseResponse(const QString &reply) override;

 protected:
  virtual void keepReply(const QString &reply) = 0;

 private:
  const RequestRow &row_;
};
