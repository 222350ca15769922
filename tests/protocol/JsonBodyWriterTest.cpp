/*
 * Checks that message::bodyText and JsonBodyWriter::append give text identical to QJsonDocument's
 * indented output for bodies Qt can write, including a QVariantHash body and the body inside a
 * full envelope. Bodies holding a value the writer refuses must make bodyText return "null", and
 * must make append return false with its target string unchanged. The reference text always comes
 * from qtIndentedJson, so any difference in escaping, number formatting or key order shows up as a
 * plain string mismatch.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QVariantHash>
#include <cmath>
#include <limits>
#include <vector>

#include "protocol/JsonBodyWriter.h"
#include "protocol/message.h"
#include "tests/support/JsonNull.h"

// The body writer replaced QJsonDocument on the send path for speed; its text
// must stay exactly what QJsonDocument writes for every body Qt writes as it
// was meant. Where Qt would write another value instead (null for a
// non-finite number, the text form of a date or of raw bytes), ours refuses
// and the body goes out as null.

namespace {


// Reference output: the map goes through QJsonObject and is written Indented, so the expected text
// has the four-space indentation and trailing newline that bodyText must match byte for byte.
QString qtIndentedJson(const QVariantMap &body) {
  return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Indented));
}

// The name goes to SCOPED_TRACE, so a failure names the body that broke.
struct BodyCase {
  const char *name;
  QVariantMap body;
};

std::vector<BodyCase> writableBodies() {
  // Unpaired UTF-16 surrogate halves are used in values and as a key; the writer must give
  // whatever text Qt gives for them rather than refuse them.
  const QString loneHigh(QChar(char16_t(0xd83d)));
  const QString loneLow(QChar(char16_t(0xde00)));
  return {
      {"empty", {}},
      {"request body",
       {{"@class", "com.tkrz.app.mapp.model.req.c0003Request"},
        {"expand", ""},
        {"userCode", jsonNull()},
        {"productName", QStringLiteral("华为 畅享 60X 全网通")},
        {"count", 3},
        {"onSale", true},
        {"tags", QStringList{"5G", QStringLiteral("新品")}}}},
      {"nesting and empty containers",
       {{"list", QVariantList{QVariantMap{}, QVariantList{}, QVariantList{1, QVariantList{2}}, jsonNull()}},
        {"map", QVariantMap{{"inner", QVariantMap{{"deeper", QVariantMap{}}}}}},
        {"strings", QStringList{}}}},
      {"escapes",
       {{"quotes \" and \\ backslash", "tab\there\nnew line\rcarriage\bback\fform"},
        {"controls", QString("\x01\x1f") + QChar(char16_t(0)) + "\x7f"},
        {"slash", "a/b</script>"}}},
      {"surrogates",
       {{"pair", QStringLiteral("😀 ok")},
        {"lone high", "a" + loneHigh + "b"},
        {"lone low", loneLow + "x"},
        {"high at end", "x" + loneHigh},
        {"reversed", loneLow + loneHigh},
        {loneHigh, "lone surrogate key"}}},
      {"key order beyond ASCII",
       {{"b", 1},
        {"B", 2},
        {QStringLiteral("é"), 3},
        {QStringLiteral("中"), 4},
        {QStringLiteral("😀"), 5},
        {QStringLiteral("\uff21"), 6},
        {"", 7}}},
      {"integers",
       {{"int min", std::numeric_limits<int>::min()},
        {"uint max", std::numeric_limits<uint>::max()},
        {"long long min", std::numeric_limits<qlonglong>::min()},
        {"long long max", std::numeric_limits<qlonglong>::max()},
        {"unsigned in range", qulonglong(42)},
        {"unsigned beyond signed", std::numeric_limits<qulonglong>::max()}}},
      {"doubles",
       {{"zero", 0.0},
        {"negative zero", -0.0},
        {"tenth", 0.1},
        {"integral", 3.0},
        {"large integral", 1e15},
        {"whole, written short as a double", 1.5e15},
        {"2^53", 9007199254740992.0},
        {"above 2^53", 9007199254740994.0},
        {"-2^53", -9007199254740992.0},
        {"below -2^53", -9007199254740994.0},
        {"2^63", 9223372036854775808.0},
        {"negative whole", -4096.0},
        {"huge", 1e21},
        {"tiny", 1e-7},
        {"fraction", 123456789.125},
        {"max", std::numeric_limits<double>::max()},
        {"denormal", std::numeric_limits<double>::denorm_min()},
        {"float tenth", 0.1f},
        {"float large", 3.4e38f},
        {"float whole", 1.5e15f}}},
      {"missing values at any depth",
       {{"top", QVariant()},
        {"expand", QVariantMap{{"kept", "1"}, {"missing", QVariant()}}},
        {"list", QVariantList{1, QVariant(), QVariantList{QVariant()}}}}},
      {"hashes, in the order of a map",
       {{"hash",
         QVariantHash{{"b", 1}, {"B", 2}, {QStringLiteral("中"), 3}, {QStringLiteral("😀"), 4}, {"", 5}}},
        {"nested", QVariantMap{{"inner", QVariantHash{{"z", QVariantHash{{"y", QVariant()}}}, {"a", true}}}}},
        {"in a list", QVariantList{QVariantHash{}, QVariantHash{{"k", "v"}}}}}},
  };
}

}  // namespace

// EXPECT_EQ rather than ASSERT_EQ lets every failing case report within one test.
TEST(JsonBodyWriterTest, WritesWhatQJsonDocumentWrites) {
  for (const BodyCase &bodyCase : writableBodies()) {
    SCOPED_TRACE(bodyCase.name);
    EXPECT_EQ(message::bodyText(bodyCase.body), qtIndentedJson(bodyCase.body));
  }
}

// A QVariantHash has no defined iteration order, so matching QJsonObject's sorted output means the
// writer orders hash keys as it would a map's.
TEST(JsonBodyWriterTest, HashBodyIsWrittenLikeAMap) {
  const QVariantHash body{{"@class", "com.tkrz.app.mapp.model.req.QM0026Request"},
                          {"payInfo", QVariantHash{{"payType", "2"}, {"bankNo", QVariant()}}},
                          {"deliveryType", "1"}};
  const QString expected =
      QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantHash(body)).toJson(QJsonDocument::Indented));
  EXPECT_EQ(message::bodyText(body), expected);
  // Because text starts out non-empty, the check shows that append adds after existing text
  // instead of replacing it.
  QString text = QStringLiteral("before");
  EXPECT_TRUE(JsonBodyWriter::append(text, QVariant(body)));
  EXPECT_EQ(text, "before" + expected);
}

// The envelope is compact, while the body embedded in it is indented. The expected text is rebuilt
// from the fixed outer prefix, getJSONHeader's text, Qt's indented body and a closing brace.
TEST(JsonBodyWriterTest, EnvelopeCarriesTheSameBody) {
  struct LargeBody : message {
    QString getRequest() override {
      QVariantList products;
      // There are 2000 entries with non-ASCII names and fractional prices (599.5, 600.5, …), which
      // makes a long body of mixed content.
      for (int i = 0; i < 2000; ++i) {
        products.append(QVariantMap{{"productId", QStringLiteral("P%1").arg(i)},
                                    {"productName", QStringLiteral("荣耀 Play 8T 大电池 %1").arg(i)},
                                    {"price", 599.5 + i}});
      }
      // The body is kept in a member so the expected text is built from the very map that was
      // sent.
      body = QVariantMap{{"@class", "com.tkrz.app.mapp.model.req.c0003Request"}, {"productList", products}};
      return getRequestJSONFromHeader_withBody({{"bizCode", "c0003"}}, body);
    }
    QVariantMap body;
  } request;
  const QString envelope = request.getRequest();
  const QString expected =
      QStringLiteral(R"({"@class":"com.tkrz.app.mapp.model.KVCDatapackage","header":{)") +
      request.getJSONHeader({{"bizCode", "c0003"}}) + QStringLiteral(R"(},"body":)") +
      qtIndentedJson(request.body) + QLatin1Char('}');
  EXPECT_EQ(envelope, expected);
}

// Each value is one Qt would write as something else (NaN and infinity as null, a date or bytes as
// text) or could not write at all (a QObject pointer). The same refusal must happen at any depth,
// inside lists, hashes and nested maps.
TEST(JsonBodyWriterTest, ValueItCannotWriteLeavesTheTextAsItWas) {
  QObject object;
  const struct {
    const char *name;
    QVariant value;
  } cases[] = {
      {"not a number", std::nan("")},
      {"infinity deep in a list", QVariantList{1, QVariantList{std::numeric_limits<double>::infinity()}}},
      {"float infinity", std::numeric_limits<float>::infinity()},
      {"infinity in a hash", QVariantHash{{"a", -std::numeric_limits<double>::infinity()}}},
      {"date", QDateTime::currentDateTimeUtc()},
      {"bytes", QByteArray("raw")},
      {"object pointer", QVariant::fromValue(&object)},
      {"in a nested map after good members", QVariantMap{{"a", "fine"}, {"z", QByteArray("raw")}}},
  };
  for (const auto &[name, value] : cases) {
    SCOPED_TRACE(name);
    // "bad" sorts before "good", so the refusal is met first here; the nested-map case covers a
    // refusal met after "a" has already been written, which append must still leave out of text.
    const QVariantMap body{{"good", "value"}, {"bad", value}};
    EXPECT_EQ(message::bodyText(body), "null");
    QString text = QStringLiteral("before");
    EXPECT_FALSE(JsonBodyWriter::append(text, body));
    EXPECT_EQ(text, "before");
  }
}
