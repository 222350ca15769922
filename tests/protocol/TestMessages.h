#pragma once

#include <QString>
#include <QVariantMap>
#include <utility>

#include "protocol/message.h"

// A request of a given business code with a body of the test's choosing,
// parsed like every envelope request.
class EnvelopeTestMessage : public message {
 public:
  EnvelopeTestMessage(QString code, QVariant body) : code_(std::move(code)), body_(std::move(body)) {}
  QString getBusinessCode() const override { return code_; }
  QString getRequest() override { return getRequestJSONFromHeader_withBody({{"bizCode", code_}}, body_); }
  void parseResponse(const QString &reply) override { parse(reply); }

 private:
  QString code_;
  QVariant body_;
};

// A bare-form request: posts one plain value and keeps the reply text.
class PlainTestMessage : public message {
 public:
  explicit PlainTestMessage(QString value) : value_(std::move(value)) {}
  QString getRequest() override { return value_; }
  void parseResponse(const QString &reply) override { replyText = reply; }
  QString replyText;

 private:
  QString value_;
};
