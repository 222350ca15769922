/*
 * Checks the SIM codec's pure conversions. Text becomes EF_IMSI records and service centre
 * addresses, bytes are written out as digits, and reader replies become result maps for ICCID
 * reads, blank-card checks and write status. Each test is a table of inputs with exact expected
 * outputs. Refused input shows as std::nullopt, or as an errCode of -1.
 */
#include <gtest/gtest.h>

#include "reader/SimCodec.h"
#include "tests/support/ByteLists.h"

namespace {

// IMSI 460001234567890 as its EF_IMSI record.
const QByteArray kImsiRecord = bytes({0x08, 0x49, 0x06, 0x00, 0x21, 0x43, 0x65, 0x87, 0x09});
// The record used as the 3G IMSI in blank-check replies; its last byte holds two non-digit
// nibbles, which writtenOut passes through as BA.
const QByteArray kSecondRecord = bytes({0x08, 0x39, 0x14, 0x20, 0x99, 0x99, 0x99, 0x99, 0xAB});

}  // namespace

TEST(SimCodecTest, ImsiRecord) {
  const struct {
    const char *imsi;
    std::optional<QByteArray> record;
  } cases[] = {
      {"460001234567890", kImsiRecord},
      {"000000000000000", bytes({0x08, 0x09, 0, 0, 0, 0, 0, 0, 0})},
      {"999999999999999", bytes({0x08, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99})},
      {"46000123456789", std::nullopt},
      {"4600012345678901", std::nullopt},
      {"46000123456789A", std::nullopt},
      {"46000123456789 ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto &[imsi, record] : cases) {
    SCOPED_TRACE(imsi);
    // isImsi accepts exactly the strings that get a record: fifteen decimal digits. Fourteen,
    // sixteen, a letter, a trailing space or empty all fail.
    EXPECT_EQ(SimCodec::isImsi(imsi), record.has_value());
    EXPECT_EQ(SimCodec::efImsiRecord(imsi), record);
  }
}

TEST(SimCodecTest, ServiceCentreAddress) {
  // Exactly eleven characters are required. A leading + is accepted, and eleven + characters still
  // give an address padded with FF. A letter, space, hyphen or full-width digit is refused.
  const struct {
    const char *number;
    std::optional<QByteArray> address;
  } cases[] = {
      {"13000012345", bytes({0x08, 0x91, 0x68, 0x31, 0x00, 0x00, 0x21, 0x43, 0xF5, 0xFF, 0xFF, 0xFF})},
      {"+8613800138", bytes({0x08, 0x91, 0x68, 0x68, 0x31, 0x08, 0x10, 0x83, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"+++++++++++", bytes({0x08, 0x91, 0x68, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"1300001234", std::nullopt},
      {"130000123456", std::nullopt},
      {"1300001234F", std::nullopt},
      {"1300001234 ", std::nullopt},
      {"1300001234-", std::nullopt},
      {"1300001234１", std::nullopt},  // a full-width digit
      {"", std::nullopt},
  };
  for (const auto &[number, address] : cases) {
    SCOPED_TRACE(number);
    // Decoded from UTF-8, so the full-width digit reaches the codec as one character rather than
    // as its bytes.
    EXPECT_EQ(SimCodec::serviceCentreAddress(QString::fromUtf8(number)), address);
  }
}

TEST(SimCodecTest, WrittenOutSwapsEachByte) {
  // Each byte becomes two hex digits, low nibble first: 0xAB gives BA, 0x0F gives F0, and 0xF0
  // gives 0F.
  EXPECT_EQ(SimCodec::writtenOut(kImsiRecord), QStringLiteral("809460001234567890"));
  EXPECT_EQ(SimCodec::writtenOut(bytes({0xAB, 0x0F, 0xF0})), QStringLiteral("BAF00F"));
  EXPECT_EQ(SimCodec::writtenOut({}), QString());
}

TEST(SimCodecTest, IccidResult) {
  const auto result = [](const char *code, const char *description, const QByteArray &data) {
    return QVariantMap{{"errCode", code}, {"errDesc", QString::fromUtf8(description)}, {"kaikaData", data}};
  };
  const QByteArray iccid = "89860012345678901234";
  // A length byte, the ICCID, then one trailing byte; the length byte must equal the ICCID's size,
  // so one byte short or one byte over is a length mismatch.
  const QByteArray whole = char(iccid.size()) + iccid + '\x5C';

  // A reply of 0x01 followed by a reason byte is a failure whose second byte picks the
  // description. Reason 0x03, or no reason byte at all, leaves the description empty.
  const struct {
    const char *name;
    QByteArray d;
    QVariantMap expected;
  } cases[] = {
      {"ICCID", whole, result("0", "", iccid)},
      {"empty ICCID", bytes({0x00, 0x5C}), result("-1", "ICCID为空", {})},
      {"no card", bytes({0x01, 0x01, 0x00}), result("-1", "sim卡未插入", {})},
      {"card not recognised", bytes({0x01, 0x02, 0x00}), result("-1", "sim卡插入但是不识别", {})},
      {"card not read yet", bytes({0x01, 0x04, 0x00}), result("-1", "sim卡插入但还未成功读取", {})},
      {"other failure", bytes({0x01, 0x03, 0x00}), result("-1", "", {})},
      {"failure without a reason", bytes({0x01}), result("-1", "", {})},
      {"length byte larger than the bytes", whole.chopped(1), result("-1", "数据长度不匹配", {})},
      {"length byte smaller than the bytes", whole + '\x00', result("-1", "数据长度不匹配", {})},
      {"empty", QByteArray(), result("-1", "数据长度不匹配", {})},
  };
  for (const auto &[name, d, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SimCodec::iccidResult(d), expected);
  }
}

TEST(SimCodecTest, BlankCheckResult) {
  // Status 1, a blank flag, the 2G record, the 3G record and a trailing byte; type 0 reads only
  // the 2G IMSI, type 1 reads both.
  const QByteArray reply = bytes({0x01, 0x00}) + kImsiRecord + kSecondRecord + '\x77';
  const QVariantMap failed{{"errCode", -1}};

  // The second byte becomes isBlank. A first byte other than 1 comes back alone as errCode when
  // another byte follows. A single byte, a cut record, or a missing 3G record for type 1 gives
  // only errCode -1.
  const struct {
    const char *name;
    QByteArray d;
    int type;
    QVariantMap expected;
  } cases[] = {
      {"type 0 has no 3G IMSI",
       reply,
       0,
       {{"errCode", 1}, {"isBlank", 0}, {"IMSI2G", QByteArray("809460001234567890")}}},
      {"type 1",
       reply,
       1,
       {{"errCode", 1},
        {"isBlank", 0},
        {"IMSI2G", QByteArray("809460001234567890")},
        {"IMSI3G", QByteArray("8093410299999999BA")}}},
      {"card with a line, no check byte",
       bytes({0x01, 0x01}) + kImsiRecord,
       0,
       {{"errCode", 1}, {"isBlank", 1}, {"IMSI2G", QByteArray("809460001234567890")}}},
      {"device status", bytes({0x02, 0x00}), 1, {{"errCode", 2}}},
      {"high status byte", bytes({0xF0, 0x0F}), 0, {{"errCode", 0xF0}}},
      // The check byte alone: no status, whatever it reads.
      {"check byte alone, reading 0", bytes({0x00}), 0, failed},
      {"check byte alone, reading a reader status", bytes({0x02}), 1, failed},
      {"check byte alone, reading high", bytes({0xF0}), 0, failed},
      {"type 1 without the 3G IMSI", bytes({0x01, 0x00}) + kImsiRecord + '\x77', 1, failed},
      {"2G IMSI cut short", bytes({0x01, 0x00}) + kImsiRecord.left(8), 0, failed},
      {"positive status alone", bytes({0x01}), 0, failed},
      {"empty", QByteArray(), 0, failed},
  };
  for (const auto &[name, d, type, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SimCodec::blankCheckResult(d, type), expected);
  }
}

TEST(SimCodecTest, WriteStatus) {
  // Of two bytes, the first is the status; with fewer than two bytes the status is 0.
  const struct {
    QByteArray d;
    int status;
  } cases[] = {
      {bytes({0x01, 0x62}), 1},
      {bytes({0x00, 0x63}), 0},
      {bytes({0x04, 0x66}), 4},
      {bytes({0xFF, 0x9D}), 255},
      // The check byte alone: no status, whatever it reads.
      {bytes({0x01}), 0},
      {bytes({0x04}), 0},
      {{}, 0},
  };
  for (const auto &[d, status] : cases) {
    SCOPED_TRACE(d.toHex().toStdString());
    EXPECT_EQ(SimCodec::writeStatus(d), status);
  }
}
