#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTest>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "devserver/DevServer.h"
#include "devserver/FixtureStore.h"
#include "platform/AppInfo.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
using devserver::FixtureStore;
using devserver::ReplyOverride;
using namespace servertest;

namespace {

class DevServerTest : public ::testing::Test {
 protected:
  // start returns the bound port, or -1 when it cannot listen, so a failed start ends the test
  // here.
  void SetUp() override { ASSERT_GT(server.start(), 0); }

  // Reads the fixture named after the code from the default fixtures folder; a missing file fails
  // the test and leaves an empty object.
  static QJsonObject fixture(const QString &code) {
    QFile file(QDir(DevServer::defaultFixturesDir()).filePath(code + ".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  DevServer server;
};

TEST_F(DevServerTest, RecordsAnEnvelopeRequestAsItCameOverTheWire) {
  // Sent the way the application's HTTP client sends it: empty "cookie", form body.
  QNetworkAccessManager network;
  // baseUrl already ends with a slash, so this address contains the doubled slash the application
  // uses.
  QNetworkRequest request(QUrl(server.baseUrl() + "/mapp/json.do"));
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
  // An empty cookie header must still be recorded as present, with an empty value.
  request.setRawHeader("cookie", QByteArray(""));
  // A percent sequence in a header must be recorded exactly as sent, not decoded.
  request.setRawHeader("X-Trace", "a%20b");
  const std::string body = envelopeForm("c0001");
  QNetworkReply *reply = network.post(request, QByteArray::fromStdString(body));

  // The post is asynchronous, so the test first waits up to 10 s for the server to record the
  // request and then for the client reply to finish.
  ASSERT_TRUE(server.waitForRequests(1, 10000));
  ASSERT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
  EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
  // No HTTP content coding on top of the protocol's own compression: the length stays known.
  EXPECT_TRUE(reply->rawHeader("Content-Encoding").isEmpty());
  EXPECT_GT(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 0);
  EXPECT_EQ(headerOf(decodeReply(reply->readAll().toStdString())).value("respCode"), "0000");
  // The reply object belongs to the caller; deleteLater frees it once control returns to the event
  // loop.
  reply->deleteLater();

  const auto recorded = server.requests();
  ASSERT_EQ(recorded.size(), 1);
  const auto &seen = recorded.first();
  // The address ends in "//mapp/json.do"; Qt's client folds the doubled slash on the wire.
  EXPECT_EQ(seen.path, "/mapp/json.do");
  ASSERT_TRUE(seen.headers.contains("cookie"));
  EXPECT_EQ(seen.headers.value("cookie"), "");
  EXPECT_EQ(seen.headers.value("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen.headers.value("x-trace"), "a%20b");
  EXPECT_EQ(seen.rawBody, QByteArray::fromStdString(body));
  // The form body has the single field msg. The server also records the decoded envelope text, its
  // business code and its header fields.
  ASSERT_EQ(seen.form.size(), 1);
  EXPECT_EQ(seen.form.first().first, "msg");
  EXPECT_EQ(seen.envelopeText, envelopeText("c0001"));
  EXPECT_EQ(seen.bizCode, "c0001");
  EXPECT_EQ(seen.envelope.value("header").toMap().value("mode"), "1");

  // clearRequests empties the record, so later checks only see requests made after this point.
  server.clearRequests();
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(DevServerTest, AnswersWithTheFixtureEncodedLikeTheRealServer) {
  const auto result = postEnvelope(server, "c0004");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  // rfind with position 0 returns 0 only when the content type starts with text/plain, so a
  // charset suffix is allowed.
  EXPECT_EQ(result->get_header_value("Content-Type").rfind("text/plain", 0), 0u);

  const QJsonObject reply = decodeReply(result->body);
  const QJsonObject expected = fixture("c0004");
  EXPECT_EQ(headerOf(reply).value("respCode"), headerOf(expected).value("respCode"));
  EXPECT_EQ(headerOf(reply).value("respMsg"), headerOf(expected).value("respMsg"));
  // A request that carries no session gets an empty identityId in the reply header.
  EXPECT_EQ(headerOf(reply).value("identityId"), "");
  // The fixture's "{{server}}/" reads as this server's address.
  EXPECT_EQ(reply.value("body"), FixtureStore::withServerAddress(expected.value("body"), server.baseUrl()));
}

TEST_F(DevServerTest, SignInOpensASessionAndACookieItDoesNotKnowCountsAsNone) {
  // Both sign-in codes must open a session, hand out its identity in the header and repeat it as
  // sessionId in the body.
  for (const QString signIn : {"q0011", "c0003"}) {
    SCOPED_TRACE(signIn.toStdString());
    const QJsonObject reply = decodeReply(postEnvelope(server, signIn)->body);
    const QString identity = headerOf(reply).value("identityId").toString();
    // The identity is exactly 32 lowercase hexadecimal characters.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(identity).hasMatch()) << identity.toStdString();
    EXPECT_TRUE(server.sessions().contains(identity));
    EXPECT_EQ(reply.value("body").toObject().value("sessionId"), identity);

    // Sent back as the cookie, the identity is accepted on a later request.
    EXPECT_EQ(
        headerOf(decodeReply(postEnvelope(server, "c0005", identity.toStdString())->body)).value("respCode"),
        "0000");
  }
  // The two sign-ins made two sessions with different identities.
  EXPECT_EQ(server.sessions().size(), 2);
  EXPECT_NE(server.sessions().at(0), server.sessions().at(1));

  // Pages before login send an empty cookie; one the server never handed out gets the same answer.
  const QJsonObject none = decodeReply(postEnvelope(server, "c0005", "")->body);
  EXPECT_EQ(headerOf(none).value("respCode"), "0000");
  // A well-formed cookie that the server never issued gets exactly the same reply as an empty
  // cookie.
  EXPECT_EQ(decodeReply(postEnvelope(server, "c0005", "0123456789abcdef0123456789abcdef")->body), none);
}

// The application keeps its stored session after signing out, and a new
// server run never knew it: the pages that need no agent still fill, and
// those that do refuse in their own reply.
TEST_F(DevServerTest, ASessionTheServerNoLongerKnowsIsAnsweredAsNoSession) {
  // Posts the body with the given cookie and decodes the reply; if the transport fails, the test
  // is marked failed and an empty object comes back.
  const auto send = [](const DevServer &to, const QString &bizCode, const QJsonObject &body,
                       const QString &cookie) {
    const auto result = postBody(to, bizCode, body, cookie.toStdString());
    EXPECT_TRUE(result);
    return result ? decodeReply(result->body) : QJsonObject();
  };
  // Signs in with fixed test credentials and returns the sessionId from the reply body.
  const auto signIn = [&send](const DevServer &to) {
    const QJsonObject reply =
        send(to, "q0011",
             {{"expand", QJsonValue::Null}, {"userCode", "gz_zhangxm"}, {"passWd", "Kelvarn2015"}}, "");
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    return reply.value("body").toObject().value("sessionId").toString();
  };

  QString ofAnEarlierRun;
  {
    DevServer earlier;
    ASSERT_GT(earlier.start(), 0);
    ofAnEarlierRun = signIn(earlier);
  }
  const QString signedOut = signIn(server);
  // q0015 is sent with the session both in the body and as the cookie, and must succeed before
  // that session is reused below.
  ASSERT_EQ(headerOf(send(server, "q0015", {{"sessionId", signedOut}}, signedOut)).value("respCode"), "0000");

  const QJsonObject productList{{"moduleId", "1004"}, {"requestType", "initSearch"}, {"sortType", "6"},
                                {"pageIndex", "1"},   {"pageCount", "20"},           {"needType", "1"}};
  // shown extracts what the screen displays from a reply; it is compared between the stale session
  // and no cookie at all.
  const struct {
    const char *name;
    QString bizCode;
    QJsonObject body;
    // What the screen shows of the reply.
    std::function<QJsonValue(const QJsonObject &reply)> shown;
  } requests[] = {
      {"the home modules", "c0004", {}, [](const QJsonObject &reply) { return reply.value("body"); }},
      {"a product list", "qm0010", productList,
       [](const QJsonObject &reply) { return reply.value("body").toObject().value("dataList"); }},
      {"a recovery code",
       "c0007",
       {{"requestType", "1"}, {"phoneNumber", "13800138000"}},
       [](const QJsonObject &reply) { return headerOf(reply).value("respMsg"); }},
  };
  const struct {
    const char *name;
    QString session;
  } sessions[] = {{"a session of an earlier run", ofAnEarlierRun}, {"a signed-out session", signedOut}};
  for (const auto &s : sessions) {
    SCOPED_TRACE(s.name);
    ASSERT_FALSE(s.session.isEmpty());
    for (const auto &r : requests) {
      SCOPED_TRACE(r.name);
      const QJsonObject reply = send(server, r.bizCode, r.body, s.session);
      EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
      // A stale session must be answered exactly as no session, as far as the screen can tell.
      EXPECT_EQ(r.shown(reply), r.shown(send(server, r.bizCode, r.body, "")));
    }
    // The real-name filing still asks the agent to sign in again.
    const QJsonObject filing =
        send(server, "qm0039", {{"sessionId", s.session}, {"phoneNum", "18600000001"}}, s.session);
    EXPECT_EQ(headerOf(filing).value("respCode"), "0000");
    EXPECT_EQ(filing.value("body").toObject().value("respCode"), "3");
  }
}

TEST_F(DevServerTest, UnknownOrUndecodableRequestsAreRecordedAndRefused) {
  struct Case {
    const char *name;
    std::string body;
    int status;
    QString respCode;  // empty: no encoded reply
  };
  // A code containing ../ must not reach a file outside the fixtures folder; it is answered as
  // unknown, just like qm9999.
  const std::vector<Case> cases = {
      {"unknown code", envelopeForm("qm9999"), 200, "0008"},
      {"code that names another folder", envelopeForm("../fixtures/c0004"), 200, "0008"},
      {"msg not Base64", formField("msg", "%%%not-base64"), 400, ""},
      {"msg Base64 of plain text", formField("msg", QString::fromLatin1(Base64::encode("{\"header\":{}}"))),
       400, ""},
      {"plain form with two fields", formField("a", "1") + "&" + formField("b", "2"), 400, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared on every round, so each case counts exactly its own request.
    server.clearRequests();
    const auto result = post(server, "//mapp/json.do", c.body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    EXPECT_EQ(server.requests().size(), 1);
    // An undecodable form gets a 400 with a non-empty plain body and is still recorded, only
    // without envelope text.
    if (c.respCode.isEmpty()) {
      EXPECT_FALSE(result->body.empty());
      EXPECT_TRUE(server.requests().first().envelopeText.isEmpty());
      continue;
    }
    const QJsonObject reply = decodeReply(result->body);
    EXPECT_EQ(headerOf(reply).value("respCode"), c.respCode);
    EXPECT_EQ(headerOf(reply).value("respMsg"), "业务不存在");
    EXPECT_TRUE(reply.value("body").isNull());
  }
}

TEST_F(DevServerTest, BareFormsAreAnsweredWithPlainText) {
  // A photo of realistic size: far beyond the 8 KB that many form parsers allow.
  const QString photo = QString::fromLatin1(Base64::encode(QByteArray(150 * 1024, '\x7f')));
  const auto upload =
      post(server, "//fileUpload/phonePicUpload.do", formField("imgBase64", photo), {{"cookie", ""}});
  ASSERT_TRUE(upload);
  EXPECT_EQ(upload->status, 200);
  EXPECT_EQ(upload->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  // The upload answers with IMG followed by sixteen uppercase hexadecimal digits as plain text.
  EXPECT_TRUE(QRegularExpression("^IMG[0-9A-F]{16}$").match(QString::fromStdString(upload->body)).hasMatch())
      << upload->body;
  const auto recorded = server.requests();
  ASSERT_EQ(recorded.size(), 1);
  // The recorded path keeps the doubled slash as it was sent, and the single form field keeps the
  // whole photo text.
  EXPECT_EQ(recorded.first().path, "//fileUpload/phonePicUpload.do");
  EXPECT_EQ(recorded.first().form.value(0).second, photo);
  EXPECT_TRUE(recorded.first().bizCode.isEmpty());

  // /pay answers with a gateway address on this server that carries the percent-encoded order
  // code: the space becomes %20 and the slash %2F.
  const auto address = post(server, "/pay", formField("orderCode", "QL 2015/10"));
  ASSERT_TRUE(address);
  EXPECT_EQ(QString::fromStdString(address->body), server.baseUrl() + "pay/gateway?orderCode=QL%202015%2F10");

  // Opening that address as a browser would shows the decoded order code on the page.
  httplib::Client browser("127.0.0.1", server.port());
  const auto page = browser.Get("/pay/gateway?orderCode=QL%202015%2F10");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("QL 2015/10"), std::string::npos);
}

TEST_F(DevServerTest, OverridesReplaceTheNormalAnswer) {
  ReplyOverride failing;
  // Each override sets only the field it is about and leaves the rest of the answer normal.
  failing.httpStatus = 500;
  ReplyOverride raw;
  raw.rawBody = QByteArray("plain text, not Base64");
  ReplyOverride zlib;
  zlib.zlibWrapper = true;
  ReplyOverride replacement;
  replacement.reply =
      QVariantMap{{"header", QVariantMap{{"respCode", "0006"}, {"respMsg", "服务器内部错误"}}},
                  {"body", QVariantMap{{"detail", "x"}}}};
  ReplyOverride photoRefused;
  photoRefused.httpStatus = 404;
  photoRefused.rawBody = QByteArray("gone");

  struct Case {
    const char *name;
    QString key;
    ReplyOverride override;
    std::string path;
    std::string body;
    int status;
    std::function<void(const std::string &)> checkBody;
  };
  // Builds a body check that decodes the reply and expects the given respCode.
  const auto hasCode = [](const QString &code) {
    return
        [code](const std::string &body) { EXPECT_EQ(headerOf(decodeReply(body)).value("respCode"), code); };
  };
  // A status-only override still sends the normal encoded fixture, so the body decodes with code
  // 0000 despite the 500.
  const std::vector<Case> cases = {
      {"HTTP status", "c0004", failing, "//mapp/json.do", envelopeForm("c0004"), 500, hasCode("0000")},
      {"raw bytes", "c0004", raw, "//mapp/json.do", envelopeForm("c0004"), 200,
       [](const std::string &body) { EXPECT_EQ(body, "plain text, not Base64"); }},
      {"zlib wrapper", "c0004", zlib, "//mapp/json.do", envelopeForm("c0004"), 200,
       [](const std::string &body) {
         const auto compressed = Base64::decode(QByteArray::fromStdString(body));
         ASSERT_TRUE(compressed && !compressed->isEmpty());
         EXPECT_EQ(static_cast<unsigned char>(compressed->at(0)), 0x78);  // zlib, not gzip (0x1f)
         EXPECT_EQ(headerOf(decodeReply(body)).value("respCode"), "0000");
       }},
      {"replacement reply", "qm0010", replacement, "//mapp/json.do", envelopeForm("qm0010"), 200,
       [](const std::string &body) {
         const QJsonObject reply = decodeReply(body);
         EXPECT_EQ(headerOf(reply), (QJsonObject{{"respCode", "0006"}, {"respMsg", "服务器内部错误"}}));
         EXPECT_EQ(reply.value("body").toObject().value("detail"), "x");
       }},
      {"every request", "*", failing, "//mapp/json.do", envelopeForm("qm0036"), 500, hasCode("0000")},
      {"bare-form field", "imgBase64", photoRefused, "//fileUpload/phonePicUpload.do",
       formField("imgBase64", "AAAA"), 404, [](const std::string &body) { EXPECT_EQ(body, "gone"); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared on every round, so only the current case's override is in force.
    server.clearOverrides();
    server.setOverride(c.key, c.override);
    const auto result = post(server, c.path, c.body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    c.checkBody(result->body);
  }

  // A specific key beats "*"; without overrides the fixture answers again.
  server.clearOverrides();
  // With both keys set, the c0004 raw override wins over the "*" failure.
  server.setOverride("*", failing);
  server.setOverride("c0004", raw);
  EXPECT_EQ(postEnvelope(server, "c0004")->body, "plain text, not Base64");
  server.clearOverrides();
  // After clearOverrides, c0004 gets its fixture answer again.
  EXPECT_EQ(postEnvelope(server, "c0004")->status, 200);
  EXPECT_EQ(headerOf(decodeReply(postEnvelope(server, "c0004")->body)).value("respCode"), "0000");
}

TEST_F(DevServerTest, ServesPicturesByTheirPlainNameOnly) {
  QFile png(QDir(DevServer::defaultFixturesDir()).filePath("img/icon_phone.png"));
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  const QByteArray pngBytes = png.readAll();
  // Anything that is not a plain file name directly inside the picture folder gets 404, whether it
  // is escaped or not.
  const struct {
    const char *name;
    std::string path;
    int status;
    std::string contentType;  // of a picture
  } cases[] = {
      {"known PNG", "/img/icon_phone.png", 200, "image/png"},
      {"known JPEG", "/img/home_banner_iphone6s.jpg", 200, "image/jpeg"},
      {"unknown name", "/img/no_such_picture.png", 404, ""},
      {"a fixture one folder up", "/img/..%2Fc0004.json", 404, ""},
      {"escaped dots and slash", "/img/%2e%2e%2fc0004.json", 404, ""},
      {"the folder above", "/img/..", 404, ""},
      {"a folder below", "/img/sub/icon_phone.png", 404, ""},
      {"no name", "/img/", 404, ""},
  };
  httplib::Client client("127.0.0.1", server.port());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    const auto result = client.Get(c.path.c_str());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    if (c.status == 200) {
      EXPECT_EQ(result->get_header_value("Content-Type"), c.contentType);
      // A 200 answer must carry the right content type and decode as an image.
      EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(result->body)).isNull());
    }
    // Kept apart from the business requests.
    ASSERT_EQ(server.getRequests().size(), 1);
    // Picture fetches land in getRequests, recorded under the path as sent, and never in
    // requests().
    EXPECT_EQ(server.getRequests().first().path.toStdString(), c.path);
    EXPECT_TRUE(server.requests().isEmpty());
  }
  // The served bytes are identical to the file on disk.
  EXPECT_EQ(QByteArray::fromStdString(client.Get("/img/icon_phone.png")->body), pngBytes);

  // A picture's own path overrides it; "*" is for business requests only.
  ReplyOverride garbled;
  garbled.rawBody = QByteArray("not a picture");
  // A picture is overridden by its own path.
  server.setOverride("/img/icon_phone.png", garbled);
  server.setOverride("*", {.httpStatus = 500});
  EXPECT_EQ(client.Get("/img/icon_phone.png")->body, "not a picture");
  // The "*" override leaves pictures alone, so another picture still starts with the PNG
  // signature.
  EXPECT_EQ(QByteArray::fromStdString(client.Get("/img/icon_card.png")->body).left(4), "\x89PNG");
}

TEST_F(DevServerTest, StandsInForTheStoreLookup) {
  // By default the store offers the version this build installs: no upgrade.
  EXPECT_EQ(DevServer::defaultStoreVersion(), AppInfo::buildVersion());
  const struct {
    const char *name;
    std::optional<std::pair<QString, QString>> release;  // set before asking
    std::string path;
    int status;
    QString version;
    QString page;
  } cases[] = {
      {"default release", std::nullopt, "/cn/lookup?id=100000000", 200, DevServer::defaultStoreVersion(),
       "http://127.0.0.1:8642/store/app"},
      {"configured release", std::pair<QString, QString>{"2.1", "http://127.0.0.1:8642/store/v21"},
       "/cn/lookup?id=100000000&country=cn", 200, "2.1", "http://127.0.0.1:8642/store/v21"},
      {"without id", std::nullopt, "/cn/lookup", 400, "", ""},
      {"with an empty id", std::nullopt, "/cn/lookup?id=", 400, "", ""},
      // "none": the store knows no release at all.
      {"no release", std::pair<QString, QString>{"none", ""}, "/cn/lookup?id=100000000", 200, "", ""},
  };
  httplib::Client client("127.0.0.1", server.port());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // setStoreRelease persists for later cases. The two no-id cases after the configured release
    // therefore still run with 2.1, which does not matter because they only check for 400.
    if (c.release) server.setStoreRelease(c.release->first, c.release->second);
    server.clearRequests();
    const auto result = client.Get(c.path.c_str());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    ASSERT_EQ(server.getRequests().size(), 1);
    // The path is recorded without its query, and the query text after ? is recorded separately,
    // exactly as sent.
    EXPECT_EQ(server.getRequests().first().path, "/cn/lookup");
    const auto queryStart = c.path.find('?');
    EXPECT_EQ(server.getRequests().first().query.toStdString(),
              queryStart == std::string::npos ? "" : c.path.substr(queryStart + 1));
    if (c.status != 200) continue;
    EXPECT_EQ(result->get_header_value("Content-Type").rfind("application/json", 0), 0u);
    const QJsonObject lookup = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
    const QJsonArray results = lookup.value("results").toArray();
    // An expected empty version means the lookup reports resultCount 0 with an empty results
    // array.
    if (c.version.isEmpty()) {
      EXPECT_EQ(lookup.value("resultCount"), 0);
      EXPECT_TRUE(lookup.value("results").isArray());
      EXPECT_TRUE(results.isEmpty());
      continue;
    }
    EXPECT_EQ(lookup.value("resultCount"), 1);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().toObject().value("version"), c.version);
    EXPECT_EQ(results.first().toObject().value("trackViewUrl"), c.page);
    // The single result carries the version, the page address and non-empty release notes.
    EXPECT_FALSE(results.first().toObject().value("releaseNotes").toString().isEmpty());
  }
}

TEST_F(DevServerTest, AHangingRequestHoldsUpNeitherOthersNorStop) {
  ReplyOverride hang;
  hang.hang = true;
  // The hang override makes qm0010 requests never get an answer.
  server.setOverride("qm0010", hang);
  // The hanging post blocks, so it runs on its own thread, which is joined only after the server
  // has stopped.
  std::thread hangingClient([this] { postEnvelope(server, "qm0010"); });
  // Waits until the hanging request has been recorded, so the next request is sent while the
  // server is already holding one.
  ASSERT_TRUE(server.waitForRequests(1, 10000));

  const auto other = postEnvelope(server, "c0004");
  ASSERT_TRUE(other);
  EXPECT_EQ(headerOf(decodeReply(other->body)).value("respCode"), "0000");

  // A stop that waited for the hanging request would never come back.
  auto stopped = std::async(std::launch::async, [this] { server.stop(); });
  EXPECT_EQ(stopped.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  hangingClient.join();
  // A stopped server reports port -1.
  EXPECT_EQ(server.port(), -1);
  server.stop();  // a second stop is harmless
}

TEST(DevServerLifecycle, RefusesAPortInUseAndServesAgainAfterARestart) {
  DevServer first;
  const int port = first.start();
  ASSERT_GT(port, 0);
  DevServer second;
  // A second server cannot take a port that is in use, and its start returns -1.
  EXPECT_EQ(second.start(port), -1);

  first.stop();
  // Once the first server has stopped, it can start again on the same port, and its base URL ends
  // with a slash.
  ASSERT_EQ(first.start(port), port);
  EXPECT_EQ(first.baseUrl(), QString("http://127.0.0.1:%1/").arg(port));
  EXPECT_EQ(postEnvelope(first, "c0004")->status, 200);
}

}  // namespace

// The card reader's photo decoding service: Base64 text in, the Base64 text
// of a portrait picture out; a body that is not Base64 is refused, and the
// path's own override stands in for a failing service.
TEST_F(DevServerTest, StandsInForThePhotoDecodingService) {
  // portrait selects a check that the body is a Base64 picture; otherwise the body must equal text
  // exactly.
  struct Case {
    const char *name;
    std::string body;
    std::optional<ReplyOverride> override;
    int status;
    bool portrait;
    std::string text;
  };
  // Base64 of 1024 arbitrary bytes, which is valid input for the service.
  const std::string photo = QByteArray(1024, '\x5a').toBase64().toStdString();
  const Case cases[] = {
      {"a photo", photo, std::nullopt, 200, true, ""},
      {"not Base64", "not*base64", std::nullopt, 400, false, "照片数据不是Base64文本"},
      {"an empty body", "", std::nullopt, 400, false, "照片数据不是Base64文本"},
      {"a failing service", photo, ReplyOverride{.httpStatus = 500, .rawBody = QByteArray("解码失败")}, 500,
       false, "解码失败"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearOverrides();
    server.clearRequests();
    // The service is overridden by its path, /unpackwlt.
    if (c.override) server.setOverride("/unpackwlt", *c.override);
    httplib::Client client("127.0.0.1", server.port());
    const auto result = client.Post("/unpackwlt", c.body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    if (c.portrait) {
      // The reply body is the Base64 of a picture that is 102 by 126 pixels.
      const QImage image = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(result->body)));
      EXPECT_EQ(image.size(), QSize(102, 126));
    } else {
      EXPECT_EQ(result->body, c.text);
    }
    // Even refused posts are recorded in requests(), with rawBody exactly as sent, the empty body
    // included.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().rawBody.toStdString(), c.body);
  }
}
