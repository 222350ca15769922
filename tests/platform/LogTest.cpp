#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

#include "platform/Log.h"

namespace {

const QVariant kNull = QVariant::fromValue(nullptr);

TEST(LogTest, SecretKeysAreMaskedThroughNestedData) {
  struct Case {
    const char *key;
    bool secret;
  };
  const std::vector<Case> cases = {
      {"passWord", true},     {"passWd", true},     {"authKey", true},
      {"sessionId", true},    {"sessionid", true},  {"SessionID", true},
      {"code", true},         {"yzCode", true},     {"phoneCode", true},
      {"identifyCode", true}, {"serverCode", true}, {"accNo", true},
      {"custName", true},     {"custNo", true},     {"custCertNum", true},
      {"certNum", true},      {"custAddr", true},   {"idNum", true},
      {"name", true},         {"address", true},    {"cDCardId", true},
      {"cardNo", true},       {"UUID", true},       {"uuid", true},
      {"session_id", true},   {"certName", true},   {"customerNm", true},
      {"certifId", true},     {"iccid", true},      {"ICCID", true},
      {"imsi", true},         {"userCode", false},  {"menuName", false},
      {"orderCode", false},   {"phoneNum", true},   {"expand", false},
      {"bizCode", false},     {"receiveTel", true}, {"receiverPhoneNum", true},
      {"custPhoneNum", true}, {"mainNumber", true}, {"phoneNumber", true},
      {"phoneNo", true},      {"phone", true},      {"svcNum", true},
      {"addrInfo", true},     {"areaName", true},   {"userName", true},
      {"invoiceInfo", true},  {"remark", true},     {"remarksText", false},
      {"cityName", false},    {"deviceCode", true}, {"phoneImeiNum", true},
      {"payNo165", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    const QString key = QString::fromLatin1(c.key);
    EXPECT_EQ(Log::isSecretKey(key), c.secret);
    // At the top, inside a dictionary and inside a list of dictionaries.
    const QVariantMap data{{key, "v"},
                           {"params", QVariantMap{{key, "v"}}},
                           {"list", QVariantList{QVariantMap{{key, "v"}}, "plain"}}};
    const QVariant shown = c.secret ? QVariant(Log::mask()) : QVariant("v");
    const QVariantMap expected{{key, shown},
                               {"params", QVariantMap{{key, shown}}},
                               {"list", QVariantList{QVariantMap{{key, shown}}, "plain"}}};
    EXPECT_EQ(Log::redacted(data), QVariant(expected));
  }
}

TEST(LogTest, TheValueOfANamedPairIsHiddenWithItsName) {
  // An order's details as the order search answers them.
  const QVariantMap data{
      {"orderCode", "QL201510110015"},
      {"details", QVariantList{QVariantMap{{"name", "收货人:"}, {"value", "李小华"}},
                               QVariantMap{{"name", "收件人手机:"}, {"value", kNull}},
                               QVariantMap{{"value", "no caption"}, {"key", "k"}}}}};
  const QVariantMap expected{
      {"orderCode", "QL201510110015"},
      {"details", QVariantList{QVariantMap{{"name", Log::mask()}, {"value", Log::mask()}},
                               QVariantMap{{"name", Log::mask()}, {"value", kNull}},
                               QVariantMap{{"value", "no caption"}, {"key", "k"}}}}};
  EXPECT_EQ(Log::redacted(data), QVariant(expected));
}

TEST(LogTest, NullStaysNullAndCallerKeysAreHiddenWhole) {
  const QVariantMap data{{"passWd", kNull},
                         {"expand", QVariantMap{{"params", QVariantMap{{"k", "v"}}}}},
                         {"other", QVariantMap{{"expand", "inner"}}},
                         {"userCode", "agent"}};
  const QVariantMap expected{{"passWd", kNull},
                             {"expand", Log::mask()},
                             {"other", QVariantMap{{"expand", Log::mask()}}},
                             {"userCode", "agent"}};
  EXPECT_EQ(Log::redacted(data, {"expand"}), QVariant(expected));
  EXPECT_EQ(Log::redacted(QVariant("text")), QVariant("text"));
}

TEST(LogTest, SecretValuesInAddressesAndFormBodiesAreMasked) {
  struct Case {
    const char *text;
    const char *logged;
  };
  const Case cases[] = {
      {"http://h/qlmapp_web//mallqlm/goods?flag=1&sessionid=S1",
       "http://h/qlmapp_web//mallqlm/goods?flag=1&sessionid=***"},
      {"sessionId=S2&destUrl=http%3A%2F%2Fh%2Fp", "sessionId=***&destUrl=http%3A%2F%2Fh%2Fp"},
      {"http://h/p?sessionId=S3#top", "http://h/p?sessionId=***#top"},
      {"http://h/p?sessionid=&x", "http://h/p?sessionid=&x"},  // nothing to hide
      {"http://h/p?productId=1&passWord=a=b", "http://h/p?productId=1&passWord=***"},
      {"http://h/a=b/p", "http://h/a=b/p"},  // no query: the address as it is
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Log::redactedQuery(c.text), QString(c.logged)) << c.text;
  }
}

// Free text names no key for most of what it may hold: numbers long enough
// to be a phone, ID or card number go whole, and so do secret fields.
TEST(LogTest, FreeTextLosesLongNumbersAndSecretFields) {
  struct Case {
    const char *text;
    const char *logged;
  };
  const Case cases[] = {
      {"no line 13912345678 here", "no line *** here"},
      {"id 44010619900101123X, again 44010619900101123x.", "id ***, again ***."},
      {"order M2016 of 3 items at 123456 fen", "order M2016 of 3 items at 123456 fen"},  // short runs stay
      {"seven 1234567 digits", "seven *** digits"},
      {"phone=13800138000&orderCode=M1", "phone=***&orderCode=M1"},
      {"{\"custName\": \"王小明\", \"orderCode\": \"M1\"}", "{\"custName\": \"***\", \"orderCode\": \"M1\"}"},
      {"", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Log::redactedText(QString::fromUtf8(c.text)), QString::fromUtf8(c.logged)) << c.text;
  }
}

TEST(LogTest, LinesGoToTheSinkUntilItIsCleared) {
  QStringList lines;
  Log::setSink([&lines](const QString &line) { lines.append(line); });
  Log::info("first");
  Log::setSink({});
  Log::info("to the console");
  EXPECT_EQ(lines, QStringList({"first"}));
}

}  // namespace
