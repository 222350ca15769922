/*
 * Runs HttpRequest GETs against a local dev server and checks the delegate reports in order, that
 * each came on the main thread, and what the server received. HttpGetRecorder notes each report
 * and whether it was delivered on the main thread. The first test covers successful GETs,
 * including a 404; the second covers addresses that must fail at once, both asynchronously and
 * synchronously.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "devserver/DevServer.h"
#include "platform/Dispatch.h"
#include "platform/HttpClient.h"

namespace {

// The reports of one request, in order, and whether each came on the main thread.
class HttpGetRecorder : public HttpRequestDelegate {
 public:
  void requestStarted(HttpRequest &) override { note("started"); }
  void requestFinished(HttpRequest &) override { note("finished"); }
  void requestFailed(HttpRequest &) override { note("failed"); }

  QStringList events;
  bool allOnMainThread = true;

 private:
  void note(const QString &event) {
    events << event;
    // Once any report arrives off the main thread the flag stays false.
    allOnMainThread = allOnMainThread && Dispatch::isMainThread();
  }
};

TEST(HttpClientGetTest, GetsWithoutABodyAndReportsAsAPostDoes) {
  devserver::DevServer server;
  // The server must report a result above zero before any request is made.
  ASSERT_GT(server.start(), 0);
  const struct {
    const char *name;
    QString path;
    int status;
    QString servedPath;
    QString servedQuery;
  } cases[] = {
      {"picture", "img/icon_phone.png", 200, "/img/icon_phone.png", ""},
      {"unknown picture", "img/no_such.png", 404, "/img/no_such.png", ""},
      {"query", "cn/lookup?id=100000000", 200, "/cn/lookup", "id=100000000"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so the single request counted below is this case's own.
    server.clearRequests();
    auto request = HttpRequest::getRequest(QUrl(server.baseUrl() + c.path));
    EXPECT_TRUE(request->isGet());
    // A post value on a GET must not become a body: the server sees no content-type or
    // content-length, and server.requests() stays empty.
    request->addPostValue("ignored", "by a GET");
    HttpGetRecorder recorder;
    request->setDelegate(&recorder);
    request->startAsynchronous();
    // qWaitFor keeps the event loop running, for at most 15 s, while the request finishes and its
    // reports are delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return request->isFinished(); }, 15000));

    EXPECT_EQ(recorder.events, QStringList({"started", "finished"}));
    EXPECT_TRUE(recorder.allOnMainThread);
    // A 404 is still a finished request with no failure kind; only the status tells it apart.
    EXPECT_EQ(request->failureKind(), HttpFailureKind::None);
    EXPECT_EQ(request->responseStatusCode(), c.status);
    EXPECT_FALSE(request->responseData().isEmpty());
    ASSERT_EQ(server.getRequests().size(), 1);
    // Held in a local so that `seen` refers into a list that stays alive.
    const QList<devserver::RecordedRequest> gets = server.getRequests();
    const devserver::RecordedRequest &seen = gets.first();
    EXPECT_EQ(seen.path, c.servedPath);
    EXPECT_EQ(seen.query, c.servedQuery);
    EXPECT_FALSE(seen.headers.contains("content-type"));
    EXPECT_FALSE(seen.headers.contains("content-length"));
    EXPECT_TRUE(server.requests().isEmpty());  // no POST went out
  }
}

// A GET reads nothing but http(s): a file, data or relative address fails at
// once, before any transfer could begin.
TEST(HttpClientGetTest, OnlyHttpAndHttpsAddressesAreFetched) {
  QTemporaryDir folder;
  QFile secret(folder.filePath("secret.txt"));
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.write("not for the network");
  secret.close();
  const QUrl refused[] = {
      QUrl::fromLocalFile(secret.fileName()),  QUrl("ftp://127.0.0.1:1/secret.txt"),
      QUrl("data:text/plain;base64,c2VjcmV0"), QUrl("secret.txt"),
      QUrl("qrc:/fixtures/c0004.json"),        QUrl(),
  };
  for (const QUrl &url : refused) {
    SCOPED_TRACE(url.toString().toStdString());
    // Each refused address is tried both ways, and both must report in the same manner.
    for (const bool synchronous : {false, true}) {
      auto request = HttpRequest::getRequest(url);
      HttpGetRecorder recorder;
      request->setDelegate(&recorder);
      if (synchronous) {
        request->startSynchronous();
      } else {
        request->startAsynchronous();  // on the main thread the refusal comes before it returns
      }
      // Exactly one report, a failure with no start before it, with no status and no data.
      EXPECT_EQ(recorder.events, QStringList({"failed"}));
      EXPECT_TRUE(request->isFinished());
      EXPECT_EQ(request->failureKind(), HttpFailureKind::Other);
      EXPECT_EQ(request->responseStatusCode(), 0);
      EXPECT_TRUE(request->responseData().isEmpty());
    }
  }
}

}  // namespace
