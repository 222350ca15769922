#pragma once

#include "protocol/requests/TableRequest.h"

// The converged-broadband package code of the chosen campus packages.
class GetRHKDcodeMessage : public TableRequest<GetRHKDcodeMessage> {
 public:
  static constexpr const char *kClassName = "GetRHKDcodeMessage";
};
