#pragma once

#include "protocol/requests/TableRequest.h"

// The groups of the search page.
class GetSearchInfoMessage : public TableRequest<GetSearchInfoMessage> {
 public:
  static constexpr const char *kClassName = "GetSearchInfoMessage";
  // Declared again by this class; the rule is the common one.
  bool isHouTai() const override { return message::isHouTai(); }
};
