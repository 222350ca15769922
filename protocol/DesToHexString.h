#pragma once

#include <QString>

// The DES text cipher: cipher bytes written as upper-case hexadecimal. Texts
// and keys are taken as UTF-8, each up to its first zero character; the key's
// first 8 bytes are the DES key. Bad input (a key shorter than 8 bytes, a
// character that is not a hexadecimal digit, less than one block of cipher
// text) gives a null text.
class DesToHexString {
 public:
  static QString encrypt_withKey_usePadding(const QString &text, const QString &key, bool usePadding);
  // Reads upper- or lower-case digits; an odd last digit is ignored. The plain
  // text ends at its first zero byte.
  static QString decrypt_withKey(const QString &hex, const QString &key);
};
