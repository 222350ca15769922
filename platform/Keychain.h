#pragma once

#include <QString>
#include <functional>
#include <optional>

class QObject;

// Small secrets (the agent's password, the device key) kept in the system's
// secret store (Secret Service over D-Bus). Calls wait for the store, but never
// longer than the time-out; an unreachable store reads as empty and refuses
// writes. Tests may switch to a store in memory.
class Keychain {
 public:
  // The service name under which the items are kept.
  static QString serviceName() { return QStringLiteral("salesapp"); }

  // Whether a Secret Service answers on the session bus.
  static bool isAvailable();

  // The item's text; nothing when it is absent or the store cannot be reached.
  static std::optional<QString> readItem(const QString &item);
  // The same, answered later on the main thread without turning a nested
  // event loop; nothing is answered once the context object is gone.
  using ReadAnswer = std::function<void(std::optional<QString>)>;
  static void readItemLater(const QString &item, QObject *context, ReadAnswer answer);
  static bool writeItem(const QString &item, const QString &value);
  static bool removeItem(const QString &item);

  // Keeps items in this process only (tests of code that reads the keychain).
  static void useMemoryStore(bool inMemory);
  // Acts as a store that cannot be reached: reads are empty, writes and
  // removals refused (tests of code that must carry on without one).
  static void useUnreachableStore(bool unreachable);
  static void setTimeoutMs(int ms);
};
