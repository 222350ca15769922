/*
 * Tests the bank payment replies by posting to the dev server under the business codes
 * BankPayReplies names, for code requests, payment and scan-to-pay. The envelope always succeeds,
 * so each outcome is read from the body's respCode, where 00 means success. Scan-to-pay answers
 * with a picture address that the same server then serves as a PNG.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QUrl>

#include "devserver/BankPayReplies.h"
#include "devserver/DevServer.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::BankPayReplies;
using devserver::DevServer;
using namespace servertest;

namespace {

class BankPayRepliesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(server.start(), 0); }

  // The reply body; the envelope always succeeds.
  QJsonObject ask(const QString &bizCode, const QJsonObject &body) {
    // Records a failed post and returns an empty body, whose missing respCode then fails the
    // caller's comparison.
    const auto result = postBody(server, bizCode, body);
    EXPECT_TRUE(result);
    if (!result) return {};
    const QJsonObject reply = decodeReply(result->body);
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    return reply.value("body").toObject();
  }

  DevServer server;
};

TEST_F(BankPayRepliesTest, CodeRequestsAndConfirmationsGetTheBanksCodes) {
  const struct {
    const char *what;
    QJsonObject body;
    const char *respCode;
  } cases[] = {
      {"code asked for", {{"type", "1"}, {"phoneNo", "13787654321"}, {"code", QJsonValue::Null}}, "00"},
      {"the code sent", {{"type", "2"}, {"phoneNo", "13787654321"}, {"code", "246810"}}, "05"},
      {"another code", {{"type", "2"}, {"phoneNo", "13787654321"}, {"code", "246811"}}, "04"},
      {"no code", {{"type", "2"}, {"phoneNo", "13787654321"}, {"code", QJsonValue::Null}}, "04"},
      {"no phone", {{"type", "1"}, {"phoneNo", ""}}, "01"},
      {"unknown type", {{"type", "3"}, {"phoneNo", "13787654321"}}, "01"},
  };
  // Type 1 asks for a code and type 2 confirms one. Only 246810 confirms, as 05; any other code or
  // null gives 04; an empty phone or an unknown type gives 01.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ask(BankPayReplies::codeRequestCode(), c.body).value("respCode"), c.respCode);
  }
}

TEST_F(BankPayRepliesTest, PaymentNeedsOrderCardAndPhone) {
  const QJsonObject full{{"orderId", "QL1"}, {"accNo", "6222021234567890"}, {"phoneNo", "13787654321"}};
  EXPECT_EQ(ask(BankPayReplies::payCode(), full).value("respCode"), "00");
  // Removing any one of the three fields refuses the payment with 01 and the same message.
  for (const char *key : {"orderId", "accNo", "phoneNo"}) {
    SCOPED_TRACE(key);
    QJsonObject partial = full;
    partial.remove(QLatin1String(key));
    const QJsonObject reply = ask(BankPayReplies::payCode(), partial);
    EXPECT_EQ(reply.value("respCode"), "01");
    EXPECT_EQ(reply.value("respMsg"), "支付信息不完整");
  }
}

TEST_F(BankPayRepliesTest, ScanToPayAnswersWithAPictureItServes) {
  const QJsonObject reply = ask(BankPayReplies::scanPayCode(), {{"orderCode", "QL1"}, {"openId", "o1"}});
  EXPECT_EQ(reply.value("respCode"), "00");
  const QUrl picture(reply.value("resultUrl").toString());
  EXPECT_EQ(picture.toString(), server.baseUrl() + "img/pay_qr.png");
  // Fetches the picture's path from the same server over plain HTTP, to show the address is served
  // and not only formed.
  httplib::Client browser("127.0.0.1", server.port());
  const auto got = browser.Get(picture.path().toStdString());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->get_header_value("Content-Type"), "image/png");

  // Without orderCode the scan-to-pay request is refused with 01.
  EXPECT_EQ(ask(BankPayReplies::scanPayCode(), {{"openId", "o1"}}).value("respCode"), "01");
}

}  // namespace
