// Hexadecimal text and DES under keys of any length: the reader's and the SIM's
// hexadecimal helpers, the DES block functions and two-key triple DES (the
// real-name record), DES in ECB mode and its hexadecimal text front end (the
// message cipher). Nothing may crash, hang, leak or read past a buffer, and
// every round trip the functions promise must hold.
//
// Input: the first byte is the key's length (0 to 31), the second byte's bit 0
// the padding flag; then the key, then the data.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/Log.h"
#include "protocol/Des.h"
#include "protocol/DesEcb.h"
#include "protocol/DesToHexString.h"
#include "protocol/message.h"
#include "reader/BleTool.h"
#include "reader/RealnameVC.h"
#include "reader/SimCodec.h"

namespace {

constexpr qsizetype kBlock = 8;

[[noreturn]] void hexDesFail(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

const std::uint8_t *bytesOf(const QByteArray &bytes) {
  return reinterpret_cast<const std::uint8_t *>(bytes.constData());
}
std::uint8_t *bytesOf(QByteArray &bytes) { return reinterpret_cast<std::uint8_t *>(bytes.data()); }

QByteArray upToZero(QByteArray bytes) {
  const qsizetype zero = bytes.indexOf('\0');
  if (zero >= 0) bytes.truncate(zero);
  return bytes;
}

// Hexadecimal text to bytes and back, in every form the reader's helper reads.
void checkHexHelpers(const QByteArray &data) {
  const QString asText = QString::fromLatin1(data);
  if (const auto read = BleTool::stringToByte(asText)) {
    QString digits = asText;
    digits.remove(u' ').remove(u'<').remove(u'>');
    if (QString::fromLatin1(read->toHex()) != digits.toLower()) hexDesFail("stringToByte read other digits");
  }
  BleTool::stringToByte(QString::fromUtf8(data));

  const QByteArray hex = data.toHex();
  // As the platform prints bytes: "<0a1b2c3d 4e5f>", in either case.
  QByteArray printed = "<";
  for (qsizetype i = 0; i < hex.size(); i += 8) printed += (i == 0 ? "" : " ") + hex.mid(i, 8);
  printed += ">";
  for (const QByteArray &form : {hex, hex.toUpper(), printed}) {
    if (BleTool::stringToByte(QString::fromLatin1(form)) != data) hexDesFail("stringToByte lost bytes");
  }

  const QString swapped = SimCodec::writtenOut(data);
  const QByteArray upper = hex.toUpper();
  if (swapped.size() != upper.size()) hexDesFail("writtenOut has the wrong length");
  for (qsizetype i = 0; i < upper.size(); i += 2) {
    if (swapped[i] != QLatin1Char(upper[i + 1]) || swapped[i + 1] != QLatin1Char(upper[i]))
      hexDesFail("writtenOut does not swap the nibbles");
  }
}

// The block functions against nettle's DES (behind the ECB functions), both
// ways, and triple DES against three single passes.
void checkBlocks(const QByteArray &key, const QByteArray &data) {
  const qsizetype whole = data.size() / kBlock * kBlock;
  if (key.size() >= kBlock) {
    DesKeyPair pair;
    desMakeKeyPair(pair, std::span<const std::uint8_t, 8>(bytesOf(key), 8));
    const QByteArray reference = desEcbEncryptPadded(data.left(whole), key, false).left(whole);
    for (qsizetype at = 0; at < whole; at += kBlock) {
      QByteArray block = data.mid(at, kBlock);
      desEncryptBlock(pair, std::span<std::uint8_t, 8>(bytesOf(block), 8));
      if (block != reference.mid(at, kBlock)) hexDesFail("desEncryptBlock differs from nettle");
      desDecryptBlock(pair, std::span<std::uint8_t, 8>(bytesOf(block), 8));
      if (block != data.mid(at, kBlock)) hexDesFail("desDecryptBlock does not undo desEncryptBlock");
    }
  }

  RealnameVC::Decdata_byKey(data, key);
  if (key.size() < kBlock) return;
  // Two keys from the input; with fewer than 16 bytes, K1 twice, which is
  // single DES.
  const QByteArray keys = key.size() >= 2 * kBlock ? key.left(2 * kBlock) : key.left(kBlock).repeated(2);
  DesKeyPair k1;
  DesKeyPair k2;
  desMakeKeyPair(k1, std::span<const std::uint8_t, 8>(bytesOf(keys), 8));
  desMakeKeyPair(k2, std::span<const std::uint8_t, 8>(bytesOf(keys) + 8, 8));
  QByteArray cipher = data;
  for (qsizetype at = 0; at < whole; at += kBlock) {
    std::span<std::uint8_t, 8> block(bytesOf(cipher) + at, 8);
    desEncryptBlock(k1, block);
    desDecryptBlock(k2, block);
    desEncryptBlock(k1, block);
  }
  const std::span<const std::uint8_t, 16> tripleKey(bytesOf(keys), 16);
  QByteArray plain(data.size(), '\x5a');
  tripleDesDecrypt(bytesOf(cipher), bytesOf(plain), static_cast<std::size_t>(data.size()), tripleKey);
  if (plain.left(whole) != data.left(whole)) hexDesFail("tripleDesDecrypt does not undo triple encryption");
  if (plain.mid(whole) != QByteArray(data.size() - whole, '\x5a'))
    hexDesFail("tripleDesDecrypt wrote past the whole blocks");
  tripleDesDecrypt(bytesOf(cipher), bytesOf(cipher), static_cast<std::size_t>(data.size()), tripleKey);
  if (cipher.left(whole) != data.left(whole)) hexDesFail("tripleDesDecrypt in place differs");
  if (keys.left(kBlock) == keys.mid(kBlock)) {
    QByteArray single = desEcbEncryptPadded(data.left(whole), keys.left(kBlock), false).left(whole);
    tripleDesDecrypt(bytesOf(single), bytesOf(single), static_cast<std::size_t>(whole), tripleKey);
    if (single != data.left(whole)) hexDesFail("triple DES with K1 = K2 is not single DES");
  }
}

// ECB with and without padding, and the bytes it reads back.
void checkEcb(const QByteArray &key, const QByteArray &data) {
  desEcbDecryptUnpadded(data, key);
  for (const bool padding : {true, false}) {
    const QByteArray cipher = desEcbEncryptPadded(data, key, padding);
    if (key.size() < kBlock) {
      if (!cipher.isEmpty()) hexDesFail("a short key enciphered");
      continue;
    }
    const qsizetype whole = data.size() / kBlock * kBlock;
    if (cipher.size() != whole + kBlock) hexDesFail("the cipher text is not one block longer");
    // Padding comes off; the zero block after whole blocks, and the zeros
    // without padding, stay.
    QByteArray expected = data;
    if (!padding || data.size() == whole) expected.append(QByteArray(whole + kBlock - data.size(), '\0'));
    if (desEcbDecryptUnpadded(cipher, key) != expected) hexDesFail("ECB does not read back");
  }
}

// The hexadecimal text cipher, under the input's key and under the message
// key of the configuration.
void checkTextCipher(const QByteArray &key, const QByteArray &data, bool padding) {
  const QString text = QString::fromUtf8(data);
  const QString keyText = QString::fromUtf8(key);
  DesToHexString::decrypt_withKey(QString::fromLatin1(data), keyText);
  DesToHexString::decrypt_withKey(text, keyText);

  const QString hex = DesToHexString::encrypt_withKey_usePadding(text, keyText, padding);
  const QByteArray plainBytes = upToZero(text.toUtf8());
  if (upToZero(keyText.toUtf8()).size() < kBlock) {
    if (!hex.isNull()) hexDesFail("a short key text enciphered");
    return;
  }
  if (hex.size() != (plainBytes.size() / kBlock + 1) * kBlock * 2)
    hexDesFail("the hex text has the wrong length");
  for (const QChar c : hex) {
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) hexDesFail("not upper-case hexadecimal");
  }
  if (!padding) return;
  const QString expected = QString::fromUtf8(plainBytes);
  for (const QString &form : {hex, hex.toLower()}) {
    if (DesToHexString::decrypt_withKey(form, keyText) != expected)
      hexDesFail("the hex text does not read back");
  }

  QString withoutLineFeeds = text;
  withoutLineFeeds.remove(u'\n');
  const QString configured = message::hexStringDes_withEncrypt(text, true);
  if (message::hexStringDes_withEncrypt(configured, false) !=
      QString::fromUtf8(upToZero(withoutLineFeeds.toUtf8())))
    hexDesFail("the message cipher does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Every encryption logs a line; the fuzzer's own output is what counts.
  Log::setSink([](const QString &) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  const qsizetype keyLength = bytes.isEmpty() ? 0 : static_cast<std::uint8_t>(bytes[0]) % 32;
  const bool padding = bytes.size() < 2 || (static_cast<std::uint8_t>(bytes[1]) & 1) != 0;
  const QByteArray key = bytes.mid(2, keyLength);
  const QByteArray rest = bytes.mid(2 + keyLength);
  checkHexHelpers(rest);
  checkBlocks(key, rest);
  checkEcb(key, rest);
  checkTextCipher(key, rest, padding);
  return 0;
}
