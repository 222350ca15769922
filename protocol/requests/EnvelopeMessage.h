#pragma once

#include <QString>
#include <QVariant>

#include "protocol/message.h"
#include "protocol/requests/RequestRow.h"

// A request sent as a JSON envelope. Its row says which body members it
// sends, where their values come from and which reply keys it keeps.
class EnvelopeMessage : public message {
 public:
  explicit EnvelopeMessage(const RequestRow &row) : row_(row) {}

  const RequestRow &row() const { return row_; }

  QString getBusinessCode() const override { return row_.code; }
  QString getRequest() override;
  void parseResponse(const QString &reply) override { parse(reply); }
  void parseOther() override;
  // Narrows the reply body to the kept keys, when it holds any of them.
  void parseMessage() override;

  // The body made from requestInfo: every listed member, JSON null where the
  // parameter is missing; an invalid QVariant for a request without a body.
  QVariant requestBody() const;

 private:
  QVariant parameterOrNull(const QString &key) const;

  const RequestRow &row_;
};
