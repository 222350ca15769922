#pragma once

#include "protocol/requests/TableRequest.h"

// The home page's list of modules; sends no body and keeps "datas".
class MainPageMessage : public TableRequest<MainPageMessage> {
 public:
  static constexpr const char *kClassName = "MainPageMessage";
};
