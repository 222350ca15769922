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

  static void registerScreen(const QString &name, Factory factory);
  // A new screen of that name; nullptr when none is registered.
  static ViewController *create(const QString &name);
  static bool contains(const QString &name);
};
