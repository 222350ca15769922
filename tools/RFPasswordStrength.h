#pragma once

#include <QString>

// The strength shown while an agent picks a password at registration.
class RFPasswordStrength {
 public:
  enum Strength : int { Strong = 0, Medium = 1, Weak = 2 };

  // Strong only from 13 characters with an upper-case letter, a digit and a
  // symbol; medium with an upper-case letter; weak otherwise or below 7.
  static int checkPasswordStrengthWithPassword(const QString &password);
  // Upper-case letters among the 16-bit units.
  static int countUppercaseLetters(const QString &text);
  // 1 when there is a digit, else 0.
  static int countNumbers(const QString &text);
  // 1 when there is a character of the symbol set, else 0.
  static int countSymbols(const QString &text);
};
