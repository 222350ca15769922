#pragma once

#include "protocol/requests/TableRequest.h"

// Campus work-order query.
class SchoolBandMessage : public TableRequest<SchoolBandMessage> {
 public:
  static constexpr const char *kClassName = "SchoolBandMessage";
  // Declared again by this class; the rule is the common one.
  bool isHouTai() const override { return message::isHouTai(); }
};
