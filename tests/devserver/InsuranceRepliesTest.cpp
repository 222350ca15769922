/*
 * Posts insurance orders to a running DevServer under InsuranceReplies::bizCode(). A complete
 * order must get a "0000" header and a fresh order code. An order with a bad IMEI or a missing
 * field must get failureCode(), the matching message and a null body. SetUp starts the server, and
 * ask() posts one body and decodes the reply.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QRegularExpression>

#include "devserver/DevServer.h"
#include "devserver/InsuranceReplies.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
using devserver::InsuranceReplies;
using namespace servertest;

namespace {

class InsuranceRepliesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(server.start(), 0); }

  QJsonObject ask(const QJsonObject &body) {
    const auto result = postBody(server, InsuranceReplies::bizCode(), body);
    EXPECT_TRUE(result);
    // A failed request returns an empty object, so the checks that follow fail instead of reading
    // a missing result.
    if (!result) return {};
    EXPECT_EQ(result->status, 200);
    return decodeReply(result->body);
  }

  // The body as the insurance page writes it.
  static QJsonObject order() {
    return {{"expand", QJsonValue::Null},          {"custName", "张三"},   {"custPhoneNum", "13800000000"},
            {"custCertNum", "350102199001011234"}, {"phoneBrand", "联想"}, {"phoneModel", "K3"},
            {"phoneImeiNum", "861234567890123"}};
  }

  DevServer server;
};

TEST_F(InsuranceRepliesTest, EachTakenOrderGetsANewCode) {
  const QJsonObject first = ask(order());
  const QJsonObject second = ask(order());
  EXPECT_EQ(headerOf(first).value("respCode"), "0000");
  EXPECT_EQ(headerOf(second).value("respCode"), "0000");
  const QString firstCode = first.value("body").toObject().value("orderCode").toString();
  const QString secondCode = second.value("body").toObject().value("orderCode").toString();
  // The code is "BX" followed by exactly twelve digits. Two identical orders must still get
  // different codes, so the code cannot be derived from the body alone.
  EXPECT_TRUE(QRegularExpression("^BX[0-9]{12}$").match(firstCode).hasMatch()) << firstCode.toStdString();
  EXPECT_NE(firstCode, secondCode);
}

TEST_F(InsuranceRepliesTest, RefusesAnOrderItCannotInsure) {
  struct Case {
    const char *name;
    const char *field;
    QJsonValue value;
    QString message;
  };
  // Each case changes one field of an otherwise valid order. A 14-digit IMEI, or one with a
  // letter, gets the IMEI message, while the valid one has 15 digits. A null or empty field gets
  // the missing-field message.
  const Case cases[] = {
      {"short IMEI", "phoneImeiNum", "86123456789012", InsuranceReplies::badImeiMessage()},
      {"IMEI with letters", "phoneImeiNum", "86123456789012X", InsuranceReplies::badImeiMessage()},
      {"no brand", "phoneBrand", QJsonValue::Null, InsuranceReplies::missingFieldMessage()},
      {"empty name", "custName", "", InsuranceReplies::missingFieldMessage()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QJsonObject body = order();
    body[c.field] = c.value;
    const QJsonObject reply = ask(body);
    EXPECT_EQ(headerOf(reply).value("respCode"), InsuranceReplies::failureCode());
    EXPECT_EQ(headerOf(reply).value("respMsg"), c.message);
    // A refused order carries no body at all, not an empty object.
    EXPECT_TRUE(reply.value("body").isNull());
  }
}

}  // namespace
