/*
 * Checks the dev server's qm0047 progress replies against the OpeningReplies helpers that build
 * them. The fixture starts its own DevServer before each test, posts a request body with postBody
 * and unwraps the envelope. The header must carry respCode "0000", while the progress outcome sits
 * in the inner body as a respCode of "1" or "0" plus a respDesc text. Fixed codes, sixty generated
 * codes and malformed codes are each compared with what progressText and steps report for them.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QSet>

#include "devserver/DevServer.h"
#include "devserver/OpeningReplies.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
using devserver::OpeningReplies;
using namespace servertest;

namespace {

class OpeningRepliesTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp ends the test before its body runs, so no test talks to a server
  // whose start did not return a positive value.
  void SetUp() override { ASSERT_GT(server.start(), 0); }

  // The body of a progress reply, which always succeeds.
  QJsonObject progressFor(const QJsonValue &requestBody) {
    const auto result = postBody(server, "qm0047", requestBody);
    EXPECT_TRUE(result);
    // An absent result has already failed the EXPECT above; returning an empty object makes the
    // caller's comparisons fail too, instead of dereferencing nothing.
    if (!result) return {};
    EXPECT_EQ(result->status, 200);
    const QJsonObject reply = decodeReply(result->body);
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    return reply.value("body").toObject();
  }
  // The code is taken as a QJsonValue so cases can send null or a number as well as text.
  QJsonObject progressOf(const QJsonValue &orderCode) {
    return progressFor(
        QJsonObject{{"@class", "com.tkrz.app.mapp.model.req.QM0047Request"}, {"orderCode", orderCode}});
  }

  DevServer server;
};

TEST_F(OpeningRepliesTest, TheListsOrdersShowTheProgressOfTheirStatus) {
  struct Case {
    const char *name;
    QString code;
    QString respCode;
    QString text;
  };
  // respCode is "1" only when all six steps end in OK; a waiting order and one closed by an error
  // step both get "0".
  const Case cases[] = {
      {"opened", "XC201510110021", "1",
       "订单提交OK\n资料审核OK\n号码预占OK\n开户施工OK\n写卡激活OK\n竣工归档OK"},
      {"waiting for its card", "XC201510120003", "0",
       "订单提交OK\n资料审核OK\n号码预占OK\n开户施工......\n写卡激活......\n竣工归档......"},
      // The orders the search answers with.
      {"opened in the book", "XC201512140005", "1",
       "订单提交OK\n资料审核OK\n号码预占OK\n开户施工OK\n写卡激活OK\n竣工归档OK"},
      {"waiting in the book", "XC201512150007", "0",
       "订单提交OK\n资料审核OK\n号码预占OK\n开户施工......\n写卡激活......\n竣工归档......"},
      {"closed in the book", "XC201512140004", "0", "订单提交OK\n资料审核OK\n号码预占error"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(progressOf(c.code), (QJsonObject{{"respCode", c.respCode}, {"respDesc", c.text}}));
    EXPECT_EQ(OpeningReplies::progressText(c.code), c.text);
  }
}

TEST_F(OpeningRepliesTest, OtherOrderCodesGetWellFormedProgressOfEveryKind) {
  using State = OpeningReplies::StepState;
  const QStringList names = OpeningReplies::stepNames();
  const QHash<State, QString> markers = {
      {State::Done, "OK"}, {State::Failed, "error"}, {State::Waiting, "......"}};
  QSet<QString> shapes;
  for (int serial = 1; serial <= 60; ++serial) {
    const QString code = QStringLiteral("XC20151013%1").arg(serial, 4, 10, QLatin1Char('0'));
    SCOPED_TRACE(code.toStdString());
    const QList<OpeningReplies::Step> steps = OpeningReplies::steps(code);
    ASSERT_FALSE(steps.isEmpty());
    ASSERT_LE(steps.size(), names.size());

    // Done steps first, then either one failed step that ends the list or
    // waiting steps to the end of the process.
    qsizetype done = 0;
    while (done < steps.size() && steps.at(done).state == State::Done) ++done;
    // done counts the leading Done steps; for Done, Done, Failed it is 2, failed is true and the
    // list must then hold exactly 3 steps.
    const bool failed = done < steps.size() && steps.at(done).state == State::Failed;
    if (failed) {
      EXPECT_EQ(steps.size(), done + 1);
    } else {
      EXPECT_EQ(steps.size(), names.size());
      for (qsizetype at = done; at < steps.size(); ++at) EXPECT_EQ(steps.at(at).state, State::Waiting);
    }
    QStringList lines;
    for (qsizetype at = 0; at < steps.size(); ++at) {
      EXPECT_EQ(steps.at(at).name, names.at(at));
      lines << steps.at(at).name + markers.value(steps.at(at).state);
    }
    // An order is opened only when the Done prefix covers every step name, which is also the only
    // case answered with respCode "1".
    const bool opened = done == names.size();
    shapes.insert(opened ? "opened" : failed ? "failed" : "waiting");

    const QJsonObject expected{{"respCode", opened ? "1" : "0"}, {"respDesc", lines.join('\n')}};
    EXPECT_EQ(progressOf(code), expected);
    // The same on every ask.
    EXPECT_EQ(progressOf(code), expected);
  }
  // Fails if the serials XC201510130001 to XC201510130060 stop covering one of the three shapes,
  // which would leave a branch above unchecked.
  EXPECT_EQ(shapes, (QSet<QString>{"opened", "failed", "waiting"}));
}

TEST_F(OpeningRepliesTest, ACodeThatIsNoOnSiteOrderGetsAnEmptyProgress) {
  const struct {
    const char *name;
    QJsonValue code;
  } cases[] = {
      {"another kind of code", "ZZ-404"},
      {"lower case", "xc201510120003"},
      {"too short", "XC2015101200"},
      {"a letter among the digits", "XC20151012000A"},
      {"empty", ""},
      {"null", QJsonValue::Null},
      {"a number", 201510120003.0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Lower case, a wrong length, a letter among the digits, null and a number all fall back to
    // respCode "0" with an empty text.
    EXPECT_EQ(progressOf(c.code), (QJsonObject{{"respCode", "0"}, {"respDesc", ""}}));
  }
  EXPECT_EQ(progressFor(QJsonObject{{"@class", "com.tkrz.app.mapp.model.req.QM0047Request"}}),
            (QJsonObject{{"respCode", "0"}, {"respDesc", ""}}));
  EXPECT_TRUE(OpeningReplies::steps("ZZ-404").isEmpty());
}

TEST_F(OpeningRepliesTest, AnEmptyBodyOrAnotherCodeIsLeftToTheFixtures) {
  EXPECT_FALSE(OpeningReplies::answer("qm0047", {}));
  EXPECT_FALSE(OpeningReplies::answer("qm0041", {{"orderCode", "XC201510120003"}}));
  // OpeningReplies declines an empty object, so the reply comes from the fixture, whose fixed
  // four-line text differs from the empty progress an unknown code gets.
  EXPECT_EQ(
      progressFor(QJsonObject{}),
      (QJsonObject{{"respCode", "0"}, {"respDesc", "订单提交OK\n资料审核OK\n号码预占OK\n开户施工......"}}));
}

}  // namespace
