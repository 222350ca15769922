/*
 * Tests AppStoreLookup against a local DevServer that SetUp starts, with the lookup address and
 * app id in Config pointed at it before every test. LookupAnswer turns each fetch callback into
 * recorded facts: whether it ran, the body it got, and the thread it ran on. The tests check the
 * default settings, which identifiers give an app page, that a served answer reaches the callback
 * on the main thread, that every kind of failure hands over nullptr, and that a destroyed context
 * object gets no callback.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>
#include <optional>

#include "devserver/DevServer.h"
#include "platform/Config.h"
#include "platform/Dispatch.h"
#include "platform/HttpClient.h"
#include "platform/services/AppStoreLookup.h"

using devserver::ReplyOverride;

namespace {

// What the lookup handed over: nothing yet, a body, or nullptr.
struct LookupAnswer {
  // Needed apart from body, because a callback with nullptr and no callback at all both leave body
  // empty.
  bool arrived = false;
  std::optional<QByteArray> body;
  bool onMainThread = false;

  // The returned callback captures this, so the LookupAnswer must outlive any callback still
  // pending; each test keeps it alive until arrived turns true.
  std::function<void(const QByteArray *)> into() {
    return [this](const QByteArray *answer) {
      arrived = true;
      // Taken inside the callback, so it reports the thread the lookup delivered on, not the
      // test's thread.
      onMainThread = Dispatch::isMainThread();
      // A nullptr answer leaves body unset, which is how the failure cases are told apart from a
      // served reply.
      if (answer) body = *answer;
    };
  }
};

class AppStoreLookupTest : public ::testing::Test {
 protected:
  // ASSERT stops the test here if the server did not start, before anything is pointed at it.
  void SetUp() override {
    ASSERT_GT(server.start(), 0);
    // Each test starts from a freshly read configuration.
    Config::shared().set("appstore/lookup_url", server.baseUrl());
    // The request query checked later, "id=414478124", comes from this value.
    Config::shared().set("appstore/app_id", "414478124");
  }

  devserver::DevServer server;
  // The context object passed to fetch in most tests; it lives as long as the fixture.
  QObject screen;
};

TEST_F(AppStoreLookupTest, TheDefaultSettingsAskTheStandInServer) {
  // reload drops the values SetUp set, so the reads below see what the configuration holds by
  // default.
  Config::shared().reload();
  EXPECT_EQ(Config::shared().value("appstore/lookup_url"), AppStoreLookup::defaultLookupUrl());
  EXPECT_EQ(Config::shared().value("appstore/app_id"), AppStoreLookup::defaultAppId());
  EXPECT_EQ(AppStoreLookup::lookupUrl(), QUrl("http://127.0.0.1:8642/cn/lookup?id=100000000"));
  // With both keys removed, lookupUrl still builds the same address, so it falls back to the
  // defaults when a key is absent.
  Config::shared().remove("appstore/lookup_url");
  Config::shared().remove("appstore/app_id");
  EXPECT_EQ(AppStoreLookup::lookupUrl(), QUrl("http://127.0.0.1:8642/cn/lookup?id=100000000"));
}

TEST_F(AppStoreLookupTest, AppPageIsOnTheServicesHostForAnIdentifierOfDigitsOnly) {
  struct Case {
    const char *base;
    QString identifier;
    std::optional<QUrl> page;
  };
  // Only ASCII digits pass: empty, letters, a leading space, path characters and full-width digits
  // all give nullopt, and extra slashes at the end of the base are dropped.
  const Case cases[] = {
      {"http://store.test", "414478124", QUrl("http://store.test/cn/app/id414478124")},
      {"http://store.test//", "7", QUrl("http://store.test/cn/app/id7")},
      {"http://store.test", "", std::nullopt},
      {"http://store.test", "12a", std::nullopt},
      {"http://store.test", " 12", std::nullopt},
      {"http://store.test", "1/../../x?y=1", std::nullopt},
      {"http://store.test", "１２", std::nullopt},  // full-width digits
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.identifier.toStdString());
    Config::shared().set("appstore/lookup_url", c.base);
    EXPECT_EQ(AppStoreLookup::appPageUrl(c.identifier), c.page);
  }
}

TEST_F(AppStoreLookupTest, HandsTheStoresAnswerOnTheMainThread) {
  server.setStoreRelease("2.1", "http://127.0.0.1:8642/store/v21");
  const QString base = server.baseUrl();
  // baseUrl ends in "/", so chopped(1) gives the same address without it; both must lead to the
  // path "/cn/lookup" exactly once.
  for (const QString &configured : {base, base.chopped(1)}) {  // with and without the final "/"
    SCOPED_TRACE(configured.toStdString());
    Config::shared().set("appstore/lookup_url", configured);
    // Cleared each round, so the single request checked below belongs to this round only.
    server.clearRequests();
    LookupAnswer answer;
    AppStoreLookup::fetch(&screen, answer.into());
    // qWaitFor keeps the event loop running for up to 15000 ms, which the callback needs in order
    // to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.arrived; }, 15000));
    EXPECT_TRUE(answer.onMainThread);
    ASSERT_TRUE(answer.body);
    const QJsonArray results = QJsonDocument::fromJson(*answer.body).object().value("results").toArray();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().toObject().value("version"), "2.1");
    EXPECT_EQ(results.first().toObject().value("trackViewUrl"), "http://127.0.0.1:8642/store/v21");

    ASSERT_EQ(server.getRequests().size(), 1);
    EXPECT_EQ(server.getRequests().first().path, "/cn/lookup");
    EXPECT_EQ(server.getRequests().first().query, "id=414478124");
  }
}

TEST_F(AppStoreLookupTest, NothingThatCameBackGivesNoBody) {
  // Listening on a free port and closing at once leaves a port on which nothing accepts
  // connections.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const QString nobodyListening = QString("http://127.0.0.1:%1").arg(closed.serverPort());
  closed.close();
  ReplyOverride failing;
  failing.httpStatus = 503;
  ReplyOverride empty;
  empty.rawBody = QByteArray();
  const struct {
    const char *name;
    std::optional<ReplyOverride> answer;
    QString lookupUrl;  // empty: the stand-in server
  } cases[] = {
      {"error status", failing, ""},
      {"empty reply", empty, ""},
      {"nobody listening", std::nullopt, nobodyListening},
      {"not a web address", std::nullopt, "file:///etc"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's override, so "nobody listening" and the rest reach no 503 or
    // empty reply left behind.
    server.clearOverrides();
    if (c.answer) server.setOverride("/cn/lookup", *c.answer);
    Config::shared().set("appstore/lookup_url", c.lookupUrl.isEmpty() ? server.baseUrl() : c.lookupUrl);
    LookupAnswer answer;
    AppStoreLookup::fetch(&screen, answer.into());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.arrived; }, 15000));
    EXPECT_TRUE(answer.onMainThread);
    // Every failure, from an HTTP error to a non-web scheme, gives nullptr rather than an empty
    // body.
    EXPECT_FALSE(answer.body);
  }
}

TEST_F(AppStoreLookupTest, AScreenGoneBeforeTheAnswerHearsNothing) {
  // A picture that the server holds back marks when the lookup, answered at
  // once, has surely come back.
  ReplyOverride slow;
  slow.delayMs = 300;
  server.setOverride("/img/icon_phone.png", slow);
  auto marker = HttpRequest::getRequest(QUrl(server.baseUrl() + "img/icon_phone.png"));

  auto closedScreen = std::make_unique<QObject>();
  LookupAnswer closed;
  AppStoreLookup::fetch(closedScreen.get(), closed.into());
  // Started after fetch and held back 300 ms, so its finish comes after the lookup's immediate
  // reply.
  marker->startAsynchronous();
  // Destroyed before the event loop runs, so the lookup's reply cannot have been delivered yet.
  closedScreen.reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return marker->isFinished(); }, 15000));
  // Two requests show the lookup did reach the server, so the silence comes from the destroyed
  // context.
  EXPECT_EQ(server.getRequests().size(), 2);
  EXPECT_FALSE(closed.arrived);
}

}  // namespace
