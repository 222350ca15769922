/*
 * Checks the dev server's account replies by posting requests the way the application sends them.
 * A business code and JSON body are wrapped in an envelope, gzipped, Base64-encoded and sent as
 * the msg form field to //mapp/json.do, and the reply is decoded back to JSON. gtest builds a
 * fresh fixture, and so a fresh DevServer, for every test, so registrations, password changes and
 * sessions made in one test never reach another. Tests read the header's respCode and respMsg and
 * the body's fields. They cover sign-in, SMS-code registration, password recovery, menu rights,
 * sign-out, earnings and the campus orders mode.
 */
#include <gtest/gtest.h>

#include "devserver/DevServer.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
using namespace servertest;

namespace {

// The stand-in's agents, over the wire as the application sends its requests.
class AccountBookTest : public ::testing::Test {
 protected:
  // A non-positive result from start() stops the test before any request is sent.
  void SetUp() override { ASSERT_GT(server.start(), 0); }

  QJsonObject send(const QString &bizCode, const QJsonObject &body, const std::string &cookie = "") {
    // Encoding order is UTF-8 text, then gzip, then Base64, and the Base64 bytes are passed on as
    // Latin-1 text in the msg field.
    const QByteArray msg = Base64::encode(ZlibCodec::gzip(envelopeText(bizCode, body).toUtf8()));
    // The cookie header is always sent, even when it is empty.
    return decodeReply(
        post(server, "//mapp/json.do", formField("msg", QString::fromLatin1(msg)), {{"cookie", cookie}})
            ->body);
  }
  // Both helpers yield an empty string when the header lacks the field, so a missing code fails
  // the comparison rather than crashing.
  static QString code(const QJsonObject &reply) { return headerOf(reply).value("respCode").toString(); }
  static QString message(const QJsonObject &reply) { return headerOf(reply).value("respMsg").toString(); }

  QJsonObject signIn(const QString &user, const QString &password) {
    // q0011 is the plain sign-in; expand goes out as JSON null.
    return send("q0011", {{"expand", QJsonValue::Null}, {"userCode", user}, {"passWd", password}});
  }
  // Asks for an SMS code; the code token the reply carries.
  QString codeFor(const QString &phone, const QString &requestType) {
    // Yields an empty string when the reply body has no phoneCode, which is the case for refusals.
    return send("c0007", {{"requestType", requestType}, {"phoneNumber", phone}})
        .value("body")
        .toObject()
        .value("phoneCode")
        .toString();
  }
  // Sends one number as both serverPhone and phoneNumber, the issued token as serverCode and the
  // typed digits as identifyCode. The same shape serves registration (c0006) and recovery
  // (qm0037).
  QJsonObject withCode(const QString &bizCode, const QString &phone, const QString &token,
                       const QString &typed, const QString &password) {
    return send(bizCode, {{"serverPhone", phone},
                          {"phoneNumber", phone},
                          {"passWord", password},
                          {"serverCode", token},
                          {"identifyCode", typed}});
  }

  DevServer server;
};

}  // namespace

