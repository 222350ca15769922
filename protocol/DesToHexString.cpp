#include "protocol/DesToHexString.h"

#include "platform/Log.h"
#include "protocol/DesEcb.h"

namespace {

QByteArray desHexUpToZero(QByteArray bytes) {
  const qsizetype zero = bytes.indexOf('\0');
  if (zero >= 0) bytes.truncate(zero);
  return bytes;
}

QByteArray desHexUtf8UpToZero(const QString &text) { return desHexUpToZero(text.toUtf8()); }

bool desHexDigitsOnly(const QString &text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool digit = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    if (!digit) return false;
  }
  return true;
}

}  // namespace

QString DesToHexString::encrypt_withKey_usePadding(const QString &text, const QString &key, bool usePadding) {
  const QByteArray cipher =
      desEcbEncryptPadded(desHexUtf8UpToZero(text), desHexUtf8UpToZero(key), usePadding);
  if (cipher.isEmpty()) return {};
  const QString hex = QString::fromLatin1(cipher.toHex()).toUpper();
  // Only the length: with the key, the cipher text gives the plain text away.
  Log::info(QStringLiteral("en: %1 hexadecimal digits").arg(hex.size()));
  return hex;
}

QString DesToHexString::decrypt_withKey(const QString &hex, const QString &key) {
  // Read in pairs: an odd last character is no part of the text, whatever it is.
  const QString pairs = hex.left(hex.size() / 2 * 2);
  if (!desHexDigitsOnly(pairs)) return {};
  const QByteArray cipher = QByteArray::fromHex(pairs.toLatin1());
  const QByteArray plain = desEcbDecryptUnpadded(cipher, desHexUtf8UpToZero(key));
  if (plain.isEmpty()) return {};
  const QString text = QString::fromUtf8(desHexUpToZero(plain));
  // Deciphered bytes that end at once (an empty text) are still an answer.
  return text.isNull() ? QString(QLatin1String("")) : text;
}
