/*
 * Its kClassName matches a table row that sends "userCode" and "userType" as "c0005".
 */
#pragma once

#include "protocol/requests/TableRequest.h"

// The agent's information.
class InfoMessage : public TableRequest<InfoMessage> {
 public:
  static constexpr const char *kClassName = "InfoMessage";
};
