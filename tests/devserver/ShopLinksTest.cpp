#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include "devserver/DevServer.h"
#include "devserver/MessageCenterReplies.h"
#include "devserver/ProductCatalogue.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
using devserver::ProductCatalogue;
using namespace servertest;

namespace {

// A link to one of the mall's product pages or lists, as the application's
// router reads it: the product's id and its module, each when given.
struct ShopLink {
  QString source;  // where the link stands
  QString text;
  QString productId;
  QString moduleId;
  bool namesProduct = false;
  bool namesModule = false;
};

QList<ShopLink> shopLinksIn(const QString &source, QString text) {
  text.replace("&amp;", "&");
  static const QRegularExpression link(
      "/(?:emallorder|emallcardorder)/+(?:choiceTreaty|choiceTreatyDetail|choicebroadBandDetail|"
      "numbCardDetail)\\.do(?:\\?([^\"'\\s<>]*))?");
  QList<ShopLink> links;
  for (const auto &match : link.globalMatch(text)) {
    ShopLink found{source, match.captured(0)};
    for (const QString &pair : match.captured(1).split('&', Qt::SkipEmptyParts)) {
      const QString key = pair.section('=', 0, 0);
      const QString value = QUrl::fromPercentEncoding(pair.section('=', 1).toUtf8());
      if (key == "productId") {
        found.productId = value;
        found.namesProduct = true;
      }
      if (key == "moduleId") {
        found.moduleId = value;
        found.namesModule = true;
      }
    }
    links.append(found);
  }
  return links;
}

// Every shop link of the stand-in's replies, hand-made details and web
// pages, and of the messages it makes.
QList<ShopLink> everyShopLink() {
  QList<ShopLink> links;
  const QString root = DevServer::defaultFixturesDir();
  QDirIterator files(root, {"*.json", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    links.append(shopLinksIn(file.fileName().mid(root.size() + 1), QString::fromUtf8(file.readAll())));
  }
  links.append(
      shopLinksIn("message centre",
                  QString::fromUtf8(QJsonDocument(devserver::MessageCenterReplies::messages()).toJson())));
  return links;
}

// A product link leads where the application takes it: the products sold on
// the web only to their page in the browser, every other one to a detail.
// A module link lists one of the catalogue's modules (an unknown one lists
// every module).
TEST(ShopLinks, EveryProductAndModuleThatALinkNamesIsInTheCatalogue) {
  const ProductCatalogue catalogue;
  QSet<QString> modules;
  for (const auto &module : catalogue.modules()) modules.insert(module.id);
  QSet<QString> webOnly;
  for (const auto &product : catalogue.webOnlyProducts()) webOnly.insert(product.productId);

  DevServer server;
  ASSERT_GT(server.start(), 0);
  httplib::Client browser("127.0.0.1", server.port());

  const QList<ShopLink> links = everyShopLink();
  QSet<QString> sources;
  for (const ShopLink &link : links) {
    SCOPED_TRACE((link.source + ": " + link.text).toStdString());
    sources.insert(link.source);
    if (link.namesModule) {
      EXPECT_TRUE(modules.contains(link.moduleId));
    }
    if (!link.namesProduct) continue;
    if (webOnly.contains(link.productId)) {
      const auto page =
          browser.Get(("/emallorder/choiceTreaty.do?productId=" + link.productId).toStdString());
      ASSERT_TRUE(page);
      EXPECT_EQ(page->status, 200);
      EXPECT_EQ(page->body.find("<h1 id=\"name\">没有找到该商品</h1>"), std::string::npos);
      continue;
    }
    QJsonObject params{{"productId", link.productId}};
    if (link.namesModule) params["moduleId"] = link.moduleId;
    const auto result = postBody(
        server, "qm0011", QJsonObject{{"expand", QJsonObject{{"params", params}}}, {"id", link.productId}});
    ASSERT_TRUE(result);
    EXPECT_EQ(headerOf(decodeReply(result->body)).value("respCode"), "0000");
  }
  // The home replies and the mall's pages are among what was read.
  for (const char *source :
       {"c0002.json", "c0004.json", "web/goods.html", "web/markers.html", "message centre"})
    EXPECT_TRUE(sources.contains(source)) << source;
}

}  // namespace
