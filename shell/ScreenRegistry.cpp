#include "shell/ScreenRegistry.h"

#include <QHash>

#include "platform/ui/ViewController.h"

namespace {
QHash<QString, ScreenRegistry::Factory> &factories() {
  static QHash<QString, ScreenRegistry::Factory> map;
  return map;
}
}  // namespace

void ScreenRegistry::registerScreen(const QString &name, Factory factory) {
  factories().insert(name, std::move(factory));
}

ViewController *ScreenRegistry::create(const QString &name) {
  const auto it = factories().constFind(name);
  return it == factories().constEnd() ? nullptr : (*it)();
}

bool ScreenRegistry::contains(const QString &name) { return factories().contains(name); }
