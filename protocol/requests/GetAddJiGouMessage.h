/*
 * Its kClassName matches a table row that sends "sessionId" and "jgid" under "q0014".
 */
#pragma once

#include "protocol/requests/TableRequest.h"

// Joining an organisation.
class GetAddJiGouMessage : public TableRequest<GetAddJiGouMessage> {
 public:
  static constexpr const char *kClassName = "GetAddJiGouMessage";
};
