/*
 * Maps the account attribute onto the Keychain item named by the identifier; every other key reads
 * empty and refuses writes.
 */
#include "platform/KeychainItemWrapper.h"

#include "platform/Keychain.h"

KeychainItemWrapper::KeychainItemWrapper(const QString &identifier, const QString &accessGroup)
    : identifier_(identifier) {
  Q_UNUSED(accessGroup);
}

QString KeychainItemWrapper::objectForKey(const QString &key) const {
  if (key != QLatin1String(kSecAttrAccount)) return QString();
  return Keychain::readItem(identifier_).value_or(QString());
}

bool KeychainItemWrapper::setObject_forKey(const QString &value, const QString &key) {
  if (key != QLatin1String(kSecAttrAccount)) return false;
  return Keychain::writeItem(identifier_, value);
}

// The removal's result is dropped.
void KeychainItemWrapper::resetKeychainItem() { Keychain::removeItem(identifier_); }
