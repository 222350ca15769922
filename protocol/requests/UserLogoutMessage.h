/*
 * Binds the logout request to its request-table row through kClassName.
 */
#pragma once

#include "protocol/requests/TableRequest.h"

// Logout of the session.
class UserLogoutMessage : public TableRequest<UserLogoutMessage> {
 public:
  static constexpr const char *kClassName = "UserLogoutMessage";
};
