/*
 * Tests message's request envelope, how it reads replies and its code table, background flag,
 * digests and base defaults, plus a session round trip through HttpConnector and a DevServer.
 * EnvelopeTestMessage is built from a business code and a body: getRequest writes the envelope,
 * parseResponse or parse reads a reply, and getRspcode reports the result code. Several tests
 * share UserDefaults::standard(), whose "sessionId" a reply's identityId can replace, so cases
 * reset it before parsing. LogCapture collects warning lines for the life of one case.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QTest>
#include <QVariantHash>
#include <cmath>

#include "devserver/DevServer.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "protocol/HttpConnector.h"
#include "protocol/message.h"
#include "tests/protocol/TestMessages.h"
#include "tests/support/LogCapture.h"
#include "tests/support/JsonNull.h"

namespace {

// A JSON null arrives as a QVariant of type Nullptr, unlike an invalid QVariant, which stands for
// an absent value.
bool isJsonNull(const QVariant &v) { return v.typeId() == QMetaType::Nullptr; }

// QJsonDocument escapes control characters in the compact text, so the identity reaches
// parseResponse unchanged once decoded.
QString replyWithIdentity(const QString &identity) {
  const QVariantMap reply{{"header", QVariantMap{{"respCode", "0000"}, {"identityId", identity}}},
                          {"body", QVariantMap{}}};
  return QString::fromUtf8(QJsonDocument::fromVariant(reply).toJson(QJsonDocument::Compact));
}
}  // namespace

TEST(EnvelopeTest, WritesHeaderAndIndentedBodyByteForByte) {
  EnvelopeTestMessage request("c0003", QVariantMap{{"@class", "com.tkrz.app.mapp.model.req.C0003Request"},
                                                   {"userCode", jsonNull()},
                                                   {"passWd", "secret"},
                                                   {"type", "1"}});
  // The header is compact with a fixed key order, and null stands for unset fields. The body is
  // indented with sorted keys: "@class" precedes "passWd" because '@' (0x40) sorts before letters,
  // and a null "userCode" is kept, not dropped. The closing "\n}\n}" is the body's brace, Qt's
  // trailing newline, then the envelope's brace.
  const QString expected =
      R"({"@class":"com.tkrz.app.mapp.model.KVCDatapackage","header":{"@class":"com.tkrz.app.mapp.model.KVCHeader",)"
      R"("bizCode":"c0003","identityId":null,"respCode":null,"respMsg":null,"mode":"1","sign":null},"body":{)"
      "\n"
      R"(    "@class": "com.tkrz.app.mapp.model.req.C0003Request",)"
      "\n"
      R"(    "passWd": "secret",)"
      "\n"
      R"(    "type": "1",)"
      "\n"
      R"(    "userCode": null)"
      "\n}\n}";
  EXPECT_EQ(request.getRequest(), expected);
  EXPECT_EQ(request.bizCode, "c0003");
}

TEST(EnvelopeTest, BodyThatCannotBeWrittenIsSentAsNull) {
  // Every case must end in "null}" after this prefix, whatever the reason the body was not
  // written.
  const QString header =
      R"({"@class":"com.tkrz.app.mapp.model.KVCDatapackage","header":{"@class":"com.tkrz.app.mapp.model.KVCHeader",)"
      R"("bizCode":"qm0010","identityId":null,"respCode":null,"respMsg":null,"mode":"1","sign":null},"body":)";
  const QString warning = "request body for qm0010 cannot be written as JSON; sent as null";
  const struct {
    const char *name;
    QVariant body;
    bool warns;  // a body meant to be sent, not a request without one
  } cases[] = {
      {"absent body", QVariant(), false},
      {"null body", jsonNull(), false},
      {"not a dictionary", QVariantList{1, 2}, true},
      {"date value", QVariantMap{{"when", QDateTime::currentDateTime()}}, true},
      {"nested infinity", QVariantMap{{"list", QVariantList{QVariantMap{{"x", std::nan("")}}}}}, true},
      {"not a number in a hash", QVariantHash{{"custName", "VALUE-name"}, {"x", std::nan("")}}, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EnvelopeTestMessage request("qm0010", c.body);
    EXPECT_EQ(request.getRequest(), header + "null}");
    EXPECT_EQ(log.lines, c.warns ? QStringList{warning} : QStringList{});
  }
}

// The hash is filled from the map so both hold the same members. Equal envelopes then show that
// the hash's own order never reaches the text.
TEST(EnvelopeTest, HashBodyIsSentLikeAMap) {
  const QVariantMap members{{"@class", "com.tkrz.app.mapp.model.req.QM0026Request"},
                            {"deliveryType", "1"},
                            {"payInfo", QVariantHash{{"payType", "2"}, {"bankNo", QVariant()}}}};
  QVariantHash hash;
  for (auto it = members.cbegin(); it != members.cend(); ++it) hash.insert(it.key(), it.value());
  LogCapture log;
  EnvelopeTestMessage fromHash("qm0026", hash);
  EnvelopeTestMessage fromMap("qm0026", members);
  EXPECT_EQ(fromHash.getRequest(), fromMap.getRequest());
  // "payInfo" sorts last among the top-level keys, and "payType" sorts after "bankNo" inside it.
  // So "payType" closes the inner object, which is followed by the body's and the envelope's
  // closing braces.
  EXPECT_TRUE(fromHash.getRequest().endsWith("\"payType\": \"2\"\n    }\n}\n}"));
  EXPECT_TRUE(log.lines.isEmpty());
}

TEST(EnvelopeTest, NestedValuesAreWrittenAsJson) {
  const QString text =
      message::bodyText(QVariantMap{{"expand", QVariantMap{{"params", QVariantMap{{"a", "1"}}}}},
                                    {"list", QVariantList{"x", 2, true, jsonNull()}}});
  // Parsing the text back checks that nested maps stay objects and that jsonNull comes back as a
  // real JSON null.
  const QVariantMap back = QJsonDocument::fromJson(text.toUtf8()).toVariant().toMap();
  EXPECT_EQ(back.value("expand").toMap().value("params").toMap().value("a"), "1");
  const QVariantList list = back.value("list").toList();
  ASSERT_EQ(list.size(), 4);
  EXPECT_TRUE(isJsonNull(list[3]));
}

// code is what getRspcode should return. hasJson says whether jsonRspData holds parsed JSON, and
// hasBody whether rspInfo was set.
struct ReplyCase {
  const char *name;
  QString reply;
  QString code;
  bool hasJson;
  bool hasBody;
  QString storedSession;  // value of "sessionId" after reading; "old" is the value before
};

TEST(ReplyTest, ResultCodeRules) {
  // Text that is not JSON gives "6666", and so does a top-level array, even though it parses. A
  // JSON object without a usable respCode in its header gives "0010". A code that is present is
  // passed on as it came. Body presence does not depend on the code: "body":null still counts,
  // because JSON null is a valid QVariant. Only a non-empty, non-null identity replaces "old".
  const ReplyCase cases[] = {
      {"plain text", "not json", "6666", false, false, "old"},
      {"empty text", "", "6666", false, false, "old"},
      {"top-level array", "[1,2]", "6666", true, false, "old"},
      {"empty object", "{}", "0010", true, false, "old"},
      {"empty header", R"({"header":{},"body":{"a":"1"}})", "0010", true, true, "old"},
      {"header not an object", R"({"header":"x"})", "0010", true, false, "old"},
      {"header without code", R"({"header":{"respMsg":"m"}})", "0010", true, false, "old"},
      {"null code", R"({"header":{"respCode":null}})", "0010", true, false, "old"},
      {"success with identity", R"({"header":{"respCode":"0000","identityId":"abc"},"body":{}})", "0000",
       true, true, "abc"},
      {"empty identity", R"({"header":{"respCode":"0000","identityId":""},"body":{}})", "0000", true, true,
       "old"},
      {"null identity", R"({"header":{"respCode":"0001","identityId":null}})", "0001", true, false, "old"},
      {"server code passed on", R"({"header":{"respCode":"0009"},"body":null})", "0009", true, true, "old"},
  };
  for (const auto &c : cases) {
    // The stored session is reset each time, since an earlier case may have replaced it.
    UserDefaults::standard().setObject("old", "sessionId");
    EnvelopeTestMessage request("c0003", QVariant());
    request.parseResponse(c.reply);
    EXPECT_EQ(request.getRspcode(), c.code) << c.name;
    // A second call must give the same code, so reading the code must not change what a later read
    // returns.
    EXPECT_EQ(request.getRspcode(), c.code) << c.name << " (asked twice)";
    EXPECT_EQ(request.rspCode, c.code) << c.name;
    EXPECT_EQ(request.jsonRspData.isValid(), c.hasJson) << c.name;
    EXPECT_EQ(request.rspInfo.isValid(), c.hasBody) << c.name;
    // responseInfo keeps the raw reply text even when it is not JSON.
    EXPECT_EQ(request.responseInfo, c.reply) << c.name;
    EXPECT_EQ(UserDefaults::standard().stringForKey("sessionId"), c.storedSession) << c.name;
  }
}

// An identity with a control character, whether below 0x20 or DEL (0x7f), is refused, while
// non-ASCII text is accepted. The stored identity is later sent back as a cookie, where CR LF
// would start a new header line.
TEST(ReplyTest, IdentityWithControlCharactersKeepsThePreviousSession) {
  const struct {
    const char *name;
    QString identity;
    bool stored;
  } cases[] = {
      {"plain", "s-42", true},
      {"beyond ASCII", QStringLiteral("会话-42"), true},
      {"CR LF", "s-42\r\nSet-Cookie: x=1", false},
      {"LF at the end", "s-42\n", false},
      {"tab", "s\t42", false},
      {"DEL", "s-42\x7f", false},
      {"SOH", "\x01", false},
      {"NUL", QString("s-") + QChar(u'\0'), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    UserDefaults::standard().setObject("previous", "sessionId");
    EnvelopeTestMessage request("c0003", QVariant());
    request.parseResponse(replyWithIdentity(c.identity));
    EXPECT_EQ(request.getRspcode(), "0000");
    EXPECT_EQ(UserDefaults::standard().stringForKey("sessionId"), c.stored ? c.identity : "previous");
  }
}

// After reload() the stored value must still be "s-1"; that is how the test checks that getRspcode
// put the identity into storage and not only into memory.
TEST(ReplyTest, IdentityIsWrittenToStorageAtOnce) {
  EnvelopeTestMessage request("c0003", QVariant());
  request.parseResponse(R"({"header":{"respCode":"0000","identityId":"s-1"}})");
  request.getRspcode();
  UserDefaults::standard().reload();
  EXPECT_EQ(UserDefaults::standard().stringForKey("sessionId"), "s-1");
}

// A respMsg sent as null stays a Nullptr QVariant, while a missing respMsg gives an invalid one,
// so callers can tell the two apart.
TEST(ReplyTest, MessageKeepsNullApartFromAbsent) {
  EnvelopeTestMessage withNull("c0003", QVariant());
  withNull.parseResponse(R"({"header":{"respCode":"0001","respMsg":null}})");
  EXPECT_TRUE(isJsonNull(withNull.getMSG()));
  EXPECT_TRUE(isJsonNull(withNull.rspDesc));

  EnvelopeTestMessage absent("c0003", QVariant());
  absent.parseResponse(R"({"header":{"respCode":"0001"}})");
  EXPECT_FALSE(absent.getMSG().isValid());

  EnvelopeTestMessage text("c0003", QVariant());
  text.parseResponse(R"({"header":{"respCode":"0001","respMsg":"用户名不存在"}})");
  EXPECT_EQ(text.getMSG().toString(), "用户名不存在");
}

// rspInfo holds the body as parsed: an array stays a QVariantList, and null stays null instead of
// becoming an empty map.
TEST(ReplyTest, BodyIsKeptAsItCame) {
  EnvelopeTestMessage array("qm0034", QVariant());
  array.parseResponse(R"({"header":{"respCode":"0000"},"body":[{"id":"1"}]})");
  EXPECT_EQ(array.rspInfo.typeId(), QMetaType::QVariantList);

  EnvelopeTestMessage nullBody("qm0034", QVariant());
  nullBody.parseResponse(R"({"header":{"respCode":"0000"},"body":null})");
  EXPECT_TRUE(isJsonNull(nullBody.rspInfo));
}

// A null reply string leaves responseInfo null and gives the same code as unparseable text.
TEST(ReplyTest, AbsentReplyChangesNothing) {
  EnvelopeTestMessage request("c0003", QVariant());
  request.parse(QString());
  EXPECT_TRUE(request.responseInfo.isNull());
  EXPECT_EQ(request.getRspcode(), "6666");
}

// The lookup is exact. Unknown codes, empty or null strings, and " 0000" with its leading space
// all fall back to the same text as "9999".
TEST(LocalTextTest, TableAndFallback) {
  const struct {
    QString code;
    QString text;
  } cases[] = {
      {"0000", "正确"},      {"0009", "SessionID过期"},  {"0010", "数据错误"}, {"8888", "网络连接错误"},
      {"5555", "连接超时"},  {"6666", "服务器报文异常"}, {"7777", "可选升级"}, {"4444", "检测版本异常"},
      {"9999", "未知错误"},  {"1234", "未知错误"},       {"", "未知错误"},     {QString(), "未知错误"},
      {" 0000", "未知错误"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(message::getRespondDescription(c.code), c.text) << c.code.toStdString();
  EXPECT_EQ(message::getNetLinkErrorCode(), "8888");
  EXPECT_EQ(message::getTimeOutErrorCode(), "5555");
}

// As the table shows, a string is true when, after leading spaces and an optional sign, it starts
// with Y, y, T or t, or with digits of nonzero value. So "007" and " -9" are true, while "00",
// "no" and "x1" are false. Booleans and integers count by value, and JSON null counts as false.
TEST(BackgroundFlagTest, ReadsParameterAsBoolean) {
  const struct {
    QVariant value;
    bool expected;
  } cases[] = {
      {QVariant(), false}, {"0", false},  {"1", true},   {"  +1", true}, {"007", true},
      {"00", false},       {"YES", true}, {"yes", true}, {"true", true}, {"T", true},
      {"no", false},       {"", false},   {" -9", true}, {"x1", false},  {true, true},
      {false, false},      {0, false},    {2, true},     {jsonNull(), false},
  };
  for (const auto &c : cases) {
    EnvelopeTestMessage request("c0003", QVariant());
    // For the invalid-QVariant case the key is left out of requestInfo entirely.
    if (c.value.isValid()) request.requestInfo.insert("isHouTai", c.value);
    EXPECT_EQ(request.isHouTai(), c.expected) << c.value.toString().toStdString();
  }
}

// Both digests hash the UTF-8 bytes. md5Encode returns lowercase hex, while the SHA-1 function
// returns the 20 raw bytes, hence toHex here and the size check for a non-ASCII input.
TEST(DigestTest, Md5AndSha1OfUtf8) {
  EXPECT_EQ(message::md5Encode("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(message::md5Encode(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(message::geteSHAEncryptedPaylod("abc").toHex(), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(message::geteSHAEncryptedPaylod("中").size(), 20);
}

TEST(BaseMessageTest, DefaultsOfTheBase) {
  message base;
  EXPECT_TRUE(message::getBizCode().isNull());
  EXPECT_EQ(base.getBusinessCode(), "000000");
  EXPECT_EQ(base.getRequest(), "");
  EXPECT_EQ(base.getWaitMessage(), "");
  EXPECT_FALSE(base.isHouTai());
  EXPECT_FALSE(base.compressed);
  EXPECT_FALSE(base.responseCompressed);
}

// Each request sends the session stored so far as its cookie. The first reply stores "s-good", and
// the second reply's CR LF identity is refused. The third request therefore still sends "s-good",
// and "x-injected" never appears as a header.
TEST(SessionRoundTripTest, IdentityThatWouldSplitTheCookieIsNotSentBack) {
  devserver::DevServer server;
  ASSERT_GT(server.start(), 0);
  HttpConnector connector;
  connector.serviceUrl = server.baseUrl() + "/mapp/json.do";
  connector.allowCompressed = true;
  // Reads the code as the dispatcher does, which records the session.
  struct CodeReader : HttpStatus {
    void requestDidFinished(const MessagePtr &request) override {
      request->getRspcode();
      // The counter lets sendWithReply wait for this particular reply to be handled.
      ++replies;
    }
    int replies = 0;
  } reader;
  connector.setStatusDelegate(&reader);

  // Each request carries the stored session, as the dispatcher sends it.
  const auto sendWithReply = [&](const QString &identity) {
    devserver::ReplyOverride answer;
    answer.reply = QVariantMap{{"header", QVariantMap{{"respCode", "0000"}, {"identityId", identity}}},
                               {"body", QVariantMap{}}};
    server.setOverride("c0005", answer);
    // The count is taken before sending, so the wait ends on this request's reply and not on an
    // earlier one.
    const int before = reader.replies;
    connector.sendMessage_synchronously_SessionId(
        std::make_shared<EnvelopeTestMessage>("c0005", QVariantMap{}), false,
        UserDefaults::standard().stringForKey("sessionId"));
    // qWaitFor runs the event loop for up to 5000 ms and returns false on a timeout, which the
    // caller's ASSERT_TRUE turns into a failure.
    return QTest::qWaitFor([&] { return reader.replies > before; }, 5000);
  };
  ASSERT_TRUE(sendWithReply("s-good"));
  ASSERT_TRUE(sendWithReply("s-evil\r\nx-injected: 1"));
  ASSERT_TRUE(sendWithReply(""));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3);
  // requests[1] is the first sent after "s-good" was stored; requests[0] carried whatever session
  // was stored before the test, so it is not checked.
  EXPECT_EQ(requests[1].headers.value("cookie"), "s-good");
  EXPECT_EQ(requests[2].headers.value("cookie"), "s-good");
  EXPECT_FALSE(requests[2].headers.contains("x-injected"));
}
