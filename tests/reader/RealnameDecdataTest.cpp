#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "protocol/Des.h"
#include "reader/RealnameVC.h"

namespace {

// The known answer of single DES: "Now is t" under 0123456789ABCDEF.
const QByteArray kDecdataKey1 = QByteArray::fromHex("0123456789ABCDEF");
const QByteArray kDecdataKey2 = QByteArray::fromHex("FEDCBA9876543210");
const QByteArray kDecdataKnownCipher = QByteArray::fromHex("3FA40E8A984D4815");

void decdataBlock(const QByteArray &key, QByteArray &data, qsizetype offset, bool encrypt) {
  DesKeyPair pair;
  desMakeKeyPair(
      pair, std::span<const std::uint8_t, 8>(reinterpret_cast<const std::uint8_t *>(key.constData()), 8));
  std::span<std::uint8_t, 8> block(reinterpret_cast<std::uint8_t *>(data.data()) + offset, 8);
  if (encrypt) {
    desEncryptBlock(pair, block);
  } else {
    desDecryptBlock(pair, block);
  }
}

// Two-key triple-DES encryption (encipher K1, decipher K2, encipher K1) of
// the whole blocks; a trailing partial block stays as it is.
QByteArray decdataEncrypt(QByteArray data, const QByteArray &key1, const QByteArray &key2) {
  for (qsizetype offset = 0; offset + 8 <= data.size(); offset += 8) {
    decdataBlock(key1, data, offset, true);
    decdataBlock(key2, data, offset, false);
    decdataBlock(key1, data, offset, true);
  }
  return data;
}

TEST(RealnameVCDecdata, DecipheringUndoesTwoKeyTripleDesBlockByBlock) {
  const QByteArray twoKeys = kDecdataKey1 + kDecdataKey2;
  const QByteArray chinese = QStringLiteral("实名返档").toUtf8();  // 12 bytes
  const struct {
    const char *name;
    QByteArray data;
    QByteArray key;
    QString text;
  } cases[] = {
      {"one key twice is single DES", kDecdataKnownCipher, kDecdataKey1 + kDecdataKey1,
       QStringLiteral("Now is t")},
      {"two keys, two blocks", decdataEncrypt("Now is the time!", kDecdataKey1, kDecdataKey2), twoKeys,
       QStringLiteral("Now is the time!")},
      {"a longer key uses its first 16 bytes", decdataEncrypt("Now is the time!", kDecdataKey1, kDecdataKey2),
       twoKeys + "extra", QStringLiteral("Now is the time!")},
      // The partial block's place stays zero, and the zeros are part of the text.
      {"UTF-8 text with a partial block after it",
       decdataEncrypt(chinese.left(8), kDecdataKey1, kDecdataKey2) + chinese.mid(8), twoKeys,
       QString::fromUtf8(chinese.left(8) + QByteArray(4, '\0'))},
      {"shorter than a block", QByteArray("abcde"), twoKeys, QString(5, QChar(0))},
      {"nothing", QByteArray(), twoKeys, QString()},
      {"a key shorter than 16 bytes", kDecdataKnownCipher, kDecdataKey1, QString()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RealnameVC::Decdata_byKey(c.data, c.key), c.text);
  }
}

TEST(RealnameVCDecdata, TheLengthCountsModulo65536) {
  const QByteArray key = kDecdataKey1 + kDecdataKey1;
  // 65536 + 8 bytes: as if 8 long, so only the first block is deciphered.
  QByteArray data;
  while (data.size() < 65536 + 8) data += kDecdataKnownCipher;
  const QString text = RealnameVC::Decdata_byKey(data, key);
  ASSERT_EQ(text.size(), 65536 + 8);
  EXPECT_EQ(text.left(8), QStringLiteral("Now is t"));
  EXPECT_EQ(text.mid(8), QString(65536, QChar(0)));

  // 65536 bytes exactly: as if empty.
  EXPECT_EQ(RealnameVC::Decdata_byKey(data.left(65536), key), QString(65536, QChar(0)));
}

}  // namespace
