#pragma once

#include "protocol/requests/TableRequest.h"

// The cities or counties of a province or city, kept under "areas".
class ChooseAreaMessage : public TableRequest<ChooseAreaMessage> {
 public:
  static constexpr const char *kClassName = "ChooseAreaMessage";
};