TEST_F(AccountBookTest, OnlyTheStandInAccountSignsIn) {
  struct Case {
    const char *name;
    QString user, password, code;
  };
  // Sign-in works by account name or by its phone number. The wrong-password case differs from the
  // right one only in the case of its first letter, so the password comparison is case-sensitive.
  const Case cases[] = {
      {"by account", "gz_zhangxm", "Kelvarn2015", "0000"},
      {"by phone number", "13800138000", "Kelvarn2015", "0000"},
      {"a wrong password", "gz_zhangxm", "kelvarn2015", "2001"},
      {"an unknown account", "nobody", "Kelvarn2015", "2001"},
      {"an empty password", "gz_zhangxm", "", "2001"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = signIn(c.user, c.password);
    EXPECT_EQ(code(reply), c.code);
    const QJsonObject body = reply.value("body").toObject();
    // On 0000 the body names the one known account and a session the server now holds; on 2001 the
    // body is null.
    if (c.code == "0000") {
      EXPECT_EQ(body.value("userCode"), "gz_zhangxm");
      EXPECT_EQ(body.value("userId"), "10023");
      EXPECT_TRUE(server.sessions().contains(body.value("sessionId").toString()));
      // The page address is built on the running server's base URL, so it follows the port start()
      // chose.
      EXPECT_EQ(body.value("loadUrl"), server.baseUrl() + "qlmapp_web/mine/index.html");
    } else {
      EXPECT_EQ(message(reply), "账号或密码错误");
      EXPECT_TRUE(reply.value("body").isNull());
    }
  }
}

TEST_F(AccountBookTest, TheFullScreenSignInTakesTheSameAgentsAndGivesTheAdministrationPage) {
  struct Case {
    const char *name;
    QString user, password, code;
  };
  const Case cases[] = {
      {"by account", "gz_zhangxm", "Kelvarn2015", "0000"},
      {"by phone number", "13800138000", "Kelvarn2015", "0000"},
      {"a wrong password", "gz_zhangxm", "kelvarn2015", "2001"},
      {"an unknown account", "nobody", "Kelvarn2015", "2001"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // c0003 with type 1 is the full-screen sign-in; its success body carries adminUrl instead of
    // loadUrl.
    const QJsonObject reply = send(
        "c0003", {{"expand", QJsonValue::Null}, {"userCode", c.user}, {"passWd", c.password}, {"type", "1"}});
    EXPECT_EQ(code(reply), c.code);
    if (c.code == "0000") {
      const QJsonObject body = reply.value("body").toObject();
      EXPECT_EQ(body.value("userCode"), "gz_zhangxm");
      EXPECT_EQ(body.value("adminUrl"), server.baseUrl() + "qlmapp_web/admin/index.html");
    } else {
      EXPECT_EQ(message(reply), "账号或密码错误");
      EXPECT_TRUE(reply.value("body").isNull());
    }
  }
}

TEST_F(AccountBookTest, ANewAgentRegistersWithTheSmsCodeAndSignsIn) {
  // A registration code request (type 0) is refused for a number that already has an account.
  EXPECT_EQ(message(send("c0007", {{"requestType", "0"}, {"phoneNumber", "13800138000"}})),
            "该手机号码已注册");
  // This number has only ten digits, so it is refused before any code is issued.
  EXPECT_EQ(message(send("c0007", {{"requestType", "0"}, {"phoneNumber", "1390000111"}})),
            "请输入正确的手机号码");
  const QString token = codeFor("13900001111", "0");
  // The token is what later requests pass as serverCode; 246810 is the digit code the server
  // accepts with it.
  ASSERT_TRUE(token.startsWith("SV"));

  // Each refusal breaks exactly one condition: a token never issued, the wrong digits, or an empty
  // password.
  const struct {
    const char *name;
    QString token, typed, password, message;
  } refusals[] = {
      {"no code asked for", "SV1", "246810", "pw123456", "请先获取手机验证码"},
      {"a wrong code", token, "111111", "pw123456", "验证码错误"},
      {"no password", token, "246810", "", "密码不能为空"},
  };
  for (const auto &r : refusals) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(message(withCode("c0006", "13900001111", r.token, r.typed, r.password)), r.message);
  }
  // Only the fully valid request registers, and the new password then signs in by phone number.
  EXPECT_EQ(code(withCode("c0006", "13900001111", token, "246810", "pw123456")), "0000");
  EXPECT_EQ(code(signIn("13900001111", "pw123456")), "0000");
  // A code is good for one registration.
  EXPECT_EQ(message(withCode("c0006", "13900001111", token, "246810", "pw123456")), "请先获取手机验证码");
}

TEST_F(AccountBookTest, ARegistrationWithoutTheTokenNeedsTheCodeSentToItsNumber) {
  // This registration shape carries no serverCode, so the server must match the digits against the
  // code last sent to phoneNumber.
  const auto registration = [this](const QString &phone, const QString &typed, const QString &password) {
    return send("c0006", {{"phoneNumber", phone},
                          {"identifyCode", typed},
                          {"passWord", password},
                          {"userType", "1"},
                          {"recommendCode", ""}});
  };
  // An empty request type still issues a code for this number, and the registrations below depend
  // on it.
  ASSERT_FALSE(codeFor("13900002222", QString()).isEmpty());

  const struct {
    const char *name;
    QString phone, typed, password, message;
  } refusals[] = {
      {"no code sent to the number", "13900003333", "246810", "pw123456", "请先获取手机验证码"},
      {"a wrong code", "13900002222", "111111", "pw123456", "验证码错误"},
      {"no password", "13900002222", "246810", "", "密码不能为空"},
  };
  for (const auto &r : refusals) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(message(registration(r.phone, r.typed, r.password)), r.message);
  }
  const QJsonObject done = registration("13900002222", "246810", "pw123456");
  EXPECT_EQ(code(done), "0000");
  // The new account's userCode is its phone number.
  EXPECT_EQ(done.value("body").toObject().value("userCode"), "13900002222");
  EXPECT_EQ(code(signIn("13900002222", "pw123456")), "0000");
  // The code is used up.
  EXPECT_EQ(message(registration("13900002222", "246810", "pw123456")), "请先获取手机验证码");
}

