#pragma once

#include "protocol/requests/TableRequest.h"

// One page of the message centre.
class GetMsgCenterData : public TableRequest<GetMsgCenterData> {
 public:
  static constexpr const char *kClassName = "GetMsgCenterData";
  // Declared again by this class; the rule is the common one.
  bool isHouTai() const override { return message::isHouTai(); }
};
