#pragma once

#include <QString>
#include <QStringList>

#include "platform/ui/ViewController.h"
#include "shell/ScreenRegistry.h"

// Stands in for a screen of a higher folder, which the shell tests do not
// link; remembers its name.
class NamedScreen : public ViewController {
 public:
  explicit NamedScreen(const QString &name) { setObjectName(name); }

  // A stand-in for every screen the tab frame makes by name.
  static void registerTabRoots() {
    for (const QString &name :
         {QStringLiteral("NewMainSearchVC"), QStringLiteral("MyQlmrVC"), QStringLiteral("SettingVC")}) {
      ScreenRegistry::registerScreen(name, [name] { return new NamedScreen(name); });
    }
  }
};
