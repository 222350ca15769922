#include "shell/ScreenRegistry.h"

#include <QHash>

#include "platform/Log.h"
#include "platform/ui/ViewController.h"

namespace {
QHash<QString, ScreenRegistry::Factory> &factories() {
  static QHash<QString, ScreenRegistry::Factory> map;
  return map;
}

ScreenRegistry::MissingScreenHandler &missingScreenHandler() {
  static ScreenRegistry::MissingScreenHandler handler;
  return handler;
}
}  // namespace

void ScreenRegistry::registerScreen(const QString &name, Factory factory) {
  factories().insert(name, std::move(factory));
}

ViewController *ScreenRegistry::create(const QString &name) {
  const auto it = factories().constFind(name);
  if (it != factories().constEnd()) {
    return (*it)();
  }
  Log::info(QStringLiteral("error: screen %1 is not registered").arg(name));
  if (missingScreenHandler()) {
    missingScreenHandler()(name);
  }
  return nullptr;
}

bool ScreenRegistry::contains(const QString &name) { return factories().contains(name); }

void ScreenRegistry::setMissingScreenHandler(MissingScreenHandler handler) {
  missingScreenHandler() = std::move(handler);
}
