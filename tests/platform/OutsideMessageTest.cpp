#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "platform/ApplicationDelegate.h"
#include "platform/OutsideMessage.h"

namespace {

class LinkAndPushDelegate : public ApplicationDelegate {
 public:
  bool application_didFinishLaunchingWithOptions(const QVariantMap &) override { return true; }
  bool application_openURL_sourceApplication_annotation(const QUrl &url, const QString &sourceApplication,
                                                        const QVariant &annotation) override {
    links.append(url);
    sources.append(sourceApplication);
    EXPECT_FALSE(annotation.isValid());
    return true;
  }
  void application_didReceiveRemoteNotification(const QVariantMap &payload) override {
    payloads.append(payload);
  }

  QList<QUrl> links;
  QStringList sources;
  QList<QVariantMap> payloads;
};

const QString kKeyModeLink = QStringLiteral(
    "salesapp://open?tzpbm7381&session_id=S0123456789&return=http://127.0.0.1:8642/partner/return");

}  // namespace

TEST(OutsideMessageTest, APushPayloadIsAJsonObjectOrRefused) {
  struct Case {
    const char *name;
    QByteArray json;
    bool taken;
    const char *problem;
  };
  const QByteArray tooLong = "{\"text\":\"" + QByteArray(OutsideMessage::kMaxEncodedBytes, 'x') + "\"}";
  const Case cases[] = {
      {"object", R"({"opentype":"1","aps":{"alert":"新消息"}})", true, ""},
      {"null member", R"({"opentype":null})", true, ""},
      {"empty object", "{}", true, ""},
      {"array", "[1]", false, "not a JSON object"},
      {"text", R"("1")", false, "not a JSON object"},
      {"null", "null", false, "not a JSON object"},
      {"number", "1", false, "not a JSON object"},
      {"broken", R"({"opentype":)", false, "not JSON"},
      {"empty", "", false, "not JSON"},
      {"too long", tooLong, false, "longer than"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QString problem;
    const std::optional<OutsideMessage> message = OutsideMessage::fromPushJson(c.json, &problem);
    ASSERT_EQ(message.has_value(), c.taken) << problem.toStdString();
    if (c.taken) {
      EXPECT_EQ(message->kind(), OutsideMessage::Kind::Push);
      EXPECT_EQ(message->payload(), QJsonDocument::fromJson(c.json).object().toVariantMap());
    } else {
      EXPECT_TRUE(problem.startsWith(QLatin1String(c.problem))) << problem.toStdString();
    }
  }
}

TEST(OutsideMessageTest, ALinkHasAScheme) {
  struct Case {
    const char *name;
    QString text;
    bool taken;
  };
  const Case cases[] = {
      {"open app", QStringLiteral("salesapp://open?qlmmallopenapp"), true},
      {"key mode", kKeyModeLink, true},
      {"payment return", QStringLiteral("wx0123456789abcdef://pay/?returnKey=&ret=0"), true},
      {"share callback", QStringLiteral("QQ4190ab01://response_from_qq?source=qq"), true},
      {"unescaped text", QStringLiteral("salesapp://open?qlmmallshareproduct&name=华为 Mate&shareurl=x"),
       true},
      {"no scheme", QStringLiteral("open?qlmmallopenapp"), false},
      {"words", QStringLiteral("not a link"), false},
      {"empty", QString(), false},
      {"blank", QStringLiteral("  "), false},
      {"too long",
       QStringLiteral("salesapp://open?") + QString(OutsideMessage::kMaxEncodedBytes, QLatin1Char('x')),
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QString problem;
    const std::optional<OutsideMessage> message = OutsideMessage::fromLink(c.text, &problem);
    ASSERT_EQ(message.has_value(), c.taken) << problem.toStdString();
    if (c.taken) {
      EXPECT_EQ(message->linkText(), c.text);
      EXPECT_TRUE(message->url().isValid());
    } else {
      EXPECT_FALSE(problem.isEmpty());
    }
  }
}

TEST(OutsideMessageTest, TheSentFormComesBackAndNothingElseReadsAsAMessage) {
  const OutsideMessage link = *OutsideMessage::fromLink(kKeyModeLink);
  const OutsideMessage push = *OutsideMessage::fromPushJson(R"({"opentype":"2","n":[1,null]})");
  const std::optional<OutsideMessage> linkBack = OutsideMessage::decoded(link.encoded());
  ASSERT_TRUE(linkBack.has_value());
  EXPECT_EQ(linkBack->kind(), OutsideMessage::Kind::Link);
  EXPECT_EQ(linkBack->linkText(), kKeyModeLink);
  const std::optional<OutsideMessage> pushBack = OutsideMessage::decoded(push.encoded());
  ASSERT_TRUE(pushBack.has_value());
  EXPECT_EQ(pushBack->kind(), OutsideMessage::Kind::Push);
  EXPECT_EQ(pushBack->payload(), push.payload());

  const QByteArray others[] = {
      "",
      "hello",
      "[]",
      "{}",
      R"({"link":5})",
      R"({"link":null})",
      R"({"link":"open?no-scheme"})",
      R"({"push":[1]})",
      R"({"push":"{\"opentype\":\"1\"}"})",
      R"({"link":"salesapp://open","push":{}})",
      "{\"link\":\"salesapp://" + QByteArray(OutsideMessage::kMaxEncodedBytes, 'x') + "\"}",
  };
  for (const QByteArray &body : others) {
    EXPECT_FALSE(OutsideMessage::decoded(body).has_value()) << body.left(60).toStdString();
  }
}

TEST(OutsideMessageTest, ALinkGoesToOpenUrlAndAPayloadToTheRemoteNotificationEntry) {
  LinkAndPushDelegate delegate;
  OutsideMessage::fromLink(kKeyModeLink)->deliverTo(delegate);
  OutsideMessage::fromPushJson(R"({"opentype":"1"})")->deliverTo(delegate);

  ASSERT_EQ(delegate.links.size(), 1);
  EXPECT_EQ(delegate.links.first(), QUrl(kKeyModeLink));
  EXPECT_EQ(delegate.links.first().host(), QStringLiteral("open"));
  EXPECT_EQ(delegate.sources, QStringList{QString()});
  ASSERT_EQ(delegate.payloads.size(), 1);
  EXPECT_EQ(delegate.payloads.first().value(QStringLiteral("opentype")), QVariant(QStringLiteral("1")));
}

// The log line shows a link or a payload by its shape: the keys, a known
// enumeration value, and never any other value.
TEST(OutsideMessageTest, TheLogLineShowsTheShapeOnly) {
  const struct {
    const char *name;
    std::optional<OutsideMessage> message;
    const char *line;
  } rows[] = {
      {"a key-mode link", OutsideMessage::fromLink(kKeyModeLink),
       "link salesapp://open?tzpbm7381&session_id=***&return=***"},
      {"escaped separators and a password",
       OutsideMessage::fromLink(
           "salesapp://u:PWD1@open/p?session_id=SESSab%26x%3DSESScd&n=Li%20Wei#t=ab%22cd"),
       "link salesapp://***@open/p?session_id=***&n=***#t=***"},
      {"a push", OutsideMessage::fromPushJson(R"({"opentype":"1","phone":"13800138000"})"),
       R"(push {"opentype":"1","phone":"***"})"},
      {"a push's texts, lists, numbers and nulls",
       OutsideMessage::fromPushJson(
           R"({"aps":{"alert":"sessionId: SESSX1 tel 139-1234-5678","badge":3},"ids":["SESSl1",null],"opentype":"7"})"),
       R"(push {"aps":{"alert":"***","badge":"***"},"ids":["***",null],"opentype":"***"})"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(row.message.has_value());
    EXPECT_EQ(row.message->forLog().toStdString(), row.line);
  }
}
