#pragma once

#include <QUrl>

// Effects that leave the application: opening an address in another
// application and ending the process. Tests put a recording double in place.
class SystemServices {
 public:
  virtual ~SystemServices() = default;

  virtual bool canOpenURL(const QUrl &url) = 0;
  virtual bool openURL(const QUrl &url) = 0;
  virtual void exitProcess(int status) = 0;

  // The services in use: the real ones unless a double was set.
  static SystemServices &current();
  // Not owned; nullptr restores the real services.
  static void setCurrent(SystemServices *services);
};
