#pragma once

#include "protocol/requests/TableRequest.h"

// Sign-in by password or by key mode (key-mode data travel in "expand").
class ZorVikLoginMessage : public TableRequest<ZorVikLoginMessage> {
 public:
  static constexpr const char *kClassName = "ZorVikLoginMessage";
};
