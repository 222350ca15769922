/*
 * Drives HttpConnector against a local DevServer and checks both what the connector sends and what
 * its status delegate hears. Each fixture test first starts the server, points the connector at it
 * with compression on, and installs a StatusRecorder. Tests then set per-code reply overrides on
 * the server, send an envelope or a plain message, and spin the event loop until the recorder
 * holds enough finished or failed reports. Finally they inspect the server's recorded requests and
 * the message's parsed result. ReplyLimitTest also swaps the configured reply-size limit in Config
 * for each test and restores it in TearDown.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "devserver/DevServer.h"
#include "platform/Config.h"
#include "platform/UserDefaults.h"
#include "protocol/HttpConnector.h"
#include "protocol/ZlibCodec.h"
#include "tests/protocol/TestMessages.h"
#include "tests/support/FinishedCalls.h"

namespace {

// Records every report of a connector, in order.
class StatusRecorder : public HttpStatus {
 public:
  void requestWillBeSent() override { events << "willBeSent"; }
  void requestDidSend() override { events << "didSend"; }
  // The request object itself is kept, so tests can check that a report carries the very message
  // they sent.
  void requestDidFinished(const MessagePtr &request) override {
    events << "finished";
    finished << request;
  }
  void requestFailed(const QVariantMap &status) override {
    events << "failed";
    failures << status;
  }
  // Progress goes into its own list, not into events, so checks of event order are not disturbed
  // by however many progress reports arrive.
  void requestStatus(const QVariantMap &progress) override { this->progress << progress; }

  // Counts only the reports that end a request; progress is left out. waitForReports polls this
  // count.
  int reports() const { return finished.size() + failures.size(); }

  QStringList events;
  QList<MessagePtr> finished;
  QList<QVariantMap> failures;
  QList<QVariantMap> progress;
};

// The code selects which server override answers. The search key mixes non-ASCII text, a blank and
// characters that have special meaning in Base64 and form encoding, so any slip in an encoding
// layer would change the text the server decodes.
MessagePtr envelopeRequest(const QString &code = "c0004") {
  return std::make_shared<EnvelopeTestMessage>(
      code, QVariantMap{{"@class", "com.tkrz.app.mapp.model.req.Request"}, {"searchKey", "手机 a+b/c=d"}});
}

// A decoded reply whose header reads "0000". Tests compare getRspcode and rspInfo against these
// header and body values.
QVariantMap okReply(const QVariant &body = QVariantMap{{"datas", "x"}}) {
  return {{"header", QVariantMap{{"respCode", "0000"}, {"respMsg", "成功"}, {"identityId", ""}}},
          {"body", body}};
}

class HttpConnectorTest : public ::testing::Test {
 protected:
  // Compression is on by default in this fixture. Tests of plain mode switch it off themselves.
  void SetUp() override {
    ASSERT_GT(server.start(), 0);
    connector.serviceUrl = server.baseUrl() + "/mapp/json.do";
    connector.allowCompressed = true;
    connector.setStatusDelegate(&recorder);
  }

  // qWaitFor keeps processing events while it polls, which the connector's asynchronous replies
  // need in order to arrive. It returns false once ms pass without enough reports.
  bool waitForReports(int count, int ms = 5000) {
    return QTest::qWaitFor([&] { return recorder.reports() >= count; }, ms);
  }

  devserver::DevServer server;
  HttpConnector connector;
  StatusRecorder recorder;
};

}  // namespace

// In compressed mode the envelope travels as gzip, then Base64, then percent-escaping, all inside
// a single form field named "msg".
TEST_F(HttpConnectorTest, PostsOneGzipBase64FieldAndReadsTheReply) {
  server.setOverride("c0004", {.reply = okReply()});
  auto request = envelopeRequest();
  connector.sendMessage_synchronously_SessionId(request, false, "");
  ASSERT_TRUE(waitForReports(1));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1);
  const auto &sent = requests.first();
  // Qt's HTTP stack sends the doubled slash of the address as one.
  EXPECT_EQ(sent.path, "/mapp/json.do");
  ASSERT_EQ(sent.form.size(), 1);
  EXPECT_EQ(sent.form.first().first, "msg");
  // Base64's "+", "/" and "=" travel percent-escaped.
  const QByteArray value = sent.rawBody.mid(4);
  EXPECT_TRUE(sent.rawBody.startsWith("msg="));
  EXPECT_FALSE(value.contains('+') || value.contains('/') || value.contains('='));
  // The layers are undone in reverse order: percent-escaping first, then Base64, then inflation.
  const auto compressed = Base64::decode(QByteArray::fromPercentEncoding(value));
  ASSERT_TRUE(compressed.has_value());
  EXPECT_TRUE(compressed->startsWith("\x1f\x8b")) << "gzip wrapper";
  EXPECT_EQ(QString::fromUtf8(*ZlibCodec::inflateAuto(*compressed)), request->getRequest());
  // The server's own decoding of the envelope must agree with the client-side reconstruction
  // above.
  EXPECT_EQ(sent.envelopeText, request->getRequest());
  EXPECT_EQ(sent.headers.value("content-type"), "application/x-www-form-urlencoded");

  ASSERT_EQ(recorder.finished.size(), 1);
  EXPECT_EQ(recorder.finished.first(), request);
  EXPECT_EQ(request->getRspcode(), "0000");
  EXPECT_EQ(request->rspInfo.toMap().value("datas"), "x");
  // No progress entries appear here, and one request yields exactly this sequence of three events.
  EXPECT_EQ(recorder.events, QStringList({"willBeSent", "didSend", "finished"}));
}

TEST_F(HttpConnectorTest, ProgressIsReportedWhenTheLengthIsKnown) {
  // Notes the connector's time of each report, which the speed is measured from.
  struct TimingRecorder : StatusRecorder {
    explicit TimingRecorder(const HttpConnector &source) : reporter(source) {}
    void requestStatus(const QVariantMap &progress) override {
      StatusRecorder::requestStatus(progress);
      // Taken right after each report, so every entry pairs with the progress map the connector
      // just produced.
      reportTimes << reporter.lastActionTime;
    }
    const HttpConnector &reporter;
    QList<double> reportTimes;
  } timing(connector);
  connector.setStatusDelegate(&timing);
  // A plain reply declares its length; an HTTP-compressed one does not, and
  // then nothing is reported.
  connector.allowCompressed = false;
  // The first report measures from here: a second back, so the time is never zero.
  const double start = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 1.0;
  // The first speed is measured from this time, so setting it fixes the denominator of the first
  // report.
  connector.lastActionTime = start;
  auto upload = std::make_shared<PlainTestMessage>("abc");
  // The upload path with a plain reply gives a body whose length the server declares, which is
  // what progress needs.
  connector.uploadPhotoMessage_synchronously_SessionId_PostKey(upload, false, "", "imgBase64");
  ASSERT_TRUE(QTest::qWaitFor([&] { return timing.reports() == 1; }, 5000));

  ASSERT_FALSE(timing.progress.isEmpty());
  ASSERT_EQ(timing.reportTimes.size(), timing.progress.size());
  EXPECT_FLOAT_EQ(timing.progress.last().value("PERCENTAGE").toFloat(), 1.0f);
  // Each report: the fraction read so far, and the new bytes in kilobytes per
  // second since the report before.
  const double length = upload->replyText.toUtf8().size();
  double before = start;
  double fractionBefore = 0;
  for (qsizetype i = 0; i < timing.progress.size(); ++i) {
    SCOPED_TRACE(i);
    const double fraction = timing.progress[i].value("PERCENTAGE").toFloat();
    const double speed = timing.progress[i].value("SPEED").toFloat();
    EXPECT_GT(fraction, fractionBefore);
    const double expected =
        (fraction - fractionBefore) * length / ((timing.reportTimes[i] - before) * 1024.0);
    EXPECT_GT(speed, 0.0);
    // The tolerance is relative, because the values travel as floats inside the QVariantMap.
    EXPECT_NEAR(speed, expected, expected * 1e-4);
    before = timing.reportTimes[i];
    fractionBefore = fraction;
  }
}

TEST_F(HttpConnectorTest, CookieHeaderCarriesTheBareSessionEvenWhenEmpty) {
  // Both an empty and a non-empty session must produce a cookie header that holds the session text
  // alone, with no name= prefix.
  for (const QString &session : {QString(""), QString("3f2a9c")}) {
    // Cleared on each pass, so first() is always this iteration's request.
    server.clearRequests();
    connector.sendMessage_synchronously_SessionId(envelopeRequest(), false, session);
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    const auto headers = server.requests().first().headers;
    ASSERT_TRUE(headers.contains("cookie")) << session.toStdString();
    EXPECT_EQ(headers.value("cookie"), session);
  }
}

TEST_F(HttpConnectorTest, ReplyFormsAndTheirResults) {
  // The compact JSON of a good reply, used to build the malformed raw bodies below.
  const QByteArray replyJson = QJsonDocument::fromVariant(okReply()).toJson(QJsonDocument::Compact);
  const struct {
    const char *name;
    devserver::ReplyOverride reply;
    QString expectedCode;
  } cases[] = {
      {"gzip wrapper", {.reply = okReply()}, "0000"},
      {"zlib wrapper", {.reply = okReply(), .zlibWrapper = true}, "0000"},
      {"HTTP gzip undone by the client", {.reply = okReply(), .httpGzip = true}, "0000"},
      {"gzip without Base64", {.rawBody = ZlibCodec::gzip(replyJson)}, "6666"},
      {"Base64 of plain text", {.rawBody = Base64::encode(replyJson)}, "6666"},
      {"not Base64", {.rawBody = QByteArray("%%% not base64 %%%")}, "6666"},
      {"empty reply", {.rawBody = QByteArray("")}, "6666"},
      {"Base64 of gzip of non-UTF-8", {.rawBody = Base64::encode(ZlibCodec::gzip("\xff\xfe{}"))}, "6666"},
  };
  for (const auto &c : cases) {
    server.setOverride("c0004", c.reply);
    // Reset on each case, so the finished count belongs to this case alone.
    recorder = StatusRecorder();
    auto request = envelopeRequest();
    connector.sendMessage_synchronously_SessionId(request, false, "");
    ASSERT_TRUE(waitForReports(1)) << c.name;
    ASSERT_EQ(recorder.finished.size(), 1) << c.name;
    EXPECT_EQ(request->getRspcode(), c.expectedCode) << c.name;
  }
}

TEST_F(HttpConnectorTest, Status500FailsWithoutParsing) {
  // A well-formed reply is sent alongside status 500, to show that the body is ignored once the
  // HTTP status fails.
  server.setOverride("c0004", {.httpStatus = 500, .reply = okReply()});
  auto request = envelopeRequest();
  connector.sendMessage_synchronously_SessionId(request, false, "");
  ASSERT_TRUE(waitForReports(1));
  ASSERT_EQ(recorder.failures.size(), 1);
  EXPECT_EQ(recorder.failures.first().value("STATUS_CODE"), "8888");
  // The failure map carries the request back under MESSAGE_OBJECT.
  EXPECT_EQ(messageFromVariant(recorder.failures.first().value("MESSAGE_OBJECT")), request);
  EXPECT_TRUE(request->responseInfo.isNull()) << "the reply is not read";
}

TEST_F(HttpConnectorTest, RefusedConnectionIsANetworkError) {
  // Listening and then closing frees a port that nothing is serving, so the connection attempt is
  // refused.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 closedPort = probe.serverPort();
  probe.close();
  // The doubled slash matches the shape of the service address used elsewhere. Only the failure
  // code matters here.
  connector.serviceUrl = QString("http://127.0.0.1:%1//mapp/json.do").arg(closedPort);
  connector.sendMessage_synchronously_SessionId(envelopeRequest(), false, "");
  ASSERT_TRUE(waitForReports(1));
  ASSERT_EQ(recorder.failures.size(), 1);
  EXPECT_EQ(recorder.failures.first().value("STATUS_CODE"), "8888");
}

TEST_F(HttpConnectorTest, HangingServerTimesOut) {
  server.setOverride("c0004", {.hang = true});
  // A timeout of 1 against a server that never answers must fail with "5555" well within the
  // 10-second wait.
  connector.timeout = 1;
  connector.sendMessage_synchronously_SessionId(envelopeRequest(), false, "");
  ASSERT_TRUE(waitForReports(1, 10000));
  ASSERT_EQ(recorder.failures.size(), 1);
  EXPECT_EQ(recorder.failures.first().value("STATUS_CODE"), "5555");
}

TEST_F(HttpConnectorTest, TwoRequestsInFlightAreBothAnsweredWithTheirOwnObject) {
  // The 400 ms delay makes the first request finish last, so matching replies to requests by send
  // order would fail.
  server.setOverride("c0004", {.reply = okReply("slow"), .delayMs = 400});
  server.setOverride("c0005", {.reply = okReply("fast")});
  auto slow = envelopeRequest("c0004");
  auto fast = envelopeRequest("c0005");
  connector.sendMessage_synchronously_SessionId(slow, false, "");
  connector.sendMessage_synchronously_SessionId(fast, false, "");
  ASSERT_TRUE(waitForReports(2));
  ASSERT_EQ(recorder.finished.size(), 2);
  // Each report carries the object its reply belongs to, even though fast was sent second.
  EXPECT_EQ(recorder.finished[0], fast);
  EXPECT_EQ(recorder.finished[1], slow);
  EXPECT_EQ(slow->rspInfo, "slow");
  EXPECT_EQ(fast->rspInfo, "fast");
}

TEST_F(HttpConnectorTest, CancelSilencesTheCurrentRequestOnly) {
  server.setOverride("c0004", {.reply = okReply(), .delayMs = 300});
  server.setOverride("c0005", {.reply = okReply(), .delayMs = 300});
  auto earlier = envelopeRequest("c0005");
  auto current = envelopeRequest("c0004");
  connector.sendMessage_synchronously_SessionId(earlier, false, "");
  connector.sendMessage_synchronously_SessionId(current, false, "");
  // Both requests must have reached the server before cancelling, so the cancel hits a request
  // that is in flight.
  ASSERT_TRUE(server.waitForRequests(2, 5000)) << server.requests().size() << " recorded";
  connector.cancelRequest();
  // Ended at once: no reply of it can come any more.
  EXPECT_TRUE(connector.httpRequest->isFinished());
  ASSERT_TRUE(waitForReports(1));
  // Gives any late report of the cancelled request a turn to arrive before the count is checked.
  runNextTurn();
  ASSERT_EQ(recorder.reports(), 1);
  ASSERT_EQ(recorder.finished.size(), 1);
  EXPECT_EQ(recorder.finished.first(), earlier);
}

TEST_F(HttpConnectorTest, BareFormPostsExactlyOnePlainField) {
  // The value contains "+", "/" and "=", so it would only survive unchanged if it is escaped
  // properly in the form.
  auto upload = std::make_shared<PlainTestMessage>("iVBORw0KGgo+/=");
  connector.allowCompressed = false;
  // The post key becomes the field name, and the value is sent as it is, without the gzip and
  // Base64 layers.
  connector.uploadPhotoMessage_synchronously_SessionId_PostKey(upload, false, "", "imgBase64");
  ASSERT_TRUE(waitForReports(1));
  const auto sent = server.requests().first();
  ASSERT_EQ(sent.form.size(), 1);
  EXPECT_EQ(sent.form.first().first, "imgBase64");
  EXPECT_EQ(sent.form.first().second, "iVBORw0KGgo+/=");
  EXPECT_EQ(sent.headers.value("cookie"), "");
  // Asks for the reply as it is: no compression for the client to undo.
  EXPECT_EQ(sent.headers.value("accept-encoding"), "identity");
  ASSERT_EQ(recorder.finished.size(), 1);
  // The server answers uploads with text beginning "IMG". Finding it in replyText shows the plain
  // reply was read without decoding.
  EXPECT_TRUE(upload->replyText.startsWith("IMG")) << upload->replyText.toStdString();
}

TEST_F(HttpConnectorTest, PlainModeSendsTheEnvelopeItself) {
  // In plain mode the msg field carries the envelope text itself rather than its compressed Base64
  // form.
  connector.allowCompressed = false;
  auto request = envelopeRequest();
  connector.sendMessage_synchronously_SessionId(request, false, "");
  ASSERT_TRUE(server.waitForRequests(1, 5000));
  const auto sent = server.requests().first();
  ASSERT_EQ(sent.form.size(), 1);
  EXPECT_EQ(sent.form.first().first, "msg");
  EXPECT_EQ(sent.form.first().second, request->getRequest());
}

TEST_F(HttpConnectorTest, RequestWithoutTextIsNotSent) {
  // An empty text, a null message and a null QString all count as having no text.
  connector.sendMessage_synchronously_SessionId(std::make_shared<PlainTestMessage>(""), false, "");
  connector.sendMessage_synchronously_SessionId(nullptr, false, "");
  connector.uploadPhotoMessage_synchronously_SessionId_PostKey(std::make_shared<PlainTestMessage>(QString()),
                                                               false, "", "imgBase64");
  // No request is made, so none can reach the server later.
  EXPECT_EQ(connector.httpRequest, nullptr);
  // Lets any queued report run, proving that none was scheduled.
  runNextTurn();
  EXPECT_TRUE(recorder.events.isEmpty());
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(HttpConnectorTest, SynchronousStartReturnsAfterTheReport) {
  server.setOverride("c0004", {.reply = okReply()});
  // With the synchronous flag set, the call returns only after the report, so no wait is needed
  // before checking.
  connector.sendMessage_synchronously_SessionId(envelopeRequest(), true, "");
  EXPECT_EQ(recorder.finished.size(), 1);
}

TEST_F(HttpConnectorTest, DestroyedDelegateHearsNothing) {
  server.setOverride("c0004", {.reply = okReply(), .delayMs = 200});
  {
    // The delegate is also a QObject, like a real screen. It is destroyed at the end of this block
    // while its request is still delayed on the server.
    struct ScreenLike : QObject, StatusRecorder {};
    auto screen = std::make_unique<ScreenLike>();
    connector.setStatusDelegate(screen.get());
    connector.sendMessage_synchronously_SessionId(envelopeRequest(), false, "");
    ASSERT_TRUE(server.waitForRequests(1, 5000));
  }
  // The screen is gone; its late reply must reach nobody (and crash nothing).
  EXPECT_EQ(connector.statusDelegate(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return connector.httpRequest->isFinished(); }, 5000));
  // Delivers any events still queued after the request finishes, so a late report would run now
  // with no delegate to reach.
  QCoreApplication::processEvents();
}

// Reads the reply from a file rather than a server. Its plain JSON is parsed into the response
// code and body just as a network reply would be.
TEST(HttpConnectorFileTest, ReadsTheReplyFromAFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("reply.json");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"header":{"respCode":"0000"},"body":{"k":"值"}})");
  file.close();

  HttpConnector connector;
  StatusRecorder recorder;
  connector.setStatusDelegate(&recorder);
  auto request = envelopeRequest();
  connector.sendMessage_static_xmlFile(request, path);
  // The result arrives through the delegate asynchronously even though no network is involved,
  // hence the wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.finished.isEmpty(); }, 2000));
  EXPECT_EQ(request->getRspcode(), "0000");
  EXPECT_EQ(request->rspInfo.toMap().value("k"), "值");
}

TEST(HttpConnectorSharedTest, OneProcessWideConnectorWithDefaults) {
  // Every call returns the same instance.
  HttpConnector &shared = HttpConnector::sharedHttpConnector();
  EXPECT_EQ(&shared, &HttpConnector::sharedHttpConnector());
  // A fresh connector has a timeout of 20, no compression, no XML posting, a null service address
  // and no delegate.
  HttpConnector fresh;
  EXPECT_EQ(fresh.timeout, 20);
  EXPECT_FALSE(fresh.allowCompressed);
  EXPECT_FALSE(fresh.isPostXML);
  EXPECT_TRUE(fresh.serviceUrl.isNull());
  EXPECT_EQ(fresh.statusDelegate(), nullptr);
}

namespace {

// A reply limit of 1 MB for the test, the configured one back afterwards.
class ReplyLimitTest : public HttpConnectorTest {
 protected:
  // 1 << 20 = 1,048,576 bytes.
  static constexpr qsizetype kLimit = 1 << 20;

  void SetUp() override {
    HttpConnectorTest::SetUp();
    // Remembers whether a limit was configured, and its value, so TearDown can put things back
    // exactly as they were.
    configured_ =
        Config::shared().contains(kKey) ? std::optional(Config::shared().value(kKey)) : std::nullopt;
    Config::shared().set(kKey, QString::number(kLimit));
  }
  // Restores the configured value, or removes the key if there was none, so later tests see the
  // original limit.
  void TearDown() override {
    if (configured_) {
      Config::shared().set(kKey, *configured_);
    } else {
      Config::shared().remove(kKey);
    }
  }

  // A reply that reads as "0000", exactly `size` bytes of JSON long.
  static QByteArray replyJsonOfSize(qsizetype size) {
    // The body is padded with 'x' so that head, padding and tail add up to exactly size bytes.
    // size must be at least head plus tail.
    const QByteArray head = R"({"header":{"respCode":"0000","respMsg":"","identityId":""},"body":")";
    const QByteArray tail = R"("})";
    QByteArray json;
    json.reserve(size);
    json.append(head).append(size - head.size() - tail.size(), 'x').append(tail);
    return json;
  }

  // The same gzip-then-Base64 form that the connector decodes in compressed mode.
  static QByteArray compressed(const QByteArray &json) { return Base64::encode(ZlibCodec::gzip(json)); }

  static QString randomHex(qsizetype length) {
    QString text;
    text.reserve(length);
    // The fixed seed makes every run send the same text.
    QRandomGenerator random(5);
    while (text.size() < length) text += QString::number(random.generate(), 16);
    return text.left(length);
  }

  // The result code the request ended in, through whichever report it came.
  QString outcome(const MessagePtr &request) const {
    // A finished report yields the parsed code, and a failure yields its STATUS_CODE. If there is
    // neither, the result is a null string that matches no expected code.
    if (!recorder.finished.isEmpty()) return request->getRspcode();
    return recorder.failures.isEmpty() ? QString()
                                       : recorder.failures.first().value("STATUS_CODE").toString();
  }

  static inline const QString kKey = QStringLiteral("network/max_reply_bytes");
  std::optional<QString> configured_;
};

}  // namespace

TEST_F(ReplyLimitTest, RepliesPastTheLimitAreUnreadable) {
  using Kind = HttpFailureKind;
  const struct {
    const char *name;
    bool compressedMode;
    devserver::ReplyOverride reply;
    QString expectedCode;
    Kind clientFailure;  // ReplyTooLarge where the client stops reading
  } cases[] = {
      {"inflates to exactly the limit",
       true,
       {.rawBody = compressed(replyJsonOfSize(kLimit))},
       "0000",
       Kind::None},
      {"inflates to one byte past the limit",
       true,
       {.rawBody = compressed(replyJsonOfSize(kLimit + 1))},
       "6666",
       Kind::None},
      {"bomb: a few kilobytes that inflate to 64 MB",
       true,
       {.rawBody = compressed(replyJsonOfSize(64 << 20))},
       "6666",
       Kind::None},
      {"body of exactly the limit", false, {.rawBody = replyJsonOfSize(kLimit)}, "0000", Kind::None},
      {"body one byte past the limit",
       false,
       {.rawBody = replyJsonOfSize(kLimit + 1)},
       "6666",
       Kind::ReplyTooLarge},
      {"body far past the limit",
       false,
       {.rawBody = replyJsonOfSize(8 * kLimit)},
       "6666",
       Kind::ReplyTooLarge},
      // Undoing the HTTP compression, the client learns the length only as it reads.
      {"HTTP-compressed body past the limit",
       true,
       {.reply = okReply(randomHex(2 * kLimit)), .httpGzip = true},
       "6666",
       Kind::ReplyTooLarge},
      {"error page past the limit",
       false,
       {.httpStatus = 500, .rawBody = replyJsonOfSize(kLimit + 1)},
       "8888",
       Kind::ReplyTooLarge},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // "*" applies the override to every request code.
    server.setOverride("*", c.reply);
    recorder = StatusRecorder();
    // Set on each case, since cases alternate between compressed and plain mode.
    connector.allowCompressed = c.compressedMode;
    auto request = envelopeRequest();
    connector.sendMessage_synchronously_SessionId(request, false, "");
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(outcome(request), c.expectedCode);
    // failureKind shows whether the client stopped reading the transfer itself. For the 500 page
    // it is ReplyTooLarge, even though the code reported is "8888".
    EXPECT_EQ(connector.httpRequest->failureKind(), c.clientFailure);
  }
}

TEST_F(ReplyLimitTest, DecodingFollowsTheConfiguredLimit) {
  const QByteArray reply = compressed(replyJsonOfSize(kLimit));
  // decodeCompressedReply reads the limit from Config on every call, so lowering it by one byte
  // makes this same reply undecodable.
  EXPECT_FALSE(HttpConnector::decodeCompressedReply(reply).isNull());
  Config::shared().set(kKey, QString::number(kLimit - 1));
  EXPECT_TRUE(HttpConnector::decodeCompressedReply(reply).isNull());
}
