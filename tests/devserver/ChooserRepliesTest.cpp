/*
 * Drives the development server's chooser replies end to end. Each test starts its own DevServer,
 * posts a business request by code through the shared test support, decodes the encoded reply and
 * checks its header and body. The codes covered are qm0025 phone numbers, qm0024 contract
 * packages, qm0029 address search, qm0035 broadband offers and qm0011 product detail. The
 * fixture's helpers build request bodies in the shape the application sends and wrap the
 * post-and-decode round trip, so each test only states its query and what it expects. Products are
 * picked from a ProductCatalogue by predicate rather than by fixed id, except for the one
 * hand-made detail id.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <functional>

#include "devserver/ChooserReplies.h"
#include "devserver/DevServer.h"
#include "devserver/ProductCatalogue.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::ChooserReplies;
using devserver::DevServer;
using devserver::ProductCatalogue;
using namespace servertest;

namespace {

// A phone number must be exactly eleven digits: one of the listed three-digit prefixes followed by
// eight more digits.
const QRegularExpression kNumber("^(133|153|173|177|180|181|189)[0-9]{8}$");
const QRegularExpression kWholeNumber("^[0-9]+$");
// Money as text with exactly two decimals: "1999.00" matches, while "1999" and "1999.5" do not.
const QRegularExpression kMoneyText("^[0-9]+\\.[0-9]{2}$");

class ChooserRepliesTest : public ::testing::Test {
 protected:
  // start returns the port it listens on, or -1 when it cannot listen, so a failed start ends the
  // test before any request is sent.
  void SetUp() override { ASSERT_GT(server.start(), 0); }

  // The reply is expected to be HTTP 200 even for refused requests, because a refusal travels in
  // the decoded header's respCode. If the transport fails, the test is marked failed and an empty
  // object comes back, so callers read default values instead of crashing.
  QJsonObject ask(const QString &code, const QJsonValue &body) {
    const auto result = postBody(server, code, body);
    EXPECT_TRUE(result);
    if (!result) return {};
    EXPECT_EQ(result->status, 200);
    return decodeReply(result->body);
  }

  // The body of a reply that must succeed.
  QJsonObject bodyOf(const QString &code, const QJsonObject &request) {
    const QJsonObject reply = ask(code, request);
    // The code and respMsg are streamed into the failure message, so a refused request shows why
    // it was refused.
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000")
        << code.toStdString() << " " << headerOf(reply).value("respMsg").toString().toStdString();
    return reply.value("body").toObject();
  }

  // Returns the first catalogue product the predicate accepts. When none matches, the test is
  // marked failed but still gets the first product so it can go on; this requires a non-empty
  // catalogue.
  const ProductCatalogue::Product &firstProduct(
      const std::function<bool(const ProductCatalogue::Product &)> &is) {
    for (const auto &product : catalogue.products())
      if (is(product)) return product;
    ADD_FAILURE() << "no such product";
    return catalogue.products().first();
  }

  // A number page as the number chooser asks for it.
  QJsonObject numberRequest(const QString &productId, int page, const QString &digits = "",
                            const QString &areaId = "", const QString &numType = "") {
    // Every key the application sends is present, with empty strings for unused filters. pageIndex
    // travels as text, and pageCount is fixed at 20, which allNumbers uses to detect the last
    // page.
    return {{"expand", QJsonValue::Null},
            {"phoneNum", digits},
            {"pageIndex", QString::number(page)},
            {"pageCount", "20"},
            {"productId", productId},
            {"numType", numType},
            {"cardType", ""},
            {"areaId", areaId},
            {"requestType", "initSearch"}};
  }
  QJsonArray numbersOf(const QJsonObject &request) {
    // qm0025 puts the page under phoneNumObject; a missing key yields an empty array.
    return bodyOf("qm0025", request).value("phoneNumObject").toArray();
  }
  // Every number of a query, page by page.
  QJsonArray allNumbers(const QString &productId, const QString &digits = "", const QString &areaId = "",
                        const QString &numType = "") {
    QJsonArray all;
    // Walks the pages from 1 until one comes back with fewer than 20 numbers. For example, 45
    // matches arrive as pages of 20, 20 and 5, so the loop stops at page 3. The page > 20 guard
    // ends the walk after 21 full pages if no short page ever comes.
    for (int page = 1;; ++page) {
      const QJsonArray one = numbersOf(numberRequest(productId, page, digits, areaId, numType));
      EXPECT_LE(one.size(), 20);
      for (const QJsonValue &number : one) all.append(number);
      if (one.size() < 20 || page > 20) {
        // The page after the last must be empty, which shows that paging really ends where the
        // short page said it did.
        EXPECT_TRUE(numbersOf(numberRequest(productId, page + 1, digits, areaId, numType)).isEmpty());
        return all;
      }
    }
  }

  QJsonObject packageRequest(const QString &productId, const QString &lowCost,
                             const QString &skuId = "SKU01") {
    // skuId defaults to SKU01 because an empty SKU is refused. An empty lowCost asks for the
    // default tier.
    return {{"expand", QJsonValue::Null}, {"skuId", skuId},     {"productId", productId},
            {"moduleId", "1001"},         {"lowCost", lowCost}, {"pkgId", ""}};
  }

  // city and maxRows are sent together, and only when city is defined. Passing
  // QJsonValue::Undefined leaves both out, so the server searches without a city.
  QJsonArray addressesOf(const QString &typed, const QJsonValue &city, const QString &maxRows = "10") {
    QJsonObject request{{"expand", QJsonValue::Null}, {"addrInfo", typed}};
    if (!city.isUndefined()) {
      request["city"] = city;
      request["maxRows"] = maxRows;
    }
    return bodyOf("qm0029", request).value("addrs").toArray();
  }

  QJsonObject broadbandRequest(const QString &addrId, const QString &cityCode) {
    // addrId is the areaCode that qm0029 returned for an address. cityCode lets the server check
    // that the address belongs to that city.
    return {{"expand", QJsonValue::Null},
            {"addrId", addrId},
            {"bandAddress", QJsonValue::Null},
            {"cityCode", cityCode},
            {"moduleId", "1011"}};
  }

  // Started in SetUp; each test gets its own server and so its own recorded requests and
  // overrides.
  DevServer server;
  // Default-constructed and used only to pick product ids and prices for requests.
  const ProductCatalogue catalogue;
};

TEST_F(ChooserRepliesTest, NumbersComeInPagesOfPlausibleNumbersWithTheFilterLists) {
  const QString phone = firstProduct([](const auto &p) { return p.moduleId == "1001"; }).productId;
  const QJsonObject first = bodyOf("qm0025", numberRequest(phone, 1));
  // The default query must fill at least one whole page of 20.
  ASSERT_EQ(first.value("phoneNumObject").toArray().size(), 20);
  const QJsonArray types = first.value("types").toArray();
  // Three filter types, of which the first is the catch-all entry with an empty typeId.
  ASSERT_EQ(types.size(), 3);
  EXPECT_EQ(types[0].toObject(), (QJsonObject{{"typeId", ""}, {"typeName", "全部"}}));
  EXPECT_EQ(types[1]["typeName"], "靓号");
  const QJsonArray areas = first.value("areas").toArray();
  ASSERT_FALSE(areas.isEmpty());
  for (const QJsonValue &area : areas) {
    EXPECT_FALSE(area["areaCode"].toString().isEmpty());
    EXPECT_FALSE(area["areaName"].toString().isEmpty());
  }

  const QJsonArray all = allNumbers(phone);
  // More than 100 numbers means the walk must cover at least six pages: 101 numbers at 20 per page
  // need 6.
  EXPECT_GT(all.size(), 100);
  QSet<QString> seen;
  bool someAreNice = false;
  for (const QJsonValue &number : all) {
    const QString digits = number["phoneNum"].toString();
    EXPECT_TRUE(kNumber.match(digits).hasMatch()) << digits.toStdString();
    EXPECT_TRUE(kWholeNumber.match(number["phoneNumPrice"].toString()).hasMatch());
    // Prices are whole numbers as text, and at least one price across all pages must be nonzero.
    someAreNice = someAreNice || number["phoneNumPrice"] != "0";
    seen.insert(digits);
  }
  // The set is only as large as the array when no number repeats across pages.
  EXPECT_EQ(seen.size(), all.size()) << "a number came twice";
  EXPECT_TRUE(someAreNice);
  // The same on every request; another area and another product offer other numbers.
  EXPECT_EQ(numbersOf(numberRequest(phone, 1)), first.value("phoneNumObject").toArray());
  // areas[1] names a second area; the first number offered there must not be among the default
  // area's numbers.
  const QJsonArray elsewhere = numbersOf(numberRequest(phone, 1, "", areas[1]["areaCode"].toString()));
  ASSERT_FALSE(elsewhere.isEmpty());
  EXPECT_FALSE(seen.contains(elsewhere[0]["phoneNum"].toString()));
  const QString other = firstProduct([&](const auto &p) { return p.moduleId == "1002"; }).productId;
  // Numbers also depend on the product: a module 1002 product gets a different first page.
  EXPECT_NE(numbersOf(numberRequest(other, 1)), first.value("phoneNumObject").toArray());
}

TEST_F(ChooserRepliesTest, NumberSearchAndFiltersNarrowTheList) {
  const QString phone = firstProduct([](const auto &p) { return p.moduleId == "1001"; }).productId;
  // Each case sets the three filters together with a predicate that every returned number must
  // satisfy. someExpected says whether the result may be empty.
  const struct {
    const char *name;
    QString digits;
    QString areaId;
    QString numType;
    std::function<bool(const QJsonObject &)> holds;
    bool someExpected;
  } cases[] = {
      {"digits anywhere in the number", "88", "", "",
       [](const QJsonObject &n) { return n["phoneNum"].toString().contains("88"); }, true},
      {"a nice tail", "8888", "", "",
       [](const QJsonObject &n) { return n["phoneNum"].toString().endsWith("8888"); }, true},
      {"nice numbers cost extra", "", "", "1", [](const QJsonObject &n) { return n["phoneNumPrice"] != "0"; },
       true},
      {"ordinary numbers are free", "", "", "2",
       [](const QJsonObject &n) { return n["phoneNumPrice"] == "0"; }, true},
      {"digits and type together", "1", "", "2",
       [](const QJsonObject &n) {
         // With type 2 and the digit 1, every number must both contain a 1 and be free.
         return n["phoneNum"].toString().contains("1") && n["phoneNumPrice"] == "0";
       },
       true},
      {"another city", "", "350200", "", [](const QJsonObject &) { return true; }, true},
      {"letters match nothing", "abc", "", "", [](const QJsonObject &) { return false; }, false},
      {"an unknown area has none", "", "999999", "", [](const QJsonObject &) { return false; }, false},
      {"an unknown type has none", "", "", "7", [](const QJsonObject &) { return false; }, false},
  };
  // The unfiltered total, taken once; every filter that stays in the default area must return
  // strictly fewer numbers.
  const int everything = allNumbers(phone).size();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonArray found = allNumbers(phone, c.digits, c.areaId, c.numType);
    EXPECT_EQ(!found.isEmpty(), c.someExpected);
    // Another area is a different list altogether, so only same-area filters are compared with the
    // total. An empty result passes this check, because 0 is below the total.
    if (c.areaId.isEmpty()) {
      EXPECT_LT(found.size(), everything);
    }
    for (const QJsonValue &number : found)
      EXPECT_TRUE(c.holds(number.toObject())) << number["phoneNum"].toString().toStdString();
  }
}

TEST_F(ChooserRepliesTest, ContractPackagesComeByCostTierWithTheirPeriods) {
  // Picks the first module 1001 product priced at 1500 or more; its sailPrice is later used as the
  // lower bound for every period's rangePrice.
  const auto &phone = firstProduct([](const auto &p) { return p.moduleId == "1001" && p.sailPrice >= 1500; });
  // An empty lowCost asks for the default tier, and validLowCost lists every tier; the first
  // listed tier is the one the empty request stands for.
  const QJsonObject first = bodyOf("qm0024", packageRequest(phone.productId, ""));
  const QJsonArray tiers = first.value("validLowCost").toArray();
  ASSERT_GE(tiers.size(), 3);
  const QString lowest = tiers.first().toString();

  // Checks one tier's reply. There must be the expected number of packages, each with all text
  // fields filled, at least one mode and a distinct pkgId. The first package must be named after
  // the tier: tier "99" needs "99元". There must also be the expected number of periods, each with
  // a whole-number period, a two-decimal rangePrice above sailPrice and innetrtnfee equal to the
  // tier plus 元. Finally, the tier list must be identical in every reply.
  const auto checkShapes = [&](const QJsonObject &body, const QString &tier, int packages, int periods) {
    SCOPED_TRACE(tier.toStdString());
    const QJsonArray types = body.value("packageType").toArray();
    ASSERT_EQ(types.size(), packages);
    QSet<QString> ids;
    for (const QJsonValue &type : types) {
      for (const char *key : {"packageName", "pkgId", "packageInlandVoice", "packageInlandFlow",
                              "packageInlandMessage", "packageInlandMediaMessage", "beyondFee"})
        EXPECT_FALSE(type[QLatin1String(key)].toString().isEmpty()) << key;
      EXPECT_FALSE(type["packageModes"].toArray().isEmpty());
      ids.insert(type["pkgId"].toString());
    }
    EXPECT_EQ(ids.size(), packages);
    EXPECT_TRUE(types[0]["packageName"].toString().contains(tier + "元"));
    const QJsonArray months = body.value("paMonthData").toArray();
    ASSERT_EQ(months.size(), periods);
    for (const QJsonValue &month : months) {
      EXPECT_TRUE(kWholeNumber.match(month["period"].toString()).hasMatch());
      EXPECT_TRUE(kMoneyText.match(month["rangePrice"].toString()).hasMatch());
      EXPECT_GT(month["rangePrice"].toString().toDouble(), phone.sailPrice);
      EXPECT_TRUE(month["thawmon"].toString().endsWith("元"));
      EXPECT_EQ(month["innetrtnfee"].toString(), tier + "元");
    }
    EXPECT_EQ(body.value("validLowCost").toArray(), tiers);
  };
  // The first request and a tap on the lowest tier agree; it carries the "C套餐".
  checkShapes(first, lowest, 3, 2);
  // An empty lowCost and the explicit lowest tier must give byte-for-byte equal bodies.
  EXPECT_EQ(bodyOf("qm0024", packageRequest(phone.productId, lowest)), first);
  EXPECT_EQ(first.value("packageType").toArray().at(2)["packageName"], "C套餐");
  // A middle tier has its own packages; the top one has one package and one period.
  const QString middle = tiers[1].toString();
  const QJsonObject second = bodyOf("qm0024", packageRequest(phone.productId, middle));
  checkShapes(second, middle, 2, 2);
  // Tiers do not share packages: the middle tier's first pkgId differs from the lowest tier's.
  EXPECT_NE(second.value("packageType").toArray().at(0)["pkgId"],
            first.value("packageType").toArray().at(0)["pkgId"]);
  const QString top = tiers.last().toString();
  // The last listed tier has a single package and a single period.
  checkShapes(bodyOf("qm0024", packageRequest(phone.productId, top)), top, 1, 1);
}

TEST_F(ChooserRepliesTest, HandMadeDetailsHaveChoicesToo) {
  // The home page's products open hand-made details; their choosers answer.
  const QJsonObject packages = bodyOf("qm0024", packageRequest("10231", ""));
  EXPECT_FALSE(packages.value("packageType").toArray().isEmpty());
  EXPECT_FALSE(packages.value("paMonthData").toArray().isEmpty());
  EXPECT_EQ(bodyOf("qm0025", numberRequest("10231", 1)).value("phoneNumObject").toArray().size(), 20);
}

TEST_F(ChooserRepliesTest, ContractPackageRequestsThatCannotBeAnsweredAreRefused) {
  const QString phone = firstProduct([](const auto &p) { return p.moduleId == "1001"; }).productId;
  // Each case pairs a request with the exact respMsg that must come back alongside
  // ChooserReplies::failureCode().
  const struct {
    const char *name;
    QJsonObject request;
    QString message;
  } cases[] = {
      {"no SKU", packageRequest(phone, "", ""), "请先选择商品属性"},
      {"unknown product", packageRequest("no-such-product", ""), "商品不存在"},
      {"no product", QJsonObject{{"skuId", "SKU01"}}, "商品不存在"},
      {"a tier the product lacks", packageRequest(phone, "7"), "无效的套餐档位"},
  };
  // The "no product" case carries a SKU but no productId, so it gets past the SKU check and is
  // refused with the same message as an unknown product.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = ask("qm0024", c.request);
    EXPECT_EQ(headerOf(reply).value("respCode"), ChooserReplies::failureCode());
    EXPECT_EQ(headerOf(reply).value("respMsg"), c.message);
  }
}

TEST_F(ChooserRepliesTest, AddressesMatchTheTypedTextInTheChosenCity) {
  // The first two cities serve as two distinct cities; every address found in a city has an
  // areaName that starts with that city's name.
  const QJsonArray cities = ChooserReplies::broadbandCities();
  const QString fuzhou = cities[0]["areaName"].toString();
  const QString xiamen = cities[1]["areaName"].toString();
  // atLeast and atMost bound the number of results. allStartWith is a prefix that every returned
  // areaName must have, and an empty prefix allows any name.
  const struct {
    const char *name;
    QString typed;
    QJsonValue city;
    QString maxRows;
    int atLeast;
    int atMost;
    QString allStartWith;
  } cases[] = {
      {"digits in one city, cut at maxRows", "1", fuzhou, "10", 10, 10, fuzhou},
      {"a few rows when asked", "1", fuzhou, "3", 3, 3, fuzhou},
      {"a street name", "中山路", xiamen, "10", 1, 10, xiamen},
      {"letters in any case", "a座", fuzhou, "10", 1, 10, fuzhou},
      {"without a city the branch is searched", "中山", QJsonValue::Undefined, "", 2, 10, ""},
      {"nothing matches", "zzz", fuzhou, "10", 0, 0, ""},
      {"an unknown city has none", "1", "上海市", "10", 0, 0, ""},
      {"empty text", "", fuzhou, "10", 0, 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // maxRows cuts the result: the text "1" in one city gives exactly 10 rows with maxRows 10 and
    // exactly 3 rows with maxRows 3.
    const QJsonArray found = addressesOf(c.typed, c.city, c.maxRows);
    EXPECT_GE(found.size(), c.atLeast);
    EXPECT_LE(found.size(), c.atMost);
    QSet<QString> codes;
    for (const QJsonValue &address : found) {
      const QString name = address["areaName"].toString();
      // The match ignores case, so the typed "a座" must also accept names with "A座". areaCodes must
      // be unique within one reply.
      EXPECT_TRUE(name.contains(c.typed, Qt::CaseInsensitive)) << name.toStdString();
      EXPECT_TRUE(name.startsWith(c.allStartWith)) << name.toStdString();
      codes.insert(address["areaCode"].toString());
    }
    EXPECT_EQ(codes.size(), found.size());
  }
  // Without a city both cities with a 中山 road answer.
  QSet<QString> towns;
  // left(3) takes the city prefix of each name; at least two distinct prefixes show that a search
  // without a city spans both cities.
  for (const QJsonValue &address : addressesOf("中山", QJsonValue::Undefined))
    towns.insert(address["areaName"].toString().left(3));
  EXPECT_GE(towns.size(), 2);
}

TEST_F(ChooserRepliesTest, BroadbandPackagesDependOnTheAddress) {
  const QJsonArray cities = ChooserReplies::broadbandCities();
  int withNone = 0;
  int withThreeOrMore = 0;
  for (const QJsonValue &city : cities) {
    // Searching for 号 with up to 100 rows gives many addresses per city, enough to meet addresses
    // both with and without packages.
    const QJsonArray found = addressesOf("号", city["areaName"].toString(), "100");
    ASSERT_FALSE(found.isEmpty());
    for (const QJsonValue &address : found) {
      const QString addrId = address["areaCode"].toString();
      SCOPED_TRACE(addrId.toStdString());
      // The areaCode from the address search serves as the addrId for qm0035, together with that
      // city's areaCode.
      const QJsonObject offer = bodyOf("qm0035", broadbandRequest(addrId, city["areaCode"].toString()))
                                    .value("broadbandPackage")
                                    .toObject();
      EXPECT_EQ(offer.value("addrId"), addrId);
      for (const char *key : {"usertypeId", "bssProductId", "alTypeId"})
        EXPECT_FALSE(offer.value(QLatin1String(key)).toString().isEmpty()) << key;
      const QJsonArray packages = offer.value("broadBandPkg").toArray();
      // broadBandPkg must be an array even when empty, since some addresses have no packages at
      // all.
      ASSERT_TRUE(offer.value("broadBandPkg").isArray());
      // Counts addresses with no packages and those with three or more; both kinds must occur
      // across the cities.
      withNone += packages.isEmpty();
      withThreeOrMore += packages.size() >= 3;
      for (const QJsonValue &package : packages) {
        EXPECT_TRUE(package["packDesc"].toString().contains("M光宽带"));
        EXPECT_TRUE(kWholeNumber.match(package["packCost"].toString()).hasMatch());
        // Each description names its cost: a packCost of "100" requires "100元" in packDesc.
        EXPECT_TRUE(package["packDesc"].toString().contains(package["packCost"].toString() + "元"));
        EXPECT_FALSE(package["packCode"].toString().isEmpty());
        EXPECT_FALSE(package["tablepkgId"].toString().isEmpty());
      }
    }
  }
  EXPECT_GT(withNone, 0);
  EXPECT_GT(withThreeOrMore, 0);

  // Without a city code the address alone decides; a wrong city or address is refused.
  const QString addrId = addressesOf("1", cities[0]["areaName"].toString()).at(0)["areaCode"].toString();
  // The request sends only addrId and bandAddress and no cityCode, so the address alone decides
  // and the request succeeds.
  EXPECT_EQ(headerOf(ask("qm0035", QJsonObject{{"addrId", addrId}, {"bandAddress", QJsonValue::Null}}))
                .value("respCode"),
            "0000");
  const struct {
    const char *name;
    QJsonObject request;
    QString message;
  } refusals[] = {
      {"address of another city", broadbandRequest(addrId, cities[1]["areaCode"].toString()),
       "地址不在所选城市"},
      {"unknown address", broadbandRequest("ADDR0", cities[0]["areaCode"].toString()), "地址不存在"},
  };
  // A known address sent with another city's code, and an unknown address, are each refused with
  // their own message.
  for (const auto &c : refusals) {
    SCOPED_TRACE(c.name);
    const QJsonObject reply = ask("qm0035", c.request);
    EXPECT_EQ(headerOf(reply).value("respCode"), ChooserReplies::failureCode());
    EXPECT_EQ(headerOf(reply).value("respMsg"), c.message);
  }
}

TEST_F(ChooserRepliesTest, TheBroadbandDetailOffersCitiesThatTheAddressSearchKnows) {
  const auto &broadband = firstProduct([](const auto &p) { return p.moduleId == "1011"; });
  // The product id goes both inside expand.params and as id, the way the detail screen sends it.
  const QJsonObject detail =
      bodyOf("qm0011", {{"expand", QJsonObject{{"params", QJsonObject{{"productId", broadband.productId}}}}},
                        {"id", broadband.productId}});
  // The broadband cities sit under netDetail.cardOrderKeyValuelist. Each city's name must find
  // addresses in the search, and its code must accept the first address found.
  const QJsonArray cities = detail["netDetail"]["cardOrderKeyValuelist"].toArray();
  ASSERT_FALSE(cities.isEmpty());
  for (const QJsonValue &city : cities) {
    SCOPED_TRACE(city["areaName"].toString().toStdString());
    for (const char *key : {"areaName", "areaCode", "resAreaCode"})
      EXPECT_FALSE(city[QLatin1String(key)].toString().isEmpty()) << key;
    const QJsonArray found = addressesOf("号", city["areaName"].toString());
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(headerOf(ask("qm0035",
                           broadbandRequest(found[0]["areaCode"].toString(), city["areaCode"].toString())))
                  .value("respCode"),
              "0000");
  }
}

TEST_F(ChooserRepliesTest, OverridesStillDecideEmptyAndFailingReplies) {
  const QString phone = firstProduct([](const auto &p) { return p.moduleId == "1001"; }).productId;
  const QVariantMap empty{{"header", QVariantMap{{"respCode", "0000"}, {"respMsg", "成功"}}},
                          {"body", QVariantMap{{"phoneNumObject", QVariantList{}}}}};
  // An override's reply is sent in place of the computed one, so an empty phoneNumObject comes
  // through as an empty page.
  server.setOverride("qm0025", {.reply = empty});
  EXPECT_TRUE(numbersOf(numberRequest(phone, 1)).isEmpty());
  const QVariantMap refused{{"header", QVariantMap{{"respCode", "0010"}, {"respMsg", "系统繁忙"}}},
                            {"body", QVariant()}};
  // A failing header set by an override reaches the caller with its respMsg intact, whatever the
  // request asked.
  server.setOverride("qm0035", {.reply = refused});
  EXPECT_EQ(headerOf(ask("qm0035", broadbandRequest("ADDR3501000001", "350100"))).value("respMsg"),
            "系统繁忙");
}

TEST_F(ChooserRepliesTest, OddRequestBodiesGetAnAnswerAndNeverBringTheServerDown) {
  const QString phone = firstProduct([](const auto &p) { return p.moduleId == "1001"; }).productId;
  // The bodies use wrong types, huge or negative counts, a non-numeric page, a null area, and bare
  // non-object bodies.
  const struct {
    const char *code;
    QJsonValue body;
  } cases[] = {
      {"qm0025", QJsonObject{{"productId", phone}, {"pageIndex", 99999999}, {"pageCount", -5}}},
      {"qm0025",
       QJsonObject{
           {"productId", phone}, {"pageIndex", "x"}, {"pageCount", 1e300}, {"phoneNum", QJsonArray{1}}}},
      {"qm0025", QJsonObject{{"productId", 42}, {"areaId", QJsonValue::Null}}},
      {"qm0024", QJsonObject{{"productId", phone}, {"skuId", 7}, {"lowCost", QJsonObject{}}}},
      {"qm0024", QJsonObject{{"productId", phone}, {"skuId", "S"}, {"lowCost", "-1"}}},
      {"qm0029", QJsonObject{{"addrInfo", 12}, {"city", QJsonValue::Null}, {"maxRows", "0"}}},
      {"qm0029", QJsonObject{{"addrInfo", QJsonArray{}}, {"maxRows", 1e18}}},
      {"qm0035", QJsonObject{{"addrId", QJsonValue::Null}, {"cityCode", QJsonArray{}}}},
      {"qm0025", QJsonArray{1, 2}},
      {"qm0029", "text"},
      {"qm0035", QJsonValue::Null},
  };
  for (const auto &c : cases) {
    // The body is wrapped in an object for the trace, because a QJsonDocument holds only an object
    // or an array and some bodies are neither.
    SCOPED_TRACE(QJsonDocument(QJsonObject{{"body", c.body}}).toJson(QJsonDocument::Compact).toStdString());
    const QString respCode = headerOf(ask(c.code, c.body)).value("respCode").toString();
    // Each odd body must get either success or the chooser failure code, never some other code or
    // a broken reply.
    EXPECT_TRUE(respCode == "0000" || respCode == ChooserReplies::failureCode()) << respCode.toStdString();
  }
  // After all the odd requests, the ordinary number query still answers, so none of them disturbed
  // the server.
  EXPECT_FALSE(numbersOf(numberRequest(phone, 1)).isEmpty());
}

}  // namespace
