/*
 * Tests OnSiteCardReplies, which answers qm0048 with an order's data, qm0043 with the outcome of
 * committing opening data (including an IMSI), and qm0044 with the outcome of a card-write report.
 * Most tests call OnSiteCardReplies::answer directly through asked(), which flattens the result
 * into one object. answer gives nothing for an empty request or another code, and the server then
 * serves the fixture instead. OnSiteCardServerTest repeats key cases over HTTP through a started
 * DevServer and checks that the log upload address records a multipart request.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include "devserver/DevServer.h"
#include "devserver/OnSiteCardReplies.h"
#include "protocol/UploadFile.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
using devserver::OnSiteCardReplies;
using namespace servertest;

namespace {

// The header and body of a reply as one object, for comparing in one go.
QJsonObject asked(const QString &bizCode, const QVariantMap &request) {
  const auto reply = OnSiteCardReplies::answer(bizCode, request);
  // A missing answer becomes an empty object, which differs from every expected reply, so the
  // comparison fails visibly.
  if (!reply) return {};
  return {{"respCode", reply->respCode}, {"respMsg", reply->respMsg}, {"body", reply->body}};
}

QJsonObject succeeded(const QJsonObject &body) {
  // The outer "0000" is the envelope's success; for qm0043 and qm0044 the body carries its own
  // inner respCode, which may still refuse the request.
  return {{"respCode", "0000"}, {"respMsg", "成功"}, {"body", body}};
}

// A commit with complete data for `orderCode`.
QVariantMap commitFor(const QString &orderCode) {
  // The 20-digit ICCID is one of the accepted lengths; the commit tests change one field of this
  // map at a time.
  return {{"orderCode", orderCode},
          {"iccid", "89860315123456789012"},
          {"custName", "王小明"},
          {"custNo", "350102199001011234"},
          {"custAddr", "福建省福州市鼓楼区示例路8号"}};
}

TEST(OnSiteCardRepliesTest, TheOrdersDataCarriesTheIdentityOnlyOfOrdersPaidOnline) {
  // Orders not paid online carry isRealName "1" and empty identity fields.
  const QJsonObject noIdentity{{"isRealName", "1"}, {"custName", ""}, {"custNo", ""}, {"custAddr", ""}};
  const struct {
    const char *name;
    QString code;
    QJsonObject identity;  // without the address, checked apart
  } cases[] = {
      {"paid online, waiting",
       "XC201512150006",
       {{"isRealName", "0"}, {"custName", "林小华"}, {"custNo", "350103198805052345"}}},
      {"paid online, opened",
       "XC201512120010",
       {{"isRealName", "0"}, {"custName", "张小丽"}, {"custNo", "350203198702028901"}}},
      {"the fixture's opened order",
       "XC201510110021",
       {{"isRealName", "0"}, {"custName", "陈小玲"}, {"custNo", "350102198810114321"}}},
      {"paid on the spot", "XC201512150007", noIdentity},
      {"cash on delivery, closed", "XC201512140004", noIdentity},
      {"the fixture's waiting order", "XC201510120003", noIdentity},
  };
  // Generated addresses differ only in the house number, so the pattern fixes everything else.
  static const QRegularExpression address(QStringLiteral("^福建省福州市鼓楼区示例路\\d+号$"));
  QSet<QString> addresses;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = asked("qm0048", {{"orderCode", c.code}});
    ASSERT_EQ(reply.value("respCode"), "0000");
    EXPECT_EQ(reply.value("respMsg"), "成功");
    QJsonObject body = reply.value("body").toObject();
    // take() removes orderCode, so the remaining body can be compared with the identity entry as a
    // whole.
    EXPECT_EQ(body.take("orderCode"), c.code);
    const QString custAddr = body.value("custAddr").toString();
    // Only real-name orders (isRealName "0") carry an address. It is checked against the pattern
    // and then removed, because its exact number is not part of the case table.
    if (c.identity.value("isRealName") == "0") {
      EXPECT_TRUE(address.match(custAddr).hasMatch()) << custAddr.toStdString();
      addresses.insert(custAddr);
      body.remove("custAddr");
    }
    EXPECT_EQ(body, c.identity);
    // The same on every ask.
    EXPECT_EQ(asked("qm0048", {{"orderCode", c.code}}), reply);
  }
  // At least two distinct addresses across the three real-name orders show that the address
  // depends on the order and is not one constant.
  EXPECT_GT(addresses.size(), 1);
}

TEST(OnSiteCardRepliesTest, AnUnknownOrderHasNoData) {
  // A well-formed but unknown code, a malformed code and an empty string all get header "0010"
  // with a null body; the map is not empty, so answer does not defer to the fixture.
  for (const QString &code : {QStringLiteral("XC209912310001"), QStringLiteral("ZZ-404"), QString()}) {
    SCOPED_TRACE(code.toStdString());
    EXPECT_EQ(asked("qm0048", {{"orderCode", code}}),
              (QJsonObject{{"respCode", "0010"}, {"respMsg", "订单不存在"}, {"body", QJsonValue::Null}}));
  }
}

TEST(OnSiteCardRepliesTest, ACommitHandsOutTheImsiOnceTheOrderIsOpenToItAndTheDataIsComplete) {
  // An invalid QVariant, as produced by {}, removes the key rather than setting it, so "no iccid"
  // and "empty iccid" are distinct cases.
  const auto with = [](const QString &code, const char *name, const QVariant &value) {
    QVariantMap request = commitFor(code);
    if (value.isValid()) {
      request[name] = value;
    } else {
      request.remove(name);
    }
    return request;
  };
  const QString waiting = "XC201512150007";
  const QJsonObject incomplete{{"respCode", "1"}, {"respDesc", "开户资料不全"}};
  // An already opened order gets inner respCode "2" with an empty imsi.
  const QJsonObject alreadyOpened{{"respCode", "2"}, {"respDesc", "该号码已开户，卡已写好"}, {"imsi", ""}};
  // The order's state outranks its data. A closed order with an empty ICCID reports closed, and an
  // opened order missing its ICCID reports already opened; only a waiting order gets "incomplete".
  // The ICCID must be 19 or 20 characters, and a trailing 'F' passes while a 'G' fails. An address
  // of spaces counts as missing.
  const struct {
    const char *name;
    QVariantMap request;
    QJsonObject body;
  } cases[] = {
      {"unknown order", commitFor("XC209912310001"), {{"respCode", "1"}, {"respDesc", "订单不存在"}}},
      {"no order code", with(waiting, "orderCode", {}), {{"respCode", "1"}, {"respDesc", "订单不存在"}}},
      {"closed order",
       commitFor("XC201512140004"),
       {{"respCode", "1"}, {"respDesc", "订单已关闭，不能开户"}}},
      {"closed order, incomplete too",
       with("XC201512090005", "iccid", ""),
       {{"respCode", "1"}, {"respDesc", "订单已关闭，不能开户"}}},
      {"opened order", commitFor("XC201512140005"), alreadyOpened},
      {"the fixture's opened order, incomplete too", with("XC201510110021", "iccid", {}), alreadyOpened},
      {"no iccid", with(waiting, "iccid", {}), incomplete},
      {"empty iccid", with(waiting, "iccid", ""), incomplete},
      {"18 digits", with(waiting, "iccid", "898603151234567890"), incomplete},
      {"21 digits", with(waiting, "iccid", "898603151234567890123"), incomplete},
      {"not hex", with(waiting, "iccid", "8986031512345678901G"), incomplete},
      {"empty name", with(waiting, "custName", ""), incomplete},
      {"no id number", with(waiting, "custNo", {}), incomplete},
      {"blank address", with(waiting, "custAddr", "  "), incomplete},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(asked("qm0043", c.request), succeeded(c.body));
  }

  const struct {
    const char *name;
    QVariantMap request;
  } committed[] = {
      {"20 digits", commitFor(waiting)},
      {"19 digits", with("XC201512150006", "iccid", "8986031512345678901")},
      {"hex padding", with("XC201512110009", "iccid", "8986031512345678901F")},
      {"the fixture's waiting order", commitFor("XC201510120003")},
  };
  // "46011" followed by ten digits gives a 15-digit IMSI.
  static const QRegularExpression imsiPattern(QStringLiteral("^46011\\d{10}$"));
  QSet<QString> imsis;
  for (const auto &c : committed) {
    SCOPED_TRACE(c.name);
    const QString code = c.request.value("orderCode").toString();
    // imsiFor gives the IMSI from the order code alone, so the committed reply must match it
    // exactly.
    const QString imsi = OnSiteCardReplies::imsiFor(code);
    EXPECT_TRUE(imsiPattern.match(imsi).hasMatch()) << imsi.toStdString();
    imsis.insert(imsi);
    EXPECT_EQ(asked("qm0043", c.request),
              succeeded({{"respCode", "0"}, {"respDesc", "提交成功，请写卡"}, {"imsi", imsi}}));
  }
  // Four committed orders must yield four different IMSIs.
  EXPECT_EQ(imsis.size(), std::size(committed));
}

TEST(OnSiteCardRepliesTest, TheCardWritesReportIsTakenOrRecordedAsAFailure) {
  const QJsonObject notComplete{{"respCode", "1"}, {"respDesc", "上报信息不全"}};
  // As in with(), an invalid QVariant leaves the key out of the request.
  const auto report = [](const QVariant &iccid, const QVariant &status) {
    QVariantMap request{{"iccid", iccid}, {"status", status}};
    if (!iccid.isValid()) request.remove("iccid");
    if (!status.isValid()) request.remove("status");
    return request;
  };
  const QString iccid = "89860315123456789012";
  // Only "0" reports success. Failure codes 10, 15, 110 and 116 are recorded and echoed in the
  // message, while "1", "2", "1a", "01", empty and absent statuses count as incomplete, as does a
  // missing or empty ICCID.
  const struct {
    const char *name;
    QVariantMap request;
    QJsonObject body;
  } cases[] = {
      {"written", report(iccid, "0"), {{"respCode", "0"}, {"respDesc", "开户成功"}}},
      {"failed 10", report(iccid, "10"), {{"respCode", "1"}, {"respDesc", "写卡失败，已记录（状态10）"}}},
      {"failed 15", report(iccid, "15"), {{"respCode", "1"}, {"respDesc", "写卡失败，已记录（状态15）"}}},
      {"failed 110", report(iccid, "110"), {{"respCode", "1"}, {"respDesc", "写卡失败，已记录（状态110）"}}},
      {"failed 116", report(iccid, "116"), {{"respCode", "1"}, {"respDesc", "写卡失败，已记录（状态116）"}}},
      {"no iccid", report({}, "0"), notComplete},
      {"empty iccid", report("", "10"), notComplete},
      {"a bare 1", report(iccid, "1"), notComplete},
      {"another status", report(iccid, "2"), notComplete},
      {"letters after the 1", report(iccid, "1a"), notComplete},
      {"a leading zero", report(iccid, "01"), notComplete},
      {"empty status", report(iccid, ""), notComplete},
      {"no status", report(iccid, {}), notComplete},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(asked("qm0044", c.request), succeeded(c.body));
  }
}

TEST(OnSiteCardRepliesTest, AnEmptyBodyOrAnotherCodeIsLeftToTheFixtures) {
  // An empty map makes each of the three codes fall through to its fixture.
  for (const char *code : {"qm0048", "qm0043", "qm0044"}) EXPECT_FALSE(OnSiteCardReplies::answer(code, {}));
  // qm0047 is not answered here even with a known order code.
  EXPECT_FALSE(OnSiteCardReplies::answer("qm0047", {{"orderCode", "XC201510120003"}}));
}

class OnSiteCardServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(server.start(), 0); }

  QJsonObject replyTo(const QString &bizCode, const QJsonObject &body) {
    const auto result = postBody(server, bizCode, body);
    EXPECT_TRUE(result);
    if (!result) return {};
    EXPECT_EQ(result->status, 200);
    return decodeReply(result->body);
  }

  DevServer server;
};

TEST_F(OnSiteCardServerTest, TheServerAnswersTheOpeningsRequests) {
  const QJsonObject data = replyTo(
      "qm0048", {{"@class", "com.tkrz.app.mapp.model.req.QM0048Request"}, {"orderCode", "XC201510110021"}});
  EXPECT_EQ(headerOf(data).value("respCode"), "0000");
  EXPECT_EQ(data.value("body")["custName"], "陈小玲");
  const QJsonObject missing = replyTo("qm0048", {{"orderCode", "XC209912310001"}});
  EXPECT_EQ(headerOf(missing).value("respCode"), "0010");
  EXPECT_EQ(headerOf(missing).value("respMsg"), "订单不存在");

  // fromVariantMap carries the commit map straight into the JSON request body.
  const QJsonObject commit = replyTo("qm0043", QJsonObject::fromVariantMap(commitFor("XC201510120003")));
  EXPECT_EQ(headerOf(commit).value("respCode"), "0000");
  EXPECT_EQ(commit.value("body").toObject(),
            (QJsonObject{{"respCode", "0"},
                         {"respDesc", "提交成功，请写卡"},
                         {"imsi", OnSiteCardReplies::imsiFor("XC201510120003")}}));

  const QJsonObject report = replyTo("qm0044", {{"iccid", "89860315123456789012"}, {"status", "116"}});
  EXPECT_EQ(headerOf(report).value("respCode"), "0000");
  EXPECT_EQ(report.value("body").toObject(),
            (QJsonObject{{"respCode", "1"}, {"respDesc", "写卡失败，已记录（状态116）"}}));
}

TEST_F(OnSiteCardServerTest, AnEmptyBodyGetsTheFixture) {
  // Empty bodies get the fixture files' values, not computed ones.
  const QJsonObject data = replyTo("qm0048", {});
  EXPECT_EQ(data.value("body")["orderCode"], "XC201510120003");
  EXPECT_EQ(replyTo("qm0043", {}).value("body")["imsi"], "460110123456789");
  EXPECT_EQ(replyTo("qm0044", {}).value("body")["respDesc"], "开户成功");
}

TEST_F(OnSiteCardServerTest, TheReadersLogIsTakenAtTheLogAddress) {
  const QString url = server.baseUrl() + "nocheckurl/logurl/";
  // The uploader's return value is the server's reply text.
  EXPECT_EQ(UploadFile().uploadFileWithURL_data(url, "reader log"), QStringLiteral("ok"));
  const auto requests = server.requests();
  // Exactly one request, holding one part named "logfile" with the uploaded text as its content.
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].path, "/nocheckurl/logurl/");
  ASSERT_EQ(requests[0].parts.size(), 1);
  EXPECT_EQ(requests[0].parts[0].name, "logfile");
  EXPECT_EQ(requests[0].parts[0].content, "reader log");
}

}  // namespace
