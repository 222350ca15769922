#pragma once

#include "protocol/message.h"

// An envelope request as the request classes make them: a header with the
// business code and a body dictionary; the reply is parsed as an envelope.
class BenchRequest : public message {
 public:
  explicit BenchRequest(QVariantMap body = {}) : body_(std::move(body)) {}

  QString getBusinessCode() const override { return QStringLiteral("c0003"); }
  QString getRequest() override {
    return getRequestJSONFromHeader_withBody({{QStringLiteral("bizCode"), getBusinessCode()}}, body_);
  }
  void parseResponse(const QString &reply) override { parse(reply); }

 private:
  QVariantMap body_;
};
