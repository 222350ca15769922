/*
 * Calls CampusReplies directly, without a server, built with 246810 as the SMS code it accepts.
 * campusAnswer expects every reply to succeed at the envelope level and returns its body, or an
 * empty object when answer gives nothing. qm0042 checks a customer in the step methodType names:
 * number, send code, verify code or ID card. qm0046 grants a converged package code.
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "devserver/CampusReplies.h"

using devserver::CampusReplies;

namespace {

QJsonObject campusAnswer(const QString &bizCode, const QVariantMap &request) {
  // Builds a new CampusReplies on each call, so no state carries from one request to the next.
  const auto reply = CampusReplies(QStringLiteral("246810")).answer(bizCode, request);
  if (!reply) return {};
  EXPECT_EQ(reply->respCode, "0000");
  return reply->body.toObject();
}

TEST(CampusReplies, TheCustomerChecksAnswerByMethod) {
  const struct {
    const char *name;
    QVariantMap request;
    const char *respCode;
    const char *respDesc;
  } cases[] = {
      {"number check", {{"svcNum", "13959100001"}, {"methodType", "1"}}, "1", "号码校验通过"},
      {"unknown number", {{"svcNum", "13900000000"}, {"methodType", "1"}}, "0", "该号码不是校园宽带可办理用户"},
      {"empty number", {{"svcNum", ""}, {"methodType", "1"}}, "0", "该号码不是校园宽带可办理用户"},
      {"code sent", {{"svcNum", "13959200002"}, {"methodType", "2"}}, "1", "验证码已发送，请注意查收"},
      {"right code", {{"svcNum", "13959100001"}, {"yzCode", "246810"}, {"methodType", "3"}}, "1", "验证成功"},
      {"wrong code", {{"svcNum", "13959100001"}, {"yzCode", "246811"}, {"methodType", "3"}}, "0", "验证码错误"},
      {"the number's ID", {{"svcNum", "13959100001"}, {"cDCardId", "110101198506150019"}, {"methodType", "4"}},
       "1", "校验通过"},
      {"another ID", {{"svcNum", "13959100001"}, {"cDCardId", "350203199512120021"}, {"methodType", "4"}}, "0",
       "身份证号码与手机号码不匹配"},
  };
  // Inside the body, respCode is 1 for pass and 0 for refusal, always paired with its respDesc.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject body = campusAnswer("qm0042", c.request);
    EXPECT_EQ(body.value("respCode").toString(), c.respCode);
    EXPECT_EQ(body.value("respDesc").toString(), QString::fromUtf8(c.respDesc));
  }
}

TEST(CampusReplies, TheNumberCheckTellsTheNumbersPlaceAndProduct) {
  // The number check also reports the number's area, network and product.
  const QJsonObject fuzhou = campusAnswer("qm0042", {{"svcNum", "13959100001"}, {"methodType", "1"}});
  EXPECT_EQ(fuzhou.value("svcNumProperty").toObject(),
            (QJsonObject{{"product", "P4G58"},
                         {"areaCode", "350100"},
                         {"local_net", "0591"},
                         {"net_type", "4G"},
                         {"localname", "福州市"}}));
  EXPECT_EQ(fuzhou.value("productId"), "30671");
  const QJsonObject xiamen = campusAnswer("qm0042", {{"svcNum", "13959200002"}, {"methodType", "1"}});
  // The second number's property lacks localname, and its productId and skuId come back as null.
  EXPECT_FALSE(xiamen.value("svcNumProperty").toObject().contains("localname"));
  EXPECT_TRUE(xiamen.value("productId").isNull());
  EXPECT_TRUE(xiamen.value("skuId").isNull());
}

TEST(CampusReplies, ConvergedCodesGoTo4GNumbersOnly) {
  const QJsonObject granted = campusAnswer(
      "qm0046", {{"netEssPkgId", "BB100M12"}, {"net_type", "4G"}, {"phoneEssPkgId", "P4G58"}, {"userType", "2"}});
  EXPECT_EQ(granted.value("respCode"), "1");
  // The granted code is RH followed by the net package and the phone package: RH + BB100M12 +
  // P4G58.
  EXPECT_EQ(granted.value("rhPackegeCode"), "RHBB100M12P4G58");
  const QJsonObject refused = campusAnswer(
      "qm0046", {{"netEssPkgId", "BB100M12"}, {"net_type", "2G"}, {"phoneEssPkgId", "P2G18"}, {"userType", "2"}});
  EXPECT_EQ(refused.value("respCode"), "0");
  EXPECT_FALSE(refused.contains("rhPackegeCode"));
  // Without phoneEssPkgId the request is refused with 0.
  EXPECT_EQ(campusAnswer("qm0046", {{"netEssPkgId", "BB100M12"}, {"net_type", "4G"}}).value("respCode"), "0");
}

TEST(CampusReplies, LeavesOtherCodesAndEmptyBodiesToTheFixtures) {
  const CampusReplies replies(QStringLiteral("246810"));
  // Empty bodies, and codes this class does not handle, give no answer and are left to the
  // fixtures.
  EXPECT_FALSE(replies.answer("qm0042", {}).has_value());
  EXPECT_FALSE(replies.answer("qm0046", {}).has_value());
  EXPECT_FALSE(replies.answer("qm0052", {{"orderCode", "X"}}).has_value());
}

}  // namespace
