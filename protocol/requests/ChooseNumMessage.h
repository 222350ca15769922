#pragma once

#include "protocol/requests/TableRequest.h"

// One page of selectable phone numbers.
class ChooseNumMessage : public TableRequest<ChooseNumMessage> {
 public:
  static constexpr const char *kClassName = "ChooseNumMessage";
};
