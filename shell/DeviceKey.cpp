/*
 * Reads the device key from the keychain item, or makes a new key and stores it there. The key
 * made is returned even when the store fails.
 */
#include "shell/DeviceKey.h"

#include "platform/KeychainItemWrapper.h"
#include "platform/Log.h"
#include "tools/ComponentsFactory.h"

QString deviceKey() {
  KeychainItemWrapper item(QStringLiteral("UUID"));
  const QString stored = item.objectForKey(QLatin1String(KeychainItemWrapper::kSecAttrAccount));
  if (!stored.isEmpty()) return stored;
  const QString made = ComponentsFactory::getUUID();
  if (!item.setObject_forKey(made, QLatin1String(KeychainItemWrapper::kSecAttrAccount))) {
    Log::info(QStringLiteral("device key: the keychain did not take the key; it serves this time only"));
  }
  return made;
}
