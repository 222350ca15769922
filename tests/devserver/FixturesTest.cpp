/*
 * Checks the JSON reply fixtures that DevServer hands out. The fixture folder must hold exactly
 * one file per business code in kBusinessCodes, and each file must carry a "0000" header and a
 * body. A started server must return that body with each "{{server}}/" replaced by its own base
 * URL, which FixtureStore::withServerAddress does for strings inside nested arrays and objects.
 * The file also checks the payment fields of the qm0026 reply and fetches every picture the home
 * reply names, requiring each one to decode as an image.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QSet>

#include "devserver/DevServer.h"
#include "devserver/FixtureStore.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
using devserver::FixtureStore;
using namespace servertest;

namespace {

// Every envelope business code of the protocol; the two bare-form codes need no fixture.
const QStringList kBusinessCodes = {
    "c0001",  "c0002",  "c0003",  "c0004",  "c0005",  "c0006",  "c0007",  "c0008",  "qzerror",
    "q0005",  "q0011",  "q0013",  "q0014",  "q0015",  "qm0010", "qm0011", "qm0020", "qm0021",
    "qm0024", "qm0025", "qm0026", "qm0029", "qm0030", "qm0031", "qm0034", "qm0035", "qm0036",
    "qm0037", "qm0038", "qm0039", "qm0040", "qm0041", "qm0042", "qm0043", "qm0044", "qm0046",
    "qm0047", "qm0048", "qm0049", "qm0050", "qm0051", "qm0052", "qm0053"};

TEST(Fixtures, EveryBusinessCodeHasAReplyThatTheServerHandsOut) {
  const QDir folder(DevServer::defaultFixturesDir());
  QSet<QString> files;
  // chopped(5) drops the ".json" suffix, so "qm0026.json" becomes "qm0026"; other files are
  // ignored. Comparing sets makes order irrelevant, and a missing or extra code shows up as a
  // difference between the sets.
  for (const QString &name : folder.entryList({"*.json"}, QDir::Files)) files.insert(name.chopped(5));
  EXPECT_EQ(files, QSet<QString>(kBusinessCodes.begin(), kBusinessCodes.end()));

  DevServer server;
  // A non-positive result from start() ends the test here, since every request below needs a
  // listening server.
  ASSERT_GT(server.start(), 0);
  // This loops over the files found, not kBusinessCodes, so an extra fixture is still checked;
  // std::as_const keeps the range-for from detaching the implicitly shared QSet.
  for (const QString &code : std::as_const(files)) {
    SCOPED_TRACE(code.toStdString());
    QFile file(folder.filePath(code + ".json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    ASSERT_TRUE(document.isObject());
    const QJsonObject fixture = document.object();
    EXPECT_EQ(headerOf(fixture).value("respCode"), "0000");
    EXPECT_TRUE(headerOf(fixture).value("respMsg").isString());
    EXPECT_TRUE(fixture.contains("body"));

    // The reply is compared with the fixture after placeholder substitution with baseUrl(), not
    // with the raw file, because fixture bodies may hold "{{server}}" text.
    const QJsonObject reply = decodeReply(postEnvelope(server, code)->body);
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    // Sign-ins fill in their session; the product list comes from the catalogue.
    if (code != "c0003" && code != "q0011" && code != "qm0010") {
      EXPECT_EQ(reply.value("body"),
                FixtureStore::withServerAddress(fixture.value("body"), server.baseUrl()));
    }
  }
}

TEST(Fixtures, PaymentStepsOfTheOrderRepliesLeadToTheStandInPaymentPage) {
  const QDir folder(DevServer::defaultFixturesDir());
  QFile file(folder.filePath("qm0026.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject body = QJsonDocument::fromJson(file.readAll()).object().value("body").toObject();
  // postData must be a single "key=value" pair whose value is the order code; a second '=' would
  // make the list three long and fail the size check.
  const QStringList postData = body.value("postData").toString().split('=');
  ASSERT_EQ(postData.size(), 2);
  EXPECT_EQ(postData.at(1), body.value("orderCode").toString());
  // The file keeps the placeholder; the server turns it into its own "/pay" address when it serves
  // the reply.
  EXPECT_EQ(body.value("postUrl"), "{{server}}/pay");
}

TEST(Fixtures, TheServerPlaceholderBecomesTheServersOwnAddressWhereverItStands) {
  const QString base = "http://127.0.0.1:4242/";
  const struct {
    const char *name;
    QJsonValue fixture;
    QJsonValue expected;
  } cases[] = {
      {"text without it", "http://127.0.0.1:8642/img/a.png", "http://127.0.0.1:8642/img/a.png"},
      {"at the start", "{{server}}/img/a.png", "http://127.0.0.1:4242/img/a.png"},
      {"twice in one text", "{{server}}/a?back={{server}}/b",
       "http://127.0.0.1:4242/a?back=http://127.0.0.1:4242/b"},
      {"without its slash", "{{server}}", "{{server}}"},
      {"nested, keys untouched",
       QJsonObject{{"{{server}}/",
                    QJsonArray{"{{server}}/x", 3, QJsonValue::Null, QJsonObject{{"u", "{{server}}/y"}}}}},
       QJsonObject{
           {"{{server}}/", QJsonArray{base + "x", 3, QJsonValue::Null, QJsonObject{{"u", base + "y"}}}}}},
      {"numbers, booleans and null", QJsonArray{1.5, true, QJsonValue::Null},
       QJsonArray{1.5, true, QJsonValue::Null}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FixtureStore::withServerAddress(c.fixture, base), c.expected);
  }
}

// The home reply names every module type and pictures that the server itself
// serves, on whatever port it runs.
TEST(Fixtures, TheHomeReplyNamesPicturesThatTheServerServes) {
  DevServer server;
  ASSERT_GT(server.start(), 0);
  const QJsonObject reply = decodeReply(postEnvelope(server, "c0004")->body);
  const QJsonArray modules = reply.value("body").toObject().value("datas").toArray();
  // Serialising the whole reply catches any placeholder that is left, at any depth.
  EXPECT_FALSE(QJsonDocument(reply).toJson().contains("{{server}}"));

  QSet<int> types;
  QSet<QString> pictures;
  for (const QJsonValue &module : modules) {
    // The type arrives as a string; toInt() turns non-numeric text into 0, which would then count
    // as type 0.
    const int type = module.toObject().value("type").toString().toInt();
    types.insert(type);
    const QJsonArray items = module.toObject().value("itemList").toArray();
    if (type == 1) {
      EXPECT_EQ(items.size(), 12);
    }
    for (const QJsonValue &item : items) {
      const QString picture = item.toObject().value("imgUrl").toString();
      EXPECT_TRUE(picture.startsWith(server.baseUrl() + "img/")) << picture.toStdString();
      EXPECT_FALSE(item.toObject().value("clickUrl").toString().isEmpty());
      EXPECT_FALSE(item.toObject().value("name").toString().isEmpty());
      pictures.insert(picture.mid(server.baseUrl().size() - 1));
    }
  }
  // All eight module types, 0 through 7, must appear at least once.
  EXPECT_EQ(types, (QSet<int>{0, 1, 2, 3, 4, 5, 6, 7}));

  httplib::Client client("127.0.0.1", server.port());
  for (const QString &path : std::as_const(pictures)) {
    SCOPED_TRACE(path.toStdString());
    const auto result = client.Get(path.toStdString());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // rfind("image/", 0) == 0 is a starts-with test on the Content-Type header.
    EXPECT_EQ(result->get_header_value("Content-Type").rfind("image/", 0), 0u);
    // The body itself must decode, so a correct header with broken bytes still fails.
    EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(result->body)).isNull());
  }
}

}  // namespace
