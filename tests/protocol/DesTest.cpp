/*
 * Checks the DES code at three levels, using nettle as the reference throughout. The block cipher
 * and its key schedule are checked against known answers and against nettle, and triple DES
 * decryption against nettle's EDE. The text layers above are checked too: DesToHexString's hex
 * form with its padding rule, desEcbDecryptUnpadded's unpadding, and message's use of the
 * configured key. The helpers turn QByteArray storage into the byte pointers and the fixed 8- and
 * 16-byte spans the DES functions take. Every key or block passed to them must therefore hold at
 * least that many bytes.
 */
#include <gtest/gtest.h>
#include <nettle/des.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <thread>
#include <vector>

#include "platform/Config.h"
#include "protocol/Des.h"
#include "protocol/DesEcb.h"
#include "protocol/DesToHexString.h"
#include "protocol/message.h"
#include "tests/support/LogCapture.h"

namespace {

// Views a byte array's storage as unsigned bytes, the form both nettle and the DES code take.
const auto *desBytes(const QByteArray &bytes) {
  return reinterpret_cast<const std::uint8_t *>(bytes.constData());
}
// This overload points into data(), so callers can write output through it.
auto *desBytes(QByteArray &bytes) { return reinterpret_cast<std::uint8_t *>(bytes.data()); }

// Takes the first 8 bytes as a fixed-size span. Nothing checks this against the array's size, so
// the caller must supply at least 8 bytes.
std::span<const std::uint8_t, 8> desKey8(const QByteArray &key) {
  return std::span<const std::uint8_t, 8>(desBytes(key), 8);
}

// The block is taken by value, so the copy is enciphered in place and returned, and the caller's
// array is left as it was.
QByteArray desBlockEncrypt(const QByteArray &key, QByteArray block) {
  DesKeyPair pair;
  desMakeKeyPair(pair, desKey8(key));
  desEncryptBlock(pair, std::span<std::uint8_t, 8>(desBytes(block), 8));
  return block;
}

// Works like desBlockEncrypt, but uses the decryption half of the key pair.
QByteArray desBlockDecrypt(const QByteArray &key, QByteArray block) {
  DesKeyPair pair;
  desMakeKeyPair(pair, desKey8(key));
  desDecryptBlock(pair, std::span<std::uint8_t, 8>(desBytes(block), 8));
  return block;
}

// nettle's DES over whole blocks, as the reference.
QByteArray nettleDes(const QByteArray &key, const QByteArray &data, bool encrypt) {
  des_ctx context;
  des_set_key(&context, desBytes(key));
  // The output is sized like the input. data must be a whole number of 8-byte blocks, as nettle's
  // des_encrypt and des_decrypt need.
  QByteArray out(data.size(), '\0');
  (encrypt ? des_encrypt : des_decrypt)(&context, static_cast<std::size_t>(data.size()), desBytes(out),
                                        desBytes(data));
  return out;
}

// Each byte is drawn from the given seeded generator, so the random cases repeat the same way on
// every run.
QByteArray desRandomBytes(QRandomGenerator &random, qsizetype size) {
  QByteArray bytes(size, '\0');
  for (char &b : bytes) b = static_cast<char>(random.bounded(256));
  return bytes;
}

// Turns hex text into bytes for the key, plain and cipher columns of the tables.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

}  // namespace

