#include <gtest/gtest.h>

#include <QDebug>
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
      {"passWord", true},     {"passWd", true},      {"authKey", true},
      {"sessionId", true},    {"sessionid", true},   {"SessionID", true},
      {"code", true},         {"yzCode", true},      {"phoneCode", true},
      {"identifyCode", true}, {"serverCode", true},  {"accNo", true},
      {"custName", true},     {"custNo", true},      {"custCertNum", true},
      {"certNum", true},      {"custAddr", true},    {"idNum", true},
      {"name", true},         {"address", true},     {"cDCardId", true},
      {"cardNo", true},       {"UUID", true},        {"uuid", true},
      {"session_id", true},   {"certName", true},    {"customerNm", true},
      {"certifId", true},     {"iccid", true},       {"ICCID", true},
      {"imsi", true},         {"userCode", true},    {"menuName", false},
      {"orderCode", false},   {"phoneNum", true},    {"expand", false},
      {"bizCode", false},     {"receiveTel", true},  {"receiverPhoneNum", true},
      {"custPhoneNum", true}, {"mainNumber", true},  {"phoneNumber", true},
      {"phoneNo", true},      {"phone", true},       {"svcNum", true},
      {"addrInfo", true},     {"areaName", true},    {"userName", true},
      {"invoiceInfo", true},  {"remark", true},      {"remarksText", false},
      {"cityName", false},    {"deviceCode", true},  {"phoneImeiNum", true},
      {"payNo165", true},     {"alias", true},       {"userId", true},
      {"userid", true},       {"fuserId", true},     {"useId", true},
      {"userType", false},    {"serverPhone", true}, {"recommendCode", true},
      {"developCode", true},  {"enterWorker", true}, {"telePhoneOrderId", true},
      {"bandAddress", true},  {"openId", true},      {"developerId", false},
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

// A search or a comment is typed text: a number in it goes, the rest stays.
TEST(LogTest, FreeTextMembersLoseTheirLongNumbers) {
  const QVariantMap data{{"searchKey", "号码13800138000的套餐"},
                         {"productId", "10023456"},
                         {"evaluateContent", kNull},
                         {"list", QVariantList{QVariantMap{{"evaluateContent", "好评 1234567"}}}}};
  const QVariantMap expected{{"searchKey", "号码***的套餐"},
                             {"productId", "10023456"},
                             {"evaluateContent", kNull},
                             {"list", QVariantList{QVariantMap{{"evaluateContent", "好评 ***"}}}}};
  EXPECT_EQ(Log::redacted(data), QVariant(expected));
}

TEST(LogTest, TheValueOfANamedPairIsHiddenWithItsName) {
  // An order's details as the order search answers them, and the agent's
  // information as its reply lists it.
  const QVariantMap data{{"orderCode", "QL201510110015"},
                         {"details", QVariantList{QVariantMap{{"name", "收货人:"}, {"value", "李小华"}},
                                                  QVariantMap{{"name", "收件人手机:"}, {"value", kNull}},
                                                  QVariantMap{{"value", "no caption"}, {"key", "k"}}}},
                         {"items", QVariantList{QVariantMap{{"itemName", "姓名"}, {"itemValue", "张晓明"}},
                                                QVariantMap{{"itemValue", "no caption"}}}}};
  const QVariantMap expected{
      {"orderCode", "QL201510110015"},
      {"details", QVariantList{QVariantMap{{"name", Log::mask()}, {"value", Log::mask()}},
                               QVariantMap{{"name", Log::mask()}, {"value", kNull}},
                               QVariantMap{{"value", "no caption"}, {"key", "k"}}}},
      {"items", QVariantList{QVariantMap{{"itemName", "姓名"}, {"itemValue", Log::mask()}},
                             QVariantMap{{"itemValue", "no caption"}}}}};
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
                             {"userCode", Log::mask()}};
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

