#pragma once

#include "protocol/requests/TableRequest.h"

// Upload of a crash report text.
class BaoCuoMessage : public TableRequest<BaoCuoMessage> {
 public:
  static constexpr const char *kClassName = "BaoCuoMessage";
};
