#pragma once

// The number on the application's icon. The desktop has no icon badge: the
// number is kept and each change recorded in OutsideServiceLog
// ("application.setApplicationIconBadgeNumber").
class ApplicationBadge {
 public:
  static int applicationIconBadgeNumber();
  static void setApplicationIconBadgeNumber(int number);
};
