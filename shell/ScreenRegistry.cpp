/*
 * Keeps one process-wide table from name to factory, plus an optional handler for names that are
 * missing. Argument-less factories are wrapped to ignore the map, so create() always calls through
 * an ArgumentFactory.
 */
#include "shell/ScreenRegistry.h"

#include <QHash>

#include "platform/Log.h"
#include "platform/ui/ViewController.h"

namespace {
// The table and the handler are function-local statics, so registrations made during other static
// initialisation find them already built.
QHash<QString, ScreenRegistry::ArgumentFactory> &screenRegistryFactories() {
  static QHash<QString, ScreenRegistry::ArgumentFactory> map;
  return map;
}

ScreenRegistry::MissingScreenHandler &screenRegistryMissingHandler() {
  static ScreenRegistry::MissingScreenHandler handler;
  return handler;
}
}  // namespace

void ScreenRegistry::registerScreen(const QString &name, Factory factory) {
  // The wrapper drops the argument map and calls the plain factory.
  registerScreen(name,
                 ArgumentFactory([factory = std::move(factory)](const QVariantMap &) { return factory(); }));
}

void ScreenRegistry::registerScreen(const QString &name, ArgumentFactory factory) {
  // QHash::insert overwrites an existing name, so the later registration wins.
  screenRegistryFactories().insert(name, std::move(factory));
}

void ScreenRegistry::unregisterScreen(const QString &name) { screenRegistryFactories().remove(name); }

ViewController *ScreenRegistry::create(const QString &name) { return create(name, QVariantMap()); }

ViewController *ScreenRegistry::create(const QString &name, const QVariantMap &arguments) {
  const auto it = screenRegistryFactories().constFind(name);
  if (it != screenRegistryFactories().constEnd()) {
    // A copy: the factory may register screens itself.
    const ArgumentFactory factory = *it;
    return factory(arguments);
  }
  // A missing name always logs, then calls the handler only if one is set, and always returns
  // nullptr.
  Log::info(QStringLiteral("error: screen %1 is not registered").arg(name));
  if (screenRegistryMissingHandler()) {
    screenRegistryMissingHandler()(name);
  }
  return nullptr;
}

bool ScreenRegistry::contains(const QString &name) { return screenRegistryFactories().contains(name); }

void ScreenRegistry::setMissingScreenHandler(MissingScreenHandler handler) {
  screenRegistryMissingHandler() = std::move(handler);
}
