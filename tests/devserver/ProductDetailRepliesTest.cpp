/*
 * Drives the development server's product detail (qm0011), evaluation list (qm0030) and evaluation
 * post (qm0031) requests, and checks the replies against fixtures kept under fixed product ids and
 * against a ProductCatalogue the fixture builds. Request builders mirror what the pages send. ask
 * posts a body and decodes the reply, detailOf and summaryOf take the detail body and its
 * evaluation summary, and evaluationsOf and allEvaluationsOf page through evaluations. The tests
 * cover each module's detail shape, consistency over every catalogue product, served pictures and
 * picture-and-text pages, matching prices in lists and details, failure replies, evaluation
 * paging, and how a post changes only its own product's counts and lists.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

#include "devserver/DevServer.h"
#include "devserver/ProductCatalogue.h"
#include "devserver/ProductDetails.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
using devserver::ProductCatalogue;
using namespace servertest;

namespace {

// Digits, a point and two decimals: "1499.50" matches, while a premium such as "59" does not.
const QRegularExpression kDetailMoneyText("^[0-9]+\\.[0-9]{2}$");

// The detail request as the detail page sends it for a product link.
QJsonObject detailRequest(const QJsonValue &id, const QJsonObject &link) {
  // The product link's query sits under expand.params beside the top-level id. The failure test
  // checks that the server takes the link's productId when id is null, so the two are built
  // separately.
  return {{"expand", QJsonObject{{"params", link}}}, {"id", id}};
}
QJsonObject detailRequest(const QString &productId, const QString &moduleId = {}) {
  QJsonObject link{{"productId", productId}};
  // An empty module leaves moduleId out of the link instead of sending an empty text.
  if (!moduleId.isEmpty()) link["moduleId"] = moduleId;
  return detailRequest(productId, link);
}

// type "1", "2" or "3" selects one rating category, and an empty type selects all of them; the
// paging test pairs each with its summary count.
QJsonObject evaluationsRequest(const QString &productId, const QString &type, int page, int count = 20) {
  return {{"expand", QJsonValue::Null},
          {"productId", productId},
          {"productType", type},
          {"pageIndex", QString::number(page)},
          {"pageCount", QString::number(count)}};
}

// Stars are sent as a text, so the turn-down test can pass "0", "6" and "five" through this same
// builder.
QJsonObject postRequest(const QString &productId, const QString &content, const QString &stars) {
  return {{"expand", QJsonValue::Null},
          {"productId", productId},
          {"evaluateContent", content},
          {"evaluatesStar", stars}};
}

// Summary counts arrive as texts. A missing key or text that is not a number gives 0.
int count(const QJsonObject &summary, const char *key) { return summary.value(key).toString().toInt(); }

class ProductDetailRepliesTest : public ::testing::Test {
 protected:
  // start() must return a positive value, or the test stops before any request is made.
  void SetUp() override { ASSERT_GT(server.start(), 0); }

  // The whole reply to a request of `code` whose body is `body`.
  QJsonObject ask(const QString &code, const QJsonValue &body) {
    const auto result = postBody(server, code, body);
    EXPECT_TRUE(result);
    // The failure is already recorded; the empty object lets the caller's checks fail on their
    // own.
    if (!result) return {};
    EXPECT_EQ(result->status, 200);
    return decodeReply(result->body);
  }

  // The body of a successful detail reply.
  QJsonObject detailOf(const QString &productId, const QString &moduleId = {}) {
    // Goes through detailRequest, so the link carries moduleId only when one is given.
    const QJsonObject reply = ask("qm0011", detailRequest(productId, moduleId));
    // The id is printed on failure, to name the product inside long loops.
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000") << productId.toStdString();
    return reply.value("body").toObject();
  }

  QJsonArray evaluationsOf(const QString &productId, const QString &type, int page, int pageCount = 20) {
    const QJsonObject reply = ask("qm0030", evaluationsRequest(productId, type, page, pageCount));
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    // evaluates must be a real array even when empty; toArray alone would not tell that apart from
    // null or missing.
    EXPECT_TRUE(reply.value("body").toObject().value("evaluates").isArray());
    return reply.value("body").toObject().value("evaluates").toArray();
  }

  // Every evaluation of a category, page by page, checking the paging.
  QJsonArray allEvaluationsOf(const QString &productId, const QString &type) {
    QJsonArray all;
    for (int page = 1;; ++page) {
      const QJsonArray one = evaluationsOf(productId, type, page);
      // No page may hold more than the 20 requested.
      EXPECT_LE(one.size(), 20);
      for (const QJsonValue &record : one) all.append(record);
      // A short page ends the walk, and page > 50 caps it at 51 pages. The next page must then be
      // empty: 40 records give pages of 20 and 20, an empty page 3 that stops the loop, and page 4
      // is checked empty.
      if (one.size() < 20 || page > 50) {
        EXPECT_TRUE(evaluationsOf(productId, type, page + 1).isEmpty());
        return all;
      }
    }
  }

  QJsonObject summaryOf(const QString &productId) {
    // Each call reads a fresh detail reply, so the summary includes any evaluation posted since.
    return detailOf(productId).value("productDetail").toObject().value("evaluateResult").toObject();
  }

  // Returns a reference into the fixture's catalogue, valid while the fixture lives.
  const ProductCatalogue::Product &firstProduct(
      const std::function<bool(const ProductCatalogue::Product &)> &fits) const {
    for (const auto &product : catalogue.products())
      if (fits(product)) return product;
    // When nothing fits, the test is marked failed but goes on with the first product, so the
    // caller still gets a valid reference.
    ADD_FAILURE() << "no such product in the catalogue";
    return catalogue.products().first();
  }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", server.port());
    // Reads wait up to 30 seconds before the request fails.
    c.set_read_timeout(30, 0);
    return c;
  }

  DevServer server;
  const ProductCatalogue catalogue;
};

// The packages of a number card; empty when simDetail, bsuiPkg or packageType is null or missing.
QJsonArray packagesOf(const QJsonObject &body) {
  return body.value("simDetail").toObject().value("bsuiPkg").toObject().value("packageType").toArray();
}

// The names of phoneDetail's properties in reply order; empty when the reply has no phoneDetail.
QStringList propertyNames(const QJsonObject &body) {
  QStringList names;
  for (const QJsonValue &property : body.value("phoneDetail").toObject().value("propertyList").toArray())
    names.append(property.toObject().value("propertyName").toString());
  return names;
}

// Each shape that the detail page tells apart, from hand-made fixtures and
// from the catalogue.
TEST_F(ProductDetailRepliesTest, EachDetailShapeComesWithWhatItsModuleNeeds) {
  using Check = std::function<void(const QJsonObject &body)>;
  // The first catalogue product of each shape. fusion is category 64, broadband whose reply
  // reports module 1021 and carries simDetail beside netDetail.
  const auto &phone = firstProduct([](const auto &p) { return p.moduleId == "1004"; });
  const auto &contract = firstProduct([](const auto &p) { return p.moduleId == "1001"; });
  const auto &oneCard =
      firstProduct([](const auto &p) { return p.moduleId == "1002" && p.categoryId == "21"; });
  const auto &manyCards =
      firstProduct([](const auto &p) { return p.moduleId == "1002" && p.categoryId == "22"; });
  const auto &accessory = firstProduct([](const auto &p) { return p.moduleId == "1005"; });
  const auto &broadband =
      firstProduct([](const auto &p) { return p.moduleId == "1011" && p.categoryId != "64"; });
  const auto &fusion = firstProduct([](const auto &p) { return p.categoryId == "64"; });

  // linkModule is what the request link carries and moduleId what the reply must report; they
  // differ for broadband with a number card. options names the detail records that must be
  // objects; the others must not be.
  const struct {
    const char *name;
    QString productId;
    QString linkModule;
    QJsonValue moduleId;  // undefined: the reply has none
    const char *options;  // which of phoneDetail, simDetail, netDetail are records
    Check check;
  } cases[] = {
      {"hand-made phone", "10245", "1004", "1004", "phone",
       [](const QJsonObject &body) {
         EXPECT_EQ(propertyNames(body), QStringList({"颜色", "内存"}));
         const QJsonArray skus = body["phoneDetail"]["skuList"].toArray();
         EXPECT_EQ(skus.size(), 4);
         QStringList stock;
         for (const QJsonValue &sku : skus) stock.append(sku["inventory"].toString());
         // At least one SKU is out of stock.
         EXPECT_TRUE(stock.contains("0"));
         EXPECT_EQ(body["productDetail"]["gifts"].toArray().size(), 3);
         EXPECT_EQ(body["giftOrInstruction"], "赠品");
         EXPECT_EQ(body["productDetail"]["imgURLs"].toArray().size(), 4);
         // Insured phones, one size and colour left without a premium.
         EXPECT_TRUE(body["productDetail"]["yiWaiBaoLink"].toString().endsWith("/wap/yiwaibao.html"));
         QStringList premiums;
         // toString("none") gives the default for a missing or non-text premium, so the SKU
         // without one shows as "none" at its place, the third of four.
         for (const QJsonValue &sku : skus) premiums.append(sku["ginsengPremium"].toString("none"));
         EXPECT_EQ(premiums, QStringList({"59", "59", "none", "59"}));
       }},
      {"hand-made contract with one SKU and gifts without a description", "10231", "1001", "1001", "phone",
       [](const QJsonObject &body) {
         EXPECT_EQ(body["phoneDetail"]["skuList"].toArray().size(), 1);
         const QJsonArray gifts = body["productDetail"]["gifts"].toArray();
         ASSERT_EQ(gifts.size(), 4);
         // Two ways to lack a description: the second gift has giftDetail null, the third has no
         // giftDetail key at all.
         EXPECT_TRUE(gifts[1]["giftDetail"].isNull());
         EXPECT_FALSE(gifts[2].toObject().contains("giftDetail"));
         // Here the heading is null, unlike the first case's text heading.
         EXPECT_TRUE(body["giftOrInstruction"].isNull());
       }},
      {"hand-made phone sold out, without share marker", "10262", "1004", "1004", "phone sim",
       [](const QJsonObject &body) {
         for (const QJsonValue &sku : body["phoneDetail"]["skuList"].toArray())
           EXPECT_EQ(sku["inventory"], "0");
         // In this fixture gifts and recommendations are null, not empty arrays.
         EXPECT_TRUE(body["productDetail"]["gifts"].isNull());
         EXPECT_TRUE(body["productDetail"]["maybeYourLiker"].isNull());
         // Without the share marker, the product URL lacks the share-link form that catalogue
         // products carry.
         EXPECT_FALSE(body["productDetail"]["productUrl"].toString().contains("qlmsproduct"));
         EXPECT_EQ(body["productDetail"]["desc"], "");
       }},
      {"hand-made number card with several packages", "20001", "1002", "1002", "sim",
       [](const QJsonObject &body) { EXPECT_EQ(packagesOf(body).size(), 3); }},
      {"hand-made number card without packages", "20002", "1002", "1002", "sim",
       [](const QJsonObject &body) { EXPECT_TRUE(body["simDetail"]["bsuiPkg"].isNull()); }},
      {"hand-made broadband with a number", "20003", "", "1021", "net",
       [](const QJsonObject &body) { EXPECT_EQ(body["giftOrInstruction"], "安装说明"); }},
      {"hand-made reply without a product", "20004", "", "1004", "",
       [](const QJsonObject &body) { EXPECT_TRUE(body["productDetail"].isNull()); }},
      {"hand-made product without module, name or description", "20005", "", QJsonValue::Undefined, "",
       [](const QJsonObject &body) {
         // A product without a name still sends an empty text, while its pictures are null, both
         // the list and the single URL.
         EXPECT_EQ(body["productDetail"]["name"], "");
         EXPECT_TRUE(body["productDetail"]["imgURLs"].isNull());
         EXPECT_TRUE(body["productDetail"]["imgURL"].isNull());
       }},
      {"hand-made accessory without options, its one gift without a description", "20006", "1005", "1005",
       "phone",
       [](const QJsonObject &body) {
         // With no options, both the product's and the SKU's property lists are empty.
         EXPECT_TRUE(body["phoneDetail"]["propertyList"].toArray().isEmpty());
         const QJsonArray skus = body["phoneDetail"]["skuList"].toArray();
         ASSERT_EQ(skus.size(), 1);
         EXPECT_TRUE(skus[0]["propertyList"].toArray().isEmpty());
         EXPECT_TRUE(skus[0]["ginsengPremium"].isNull());
         // The only gift holds just an empty giftDetail.
         EXPECT_EQ(body["productDetail"]["gifts"], QJsonArray({QJsonObject{{"giftDetail", ""}}}));
         EXPECT_EQ(body["productDetail"]["discountPrice"], "99.00");
         EXPECT_EQ(body["productDetail"]["sailPrice"], "129.00");
         // In this fixture the accessory has no yiWaiBaoLink key at all, while catalogue products
         // always carry one, empty when not insured.
         EXPECT_FALSE(body["productDetail"].toObject().contains("yiWaiBaoLink"));
         // One recommendation comes without a picture.
         const QJsonArray liked = body["productDetail"]["maybeYourLiker"].toArray();
         ASSERT_EQ(liked.size(), 3);
         // The second recommendation's picture is null; the others are not checked here.
         EXPECT_TRUE(liked[1]["maybeYourLikerImgUrl"].isNull());
       }},
      {"hand-made phone without options", "20007", "1004", "1004", "phone",
       [](const QJsonObject &body) {
         EXPECT_TRUE(body["phoneDetail"]["propertyList"].toArray().isEmpty());
         const QJsonArray skus = body["phoneDetail"]["skuList"].toArray();
         ASSERT_EQ(skus.size(), 1);
         // Even without options there is one SKU, with its own id, stock, price and premium.
         EXPECT_EQ(skus[0]["skuId"], "2000701");
         EXPECT_EQ(skus[0]["inventory"], "5");
         EXPECT_EQ(skus[0]["discountPrice"], "1499.50");
         EXPECT_EQ(skus[0]["ginsengPremium"], "59");
         EXPECT_FALSE(body["productDetail"]["yiWaiBaoLink"].toString().isEmpty());
       }},
      {"hand-made broadband alone", "20008", "1011", "1011", "net",
       [](const QJsonObject &body) {
         EXPECT_EQ(body["productDetail"]["sailPrice"], "50.00");
         EXPECT_EQ(body["netDetail"]["skuId"], "2000801");
         EXPECT_EQ(body["netDetail"]["cardOrderKeyValuelist"].toArray().size(), 2);
         // netDetail has no propertyList; its choices come as cardOrderKeyValuelist, two entries
         // here.
         EXPECT_FALSE(body["netDetail"].toObject().contains("propertyList"));
       }},
      {"catalogue phone", phone.productId, "1004", "1004", "phone",
       [&](const QJsonObject &body) {
         EXPECT_EQ(propertyNames(body), QStringList({"颜色", "内存"}));
         // Three colours in two sizes, this product among them.
         const QJsonArray skus = body["phoneDetail"]["skuList"].toArray();
         // Six SKUs for three colours in two sizes. SKU ids append two digits to the product id,
         // so product P has a SKU P01.
         EXPECT_EQ(skus.size(), 6);
         QStringList skuIds;
         for (const QJsonValue &sku : skus) skuIds.append(sku["skuId"].toString());
         EXPECT_TRUE(skuIds.contains(phone.productId + "01"));
       }},
      {"catalogue contract", contract.productId, "1001", "1001", "phone",
       [](const QJsonObject &body) {
         EXPECT_EQ(propertyNames(body), QStringList({"颜色", "内存"}));
         // The second property has a single value, so the three SKUs can differ only in the first.
         EXPECT_EQ(body["phoneDetail"]["propertyList"][1]["propertyValueList"].toArray().size(), 1);
         EXPECT_EQ(body["phoneDetail"]["skuList"].toArray().size(), 3);
       }},
      {"catalogue card with one package", oneCard.productId, "1002", "1002", "sim",
       [](const QJsonObject &body) {
         const QJsonArray packages = packagesOf(body);
         ASSERT_EQ(packages.size(), 1);
         // Each package needs a name and texts for its voice, flow and message allowances, plus at
         // least one mode.
         for (const char *key :
              {"packageName", "packageInlandVoice", "packageInlandFlow", "packageInlandMessage"})
           EXPECT_FALSE(packages[0][key].toString().isEmpty()) << key;
         EXPECT_FALSE(packages[0]["packageModes"].toArray().isEmpty());
       }},
      {"catalogue card with several packages", manyCards.productId, "1002", "1002", "sim",
       [](const QJsonObject &body) { EXPECT_EQ(packagesOf(body).size(), 3); }},
      {"catalogue accessory", accessory.productId, "1005", "1005", "phone",
       [](const QJsonObject &body) {
         // Accessories have one property and two SKUs.
         EXPECT_EQ(propertyNames(body).size(), 1);
         EXPECT_EQ(body["phoneDetail"]["skuList"].toArray().size(), 2);
       }},
      {"catalogue broadband", broadband.productId, "1011", "1011", "net",
       [](const QJsonObject &body) {
         EXPECT_FALSE(body["netDetail"]["cardOrderKeyValuelist"].toArray().isEmpty());
         EXPECT_FALSE(body["netDetail"]["skuId"].toString().isEmpty());
       }},
      {"catalogue broadband with a number card", fusion.productId, "1011", "1021", "sim net",
       [](const QJsonObject &body) { EXPECT_EQ(packagesOf(body).size(), 1); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject body = detailOf(c.productId, c.linkModule);
    // For the module-less fixture the expected value is Undefined, which value() returns for a
    // missing key, so the key must be absent.
    EXPECT_EQ(body.value("moduleId"), c.moduleId);
    const QString options = QString::fromLatin1(c.options);
    // Each of the three records must be an object exactly when options names it; null and missing
    // both count as absent.
    EXPECT_EQ(body.value("phoneDetail").isObject(), options.contains("phone"));
    EXPECT_EQ(body.value("simDetail").isObject(), options.contains("sim"));
    EXPECT_EQ(body.value("netDetail").isObject(), options.contains("net"));
    // deliveryList must be an array for every shape, even in the reply without a product.
    EXPECT_TRUE(body.value("moduleDetail")["deliveryList"].isArray());
    // Every product shows one picture on the older detail page: its first.
    const QJsonObject detail = body.value("productDetail").toObject();
    // The reply without a product has a null productDetail, whose toObject is empty, so the
    // picture checks skip it.
    if (!detail.isEmpty()) {
      EXPECT_TRUE(detail.contains("imgURL"));
      const QJsonArray images = detail.value("imgURLs").toArray();
      // imgURL repeats the first entry of imgURLs, or is null when there are none.
      EXPECT_EQ(detail.value("imgURL"), images.isEmpty() ? QJsonValue(QJsonValue::Null) : images.first());
    }
    c.check(body);
  }
}

// Every catalogue product: a detail that belongs to it, options whose SKUs
// name listed values, a share link and recommendations leading to products
// that have details of their own. Over the catalogue every variant occurs.
TEST_F(ProductDetailRepliesTest, EveryCatalogueProductHasAConsistentDetail) {
  // All catalogue ids, so that recommendations can be checked to lead to existing products.
  QSet<QString> ids;
  for (const auto &product : catalogue.products()) ids.insert(product.productId);
  // Collects which optional forms occur; at the end all seventeen must have appeared somewhere in
  // the catalogue.
  QSet<QString> variants;
  for (const auto &product : catalogue.products()) {
    SCOPED_TRACE(product.productId.toStdString());
    // Requested with the product's own module in the link, as its list entry would send it.
    const QJsonObject body = detailOf(product.productId, product.moduleId);
    const QJsonObject detail = body.value("productDetail").toObject();
    EXPECT_EQ(detail.value("name"), product.name);
    EXPECT_TRUE(kDetailMoneyText.match(detail.value("sailPrice").toString()).hasMatch());
    EXPECT_TRUE(kDetailMoneyText.match(detail.value("discountPrice").toString()).hasMatch());
    const QJsonArray images = detail.value("imgURLs").toArray();
    ASSERT_FALSE(images.isEmpty());
    // The first picture is the catalogue's picture under the server's img folder.
    EXPECT_EQ(images.first(), server.baseUrl() + "img/" + product.picture);
    EXPECT_EQ(detail.value("imgURL"), images.first());
    // Phones, bare or on contract, offer the accident insurance.
    const bool insured = product.moduleId == "1004" || product.moduleId == "1001";
    // The two insured modules get the link under wap/; every other module gets an empty text, and
    // the next check requires the key even then.
    EXPECT_EQ(detail.value("yiWaiBaoLink").toString(), insured ? server.baseUrl() + "wap/yiwaibao.html" : "");
    EXPECT_TRUE(detail.contains("yiWaiBaoLink"));
    variants.insert(images.size() == 1 ? "one picture" : "several pictures");
    // Each product has its own picture-and-text page named by its id.
    EXPECT_EQ(detail.value("allDetailUrl"),
              server.baseUrl() + "emallorder/productDetail/" + product.productId + ".html");

    // The share link: name, picture and the product's page, which keeps its own query.
    const QUrl share(detail.value("productUrl").toString());
    EXPECT_TRUE(share.toString().contains("qlmsproduct"));
    // Decoding the whole query shows where the nested shareurl starts. Everything after it is the
    // product's own click link, with its own ? and & kept whole.
    const QString query = QUrl::fromPercentEncoding(share.query(QUrl::FullyEncoded).toUtf8());
    // at must be positive: name and img come before shareurl, so it is never first.
    const qsizetype at = query.indexOf("&shareurl=");
    ASSERT_GT(at, 0);
    // name and img are parsed from the head that is still encoded, cut at the same marker, so
    // characters in the name stay inside their item.
    const QUrlQuery head(
        share.query(QUrl::FullyEncoded).left(share.query(QUrl::FullyEncoded).indexOf("&shareurl=")));
    EXPECT_EQ(head.queryItemValue("name", QUrl::FullyDecoded), product.name);
    EXPECT_EQ(head.queryItemValue("img", QUrl::FullyDecoded), server.baseUrl() + "img/" + product.picture);
    // 10 is the length of "&shareurl="; the rest must equal the catalogue's click URL with its
    // "{{server}}/" placeholder replaced by the base URL.
    EXPECT_EQ(query.mid(at + 10),
              ProductCatalogue::clickUrlOf(product).replace("{{server}}/", server.baseUrl()));

    // Options: each SKU names one value of each listed property.
    if (body.value("phoneDetail").isObject()) {
      // valueIds[i] holds the value ids of the i-th property, in reply order.
      QList<QSet<QString>> valueIds;
      for (const QJsonValue &property : body["phoneDetail"]["propertyList"].toArray()) {
        QSet<QString> values;
        for (const QJsonValue &value : property["propertyValueList"].toArray())
          values.insert(value["propertyValueId"].toString());
        valueIds.append(values);
      }
      const QJsonArray skus = body["phoneDetail"]["skuList"].toArray();
      ASSERT_FALSE(skus.isEmpty());
      for (const QJsonValue &sku : skus) {
        const QJsonArray named = sku["propertyList"].toArray();
        // A SKU names one value per property, in the same order, so its i-th entry is looked up in
        // the i-th set. The entry carries the chosen value id in its propertyId field.
        ASSERT_EQ(named.size(), valueIds.size());
        for (int i = 0; i < named.size(); ++i)
          EXPECT_TRUE(valueIds[i].contains(named[i]["propertyId"].toString()));
        EXPECT_TRUE(kDetailMoneyText.match(sku["discountPrice"].toString()).hasMatch());
        bool counted = false;
        const int inventory = sku["inventory"].toString().toInt(&counted);
        EXPECT_TRUE(counted);
        // Stock buckets: 0 is sold out, 1 to 9 is few left and 10 or more is in stock, so 5 counts
        // as few left.
        variants.insert(inventory == 0 ? "sold out" : inventory < 10 ? "few left" : "in stock");
        variants.insert(sku["ginsengPremium"].isNull() ? "no premium" : "premium");
      }
    }

    const QJsonValue gifts = detail.value("gifts");
    // Null gifts are a variant of their own. A missing key is neither null nor an array, so it
    // adds nothing.
    if (gifts.isNull()) variants.insert("gifts null");
    for (const QJsonValue &gift : gifts.toArray())
      variants.insert(gift["giftDetail"].isString() && !gift["giftDetail"].toString().isEmpty()
                          ? "described gift"
                          : "gift without description");
    const QJsonValue heading = body.value("giftOrInstruction");
    // A missing heading is Undefined, not null, and its toString is empty, so it counts as empty.
    variants.insert(heading.isNull()               ? "heading null"
                    : heading.toString().isEmpty() ? "heading empty"
                                                   : "heading");

    const QJsonValue liked = detail.value("maybeYourLiker");
    // Only null counts as no recommendations; an empty array would still count as recommendations.
    variants.insert(liked.isNull() ? "no recommendations" : "recommendations");
    for (const QJsonValue &other : liked.toArray()) {
      // The recommended product's id comes from the query of its click link.
      const QUrlQuery link(QUrl(other["clickUrl"].toString()).query());
      EXPECT_TRUE(ids.contains(link.queryItemValue("productId")));
      // No product recommends itself.
      EXPECT_NE(link.queryItemValue("productId"), product.productId);
      EXPECT_TRUE(kDetailMoneyText.match(other["maybeYourLikerPrice"].toString()).hasMatch());
      EXPECT_TRUE(other["maybeYourLikerImgUrl"].toString().startsWith(server.baseUrl() + "img/"));
    }

    const QJsonObject summary = detail.value("evaluateResult").toObject();
    // The total must equal the sum of the three categories; the keys are read exactly as named
    // here.
    EXPECT_EQ(count(summary, "evaluateCount"), count(summary, "evaluateNiceCount") +
                                                   count(summary, "evaluateNeutralCoun") +
                                                   count(summary, "evaluateNegativeCoun"));
    variants.insert(count(summary, "evaluateCount") == 0 ? "no evaluations" : "evaluations");
  }
  // Every variant must occur, so the catalogue exercises each form the detail page handles.
  EXPECT_EQ(variants,
            QSet<QString>({"one picture", "several pictures", "sold out", "few left", "in stock",
                           "no premium", "premium", "gifts null", "described gift",
                           "gift without description", "heading null", "heading empty", "heading",
                           "no recommendations", "recommendations", "no evaluations", "evaluations"}));
}

// The pictures that details name and the picture-and-text pages are served,
// and the pictures decode.
TEST_F(ProductDetailRepliesTest, DetailPicturesAndPictureTextPagesAreServed) {
  // One client, with the long read timeout, serves every fetch in this test.
  auto http = client();
  QSet<QString> pictures;
  // The fixture products plus the first catalogue product of each module.
  QStringList products = {"10245", "10231", "10262", "20001", "20002", "20003"};
  for (const char *moduleId : {"1001", "1002", "1004", "1005", "1011"})
    products.append(firstProduct([&](const auto &p) { return p.moduleId == moduleId; }).productId);
  for (const QString &productId : std::as_const(products)) {
    SCOPED_TRACE(productId.toStdString());
    // detailOf without a module, so the link carries only the product id.
    const QJsonObject detail = detailOf(productId).value("productDetail").toObject();
    for (const QJsonValue &image : detail.value("imgURLs").toArray()) pictures.insert(image.toString());
    // Recommendations lead to products with a detail of that name.
    for (const QJsonValue &other : detail.value("maybeYourLiker").toArray()) {
      pictures.insert(other["maybeYourLikerImgUrl"].toString());
      const QUrlQuery link(QUrl(other["clickUrl"].toString()).query());
      // Following a recommendation's link, module included, must lead to a product of the shown
      // name.
      const QJsonObject linked = detailOf(link.queryItemValue("productId"), link.queryItemValue("moduleId"))
                                     .value("productDetail")
                                     .toObject();
      EXPECT_EQ(linked.value("name").toString().toStdString(),
                other["maybeYourLikerName"].toString().toStdString());
    }

    // The picture-and-text page is fetched by the path of allDetailUrl.
    const auto page = http.Get(QUrl(detail.value("allDetailUrl").toString()).path().toStdString());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    const QString html = QString::fromStdString(page->body);
    // The page shows the product's name HTML-escaped and leaves no "{{" placeholder unfilled.
    EXPECT_TRUE(html.contains(detail.value("name").toString().toHtmlEscaped()));
    EXPECT_FALSE(html.contains("{{"));
    // Every src in the page must point at a detail_ picture, and each page shows exactly three.
    const QRegularExpression source("src=\"([^\"]+)\"");
    int shown = 0;
    for (const auto &match : source.globalMatch(html)) {
      EXPECT_TRUE(match.captured(1).startsWith(server.baseUrl() + "img/detail_"));
      pictures.insert(match.captured(1));
      ++shown;
    }
    EXPECT_EQ(shown, 3);
  }
  // The set holds each address once, so exactly six distinct detail pictures must appear over all
  // the pages.
  int large = 0;
  for (const QString &address : std::as_const(pictures)) {
    SCOPED_TRACE(address.toStdString());
    ASSERT_TRUE(address.startsWith(server.baseUrl() + "img/"));
    const auto result = http.Get(QUrl(address).path().toStdString());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    const QImage image = QImage::fromData(QByteArray::fromStdString(result->body));
    EXPECT_FALSE(image.isNull());
    // Only detail_ pictures have a fixed size; the others just have to decode.
    if (address.contains("/img/detail_")) {
      EXPECT_EQ(image.size(), QSize(600, 600));
      ++large;
    }
  }
  EXPECT_EQ(large, 6);

  // An id without a product gets 404 for its page.
  const auto missing = http.Get("/emallorder/productDetail/999999.html");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

// The price a product's pages show as its price: contract phones and
// accessories at the discount price (the sale price struck through beside
// it), the other modules at the sale price alone.
QString shownPrice(const QString &moduleId, const QJsonObject &prices) {
  // Every other module, an empty or unknown one included, shows sailPrice.
  const bool discounted = moduleId == "1001" || moduleId == "1005";
  return prices.value(discounted ? "discountPrice" : "sailPrice").toString();
}

// The productId item of a click link; empty when the link or the item is missing.
QString productIdOf(const QJsonValue &link) {
  return QUrlQuery(QUrl(link.toString()).query()).queryItemValue("productId");
}

// A product costs the same wherever it shows: in the lists and the search
// results (whose grid shows the discount price, whose rows the module's
// price), among another product's recommendations, and on its own page.
TEST_F(ProductDetailRepliesTest, ListsRecommendationsAndDetailPagesShowTheSamePrices) {
  QHash<QString, QJsonObject> details;  // body by product id
  // Fetches each detail once and keeps it, so repeated rows cost one request; the kept bodies also
  // supply the recommendations checked further down.
  const auto detailBody = [&](const QString &productId) {
    if (!details.contains(productId)) details.insert(productId, detailOf(productId));
    return details.value(productId);
  };
  // A row must match its detail's sale and discount prices, and its discountPrice must equal the
  // price its module shows. For modules shown at the sale price, this makes the two prices equal.
  const auto checkListed = [&](const QJsonObject &row) {
    SCOPED_TRACE(row.value("productId").toString().toStdString());
    const QJsonObject body = detailBody(row.value("productId").toString());
    const QJsonObject detail = body.value("productDetail").toObject();
    const QString moduleId = body.value("moduleId").toString();
    const auto text = [](const QJsonValue &value) { return value.toString().toStdString(); };
    EXPECT_EQ(text(row.value("sailPrice")), text(detail.value("sailPrice")));
    EXPECT_EQ(text(row.value("discountPrice")), text(detail.value("discountPrice")));
    EXPECT_EQ(text(row.value("discountPrice")), shownPrice(moduleId, detail).toStdString());
  };

  // Rows are counted over all modules to show that the modules together cover the catalogue.
  qsizetype listed = 0;
  for (const auto &module : catalogue.modules()) {
    for (int page = 1;; ++page) {
      // Bare bodies rather than listRequest, so every other field takes the server's default.
      const QJsonArray rows = ask("qm0010", QJsonObject{{"moduleId", module.id},
                                                        {"pageIndex", QString::number(page)},
                                                        {"pageCount", "100"}})
                                  .value("body")["dataList"]
                                  .toArray();
      for (const QJsonValue &row : rows) checkListed(row.toObject());
      listed += rows.size();
      // A short page ends the module; an exact multiple of 100 costs one empty request.
      if (rows.size() < 100) break;
    }
  }
  EXPECT_EQ(listed, catalogue.products().size());
  // Search results from any module go through the same check.
  for (const char *searchKey : {"宽带", "华为", "卡"}) {
    const QJsonArray found = ask("qm0010", QJsonObject{{"searchKey", searchKey}, {"pageCount", "100"}})
                                 .value("body")["dataList"]
                                 .toArray();
    EXPECT_FALSE(found.isEmpty()) << searchKey;
    for (const QJsonValue &row : found) checkListed(row.toObject());
  }

  // Recommendations, of the catalogue's, the hand-made and the sample detail.
  QList<QJsonObject> bodies{ask("qm0011", QJsonObject()).value("body").toObject()};
  // The empty request yields the sample detail. Then come the fixtures and then every detail
  // fetched above, which again include the fixtures.
  for (const char *handMade :
       {"10231", "10245", "10262", "20001", "20002", "20003", "20006", "20007", "20008"})
    bodies.append(detailBody(handMade));
  bodies.append(details.values());
  int recommended = 0;
  for (const QJsonObject &body : std::as_const(bodies)) {
    const QJsonObject detail = body.value("productDetail").toObject();
    SCOPED_TRACE(detail.value("name").toString().toStdString());
    // A product that a list showed would show its discount price in the grid.
    EXPECT_EQ(detail.value("discountPrice").toString().toStdString(),
              shownPrice(body.value("moduleId").toString(), detail).toStdString());
    // A recommendation's price must equal the price its own product's module shows, looked up
    // through the kept detail of that product.
    for (const QJsonValue &other : detail.value("maybeYourLiker").toArray()) {
      const QJsonObject linked = detailBody(productIdOf(other["clickUrl"]));
      EXPECT_EQ(other["maybeYourLikerPrice"].toString().toStdString(),
                shownPrice(linked.value("moduleId").toString(), linked.value("productDetail").toObject())
                    .toStdString())
          << other["maybeYourLikerName"].toString().toStdString();
      ++recommended;
    }
  }
  // At least one body must carry recommendations, or the loop checked nothing.
  EXPECT_GT(recommended, 0);
}

// What the detail page's failure handling reads: a failure code with a
// message, and no body. A request without any field gets the fixture's sample.
TEST_F(ProductDetailRepliesTest, UnknownOrMalformedProductRequestsGetAFailureReply) {
  // productId as a JSON number, used below for the link fallback.
  const QJsonObject ofNumber{{"productId", 10245}};
  const struct {
    const char *name;
    QJsonValue body;
  } cases[] = {
      {"unknown id", detailRequest("999999")},
      {"empty id", detailRequest(QString(""), QJsonObject{{"productId", ""}})},
      {"id reaching outside the folder", detailRequest("../qm0011")},
      {"null id and no product in the link", detailRequest(QJsonValue::Null, QJsonObject{})},
      {"id of another module's list", detailRequest(catalogue.products().first().productId, "1005")},
      {"id as a list", detailRequest(QJsonArray{"10245"}, QJsonObject{})},
      {"expand not a record", QJsonObject{{"expand", "params"}, {"id", QJsonValue::Null}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = ask("qm0011", c.body);
    // Each malformed request gets the failure code with the fixed message.
    EXPECT_EQ(headerOf(reply).value("respCode"), devserver::ProductDetails::failureCode());
    EXPECT_EQ(headerOf(reply).value("respMsg"), "没有找到产品信息！");
    // isNull also fails when the body is missing, which would be Undefined.
    EXPECT_TRUE(reply.value("body").isNull());
  }

  // The link's product id stands in for a missing "id", numbers included.
  const QJsonObject fromLink = ask("qm0011", detailRequest(QJsonValue::Null, ofNumber));
  EXPECT_EQ(fromLink.value("body")["productDetail"]["name"], "华为 Mate 7 全网通");

  // An object with no fields at all, unlike the malformed cases that send expand or id, gets the
  // sample detail.
  const QJsonObject sample = ask("qm0011", QJsonObject{});
  EXPECT_EQ(headerOf(sample).value("respCode"), "0000");
  EXPECT_TRUE(sample.value("body")["productDetail"].isObject());
}

// Pages of 20 through each category: together exactly the counts that the
// detail reports, each record of its category, newest first.
TEST_F(ProductDetailRepliesTest, EvaluationsPageThroughEachCategoryAsTheDetailCountsThem) {
  // The first catalogue product with more than 60 evaluations, so the full list spans at least
  // four pages of 20.
  QString productId;
  for (const auto &product : catalogue.products()) {
    if (count(summaryOf(product.productId), "evaluateCount") > 60) {
      productId = product.productId;
      break;
    }
  }
  ASSERT_FALSE(productId.isEmpty());
  // Nothing is posted in this test, so one summary serves every case.
  const QJsonObject summary = summaryOf(productId);

  // Types 1 to 3 are checked against their category counts, and the empty type lists every
  // category against the total.
  const struct {
    const char *type;
    const char *countKey;
  } cases[] = {{"1", "evaluateNiceCount"},
               {"2", "evaluateNeutralCoun"},
               {"3", "evaluateNegativeCoun"},
               {"", "evaluateCount"}};
  QSet<QString> byCategory;
  QSet<QString> everyKind;
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string("productType ") + c.type);
    const QJsonArray all = allEvaluationsOf(productId, c.type);
    EXPECT_EQ(all.size(), count(summary, c.countKey));
    // "9999" compares above the first time text, so the first record passes; each later time must
    // compare as a text no greater than the one before it.
    QString previous = "9999";
    for (const QJsonValue &value : all) {
      const QJsonObject record = value.toObject();
      for (const char *key : {"evaluateId", "evaluateContent", "evaluatesType", "evaluatesStar",
                              "evaluateUser", "evalateTime", "replyContent", "replyName"})
        EXPECT_TRUE(record.contains(key)) << key;
      // Only category pages are checked for their own type.
      if (*c.type) {
        EXPECT_EQ(record.value("evaluatesType"), c.type);
      }
      const int stars = record.value("evaluatesStar").toString().toInt();
      EXPECT_TRUE(stars >= 1 && stars <= 5);
      EXPECT_LE(record.value("evalateTime").toString(), previous);
      previous = record.value("evalateTime").toString();
      (*c.type ? byCategory : everyKind).insert(record.value("evaluateId").toString());
    }
  }
  // The ids from the three categories equal those of the list of all categories, so no record is
  // left out of a category.
  EXPECT_EQ(byCategory, everyKind);
  // everyKind is a set, so this also rules out an id repeated across pages.
  EXPECT_EQ(everyKind.size(), count(summary, "evaluateCount"));

  // One record a page, as the detail page asks; odd paging fields fall back.
  EXPECT_EQ(evaluationsOf(productId, "1", 1, 1).size(), 1);
  // A page size of 1000 is capped at 100: 250 evaluations give 100, while 61 give 61.
  EXPECT_EQ(evaluationsOf(productId, "", 1, 1000).size(), std::min(count(summary, "evaluateCount"), 100));
  // An unknown type, a negative page and a size that is not a number must give the same page as
  // type empty, page 1 and size 20.
  const QJsonObject odd{
      {"productId", productId}, {"productType", "7"}, {"pageIndex", "-2"}, {"pageCount", "x"}};
  EXPECT_EQ(ask("qm0030", odd).value("body")["evaluates"].toArray(), evaluationsOf(productId, "", 1));

  // A product without evaluations answers an empty list, not null.
  const auto &quiet =
      firstProduct([&](const auto &p) { return count(summaryOf(p.productId), "evaluateCount") == 0; });
  // evaluationsOf already checks that the list is an array; here it must also be empty.
  EXPECT_TRUE(evaluationsOf(quiet.productId, "1", 1).isEmpty());

  // An unknown product gets the failure code and some message on the evaluation list too.
  const QJsonObject unknown = ask("qm0030", evaluationsRequest("999999", "1", 1));
  EXPECT_EQ(headerOf(unknown).value("respCode"), devserver::ProductDetails::failureCode());
  EXPECT_FALSE(headerOf(unknown).value("respMsg").toString().isEmpty());
}

// A posted evaluation counts in its category at once and heads that
// product's lists; other products do not change.
TEST_F(ProductDetailRepliesTest, APostedEvaluationComesFirstAndCounts) {
  // Positions 5 and 6 of the catalogue: one gets the posts, the other must keep its first page
  // unchanged.
  const QString productId = catalogue.products().at(5).productId;
  const QString other = catalogue.products().at(6).productId;
  const QJsonArray otherBefore = evaluationsOf(other, "", 1);

  // Going by these cases, 2 stars count as type 3 with the negative count, 3 stars as type 2 with
  // the neutral count and 5 stars as type 1 with the nice count.
  const struct {
    const char *stars;
    const char *type;
    const char *countKey;
  } cases[] = {
      {"2", "3", "evaluateNegativeCoun"}, {"3", "2", "evaluateNeutralCoun"}, {"5", "1", "evaluateNiceCount"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string("stars ") + c.stars);
    const QJsonObject before = summaryOf(productId);
    // The content carries the star count, so each post can be told apart.
    const QString content = QString("送货很快 %1 星").arg(c.stars);
    const QJsonObject reply = ask("qm0031", postRequest(productId, content, c.stars));
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    EXPECT_EQ(headerOf(reply).value("respMsg"), "评价成功");

    // The summary in the reply must equal what a fresh detail reports, so the post shows at once.
    const QJsonObject after = reply["body"]["assess"].toObject();
    EXPECT_EQ(after, summaryOf(productId));
    EXPECT_EQ(count(after, "evaluateCount"), count(before, "evaluateCount") + 1);
    EXPECT_EQ(count(after, c.countKey), count(before, c.countKey) + 1);

    // The new record heads both its category's first page and the page of every category.
    for (const QString &type : {QString(c.type), QString()}) {
      const QJsonObject first = evaluationsOf(productId, type, 1).first().toObject();
      EXPECT_EQ(first.value("evaluateContent"), content);
      EXPECT_EQ(first.value("evaluatesStar"), c.stars);
      EXPECT_EQ(first.value("evaluatesType"), c.type);
    }
  }
  // The other product's first page is compared whole, before and after all three posts.
  EXPECT_EQ(evaluationsOf(other, "", 1), otherBefore);
}

TEST_F(ProductDetailRepliesTest, PostsThatCannotCountAreTurnedDownAndLeaveTheListsAlone) {
  // Position 9 of the catalogue; no rejected post may change its summary.
  const QString productId = catalogue.products().at(9).productId;
  const QJsonObject before = summaryOf(productId);
  const struct {
    const char *name;
    // Content of only spaces counts as empty, and stars must lie from 1 to 5, so 0 and 6 are
    // turned down like text that is not a number.
    QJsonObject body;
  } cases[] = {
      {"unknown product", postRequest("999999", "很好", "5")},
      {"empty comment", postRequest(productId, "", "5")},
      {"blank comment", postRequest(productId, "   ", "5")},
      {"no stars", QJsonObject{{"productId", productId}, {"evaluateContent", "很好"}}},
      {"zero stars", postRequest(productId, "很好", "0")},
      {"six stars", postRequest(productId, "很好", "6")},
      {"stars not a number", postRequest(productId, "很好", "five")},
      {"endless comment", postRequest(productId, QString(5000, QChar(u'好')), "5")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = ask("qm0031", c.body);
    // Every rejected post gets the failure code and a message that is not empty.
    EXPECT_EQ(headerOf(reply).value("respCode"), devserver::ProductDetails::failureCode());
    EXPECT_FALSE(headerOf(reply).value("respMsg").toString().isEmpty());
  }
  // One comparison after all the cases shows that no rejected post changed any count.
  EXPECT_EQ(summaryOf(productId), before);
}

}  // namespace
