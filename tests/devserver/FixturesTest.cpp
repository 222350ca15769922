#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "devserver/DevServer.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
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
  for (const QString &name : folder.entryList({"*.json"}, QDir::Files)) files.insert(name.chopped(5));
  EXPECT_EQ(files, QSet<QString>(kBusinessCodes.begin(), kBusinessCodes.end()));

  DevServer server;
  ASSERT_GT(server.start(), 0);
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

    const QJsonObject reply = decodeReply(postEnvelope(server, code)->body);
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    if (code != "c0003" && code != "q0011") {
      EXPECT_EQ(reply.value("body"), fixture.value("body"));
    }
  }
}

TEST(Fixtures, PaymentStepsOfTheOrderRepliesLeadToTheStandInPaymentPage) {
  const QDir folder(DevServer::defaultFixturesDir());
  QFile file(folder.filePath("qm0026.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject body = QJsonDocument::fromJson(file.readAll()).object().value("body").toObject();
  const QStringList postData = body.value("postData").toString().split('=');
  ASSERT_EQ(postData.size(), 2);
  EXPECT_EQ(postData.at(1), body.value("orderCode").toString());
  EXPECT_EQ(body.value("postUrl"), "http://127.0.0.1:8642/pay");
}

}  // namespace