TEST_F(AccountBookTest, RecoveryChangesThePasswordOfAKnownNumberOnly) {
  // A recovery code request (type 1) is refused for a number without an account.
  EXPECT_EQ(message(send("c0007", {{"requestType", "1"}, {"phoneNumber", "13911112222"}})),
            "该手机号码未注册");
  const QString token = codeFor("13800138000", "1");
  EXPECT_EQ(code(withCode("qm0037", "13800138000", token, "246810", "NewPass2016")), "0000");
  // The old password now fails with 2001, which shows qm0037 replaced it rather than adding a
  // second one.
  EXPECT_EQ(code(signIn("gz_zhangxm", "Kelvarn2015")), "2001");
  EXPECT_EQ(code(signIn("gz_zhangxm", "NewPass2016")), "0000");
}

TEST_F(AccountBookTest, RightsAreGrantedToASignedInAgentForTheGrantedMenus) {
  const QString session =
      signIn("gz_zhangxm", "Kelvarn2015").value("body").toObject().value("sessionId").toString();
  const struct {
    const char *name;
    QJsonValue session;
    QString menu;
    int respCode;
  } cases[] = {
      {"granted", session, "realNameReturn", 0},
      {"a menu not granted", session, "noSuchMenu", 1},
      {"not signed in", QJsonValue::Null, "realNameReturn", 1},
      {"an unknown session", "0123456789abcdef0123456789abcdef", "openAccount", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = send("qm0040", {{"sessionId", c.session}, {"menuName", c.menu}});
    EXPECT_EQ(code(reply), "0000");
    // The envelope succeeds in every case; the grant is the body's own respCode, 0 when granted
    // and 1 otherwise. toInt(-1) makes a missing field fail both expectations.
    EXPECT_EQ(reply.value("body").toObject().value("respCode").toInt(-1), c.respCode);
  }
  // Signing out ends the session.
  EXPECT_EQ(code(send("q0015", {{"sessionId", session}})), "0000");
  // The server still lists sessions after sign-out, yet the signed-out session no longer grants
  // the menu.
  EXPECT_FALSE(server.sessions().isEmpty());
  EXPECT_EQ(send("qm0040", {{"sessionId", session}, {"menuName", "realNameReturn"}})
                .value("body")
                .toObject()
                .value("respCode"),
            1);
}

TEST_F(AccountBookTest, EarningsAreTheAgentsOwnByUserId) {
  // 10023 is the userId the known account's sign-in returns.
  const QJsonObject known = send("c0008", {{"userId", "10023"}});
  EXPECT_EQ(code(known), "0000");
  EXPECT_EQ(
      known.value("body").toObject().value("brokerageInfo").toObject(),
      (QJsonObject{{"abledwithdrawcash", "356.50"}, {"sumBrokerage", "2890.00"}, {"exceptBrokerage", "68"}}));

  // A new agent has earned nothing yet.
  const QString token = codeFor("13900003333", "0");
  // Registers a fresh number to get a userId that exists but has no earnings.
  const QString userId = withCode("c0006", "13900003333", token, "246810", "pw123456")
                             .value("body")
                             .toObject()
                             .value("userId")
                             .toString();
  EXPECT_EQ(send("c0008", {{"userId", userId}}).value("body").toObject().value("brokerageInfo").toObject(),
            (QJsonObject{{"abledwithdrawcash", "0.00"}, {"sumBrokerage", "0.00"}, {"exceptBrokerage", "0"}}));

  const QJsonObject unknown = send("c0008", {{"userId", "99999"}});
  // An unknown userId fails at the envelope level with 2011, not inside the body.
  EXPECT_EQ(code(unknown), "2011");
  EXPECT_EQ(message(unknown), "用户不存在");
}

TEST_F(AccountBookTest, TheCampusOrdersModeFollowsTheAgentSignedIn) {
  // Two accounts signed in with the same password must get different marketingMethods for the
  // vixSchool menu.
  for (const auto &[agent, mode] : {std::pair{"gz_zhangxm", "2"}, std::pair{"gz_lixq", "1"}}) {
    SCOPED_TRACE(agent);
    const QString session =
        signIn(agent, "Kelvarn2015").value("body").toObject().value("sessionId").toString();
    const QJsonObject body =
        send("qm0040", {{"sessionId", session}, {"menuName", "vixSchool"}}).value("body").toObject();
    EXPECT_EQ(body.value("respCode").toInt(-1), 0);
    EXPECT_EQ(body.value("marketingMethods").toString(), mode);
  }
}
