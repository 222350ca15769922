#pragma once

#include <QString>

// Facts about the running application.
class AppInfo {
 public:
  // The application's version as set on the application object, else the
  // version this build was made with.
  static QString buildVersion();
};
