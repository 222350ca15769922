#pragma once

#include <QString>

// One generic-password item of the keychain opened by its identifier, with
// the attributes the application reads and writes. Only the account
// attribute is kept (the device key lives there); it is stored as the text
// of the keychain item of the same identifier. An unreachable keychain reads
// as the empty text and a write to it reports false.
class KeychainItemWrapper {
 public:
  // The attribute keys objectForKey and setObject_forKey take.
  static constexpr const char *kSecAttrAccount = "acct";

  // The access group is accepted for the phone's sake; the desktop keychain
  // has none.
  KeychainItemWrapper(const QString &identifier, const QString &accessGroup = QString());

  QString identifier() const { return identifier_; }
  // The attribute's text; the empty text when it was never written, for a
  // key other than the account, and when the keychain cannot be reached.
  QString objectForKey(const QString &key) const;
  // Whether the keychain took it (false for a key other than the account).
  bool setObject_forKey(const QString &value, const QString &key);
  // Empties the item.
  void resetKeychainItem();

 private:
  QString identifier_;
};