// Keys count as the link readers decode them, and an address carried as a
// value keeps its own query, raw or escaped once or more; what is not secret
// stays as written.
TEST(LogTest, SecretValuesAreMaskedAtEveryDepthAndUnderEscapedKeys) {
  struct Case {
    const char *text;
    const char *logged;
  };
  const Case cases[] = {
      {"salesapp://open?tzpbm7381&session%5Fid=S1&x=1", "salesapp://open?tzpbm7381&session%5Fid=***&x=1"},
      {"salesapp://open?a=1&Session%255fID=S1", "salesapp://open?a=1&Session%255fID=***"},
      {"salesapp://open?tzpbm7381&return=http://h/partner/return?session_id=S1",
       "salesapp://open?tzpbm7381&return=http://h/partner/return?session_id=***"},
      {"salesapp://open?tzpbm7381&return=http%3A%2F%2Fh%2Fp%3Fsession_id%3DS1%26page%3D2&x=1",
       "salesapp://open?tzpbm7381&return=http%3A%2F%2Fh%2Fp%3Fsession_id%3D***%26page%3D2&x=1"},
      {"salesapp://open?return=http%253A%252F%252Fh%252Fp%253Fsession_id%253DS1%2526page%253D2",
       "salesapp://open?return=http%253A%252F%252Fh%252Fp%253Fsession_id%253D***%2526page%253D2"},
      {"salesapp://open?return=http%3A%2F%2Fh%2Fp%3Fa%3D1%26session%255Fid%3DS1",
       "salesapp://open?return=http%3A%2F%2Fh%2Fp%3Fa%3D1%26session%255Fid%3D***"},
      // The escaped "&" of a deeper level belongs to the value it stands in.
      {"x?sessionid=S1%26S2&b=1", "x?sessionid=***&b=1"},
      // A secret value that holds an address goes whole.
      {"x?session_id=http://h/p?passWord=P1&b=1", "x?session_id=***&b=1"},
      {"x?qlmmallshareapp&fuserId=13800138000&userid=13800138000&fans=12",
       "x?qlmmallshareapp&fuserId=***&userid=***&fans=12"},
      {"launch 'http://h/p?session_id=S1' failed", "launch 'http://h/p?session_id=***' failed"},
      {R"({"return":"http://h/p?session_id=S1","fans":"1"})",
       R"({"return":"http://h/p?session_id=***","fans":"1"})"},
      // A fragment holds keys too, raw or escaped at any level.
      {"http://h/r#session_id=S1&x=1", "http://h/r#session_id=***&x=1"},
      {"salesapp://open?tzpbm7381&session_id=S1&return=http://h/r%23session_id%3DS2",
       "salesapp://open?tzpbm7381&session_id=***&return=http://h/r%23session_id%3D***"},
      {"salesapp://open?return=http%253A%252F%252Fh%252Fr%2523session_id%253DS1&x=1",
       "salesapp://open?return=http%253A%252F%252Fh%252Fr%2523session_id%253D***&x=1"},
      {"http://h/p?sessionId=S1#top", "http://h/p?sessionId=***#top"},
      {"x?a=%3D&b=%25%26&%3D=1&session_id", "x?a=%3D&b=%25%26&%3D=1&session_id"},
      {"x?%26session_id%3D", "x?%26session_id%3D"},
      {"%", "%"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Log::redactedQuery(QString::fromUtf8(c.text)), QString::fromUtf8(c.logged)) << c.text;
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

// A field's key is a whole name (letters, digits and "_", starting at its
// first letter or "_"), bare or in quotes of one kind; its value is quoted
// text or runs to a space or one of , ; & } ] ". What does not make a field
// is passed over, and the search goes on after it.
TEST(LogTest, FreeTextFieldsRunFromAWholeKeyToTheEndOfTheirValue) {
  struct Case {
    const char *name;
    QString text;
    QString logged;
  };
  const Case cases[] = {
      {"a key after digits", "2sessionId=S1", "2sessionId=***"},
      {"a secret name inside a longer one", "xsessionId=S1", "xsessionId=S1"},
      {"other names around a secret one", "_code=1 code_=1 code=", "_code=1 code_=1 code="},
      {"a quoted key and value", R"("sessionId": "S1", "n": 1)", R"("sessionId": "***", "n": 1)"},
      {"a single-quoted key, a bare value", "'sessionId'='S1'", "'sessionId'=***"},
      {"a key in quotes of two kinds", R"("sessionId': S1)", R"("sessionId': S1)"},
      {"spaces and a tab before the colon", "sessionId \t : S1", "sessionId \t : ***"},
      {"a no-break space is no field's space", QString("sessionId") + QChar(0xa0) + ": S1",
       QString("sessionId") + QChar(0xa0) + ": S1"},
      {"an escaped quote in a quoted value", R"(passWord="a\"b" next)", R"(passWord="***" next)"},
      {"a quoted value that never closes, then a field", R"(code="abc sessionId=S1)",
       R"(code="abc sessionId=***)"},
      {"a line break in a quoted value, then a field", "code=\"a\nsessionId=S1", "code=\"a\nsessionId=***"},
      {"a key right after a quoted value", R"(a="x"code=1)", R"(a="x"code=***)"},
      {"where bare values end", "code=S1}code:S2]code=S3;phone=4&name=5,x \"code\"=6\"",
       "code=***}code:***]code=***;phone=***&name=***,x \"code\"=***\""},
      {"a field in a field's value is part of that value", "name=code=S1&x=1", "name=***&x=1"},
      // A broken character elsewhere in the text hides nothing.
      {"a lone surrogate", "sessionId=S1 " + QString(QChar(0xd800)),
       "sessionId=*** " + QString(QChar(0xd800))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Log::redactedFields(c.text), c.logged);
  }
}

// A query's key counts as Qt's percent decoding reads it, decoded until
// nothing changes: a "%" takes the two bytes after it whatever they are, and
// what a pass decodes may form an escape for the next one. A value ends at an
// "&" or "#" of its own level or one below.
TEST(LogTest, QueryKeysCountAsDecodedAgainAndAgain) {
  struct Case {
    const char *name;
    const char *text;
    const char *logged;
  };
  const Case cases[] = {
      {"a \"%\" before two bytes that are no hex digits", "x?%2session_id=S1&b=1", "x?%2session_id=***&b=1"},
      {"escapes that form one for the next pass", "x?co%25%36%34e=S1", "x?co%25%36%34e=***"},
      {"a letter escaped five times", "x?c%25252525256Fde=S1", "x?c%25252525256Fde=***"},
      {"a Kelvin sign for the K", "x?auth%E2%84%AAey=S1", "x?auth%E2%84%AAey=***"},
      {"a letter that is no ASCII one", "x?%C3%A9code=S1", "x?%C3%A9code=S1"},
      {"an \"&\" of a deeper level inside a value", "x?r=h%3Fcode%3DA%2526B%26d%3D1",
       "x?r=h%3Fcode%3D***%26d%3D1"},
      {"values at two levels", "x?r=h%253Fcode%253DA%2526B%26code=C",
       "x?r=h%253Fcode%253D***%2526B%26code=***"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Log::redactedQuery(c.text), QString(c.logged));
  }
}

// Outside text cannot start a line of its own or reach the terminal as a
// command; everything else stays as written.
TEST(LogTest, ControlCharactersAreWrittenAsEscapes) {
  struct Case {
    const char *name;
    QString text;
    QString logged;
  };
  const Case cases[] = {
      {"line breaks and a tab", "a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
      {"a terminal escape", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"nul, delete and a C1 control", QString(QChar(0)) + "x" + QChar(0x7f) + QChar(0x9b),
       "\\x00x\\x7f\\x9b"},
      {"line and paragraph separators", QString("a") + QChar(0x2028) + "b" + QChar(0x2029),
       "a\\u2028b\\u2029"},
      {"direction overrides, isolates and a zero-width space",
       QString("a") + QChar(0x202e) + "b" + QChar(0x2066) + "c" + QChar(0x2069) + "d" + QChar(0x200b) + "e",
       "a\\u202eb\\u2066c\\u2069d\\u200be"},
      {"a tag character beyond the first plane", "a" + QString::fromUcs4(U"\U000E0041") + "b",
       "a\\U000e0041b"},
      {"plain text", "客户 ok \\n %0A", "客户 ok \\n %0A"},
      {"empty", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Log::escapedControls(c.text), c.logged);
  }
}

// Whatever a writer put in a line, nothing in it reaches the terminal as a
// command or reorders what the line shows; the writer's own line breaks stay.
TEST(LogTest, EveryLineHasItsInvisibleCharactersEscapedButItsLineBreaks) {
  QStringList lines;
  Log::setSink([&lines](const QString &line) { lines.append(line); });
  Log::info(QString("\n\n企业下载 ") + QChar(0x202e) + "dcba" + QChar(0x7f) + QChar(0x9b) + "2J\x1b[0m\t" +
            QChar(0x2028) + "end");
  Log::setSink({});
  EXPECT_EQ(lines, QStringList{"\n\n企业下载 \\u202edcba\\x7f\\x9b2J\\x1b[0m\\t\\u2028end"});
}

// What outside text brings is masked first, then escaped.
TEST(LogTest, OutsideTextIsMaskedAndEscaped) {
  EXPECT_EQ(Log::outsideText("http://h/r?tel=13800138000#session_id=S1\nforged line"),
            "http://h/r?tel=***#session_id=***\\nforged line");
}

// Numbers that may name a person go whatever their form; dates, times,
// versions and addresses stay readable.
TEST(LogTest, TheNumberRuleMasksEveryFormOfALongNumber) {
  struct Case {
    const char *name;
    QString text;
    QString logged;
  };
  const Case cases[] = {
      {"one long group", "tel 13800138000.", "tel ***."},
      {"groups joined by hyphens", "Tel139-1234-5678 ok", "Tel*** ok"},
      {"groups joined by spaces", "call 186 0000 1234 now", "call *** now"},
      {"an ID number in groups ending in X", "id 110101 19900307 123X.", "id ***."},
      {"full-width digits", QStringLiteral("号码１３９１２３４５６７８"), QStringLiteral("号码***")},
      {"a full-width hyphen and space", QStringLiteral("１３９－１２３４　５６７８"), "***"},
      {"escaped digits", "tel=%31%33%38%30%30%31%33%38%30%30%30&x=1", "tel=***&x=1"},
      {"digits escaped twice", "a%2531%2533%2538%2530%2530%2531%2533b", "a***b"},
      {"a date and a time", "2015-12-15 09:41:20", "2015-12-15 09:41:20"},
      {"a version and an address", "v2.10.3 at 127.0.0.1:8642/p", "v2.10.3 at 127.0.0.1:8642/p"},
      {"dots and colons never join", "1234.5678:1234.567", "1234.5678:1234.567"},
      {"a short group ends the run", "12-345-6789 and 1234-56", "12-*** and 1234-56"},
      {"two spaces join", "139  1234 5678", "***"},
      {"spaced dashes and plus signs", "Tel139 - 1234 - 5678 or +86+139+1234+5678", "Tel*** or +86+***"},
      {"a no-break space and other dashes", QString("139") + QChar(0xa0) + "1234" + QChar(0x2010) + "5678",
       "***"},
      {"an en dash and minus signs",
       QString("139") + QChar(0x2013) + "1234" + QChar(0x2212) + "5678" + QChar(0xfe63) + "9012", "***"},
      {"a tab, raw and as JSON writes it", "139\t1234\t5678 {\"n\":\"139\\t1234\\t5678\"}",
       "*** {\"n\":\"***\"}"},
      {"separators escaped once or more", "a=139%201234%2D5678&b=139%25201234%252D5678&c=139%2B1234",
       "a=***&b=***&c=***"},
      {"escaped separators beyond ASCII", "139%E2%80%931234%C2%A05678 or 139%25E2%2580%25931234",
       "*** or ***"},
      {"escapes of different depths are no separator", "139%E2%2580%931234", "139%E2%2580%931234"},
      {"four separators do not join", "139    1234 5678", "139    ***"},
      {"a date with spaced dashes", "2015 - 12 - 15", "2015 - 12 - 15"},
      {"six digits stay", "code 123456", "code 123456"},
      {"an X only at the end", "123X4567890", "123X***"},
      {"empty", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Log::maskedNumbers(c.text), c.logged);
    EXPECT_EQ(Log::redactedText(c.text), c.logged);
  }
}

// A server's or a device's text passes one rule: a body has its secret
// members hidden, and every text its numbers masked and controls escaped.
TEST(LogTest, ServerTextsPassOneRule) {
  struct Case {
    const char *name;
    QVariant text;
    QString logged;
  };
  const Case cases[] = {
      {"a message with a forged line", "失败\nFORGED 139-1234-5678", "失败\\nFORGED ***"},
      {"a reply body", QVariantMap{{"sessionId", "S1"}, {"MSG", "ok"}, {"n", kNull}},
       R"({"MSG":"ok","n":null,"sessionId":"***"})"},
      {"a named value", QVariantList{QVariantMap{{"itemName", "手机号码"}, {"itemValue", "18902001234"}}},
       R"([{"itemName":"手机号码","itemValue":"***"}])"},
      {"a device list", QVariantList{QVariantMap{{"name", "Li's phone"}, {"rssi", -40}}},
       R"([{"name":"***","rssi":-40}])"},
      {"JSON as text", R"({"passWord":"p1","msg":"a\nb"})", R"({"msg":"a\nb","passWord":"***"})"},
      {"text that only looks like JSON", "{not json 13800138000", "{not json ***"},
      {"secret fields written in the text", "sessionId: S2 passWord=P3", "sessionId: *** passWord=***"},
      {"a number broken by tabs, as JSON writes them", R"({"n":"139\t1234\t5678"})", R"({"n":"***"})"},
      {"a number broken by escaped separators", "code=139%201234%2D5678", "code=***"},
      {"nothing", QVariant(), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Log::serverText(c.text), c.logged);
  }
}

// A link or an address from outside shows where it leads and which keys it
// brings, never a value: the keys as the text stands, before any decoding.
TEST(LogTest, AddressesAreLoggedByTheirShape) {
  struct Case {
    const char *name;
    QString address;
    QString logged;
  };
  const Case cases[] = {
      {"a key-mode link",
       "salesapp://open?tzpbm7381&session_id=SESSab%20SESScd&custName=Li%20Wei&return=http://127.0.0.1:8642/"
       "partner/return?sid=SESSab&custAddr=Room%201201%20Bldg%203",
       "salesapp://open?tzpbm7381&session_id=***&custName=***&return=***&custAddr=***"},
      {"separators escaped inside a value", "salesapp://open?session_id=SESSab%26x%3DSESScd&PassWord=ab%22cd",
       "salesapp://open?session_id=***&PassWord=***"},
      {"a fragment, raw and escaped twice", "http://h:80/p/q?a=1#tab=x&y%2523z=2",
       "http://h:80/p/q?a=***#tab=***&***=***"},
      {"keys that are not plain names", "s://o?session%5Fid=1&a b=2&13800138000=3&=4",
       "s://o?***=***&***=***&***=***&***=***"},
      {"a user and password", "https://agent:secret@h.example/p?q", "https://***@h.example/p?***"},
      {"numbers and controls in host and path", "http://h/u/13800138000/\nx?a", "http://h/u/***/***?***"},
      {"a path that runs on into pairs", "http://127.0.0.1:8642/partner/return&session_id=SESSab",
       "http://127.0.0.1:8642/partner/return***"},
      {"a \";\" and an escaped \"&\" in paths", "salesapp://open/p;session_id=SESSab?x=1#/q%26sid%3DSESScd",
       "salesapp://open/p***?x=***#***"},
      {"a link's own path", "salesapp://open/a%26session_id%3DSESSab", "salesapp://open/a***"},
      {"a port that is not digits", "salesapp://open:SESSab/", "salesapp://open:***/"},
      {"a host that runs on", "http://h%20SESSab:80/p", "http://h***/p"},
      {"a bare piece after a nested address",
       "salesapp://open?tzpbm7381&return=http://127.0.0.1:8642/partner/return?a=1&SESSbare",
       "salesapp://open?tzpbm7381&return=***&***"},
      {"a bare fragment", "salesapp://open#SESSfrag", "salesapp://open#***"},
      {"the words the link handlers read",
       "s://open?qlmmallshareproduct&qlmsproduct&iphone6sISAppShow&QLMSPRODUCT",
       "s://open?qlmmallshareproduct&qlmsproduct&iphone6sISAppShow&***"},
      {"known enumeration values", "s://o?showtype=2&opentype=1&OpenType=3",
       "s://o?showtype=2&opentype=1&OpenType=***"},
      {"no scheme", "open?x=1", "open?x=***"},
      {"a bare address", "http://127.0.0.1:8642/partner/return", "http://127.0.0.1:8642/partner/return"},
      {"empty", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Log::addressShape(c.address), c.logged);
  }
  EXPECT_EQ(Log::queryShape("a=1&b&&c=&qlmmallshareapp&qlmmallopenapp"),
            "a=***&***&c=***&qlmmallshareapp&qlmmallopenapp");
}

// A text that stands where an address should is shown only when it is one:
// anything else may be anything.
TEST(LogTest, ATextWhereAnAddressShouldStandShowsOnlyAsAnAddress) {
  struct Case {
    const char *name;
    QString text;
    QString logged;
  };
  const Case cases[] = {
      {"pairs", "sessionId=SESS1&custName=Li Wei", "***"},
      {"a script", "javascript:alert(document.cookie)", "***"},
      {"a number", "13800138000", "***"},
      {"no scheme", "//h/p?sessionId=S1", "***"},
      {"a space first", " http://h/p", "***"},
      {"an address", "http://h/admin/p;jsessionid=S1?sessionId=S2", "http://h/admin/p***?sessionId=***"},
      {"empty", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Log::webAddressShape(c.text), c.logged);
  }
}

// An address that came inside a link's value was decoded on the way: its
// query is that value's, and an escaped "?" or "#" left in its path starts one.
TEST(LogTest, AnAddressFromInsideALinkShowsOnlyWhereItLeads) {
  struct Case {
    const char *name;
    QString address;
    QString logged;
  };
  const Case cases[] = {
      {"a query whose value held an escaped \"&\"",
       "http://127.0.0.1:8642/partner/return?session_id=QZJX&VYPF",
       "http://127.0.0.1:8642/partner/return?***"},
      {"a fragment", "http://h/r#session_id=S4&tel=1", "http://h/r#***"},
      {"a \"#\" escaped once more", "http://h/partner/back%23session_id%3DS8", "http://h/partner/back#***"},
      {"a \"?\" escaped twice", "http://h/p%253Fsid%253DS9", "http://h/p?***"},
      {"a user, a number in the path", "http://u:p@h/u/13800138000/x", "http://***@h/u/***/x"},
      {"only where it leads", "http://127.0.0.1:8642/partner/return", "http://127.0.0.1:8642/partner/return"},
      {"the link's pairs after its path", "http://127.0.0.1:8642/partner/return&session_id=SESSab",
       "http://127.0.0.1:8642/partner/return***"},
      {"a \";\" in its path", "http://h/p;jsessionid=SESSab", "http://h/p***"},
      {"a port that is not digits", "http://h:SESSab/p", "http://h:***/p"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Log::nestedAddressShape(c.address), c.logged);
  }
}

// A payload shows its keys and structure; a value only when it is a known
// one of an enumeration.
TEST(LogTest, PayloadsAreLoggedByTheirShape) {
  const QVariantMap push{
      {"aps", QVariantMap{{"alert", "sessionId: SESSX1 tel 139-1234-5678"}, {"badge", 1}}},
      {"opentype", "2"},
      {"showtype", "9"},
      {"list", QVariantList{"a", kNull, QVariantMap{{"k k", "v"}}}},
      {"none", kNull},
  };
  EXPECT_EQ(Log::payloadShape(push),
            R"({"aps":{"alert":"***","badge":"***"},"list":["***",null,{"***":"***"}],"none":null,)"
            R"("opentype":"2","showtype":"***"})");
  EXPECT_EQ(Log::payloadShape(QVariantMap{{"opentype", 2}}), R"({"opentype":"***"})");
  EXPECT_EQ(Log::payloadShape(QVariantMap{}), "{}");
}

// In a message of Qt's, an address starts at the first letter of the scheme
// characters (letters, digits, "+", "." and "-") that "://" follows.
TEST(LogTest, AnAddressInAQtMessageStartsAtItsSchemesFirstLetter) {
  struct Case {
    const char *name;
    const char *message;
    const char *logged;
  };
  const Case cases[] = {
      {"after a digit", "see 1http://h/p?session_id=S1", "see 1http://h/p?***"},
      {"after a hyphen", "-http://h/p?a", "-http://h/p?***"},
      {"a scheme of every kind of character", "open 'x+y.z-1://h/p?a=1' failed",
       "open 'x+y.z-1://h/p?***' failed"},
      {"two addresses in quotes of two kinds", R"(two: 'http://a/p?x' and "s://b/q?y")",
       R"(two: 'http://a/p?***' and "s://b/q?***")"},
      {"no scheme before \"://\"", "none: a+b.c:/x and 1://h", "none: a+b.c:/x and 1://h"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Log::qtMessageForLog(c.message), QString(c.logged));
  }
}

QStringList *recordedQtMessages = nullptr;

void recordQtMessage(QtMsgType, const QMessageLogContext &, const QString &text) {
  if (recordedQtMessages != nullptr) recordedQtMessages->append(text);
}

// Qt's messages reach the handler in place masked as free text, an address's
// secrets included; the log's own lines (masked by their writers) reach it
// unchanged and once.
TEST(LogTest, QtMessagesAreMaskedOnTheirWayAndLogLinesPassUnchanged) {
  QStringList recorded;
  recordedQtMessages = &recorded;
  const QtMessageHandler before = qInstallMessageHandler(recordQtMessage);
  Log::installQtMessageRedaction();
  Log::installQtMessageRedaction();  // twice is once

  qWarning("Unable to detect a web browser to launch '%s'",
           "http://127.0.0.1:8642/partner/return?session_id=S1");
  qCritical() << "cannot open"
              << "http://h/p?a=1&session%5Fid=S2";
  qInfo("reply for 13800138000 with phone=%s", "13912345678");
  qDebug("return=http%%3A%%2F%%2Fh%%2Fp%%3Fsession_id%%3DS3");
  qWarning("Unable to detect a web browser to launch '%s'", "http://h/r#session_id=S4");
  qWarning("bad reply\nforged line\x1b[2J");
  Log::setSink({});
  Log::info("order QL201510110015 opened");
  qWarning("Unable to detect a web browser to launch '%s'",
           "http://h/r?sid=SESS ab'cd&custAddr=Room 1201 Bldg 3");
  qWarning("QUrl(\"https://h/13800138000/p?tel=139 1234 5678\") failed: 13800138000");
  // The same refusal as a platform without a browser words it.
  qWarning("This plugin does not support QPlatformServices::openUrl() for '%s'.",
           "http://127.0.0.1:8642/partner/return?sid=SESS ab&custAddr=Room 1201");
  // Without quotes an address runs to the end: what follows its path is no part of it to show.
  qWarning("error at http://h/p, sessionId: S123 passWord=P456");
  qWarning("Unable to detect a web browser to launch '%s'",
           "http://127.0.0.1:8642/partner/return&session_id=SESSab");

  qInstallMessageHandler(nullptr);
  Log::installQtMessageRedaction();
  qInstallMessageHandler(before);
  recordedQtMessages = nullptr;

  EXPECT_EQ(
      recorded,
      (QStringList{"Unable to detect a web browser to launch 'http://127.0.0.1:8642/partner/return?***'",
                   "cannot open http://h/p?***", "reply for *** with phone=***",
                   "return=http%3A%2F%2Fh%2Fp%3Fsession_id%3D***",
                   "Unable to detect a web browser to launch 'http://h/r#***'",
                   "bad reply\\nforged line\\x1b[2J", "order QL201510110015 opened",
                   // Qt writes an address decoded: its spaces and quotes belong to it.
                   "Unable to detect a web browser to launch 'http://h/r?***'",
                   "QUrl(\"https://h/***/p?***\") failed: ***",
                   "This plugin does not support QPlatformServices::openUrl() for "
                   "'http://127.0.0.1:8642/partner/return?***'.",
                   "error at http://h/p***",
                   "Unable to detect a web browser to launch 'http://127.0.0.1:8642/partner/return***'"}))
      << recorded.join('\n').toStdString();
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
