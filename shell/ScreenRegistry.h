#pragma once

#include <QString>
#include <functional>

class ViewController;

// Screens of the folders above the shell, made by name: the shell builds
// the tab frame from them without including those folders. Each folder
// registers its screens once at start-up.
class ScreenRegistry {
 public:
  using Factory = std::function<ViewController *()>;
  using MissingScreenHandler = std::function<void(const QString &name)>;

  static void registerScreen(const QString &name, Factory factory);
  // A new screen of that name. For a name nobody registered: an error line
  // in the log, the missing-screen handler, and nullptr (the caller shows
  // nothing).
  static ViewController *create(const QString &name);
  static bool contains(const QString &name);

  // Told of every name create() does not know; tests make it a failure.
  // Empty (the default): the log line alone.
  static void setMissingScreenHandler(MissingScreenHandler handler);
};
