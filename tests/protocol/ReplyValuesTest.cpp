/*
 * Tests the ReplyValues helpers that turn loosely typed reply values into numbers, texts, lists of
 * maps or texts, and web addresses. Numbers are read from the leading numeric part of a text, and
 * anything without one gives 0. Absent values, JSON null, maps and lists are treated as "nothing"
 * wherever a text or number is asked for.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QVariantList>
#include <QVariantMap>
#include <limits>
#include <vector>

#include "protocol/ReplyValues.h"

namespace {

using namespace ReplyValues;

TEST(ReplyValuesTest, NumbersAreReadFromTheFrontOfTheText) {
  struct Case {
    const char *name;
    QVariant value;
    qint64 integer;
    float decimal;
    double wide;
  };
  // "1234567.89" as a float rounds to 1234567.875. A 20-digit text gives integer 0 because it does
  // not fit in 64 bits, while float and double still read 1e20. Infinity gives integer 0 but stays
  // infinite as float and double.
  const std::vector<Case> cases = {
      {"plain", "12", 12, 12.0f, 12.0},
      {"decimal", "9.9", 9, 9.9f, 9.9},
      {"with a unit", "12 件", 12, 12.0f, 12.0},
      {"leading blanks and sign", "  -3.5元", -3, -3.5f, -3.5},
      {"no digits", "无", 0, 0.0f, 0.0},
      {"empty", "", 0, 0.0f, 0.0},
      {"absent", QVariant(), 0, 0.0f, 0.0},
      {"JSON null", QVariant::fromValue(nullptr), 0, 0.0f, 0.0},
      {"a map", QVariantMap{{"a", "1"}}, 0, 0.0f, 0.0},
      {"a number", 1499.5, 1499, 1499.5f, 1499.5},
      {"beyond single precision", "1234567.89", 1234567, 1234567.875f, 1234567.89},
      {"not finite", std::numeric_limits<double>::infinity(), 0, std::numeric_limits<float>::infinity(),
       std::numeric_limits<double>::infinity()},
      {"too long for 64 bits", "99999999999999999999", 0, 1e20f, 1e20},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Integers truncate toward zero: "9.9" gives 9 and "-3.5元" gives -3.
    EXPECT_EQ(integerValueOf(c.value), c.integer);
    EXPECT_FLOAT_EQ(floatValueOf(c.value), c.decimal);
    EXPECT_DOUBLE_EQ(doubleValueOf(c.value), c.wide);
  }
}

// A text is asked only of scalars: null and lists give "". Lists keep only their maps, or give one
// text per element.
TEST(ReplyValuesTest, TextsAndListsIgnoreWhatIsNotOfTheirKind) {
  EXPECT_EQ(textOf("a"), "a");
  EXPECT_EQ(textOf(12), "12");
  EXPECT_EQ(textOf(QVariant::fromValue(nullptr)), "");
  EXPECT_EQ(textOf(QVariantList{"a"}), "");
  const QVariantList list{QVariantMap{{"k", "1"}}, "text", QVariant::fromValue(nullptr),
                          QVariantMap{{"k", "2"}}};
  EXPECT_EQ(mapsIn(list), (QList<QVariantMap>{{{"k", "1"}}, {{"k", "2"}}}));
  EXPECT_EQ(mapEntriesIn(list), (QVariantList{list[0], list[3]}));
  // Four elements give four texts, with "" for the maps and the null.
  EXPECT_EQ(textsIn(list), (QStringList{"", "text", "", ""}));
  // mapsIn of a single map, rather than a list, finds nothing.
  EXPECT_TRUE(mapsIn(QVariantMap{{"k", "1"}}).isEmpty());
  EXPECT_TRUE(isNothing(QVariant()));
  EXPECT_TRUE(isNothing(QVariant::fromValue(nullptr)));
  EXPECT_FALSE(isNothing(""));
}

// A missing key and JSON null both count as nothing, but only JSON null passes isJsonNull.
TEST(ReplyValuesTest, JsonNullIsNothingButAbsentIsNotJsonNull) {
  const QVariantMap reply =
      QJsonDocument::fromJson(R"({"none": null, "empty": "", "zero": 0})").toVariant().toMap();
  EXPECT_TRUE(isJsonNull(reply.value("none")));
  EXPECT_TRUE(isNothing(reply.value("none")));
  for (const char *key : {"absent", "empty", "zero"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(isJsonNull(reply.value(key)));
  }
  EXPECT_TRUE(isNothing(reply.value("absent")));
}

// The text comes back unchanged, including the upper-case scheme, only when it is http or https
// with a host. Relative paths, other schemes, non-texts and lists give "".
TEST(ReplyValuesTest, OnlyTheTextOfAnHttpOrHttpsAddressWithAHostIsAWebAddress) {
  const struct {
    QVariant value;
    QString address;  // "" when it is none
  } cases[] = {
      {"http://127.0.0.1:8642/qlmapp_web/admin/index.html",
       "http://127.0.0.1:8642/qlmapp_web/admin/index.html"},
      {"HTTPS://admin.example.cn/a?b=c", "HTTPS://admin.example.cn/a?b=c"},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"ftp://example.cn/x", ""},
      {"http://", ""},
      {"/qlmapp_web/admin/index.html", ""},
      {"", ""},
      {QVariant::fromValue(nullptr), ""},
      {QVariant(), ""},
      {42, ""},
      {QVariantList{"http://example.cn/"}, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value.toString().toStdString());
    EXPECT_EQ(webAddressOf(c.value), c.address);
  }
}

}  // namespace
