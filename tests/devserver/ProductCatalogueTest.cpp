/*
 * Drives the development server's product list request (qm0010) and search-group request (qm0036)
 * over HTTP and checks each reply against a ProductCatalogue the fixture builds itself. Expected
 * results come from filtering catalogue.products() with a predicate and are compared with what the
 * server returns, mostly as sets of product ids. listRequest builds the body the list screen
 * sends, ask posts it and decodes the reply, productsOf checks the success code and takes
 * dataList, and allProductsOf walks pages of 100 until a short page. The tests cover paging,
 * served pictures, phone names, sorting, filtering, fields of the wrong kind, overrides and search
 * groups.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

#include "devserver/DevServer.h"
#include "devserver/ProductCatalogue.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::DevServer;
using devserver::ProductCatalogue;
using devserver::ReplyOverride;
using namespace servertest;

namespace {

// A product list request as the list screen sends it: every field a text.
QJsonObject listRequest(const QJsonValue &moduleId, const QJsonObject &fields = {}) {
  // Every field is a text, as the screen sends it, except moduleId, which comes from the caller so
  // that a case can pass null, an object or true. By default the body asks for page 1 of 20 with
  // sortType 6.
  QJsonObject body{{"expand", QJsonValue::Null},
                   {"filter", ""},
                   {"searchKey", ""},
                   {"phoneBrand", ""},
                   {"moduleId", moduleId},
                   {"developerId", ""},
                   {"requestType", "initSearch"},
                   {"sortType", "6"},
                   {"pageIndex", "1"},
                   {"pageCount", "20"},
                   {"needType", "1"},
                   {"speciseId", ""}};
  // Given fields replace defaults or add new keys, and keep their JSON type, so {{"pageIndex",
  // -4}} sends a number where the screen would send a text.
  for (auto field = fields.begin(); field != fields.end(); ++field) body[field.key()] = field.value();
  return body;
}

class ProductCatalogueTest : public ::testing::Test {
 protected:
  // start() must return a positive value, or the test stops before any request is made.
  void SetUp() override { ASSERT_GT(server.start(), 0); }

  // The whole reply to a product list request whose body is `body`, whatever it is.
  QJsonObject ask(const QJsonValue &body, const std::string &cookie = "") {
    // The cookie is passed on to postBody; only the stale-session check sets it.
    const auto result = postBody(server, "qm0010", body, cookie);
    EXPECT_TRUE(result);
    // A failed connection has already marked the test failed. The empty object lets callers go on,
    // and their checks on respCode or dataList then fail as well.
    if (!result) return {};
    EXPECT_EQ(result->status, 200);
    return decodeReply(result->body);
  }

  QJsonArray productsOf(const QJsonValue &body) {
    const QJsonObject reply = ask(body);
    // Checking respCode here means every caller of productsOf also checks that the request
    // succeeded. A non-object body or a missing dataList yields an empty array.
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    return reply.value("body").toObject().value("dataList").toArray();
  }

  // Every product the request finds, page by page, 100 at a time.
  QJsonArray allProductsOf(QJsonObject body) {
    QJsonArray all;
    // The caller's paging fields are overwritten, so only its filters and sort count.
    body["pageCount"] = "100";
    for (int page = 1;; ++page) {
      body["pageIndex"] = QString::number(page);
      const QJsonArray products = productsOf(body);
      for (const QJsonValue &product : products) all.append(product);
      // A page shorter than 100 is the last one. The page > 20 guard ends the walk after 21 pages,
      // at most 2100 products, so a server that never sends a short page cannot hang the test. A
      // result that is an exact multiple of 100 costs one extra request, which returns an empty
      // page.
      if (products.size() < 100 || page > 20) return all;
    }
  }

  // The catalogue's products that fit, to count against.
  QList<ProductCatalogue::Product> catalogueProducts(
      const std::function<bool(const ProductCatalogue::Product &)> &fits) const {
    // Keeps the catalogue's order. Callers use the result for sizes, id sets and iteration.
    QList<ProductCatalogue::Product> found;
    for (const auto &product : catalogue.products())
      if (fits(product)) found.append(product);
    return found;
  }

  // gtest builds a new fixture for each test, so every test gets its own DevServer and its own
  // overrides.
  DevServer server;
  // Read only, to work out what each reply should hold.
  const ProductCatalogue catalogue;
};

// For each module, and for no module at all, asks for every page plus the one after it. It checks
// each page's size, that no id repeats across pages, that each product belongs to the requested
// module, and that together the pages hold exactly the catalogue's products.
TEST_F(ProductCatalogueTest, PagesOfAModuleDoNotOverlapAndTogetherGiveTheWholeModule) {
  const struct {
    const char *name;
    QJsonValue moduleId;
  } cases[] = {
      {"contract phones", "1001"}, {"number cards", "1002"}, {"phones", "1004"},
      {"accessories", "1005"},     {"broadband", "1011"},    {"every module", QJsonValue::Null},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // QJsonValue::toString gives an empty text for the null case, and the predicate below reads
    // that as every module.
    const QString moduleId = c.moduleId.toString();
    const auto expected = catalogueProducts(
        [&](const ProductCatalogue::Product &p) { return moduleId.isEmpty() || p.moduleId == moduleId; });
    // More than 20 products means at least two pages, so paging is really exercised.
    ASSERT_GT(expected.size(), 20);
    QSet<QString> expectedIds;
    for (const auto &product : expected) expectedIds.insert(product.productId);

    // Ceiling division: 45 products give (45 + 19) / 20 = 3 pages, the last holding 45 - 2 * 20 =
    // 5.
    const int pages = (expected.size() + 19) / 20;
    QSet<QString> seen;
    // The loop runs to pages + 1, so the page just past the end is requested too and must come
    // back empty.
    for (int page = 1; page <= pages + 1; ++page) {
      SCOPED_TRACE(page);
      const QJsonArray products = productsOf(listRequest(c.moduleId, {{"pageIndex", QString::number(page)}}));
      const qsizetype lastPageSize = expected.size() - (pages - 1) * 20;
      // Full pages before the last, the remainder on the last and nothing after. With exactly 40
      // products, pages is 2 and the last holds 40 - 20 = 20.
      EXPECT_EQ(products.size(), page < pages ? 20 : page == pages ? lastPageSize : 0);
      for (const QJsonValue &product : products) {
        const QString id = product.toObject().value("productId").toString();
        EXPECT_FALSE(seen.contains(id)) << id.toStdString();
        seen.insert(id);
        if (!moduleId.isEmpty()) {
          EXPECT_EQ(product.toObject().value("moduleId"), moduleId);
        }
      }
    }
    // Set equality catches both missing and extra products, which the size checks alone would not.
    EXPECT_EQ(seen, expectedIds);
  }
  // A lower bound on the whole catalogue, apart from the module cases above.
  EXPECT_GE(catalogue.products().size(), 200);
}

// Each product as the list shows it: prices as money texts, a picture the
// server serves and the link of its detail page in the mall.
TEST_F(ProductCatalogueTest, EveryProductNamesAServedPictureAndItsDetailPage) {
  // The detail page each module's link opens. Contract phones, phones and accessories share one
  // page.
  const QMap<QString, QString> detailPage = {{"1001", "emallorder/choiceTreatyDetail.do"},
                                             {"1002", "emallcardorder/numbCardDetail.do"},
                                             {"1004", "emallorder/choiceTreatyDetail.do"},
                                             {"1005", "emallorder/choiceTreatyDetail.do"},
                                             {"1011", "emallorder/choicebroadBandDetail.do"}};
  // Digits, a point and exactly two decimals: "12.50" matches, "12.5" and "-1.00" do not.
  const QRegularExpression moneyText("^[0-9]+\\.[0-9]{2}$");
  const QJsonArray products = allProductsOf(listRequest(QJsonValue::Null));
  // The unfiltered list must hold every catalogue product, so the checks below cover the whole
  // catalogue.
  ASSERT_EQ(products.size(), catalogue.products().size());
  QSet<QString> pictures;
  int withoutDescription = 0;
  for (const QJsonValue &value : products) {
    const QJsonObject product = value.toObject();
    const QString id = product.value("productId").toString();
    const QString moduleId = product.value("moduleId").toString();
    SCOPED_TRACE(id.toStdString());
    ASSERT_TRUE(detailPage.contains(moduleId));
    EXPECT_FALSE(product.value("name").toString().isEmpty());
    // desc is either a text or null. withoutDescription counts the nulls and must end above zero,
    // so both forms occur.
    EXPECT_TRUE(product.value("desc").isString() || product.value("desc").isNull());
    withoutDescription += product.value("desc").isNull() ? 1 : 0;
    bool counted = false;
    // sellCount is a text. toInt returns 0 on text that does not parse, which would pass the >= 0
    // check, so counted is checked separately.
    EXPECT_GE(product.value("sellCount").toString().toInt(&counted), 0);
    EXPECT_TRUE(counted);
    for (const char *price : {"sailPrice", "discountPrice", "contractPrice"}) {
      EXPECT_TRUE(moneyText.match(product.value(price).toString()).hasMatch()) << price;
      EXPECT_GT(product.value(price).toString().toDouble(), 0) << price;
    }
    // The discount price may equal the sale price but never exceed it.
    EXPECT_LE(product.value("discountPrice").toString().toDouble(),
              product.value("sailPrice").toString().toDouble());
    // The link joins the base URL, the module's page and a query of productId then moduleId, in
    // that order.
    EXPECT_EQ(product.value("clickUrl").toString(),
              server.baseUrl() + detailPage.value(moduleId) + "?productId=" + id + "&moduleId=" + moduleId);
    const QString picture = product.value("imgURL").toString();
    EXPECT_TRUE(picture.startsWith(server.baseUrl() + "img/")) << picture.toStdString();
    // baseUrl() is joined directly with "img/", so it ends with a slash. Cutting size() - 1
    // characters keeps that slash and leaves a path such as "/img/..." for the HTTP client.
    pictures.insert(picture.mid(server.baseUrl().size() - 1));
  }
  EXPECT_GT(withoutDescription, 0);
  // The set drops repeats, so at least 15 different pictures must be named across the catalogue.
  EXPECT_GE(pictures.size(), 15);

  // A plain HTTP client on the server's port fetches each distinct picture once.
  httplib::Client client("127.0.0.1", server.port());
  for (const QString &path : std::as_const(pictures)) {
    SCOPED_TRACE(path.toStdString());
    const auto result = client.Get(path.toStdString());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
    const QImage image = QImage::fromData(QByteArray::fromStdString(result->body));
    // Every list picture is 240 by 240. A body that does not decode gives a null image, whose size
    // fails this check.
    EXPECT_EQ(image.size(), QSize(240, 240));
  }
}

// A phone's name starts with its brand and names it once ("小米 Note ...",
// not "小米 小米 Note ..."), bare and on contract alike.
TEST_F(ProductCatalogueTest, PhoneNamesNameTheirBrandOnceFirst) {
  // Maps brand id to brand name; each phone's categoryId is looked up here.
  QMap<QString, QString> brands;
  for (const auto &brand : catalogue.brands()) brands.insert(brand.id, brand.name);
  const auto phones = catalogueProducts(
      [](const auto &product) { return product.moduleId == "1001" || product.moduleId == "1004"; });
  ASSERT_FALSE(phones.isEmpty());
  for (const auto &phone : phones) {
    SCOPED_TRACE(phone.name.toStdString());
    // Split on single spaces, so a doubled brand counts as two words below.
    const QStringList words = phone.name.split(' ');
    // Each phone's categoryId must be a known brand, or the checks below would compare against an
    // empty text.
    ASSERT_TRUE(brands.contains(phone.categoryId));
    EXPECT_EQ(words.first(), brands.value(phone.categoryId));
    // Counting every word catches the brand repeated later in the name, not only at the start.
    EXPECT_EQ(words.count(brands.value(phone.categoryId)), 1);
  }
}

// Sort types 1 to 6 pair sales, price and listing date, each first ascending and then descending.
// For two modules, each sort must return as many products as the default order, in the stated
// direction of its key.
TEST_F(ProductCatalogueTest, EachSortTypeOrdersTheListByItsKey) {
  // The list reply carries no listing date, so dates are looked up in the catalogue by product id.
  QMap<QString, QDate> listed;
  for (const auto &product : catalogue.products()) listed.insert(product.productId, product.listed);
  using Key = std::function<double(const QJsonObject &)>;
  const Key sales = [](const QJsonObject &p) { return p.value("sellCount").toString().toDouble(); };
  const Key price = [](const QJsonObject &p) { return p.value("discountPrice").toString().toDouble(); };
  // Julian day numbers turn dates into doubles, so all three keys share one function type and one
  // comparison.
  const Key time = [&](const QJsonObject &p) {
    return static_cast<double>(listed.value(p.value("productId").toString()).toJulianDay());
  };
  const struct {
    const char *sortType;
    Key key;
    bool descending;
  } cases[] = {
      {"1", sales, false}, {"2", sales, true}, {"3", price, false},
      {"4", price, true},  {"5", time, false}, {"6", time, true},
  };
  for (const char *moduleId : {"1004", "1011"}) {
    // Only its size is used, as the count that every sorted list must match.
    const QJsonArray unsorted = allProductsOf(listRequest(moduleId));
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(moduleId) + " sortType " + c.sortType);
      const QJsonArray products = allProductsOf(listRequest(moduleId, {{"sortType", c.sortType}}));
      ASSERT_EQ(products.size(), unsorted.size());
      QSet<double> keys;
      for (qsizetype i = 0; i < products.size(); ++i) {
        // Every key is collected, the first product's included.
        keys.insert(c.key(products[i].toObject()));
        if (i == 0) continue;
        const double before = c.key(products[i - 1].toObject());
        const double after = c.key(products[i].toObject());
        // Equal neighbours pass in either direction, so the order among ties is free.
        EXPECT_TRUE(c.descending ? before >= after : before <= after) << i << ": " << before << ", " << after;
      }
      // The key tells the products apart, so that the order shows.
      EXPECT_GT(keys.size(), products.size() / 2);
    }
  }
}

// Each case pairs a request with a predicate that picks from the catalogue the products it must
// return, and with the category ids its typeList must offer after the first entry.
TEST_F(ProductCatalogueTest, CategoriesAndSearchTextNarrowTheList) {
  using Product = ProductCatalogue::Product;
  const struct {
    const char *name;
    QJsonObject request;
    std::function<bool(const Product &)> fits;
    QStringList typeIds;  // after the "全部" entry
  } cases[] = {
      {"a brand of the phones",
       listRequest("1004", {{"phoneBrand", "2"}}),
       [](const Product &p) { return p.moduleId == "1004" && p.name.startsWith("华为 "); },
       {"1", "2", "3", "4", "5", "6"}},
      {"a brand of the contract phones",
       listRequest("1001", {{"phoneBrand", "1"}}),
       [](const Product &p) { return p.moduleId == "1001" && p.name.startsWith("苹果 iPhone"); },
       {"1", "2", "3", "4", "5", "6"}},
      {"a brand over every module",
       listRequest(QJsonValue::Null, {{"phoneBrand", "3"}}),
       [](const Product &p) { return p.name.startsWith("三星 Galaxy"); },
       {"1", "2", "3", "4", "5", "6"}},
      {"a kind of number card",
       listRequest("1002", {{"speciseId", "22"}}),
       [](const Product &p) { return p.name.contains("流量卡"); },
       {"21", "22", "23", "24"}},
      {"a kind of accessory",
       listRequest("1005", {{"speciseId", "53"}}),
       [](const Product &p) { return p.name.contains("耳机"); },
       {"51", "52", "53", "54", "55"}},
      {"a kind of broadband",
       listRequest("1011", {{"speciseId", "64"}}),
       [](const Product &p) { return p.name.contains("融合"); },
       {"61", "62", "63", "64"}},
      {"search text in any case",
       listRequest("1004", {{"searchKey", "mate 7"}}),
       [](const Product &p) { return p.moduleId == "1004" && p.name.contains("Mate 7"); },
       {"1", "2", "3", "4", "5", "6"}},
      {"search text in the description",
       listRequest("1002", {{"searchKey", "靓号"}}),
       [](const Product &p) { return p.moduleId == "1002" && p.categoryId == "24"; },
       {"21", "22", "23", "24"}},
      {"search text and a brand",
       listRequest(QJsonValue::Null, {{"searchKey", " 64G "}, {"phoneBrand", "1"}}),
       [](const Product &p) { return p.name.startsWith("苹果") && p.name.contains("64G"); },
       {"1", "2", "3", "4", "5", "6"}},
      {"an unknown module lists every module",
       listRequest("9999", {{"searchKey", "Note"}}),
       [](const Product &p) { return p.name.contains("Note"); },
       {"1", "2", "3", "4", "5", "6"}},
      {"an unknown brand",
       listRequest("1004", {{"phoneBrand", "999"}}),
       [](const Product &) { return false; },
       {"1", "2", "3", "4", "5", "6"}},
      {"a brand in a module without brands",
       listRequest("1002", {{"phoneBrand", "1"}}),
       [](const Product &) { return false; },
       {"21", "22", "23", "24"}},
      {"an unknown kind",
       listRequest("1005", {{"speciseId", "x"}}),
       [](const Product &) { return false; },
       {"51", "52", "53", "54", "55"}},
      {"search text that nothing has",
       listRequest(QJsonValue::Null, {{"searchKey", "拖拉机"}}),
       [](const Product &) { return false; },
       {"1", "2", "3", "4", "5", "6"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto expected = catalogueProducts(c.fits);
    QSet<QString> expectedIds;
    for (const auto &product : expected) expectedIds.insert(product.productId);
    QSet<QString> ids;
    // The full result, paged by allProductsOf, is compared as a set of ids, so order does not
    // count.
    for (const QJsonValue &product : allProductsOf(c.request))
      ids.insert(product.toObject().value("productId").toString());
    // Cases whose predicate is always false require an empty result: an unknown brand or kind, a
    // brand in a module without brands, or text that no product has.
    EXPECT_EQ(ids, expectedIds);

    // The type list comes from the first page of the same request. Going by the cases, phone
    // modules, no module and an unknown module list brand ids 1 to 6, while cards, accessories and
    // broadband list their own kind ids.
    const QJsonArray types =
        ask(c.request).value("body").toObject().value("productType").toObject().value("typeList").toArray();
    ASSERT_FALSE(types.isEmpty());
    // The first entry is fixed: an empty id with that name. The remaining ids are collected in
    // order below.
    EXPECT_EQ(types.first(), (QJsonObject{{"id", ""}, {"name", "全部"}}));
    QStringList typeIds;
    for (qsizetype i = 1; i < types.size(); ++i) {
      typeIds.append(types[i].toObject().value("id").toString());
      // Every category after the first needs a name that is not empty.
      EXPECT_FALSE(types[i].toObject().value("name").toString().isEmpty());
    }
    EXPECT_EQ(typeIds, c.typeIds);
  }
}

// Whatever arrives, the server answers with a list: a field it cannot use
// counts as not sent.
TEST_F(ProductCatalogueTest, FieldsOfTheWrongKindCountAsNotSent) {
  // Sizes that the case table needs for its expected counts.
  const qsizetype allCount = catalogue.products().size();
  const auto cardCount =
      catalogueProducts([](const ProductCatalogue::Product &p) { return p.moduleId == "1002"; }).size();
  // Going by these cases, numbers sent instead of texts are read as their values. A page or size
  // that is not usable, such as zero, negative, fractional, too long or of the wrong type, gives a
  // full page of 20 rather than a failure. A page that parses but lies past the end gives an empty
  // list, and a size above kMaxPageCount is capped.
  const struct {
    const char *name;
    QJsonValue body;
    qsizetype expectedSize;
    QString firstModule;  // "" when the first product may come from any module
  } cases[] = {
      {"no body", QJsonValue::Null, 20, ""},
      {"an empty body", QJsonObject{}, 20, ""},
      {"a body that is a list", QJsonArray{1, 2}, 20, ""},
      {"a body that is a text", "pageIndex=2", 20, ""},
      {"numbers instead of texts", QJsonObject{{"moduleId", 1002}, {"pageIndex", 1}, {"pageCount", 5}}, 5,
       "1002"},
      {"a page number that is no number", listRequest("1002", {{"pageIndex", "second"}}), 20, "1002"},
      {"page zero", listRequest("1002", {{"pageIndex", "0"}}), 20, "1002"},
      {"a negative page", listRequest("1002", {{"pageIndex", -4}}), 20, "1002"},
      {"a fractional page", listRequest("1002", {{"pageIndex", 1.5}}), 20, "1002"},
      {"a page far past the end", listRequest("1002", {{"pageIndex", "9223372036854775807"}}), 0, ""},
      {"a page number too long for any integer",
       listRequest("1002", {{"pageIndex", "99999999999999999999999"}}), 20, "1002"},
      {"a huge page size", listRequest(QJsonValue::Null, {{"pageCount", "100000"}}),
       std::min<qsizetype>(allCount, ProductCatalogue::kMaxPageCount), ""},
      {"page size zero", listRequest("1002", {{"pageCount", "0"}}), 20, "1002"},
      {"page size as a list", listRequest("1002", {{"pageCount", QJsonArray{50}}}), 20, "1002"},
      {"a page size past the module", listRequest("1002", {{"pageCount", "100"}}), cardCount, "1002"},
      {"the module as an object", listRequest(QJsonObject{{"id", "1002"}}), 20, ""},
      {"the module as true", listRequest(true), 20, ""},
      {"module zero", listRequest("0"), 20, ""},
      {"an unknown sort", listRequest("1002", {{"sortType", "77"}}), 20, "1002"},
      {"search text as a list", listRequest("1002", {{"searchKey", QJsonArray{"卡"}}}), 20, "1002"},
      {"categories as objects",
       listRequest("1002", {{"speciseId", QJsonObject{}}, {"phoneBrand", QJsonObject{}}}), 20, "1002"},
      {"expand filled in",
       listRequest("1002", {{"expand", QJsonObject{{"params", QJsonObject{{"a", "b"}}}}}}), 20, "1002"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = ask(c.body);
    // Every case must still succeed: no input here makes the server answer with a failure code.
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    const QJsonObject body = reply.value("body").toObject();
    const QJsonArray products = body.value("dataList").toArray();
    // dataList must really be an array. toArray would also turn a missing or null field into an
    // empty one, so this proves that the page past the end sends an empty array.
    EXPECT_TRUE(body.value("dataList").isArray());
    EXPECT_EQ(products.size(), c.expectedSize);
    // A first product from the requested module shows that moduleId was used. Empty pages and
    // any-module cases skip this.
    if (!c.firstModule.isEmpty() && !products.isEmpty()) {
      EXPECT_EQ(products.first().toObject().value("moduleId"), c.firstModule);
    }
    // Even a reply that falls back keeps a non-empty category list.
    EXPECT_FALSE(body.value("productType").toObject().value("typeList").toArray().isEmpty());
  }
}

// setOverride replaces the whole qm0010 reply until clearOverrides, after which the catalogue
// answers again. A session cookie the server does not know changes nothing.
TEST_F(ProductCatalogueTest, AnOverrideBeatsTheCatalogueAndAStaleSessionDoesNot) {
  // An empty dataList with no productType, so this reply cannot be mistaken for a catalogue page.
  const QVariantMap replacement{{"header", QVariantMap{{"respCode", "0000"}, {"respMsg", "成功"}}},
                                {"body", QVariantMap{{"dataList", QVariantList{}}}}};
  server.setOverride("qm0010", {.reply = replacement});
  EXPECT_EQ(ask(listRequest("1004")).value("body").toObject().value("dataList").toArray().size(), 0);
  // The override is sent as it stands: nothing from the catalogue, such as productType, is added
  // to it.
  EXPECT_FALSE(ask(listRequest("1004")).value("body").toObject().contains("productType"));
  server.clearOverrides();
  // Once cleared, module 1004 gives a full first page again.
  EXPECT_EQ(ask(listRequest("1004")).value("body").toObject().value("dataList").toArray().size(), 20);
  // The application keeps sending its session after signing out; the list does not depend on it.
  const QJsonObject stale = ask(listRequest("1004"), "no-such-session");
  // The unknown session neither fails the request nor shortens the list.
  EXPECT_EQ(headerOf(stale).value("respCode"), "0000");
  EXPECT_EQ(stale.value("body").toObject().value("dataList").toArray().size(), 20);
}

// The search page's groups: icons the server serves, and links that open a
// product list the catalogue fills.
TEST_F(ProductCatalogueTest, SearchGroupsShowServedIconsAndLeadToFilledProductLists) {
  // qm0036 is sent with postEnvelope and no body argument.
  const QJsonObject reply = decodeReply(postEnvelope(server, "qm0036")->body);
  ASSERT_EQ(headerOf(reply).value("respCode"), "0000");
  const QJsonArray groups = reply.value("body").toObject().value("groups").toArray();
  EXPECT_GE(groups.size(), 3);
  EXPECT_LE(groups.size(), 4);
  httplib::Client client("127.0.0.1", server.port());
  QSet<QString> names;
  for (const QJsonValue &value : groups) {
    const QJsonObject group = value.toObject();
    const QString name = group.value("groupName").toString();
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(name.isEmpty());
    names.insert(name);
    QList<QImage> icons;
    // Each group has a plain and an _On icon. Both are fetched by path, cutting the base URL but
    // keeping its last slash, as in the list picture test.
    for (const char *logo : {"groupLogo", "groupLogo_On"}) {
      const QString address = group.value(logo).toString();
      ASSERT_TRUE(address.startsWith(server.baseUrl() + "img/")) << logo;
      const auto result = client.Get(address.mid(server.baseUrl().size() - 1).toStdString());
      ASSERT_TRUE(result);
      EXPECT_EQ(result->status, 200) << logo;
      icons.append(QImage::fromData(QByteArray::fromStdString(result->body)));
      EXPECT_EQ(icons.last().size(), QSize(60, 60)) << logo;
    }
    // The two icons must not decode to the same image, so the two states can be told apart.
    EXPECT_NE(icons.first(), icons.last());

    const QJsonArray items = group.value("items").toArray();
    EXPECT_FALSE(items.isEmpty());
    for (const QJsonValue &itemValue : items) {
      const QJsonObject item = itemValue.toObject();
      SCOPED_TRACE(item.value("itemName").toString().toStdString());
      EXPECT_FALSE(item.value("itemName").toString().isEmpty());
      // StrictMode makes QUrl reject bad percent-encoding and invalid characters, so isValid fails
      // on them.
      const QUrl link(item.value("itemClickUrl").toString(), QUrl::StrictMode);
      ASSERT_TRUE(link.isValid());
      // Every item opens the product list page; only its query differs.
      EXPECT_EQ(link.adjusted(QUrl::RemoveQuery).toString(), server.baseUrl() + "emallorder/choiceTreaty.do");
      const QUrlQuery query(link);
      // A productId would point at a single product rather than a list.
      EXPECT_FALSE(query.hasQueryItem("productId"));
      EXPECT_TRUE(query.hasQueryItem("searchKey") || query.hasQueryItem("moduleId"));
      QJsonObject fields;
      // Each decoded query item becomes a request field, so the item's own searchKey, moduleId or
      // categories replace listRequest's defaults.
      for (const auto &[key, text] : query.queryItems(QUrl::FullyDecoded)) fields[key] = text;
      // The module is also passed as listRequest's first argument. An item without moduleId passes
      // an empty text, and the list must still not be empty.
      EXPECT_FALSE(productsOf(listRequest(fields.value("moduleId").toString(), fields)).isEmpty());
    }
  }
  // Group names must be distinct; any repeat makes the set smaller than the group count.
  EXPECT_EQ(names.size(), groups.size());
}

}  // namespace