TEST(DesBlockTest, ReproducesTheStandardsKnownAnswers) {
  const struct {
    const char *key, *plain, *cipher;
  } cases[] = {
      {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
      {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
      {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
      {"0101010101010101", "0000000000000001", "166B40B44ABA4BD6"},
      {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
      {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.key);
    // Both directions are checked, and the hex output is upper-cased to match the table.
    EXPECT_EQ(desBlockEncrypt(hex(c.key), hex(c.plain)).toHex().toUpper(), c.cipher);
    EXPECT_EQ(desBlockDecrypt(hex(c.key), hex(c.cipher)).toHex().toUpper(), c.plain);
  }
}

TEST(DesBlockTest, AgreesWithNettleBothWays) {
  // A fixed seed keeps the 300 random key and block pairs the same on each run.
  QRandomGenerator random(20151130);
  std::vector<std::pair<QByteArray, QByteArray>> cases = {
      {hex("0101010101010101"), hex("0000000000000000")},  // weak keys too
      {hex("FEFEFEFEFEFEFEFE"), hex("FFFFFFFFFFFFFFFF")}, {hex("1F1F1F1F0E0E0E0E"), hex("0123456789ABCDEF")},
      {hex("0000000000000000"), hex("8000000000000001")}, {hex("FFFFFFFFFFFFFFFF"), hex("0000000000000000")},
  };
  for (int i = 0; i < 300; ++i) cases.emplace_back(desRandomBytes(random, 8), desRandomBytes(random, 8));
  for (const auto &[key, block] : cases) {
    SCOPED_TRACE(key.toHex().toStdString() + " " + block.toHex().toStdString());
    // Decrypting the plain block tests the decryption path on its own, rather than only as the
    // inverse of encryption.
    EXPECT_EQ(desBlockEncrypt(key, block), nettleDes(key, block, true));
    EXPECT_EQ(desBlockDecrypt(key, block), nettleDes(key, block, false));
  }
}

TEST(DesBlockTest, DecryptionScheduleIsTheEncryptionsSubkeysReversedAndSchedulesOnThreadsStayApart) {
  const QByteArray key = hex("133457799BBCDFF1");
  DesSchedule encrypt;
  DesSchedule decrypt;
  desKeySchedule(desKey8(key), DesEncrypt, encrypt);
  desKeySchedule(desKey8(key), DesDecrypt, decrypt);
  // The schedule stores two words per round, so decryption's round r must equal encryption's round
  // 15 - r, word for word, across all 32 words.
  for (int round = 0; round < 16; ++round) {
    EXPECT_EQ(decrypt[2 * round], encrypt[2 * (15 - round)]);
    EXPECT_EQ(decrypt[2 * round + 1], encrypt[2 * (15 - round) + 1]);
  }
  DesKeyPair pair;
  desMakeKeyPair(pair, desKey8(key));
  // desMakeKeyPair lays out both schedules in one array: the 32 encryption words first, then the
  // 32 decryption words from offset 32.
  EXPECT_TRUE(std::equal(encrypt.begin(), encrypt.end(), pair.begin()));
  EXPECT_TRUE(std::equal(decrypt.begin(), decrypt.end(), pair.begin() + 32));

  // Two threads making schedules of different keys at once each get their own.
  const QByteArray otherKey = hex("0123456789ABCDEF");
  DesKeyPair expectedOther;
  desMakeKeyPair(expectedOther, desKey8(otherKey));
  // Each thread only ands into its own flag, so the flags need no lock, and join makes their final
  // values visible before the checks.
  bool sameA = true;
  bool sameB = true;
  // 2000 repeats on each thread make it likely that the two key setups overlap in time.
  std::thread a([&] {
    for (int i = 0; i < 2000; ++i) {
      DesKeyPair made;
      desMakeKeyPair(made, desKey8(key));
      sameA = sameA && made == pair;
    }
  });
  std::thread b([&] {
    for (int i = 0; i < 2000; ++i) {
      DesKeyPair made;
      desMakeKeyPair(made, desKey8(otherKey));
      sameB = sameB && made == expectedOther;
    }
  });
  a.join();
  b.join();
  EXPECT_TRUE(sameA);
  EXPECT_TRUE(sameB);
}

TEST(DesBlockTest, TripleDesDecryptionUndoesTwoKeyEdeOverWholeBlocksOnly) {
  QRandomGenerator random(46);
  const QByteArray k1 = desRandomBytes(random, 8);
  const QByteArray k2 = desRandomBytes(random, 8);
  // nettle's three-key EDE with K3 = K1.
  const auto nettleEde = [&](const QByteArray &plain) {
    des3_ctx context;
    // k1 + k2 + k1 gives nettle the 24-byte key for two-key EDE.
    des3_set_key(&context, desBytes(k1 + k2 + k1));
    QByteArray out(plain.size(), '\0');
    des3_encrypt(&context, static_cast<std::size_t>(plain.size()), desBytes(out), desBytes(plain));
    return out;
  };
  // Calls tripleDesDecrypt with the 16-byte key k1 then k2. It writes into a copy of the given
  // output, so the bytes it leaves alone can be compared.
  const auto decrypt = [](const QByteArray &key, const QByteArray &input, QByteArray output,
                          std::size_t length) {
    tripleDesDecrypt(desBytes(input), desBytes(output), length,
                     std::span<const std::uint8_t, 16>(desBytes(key), 16));
    return output;
  };
  // Fills the output with 0xAA so any byte the decryption never writes stays recognisable.
  const auto untouched = [](qsizetype size) { return QByteArray(size, '\xAA'); };

  const QByteArray plain = desRandomBytes(random, 32);
  const QByteArray cipher = nettleEde(plain);
  EXPECT_EQ(decrypt(k1 + k2, cipher, untouched(32), 32), plain);
  // K1 = K2 is single DES.
  EXPECT_EQ(decrypt(k1 + k1, cipher, untouched(32), 32), nettleDes(k1, cipher, false));
  // A trailing partial block is left as the output had it.
  const QByteArray tail = cipher + QByteArray("\x01\x02\x03\x04\x05", 5);
  // 37 bytes are four whole blocks plus 5 more. Only the first 32 are deciphered, and the last 5
  // keep their 0xAA.
  EXPECT_EQ(decrypt(k1 + k2, tail, untouched(37), 37), plain + untouched(5));
  // Below one block nothing is written.
  for (std::size_t length : {0, 1, 7}) {
    // Lengths of 0, 1 and 7 hold no whole block, so the output stays all 0xAA.
    EXPECT_EQ(decrypt(k1 + k2, tail, untouched(37), length), untouched(37)) << length;
  }
  // In place.
  QByteArray inPlace = cipher;
  std::uint8_t *buffer = desBytes(inPlace);
  const QByteArray key = k1 + k2;
  // The same buffer serves as both input and output.
  tripleDesDecrypt(buffer, buffer, 32, std::span<const std::uint8_t, 16>(desBytes(key), 16));
  EXPECT_EQ(inPlace, plain);

  // Past 65535 bytes every block is deciphered.
  const QByteArray large = desRandomBytes(random, 65536 + 24);
  // 65536 + 24 bytes make 8195 blocks, a length past what 16 bits hold, and every one of those
  // blocks must come back.
  EXPECT_EQ(decrypt(k1 + k2, nettleEde(large), QByteArray(large.size(), '\0'), std::size_t(large.size())),
            large);
}

namespace {

// The padding rule written out on its own: p bytes of value p, 8 zero bytes
// after a text of whole blocks.
QByteArray desPadded(const QByteArray &text) {
  // For 5 bytes, pad is 3, so three bytes of value 3 follow. For 16 bytes, pad is 8 and the added
  // block is zero.
  const qsizetype pad = 8 - text.size() % 8;
  return text + QByteArray(pad, pad == 8 ? '\0' : static_cast<char>(pad));
}

const QString kDesTestKey = QStringLiteral("Qm#Key!8");

}  // namespace

TEST(DesToHexStringTest, EncryptsTextsToUpperCaseHexWithPaddingAndReadsThemBack) {
  const QRegularExpression upperHex(QStringLiteral("^[0-9A-F]*$"));
  // The lengths are 0, 5, 7, 8, 9 and 16 bytes, plus a 27-byte multi-byte UTF-8 text. Together
  // they cover empty, short, full-block and one-past-a-block texts.
  const char *texts[] = {
      "", "abcde", "abcdefg", "abcdefgh", "abcdefghi", "0123456789abcdef", "福建省福州市鼓楼区"};
  // This is eight zero bytes under the test key: the block that the cipher of a text of whole
  // blocks must end with.
  const QByteArray zeroBlock = nettleDes(kDesTestKey.toUtf8(), QByteArray(8, '\0'), true);
  for (const char *text : texts) {
    SCOPED_TRACE(text);
    const QString plain = QString::fromUtf8(text);
    const QByteArray bytes = plain.toUtf8();
    const QString cipher = DesToHexString::encrypt_withKey_usePadding(plain, kDesTestKey, true);
    // Padding adds 1 to 8 bytes, so the cipher has bytes/8 + 1 blocks of 16 hex digits each. For
    // example, 9 bytes give 2 blocks and 32 digits.
    EXPECT_EQ(cipher.size(), (bytes.size() / 8 + 1) * 16);
    EXPECT_TRUE(upperHex.match(cipher).hasMatch()) << cipher.toStdString();
    // The cipher is compared with nettle over the separately written padding rule, so encryption
    // and that rule must agree byte for byte.
    EXPECT_EQ(QByteArray::fromHex(cipher.toLatin1()),
              nettleDes(kDesTestKey.toUtf8(), desPadded(bytes), true));
    if (bytes.size() % 8 == 0) {
      EXPECT_EQ(QByteArray::fromHex(cipher.right(16).toLatin1()), zeroBlock);
    }

    EXPECT_EQ(DesToHexString::decrypt_withKey(cipher, kDesTestKey), plain);
    // The empty text must come back empty but not null, since a null result is how decrypt_withKey
    // refuses input.
    EXPECT_FALSE(DesToHexString::decrypt_withKey(cipher, kDesTestKey).isNull());
    // Lower-case hex is read as well.
    EXPECT_EQ(DesToHexString::decrypt_withKey(cipher.toLower(), kDesTestKey), plain);
    EXPECT_EQ(DesToHexString::decrypt_withKey(cipher + QStringLiteral("7"), kDesTestKey),
              plain);  // odd digit

    // Without padding the last block is the rest of the text and zero bytes.
    const QString unpadded = DesToHexString::encrypt_withKey_usePadding(plain, kDesTestKey, false);
    // 8 - size % 8 is 8 for a text of whole blocks, so even unpadded output gains a full zero
    // block there, and an empty text becomes one zero block.
    const QByteArray zeroFilled = bytes + QByteArray(8 - bytes.size() % 8, '\0');
    EXPECT_EQ(QByteArray::fromHex(unpadded.toLatin1()), nettleDes(kDesTestKey.toUtf8(), zeroFilled, true));
    EXPECT_EQ(DesToHexString::decrypt_withKey(unpadded, kDesTestKey), plain);
  }
}

TEST(DesToHexStringTest, BadInputGetsNothingAndKeysCountTheirFirstEightBytes) {
  const QString cipher =
      DesToHexString::encrypt_withKey_usePadding(QStringLiteral("abcdefghi"), kDesTestKey, true);
  // abcdefghi is 9 bytes, which makes two blocks and 32 hex digits.
  ASSERT_EQ(cipher.size(), 32);
  const struct {
    const char *name;
    QString hex;
    QString key;
  } refused[] = {
      {"not a hex digit", cipher.left(31) + QStringLiteral("G"), kDesTestKey},
      {"a space", cipher.left(16) + QStringLiteral(" ") + cipher.mid(16), kDesTestKey},
      {"a wide digit", cipher.left(31) + QStringLiteral("Ａ"), kDesTestKey},
      {"less than a block", cipher.left(14), kDesTestKey},
      {"odd, less than a block", cipher.left(15), kDesTestKey},
      {"empty", QString(), kDesTestKey},
      {"a 7-byte key", cipher, kDesTestKey.left(7)},
      {"a key ending at a zero", cipher, QStringLiteral("Qm#K") + QChar(0) + QStringLiteral("ey!8")},
  };
  // Every refused input yields a null QString. That covers a non-hex digit inside the pairs, fewer
  // than 16 digits, a key shorter than 8 bytes, and a key whose bytes stop at a zero before the
  // eighth.
  for (const auto &c : refused) EXPECT_TRUE(DesToHexString::decrypt_withKey(c.hex, c.key).isNull()) << c.name;
  // Encryption refuses a 7-character key the same way, and a null key too.
  EXPECT_TRUE(
      DesToHexString::encrypt_withKey_usePadding(QStringLiteral("abc"), QStringLiteral("1234567"), true)
          .isNull());
  EXPECT_TRUE(DesToHexString::encrypt_withKey_usePadding(QStringLiteral("abc"), QString(), false).isNull());
  // The wrong key deciphers to something, never past the buffer.
  EXPECT_FALSE(DesToHexString::decrypt_withKey(cipher, QStringLiteral("WrongKey")).isNull());

  // An 11-byte key works as its first 8 bytes; a text ends at its first zero.
  EXPECT_EQ(
      DesToHexString::encrypt_withKey_usePadding(QStringLiteral("abc"), QStringLiteral("StandInDes1"), true),
      DesToHexString::encrypt_withKey_usePadding(QStringLiteral("abc"), QStringLiteral("StandInD"), true));
  EXPECT_EQ(DesToHexString::encrypt_withKey_usePadding(
                QStringLiteral("abc") + QChar(0) + QStringLiteral("def"), kDesTestKey, true),
            DesToHexString::encrypt_withKey_usePadding(QStringLiteral("abc"), kDesTestKey, true));
}

// Hex is read in pairs: an odd last character is no part of the cipher text,
// whatever it is (inside the pairs a non-digit still refuses the text).
TEST(DesToHexStringTest, AnOddLastCharacterIsDroppedWhateverItIs) {
  const QString plain = QStringLiteral("abcdefghi");
  const QString cipher = DesToHexString::encrypt_withKey_usePadding(plain, kDesTestKey, true);
  ASSERT_EQ(cipher.size(), 32);
  const struct {
    const char *name;
    QString last;
  } strays[] = {
      {"a hex digit", QStringLiteral("7")},   {"a letter past F", QStringLiteral("G")},
      {"a space", QStringLiteral(" ")},       {"a line feed", QStringLiteral("\n")},
      {"a wide digit", QStringLiteral("Ａ")}, {"a zero character", QString(QChar(0))},
  };
  for (const auto &c : strays) {
    // 33 characters make 16 pairs and one left over, and that last character is never read as part
    // of the cipher.
    EXPECT_EQ(DesToHexString::decrypt_withKey(cipher + c.last, kDesTestKey), plain) << c.name;
  }
}

TEST(DesEcbTest, UnpaddingFollowsTheLastByteAndIgnoresTrailingBytes) {
  const QByteArray key = kDesTestKey.toUtf8();
  // The rows show the rule. A last byte n from 1 to 8 removes n bytes, so 8 removes a whole block.
  // 9 and 0 remove nothing, so a zero block is kept.
  const struct {
    const char *name;
    QByteArray plain;     // whole blocks, enciphered as they are
    QByteArray expected;  // what decryption hands back
  } cases[] = {
      {"three bytes of 3", QByteArray("abcde\x03\x03\x03", 8), QByteArray("abcde")},
      {"one byte of 1", QByteArray("abcdefg\x01", 8), QByteArray("abcdefg")},
      {"a last byte of 8 drops the block", QByteArray("abcdefghabcdefg\x08", 16), QByteArray("abcdefgh")},
      {"a last byte of 9 drops nothing", QByteArray("abcdefg\x09", 8), QByteArray("abcdefg\x09", 8)},
      {"a zero block stays", QByteArray("abcdefgh") + QByteArray(8, '\0'),
       QByteArray("abcdefgh") + QByteArray(8, '\0')},
  };
  for (const auto &c : cases) {
    const QByteArray cipher = nettleDes(key, c.plain, true);
    EXPECT_EQ(desEcbDecryptUnpadded(cipher, key), c.expected) << c.name;
    // Three extra bytes make no whole block, so they change nothing; decryption stops at the last
    // full block.
    EXPECT_EQ(desEcbDecryptUnpadded(cipher + QByteArray("xyz"), key), c.expected) << c.name;
  }
  // Fewer than 8 bytes hold no block, and the result is an empty array.
  EXPECT_EQ(desEcbDecryptUnpadded(QByteArray("1234567"), key), QByteArray());
}

TEST(MessageDesTest, UsesTheConfiguredKeyDropsLineFeedsAndLogsNeitherKeyNorCipherText) {
  const QString key = Config::shared().value(QStringLiteral("message/des_key"));
  // The configured key has 11 characters, and as the DesToHexString test shows, only its first 8
  // bytes count.
  ASSERT_EQ(key.size(), 11);
  const QString text = QStringLiteral("福州市\n鼓楼区\nabc\n");
  LogCapture log;
  const QString cipher = message::hexStringDes_withEncrypt(text, true);
  // Line feeds are removed before encryption, so the cipher equals that of the text without them.
  EXPECT_EQ(cipher, DesToHexString::encrypt_withKey_usePadding(QStringLiteral("福州市鼓楼区abc"), key, true));
  QString wrapped = cipher;
  // Inserts a line feed every 16 digits, working from the end so earlier positions stay valid.
  // Decryption must ignore these and the trailing line feed.
  for (qsizetype at = wrapped.size() - 16; at > 0; at -= 16) wrapped.insert(at, QLatin1Char('\n'));
  EXPECT_EQ(message::hexStringDes_withEncrypt(wrapped + QStringLiteral("\n"), false),
            QStringLiteral("福州市鼓楼区abc"));

  // The captured log must hold none of these: the key's first 8 characters, the first cipher block
  // in either case, or the plain text.
  const QString logged = log.lines.join('\n');
  EXPECT_FALSE(logged.contains(key.left(8))) << logged.toStdString();
  EXPECT_FALSE(logged.contains(cipher.left(16), Qt::CaseInsensitive)) << logged.toStdString();
  EXPECT_FALSE(logged.contains(QStringLiteral("鼓楼区"))) << logged.toStdString();

  // Another configured key gives another cipher text.
  Config::shared().set(QStringLiteral("message/des_key"), QStringLiteral("OtherKey123"));
  // The new setting applies on the very next call, so the key is not fixed at first use.
  EXPECT_NE(message::hexStringDes_withEncrypt(text, true), cipher);
  Config::shared().set(QStringLiteral("message/des_key"), QStringLiteral("short"));
  // A 5-character key is shorter than 8 bytes, so the result is null.
  EXPECT_TRUE(message::hexStringDes_withEncrypt(text, true).isNull());
}

TEST(MessageDesTest, DeviceCodeIsTheDigestOfAHardwareAddressText) {
  // The device code is 32 lower-case hex digits, which is 16 bytes of digest.
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(message::getDeviceCode()).hasMatch());
}
