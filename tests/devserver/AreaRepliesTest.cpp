/*
 * Tests the area lookup under qm0034, both over the wire and through AreaReplies' static
 * functions. Without a usable city code the reply lists the branch's cities, the very array
 * ChooserReplies gives for broadband. With a known city code it lists that city's counties, and an
 * unknown code gets an empty array. The number search (qm0025) is checked to list the same cities
 * reduced to name and code. A last test checks that AreaReplies::answer gives no reply for other
 * codes or an empty body.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSet>

#include "devserver/AreaReplies.h"
#include "devserver/ChooserReplies.h"
#include "devserver/DevServer.h"
#include "devserver/ProductCatalogue.h"
#include "tests/devserver/ServerTestSupport.h"

using devserver::AreaReplies;
using devserver::ChooserReplies;
using devserver::DevServer;
using devserver::ProductCatalogue;
using namespace servertest;

namespace {

class AreaRepliesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(server.start(), 0); }

  // Records any failure and then returns an empty object, so callers get no data instead of
  // dereferencing a missing result.
  QJsonObject ask(const QString &code, const QJsonObject &body) {
    const auto result = postBody(server, code, body);
    EXPECT_TRUE(result);
    if (!result) return {};
    EXPECT_EQ(result->status, 200);
    return decodeReply(result->body);
  }

  // The "areas" of a reply that must succeed.
  QJsonValue areasFor(const QJsonObject &request) {
    const QJsonObject reply = ask("qm0034", request);
    EXPECT_EQ(headerOf(reply).value("respCode"), "0000");
    const QJsonObject body = reply.value("body").toObject();
    // The success body must hold nothing but areas.
    EXPECT_EQ(body.keys(), QStringList{"areas"});
    return body.value("areas");
  }

  // The body as the area chooser sends it.
  static QJsonObject areaRequest(const QJsonValue &provinceCode, const QJsonValue &cityCode,
                                 const QJsonValue &countryCode) {
    // @class names the request type the way the chooser sends it; the three codes may be text,
    // null or blank.
    return {{"@class", "com.tkrz.app.mapp.model.req.QM0034Request"},
            {"provinceCode", provinceCode},
            {"cityCode", cityCode},
            {"countryCode", countryCode}};
  }

  static QJsonObject entry(const QString &name, const QString &code) {
    return {{"areaName", name}, {"areaCode", code}};
  }

  DevServer server;
};

TEST_F(AreaRepliesTest, WithoutACityTheBranchsCitiesComeBackAsTheOtherChoosersOfferThem) {
  const QJsonArray broadband = ChooserReplies::broadbandCities();
  ASSERT_FALSE(broadband.isEmpty());
  for (const QJsonValue &city : broadband)
    EXPECT_EQ(city.toObject().keys(), (QStringList{"areaCode", "areaName", "resAreaCode"}));
  // AreaReplies serves the same array as ChooserReplies, so every chooser lists the same cities.
  EXPECT_EQ(AreaReplies::cities(), broadband);

  const struct {
    const char *name;
    QJsonObject request;
  } cases[] = {
      {"empty texts, as the chooser sends them", areaRequest("", "", "")},
      {"nulls", areaRequest(QJsonValue::Null, QJsonValue::Null, QJsonValue::Null)},
      {"blank city", areaRequest("", "  ", "")},
      {"no code fields at all", QJsonObject{{"@class", "com.tkrz.app.mapp.model.req.QM0034Request"}}},
  };
  // Empty, null, whitespace-only and absent city codes all count as no city.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(areasFor(c.request), broadband);
  }

  // The number chooser's area filter lists the same cities.
  const ProductCatalogue catalogue;
  QString phone;
  for (const auto &product : catalogue.products())
    if (product.moduleId == "1001" && phone.isEmpty()) phone = product.productId;
  ASSERT_FALSE(phone.isEmpty());
  const QJsonObject numbers = ask("qm0025", {{"expand", QJsonValue::Null},
                                             {"phoneNum", ""},
                                             {"pageIndex", "1"},
                                             {"pageCount", "20"},
                                             {"productId", phone},
                                             {"numType", ""},
                                             {"cardType", ""},
                                             {"areaId", ""},
                                             {"requestType", "initSearch"}});
  QJsonArray named;
  // The number search keeps only name and code, so each city's resAreaCode is dropped here.
  for (const QJsonValue &city : broadband) named.append(entry(city["areaName"].toString(), city["areaCode"].toString()));
  EXPECT_EQ(numbers.value("body")["areas"].toArray(), named);
}

TEST_F(AreaRepliesTest, ACityGetsItsOwnCountiesAndAnUnknownCityNone) {
  // Collects county codes across all cities, so a county listed under two cities fails.
  QSet<QString> allCounties;
  for (const QJsonValue &city : AreaReplies::cities()) {
    const QString cityCode = city["areaCode"].toString();
    SCOPED_TRACE(cityCode.toStdString());
    const QJsonArray counties = areasFor(areaRequest("", cityCode, "")).toArray();
    ASSERT_FALSE(counties.isEmpty());
    EXPECT_EQ(counties, AreaReplies::counties(cityCode));
    for (const QJsonValue &county : counties) {
      EXPECT_EQ(county.toObject().keys(), (QStringList{"areaCode", "areaName"}));
      const QString code = county["areaCode"].toString();
      // A county's code carries its city's prefix and is never the city's own.
      EXPECT_TRUE(code.startsWith(cityCode.left(4))) << code.toStdString();
      EXPECT_NE(code, cityCode);
      EXPECT_FALSE(county["areaName"].toString().isEmpty());
      // The prefix check uses four characters: a county 350102 under city 350100 shares 3501.
      EXPECT_FALSE(allCounties.contains(code)) << code.toStdString();
      allCounties.insert(code);
    }
  }

  const QJsonArray gulou = areasFor(areaRequest("", "350100", "")).toArray();
  // The first county listed for 350100 pins the order of the list.
  EXPECT_EQ(gulou.first(), entry("鼓楼区", "350102"));
  // The county field of the request does not narrow the list.
  EXPECT_EQ(areasFor(areaRequest("350000", "350100", "350102")), QJsonValue(gulou));

  // Unknown codes include one not made of digits; each gets an empty array, not a failure.
  for (const char *unknown : {"440100", "999999", "abc"}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(areasFor(areaRequest("", unknown, "")), QJsonValue(QJsonArray()));
  }
}

TEST(AreaReplies, LeavesOtherCodesAndEmptyBodiesToTheFixtures) {
  // An empty body, or a code other than qm0034, gets no answer and is left to the fixtures; a body
  // with a city gets 0000 and that city's counties.
  EXPECT_FALSE(AreaReplies::answer("qm0034", {}));
  EXPECT_FALSE(AreaReplies::answer("qm0025", {{"cityCode", "350100"}}));
  const auto counties = AreaReplies::answer("qm0034", {{"cityCode", "350200"}});
  ASSERT_TRUE(counties);
  EXPECT_EQ(counties->respCode, "0000");
  EXPECT_EQ(counties->body["areas"].toArray(), AreaReplies::counties("350200"));
}

}  // namespace
