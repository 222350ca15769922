/*
 * Rates a password as Strong, Medium or Weak from its length and from whether it holds upper-case
 * letters, digits and characters of a fixed symbol set; the checks are static and keep no state.
 */
#include "tools/RFPasswordStrength.h"

namespace {
// The set as the registration screen has always counted it: the apostrophe
// twice, and no > , . ? / \ |.
const QString &symbolSet() {
  static const QString symbols = QStringLiteral("`~!@#$%^&*()_+-={}[]:\";'<'");
  return symbols;
}
}  // namespace

int RFPasswordStrength::checkPasswordStrengthWithPassword(const QString &password) {
  // Length counts 16-bit units, so six characters are Weak whatever they contain.
  if (password.size() < 7) return Weak;
  const bool upper = countUppercaseLetters(password) > 0;
  // Thirteen characters are needed for Strong: a 12-character password with all three kinds is
  // still Medium.
  if (password.size() >= 13 && upper && countNumbers(password) > 0 && countSymbols(password) > 0)
    return Strong;
  return upper ? Medium : Weak;
}

int RFPasswordStrength::countUppercaseLetters(const QString &text) {
  int count = 0;
  for (const QChar c : text) {
    // Title-case letters count as upper case here too.
    if (c.category() == QChar::Letter_Uppercase || c.category() == QChar::Letter_Titlecase) ++count;
  }
  return count;
}

int RFPasswordStrength::countNumbers(const QString &text) {
  for (const QChar c : text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return 1;
  }
  return 0;
}

int RFPasswordStrength::countSymbols(const QString &text) {
  for (const QChar c : text) {
    if (symbolSet().contains(c)) return 1;
  }
  return 0;
}
