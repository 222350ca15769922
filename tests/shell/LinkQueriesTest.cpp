/*
 * Checks three LinkQueries parsers. Each one turns the query text of a link into a map from names
 * to string values. Each test passes a parser and a table of cases to expectQueries, which runs
 * the cases in order with each case's name as the trace, so a failure reports which case broke.
 * The cases fix how a share address and a trailing return address are cut out whole, along with
 * their own ampersands and question marks, before the rest is split into pairs.
 */
#include <gtest/gtest.h>

#include <QVariantMap>
#include <functional>

#include "shell/LinkQueries.h"

namespace {

// One table row. The name only labels failures, and expected is compared with the whole parsed
// map, so one missing or extra key fails the case.
struct QueryCase {
  const char *name;
  QString query;
  QVariantMap expected;
};

// read is any function from query text to a map, so the same checks serve all three parsers.
void expectQueries(const std::function<QVariantMap(const QString &)> &read,
                   const std::vector<QueryCase> &cases) {
  for (const QueryCase &c : cases) {
    SCOPED_TRACE(c.name);
    const QVariantMap pairs = read(c.query);
    EXPECT_EQ(pairs, c.expected);
    // Each value must also carry the QString type, not only compare equal to the expected text. An
    // empty map passes this loop with nothing to check.
    for (const QVariant &value : pairs) EXPECT_EQ(value.typeId(), QMetaType::QString);
  }
}

}  // namespace

// The first text "return" ends the share address, and the value starts one character after that
// marker. In the return.html case, the address loses the slash before the marker and the return
// value begins after the dot. Pairs before the share address are applied last, so a leading return
// overrides the later one. Without a share address, each piece is split at its equals signs and
// pieces with none are dropped.
TEST(LinkQueriesTest, ProductShareQuery) {
  expectQueries(
      LinkQueries::productShareQuery,
      {
          {"pairs, share address and return",
           "name=A&shareurl=U&return=R",
           {{"name", "A"}, {"shareurl", "U"}, {"return", "R"}}},
          {"no return: the share address goes too", "name=A&shareurl=U", {{"name", "A"}}},
          {"the whole layout",
           "name=手机&img=http://i/p.png&oldprice=2999&saleprice=1999&charges=0&desc=D&userid=U1&showtype=1"
           "&shareurl=http://s/p?x=1&y=2&return=http://r/?a=b&c=d",
           {{"name", "手机"},
            {"img", "http://i/p.png"},
            {"oldprice", "2999"},
            {"saleprice", "1999"},
            {"charges", "0"},
            {"desc", "D"},
            {"userid", "U1"},
            {"showtype", "1"},
            {"shareurl", "http://s/p?x=1&y=2"},
            {"return", "http://r/?a=b&c=d"}}},
          {"share address first", "shareurl=U&return=R", {{"shareurl", "U"}, {"return", "R"}}},
          {"a leading pair replaces the address",
           "return=X&shareurl=U&return=R",
           {{"shareurl", "U"}, {"return", "X"}}},
          {"the first return, even inside the share address",
           "shareurl=http://s/return.html&return=R",
           {{"shareurl", "http://s"}, {"return", "html&return=R"}}},
          {"no share address: the whole query, values up to the next =",
           "name=A&flag&return=http://r/?a=b",
           {{"name", "A"}, {"return", "http://r/?a"}}},
          {"empty", "", {}},
          {"marker at the very end", "name=A&shareurl", {{"name", "A"}}},
      });
}

// Pairs before the first "return" text are split on ampersands and equals signs, and pieces
// without one are dropped. The rest, one character past the marker, is the return value. For
// page=myreturns&return=R, the marker is found inside myreturns, so page keeps only m and return
// gets &return=R.
TEST(LinkQueriesTest, KeyModeQuery) {
  expectQueries(LinkQueries::keyModeQuery,
                {
                    {"pairs and return",
                     "session_id=S1&userid=U&return=http://r/back?a=1&b=2",
                     {{"session_id", "S1"}, {"userid", "U"}, {"return", "http://r/back?a=1&b=2"}}},
                    {"no return", "session_id=S1", {{"session_id", "S1"}}},
                    {"return first", "return=http://r/", {{"return", "http://r/"}}},
                    {"the first return, even inside a value",
                     "page=myreturns&return=R",
                     {{"page", "m"}, {"return", "&return=R"}}},
                    {"pieces without =", "a&session_id=S1&&b", {{"session_id", "S1"}}},
                    {"empty", "", {}},
                });
}

// Only the pairs between the image marker and the return are read as image pairs. Leading pairs
// are applied after them, so code=LEAD replaces code=MID. Without a return, the image pairs run to
// the end and the share address is left out. Without an image, only the leading pairs remain.
TEST(LinkQueriesTest, FansShareQuery) {
  expectQueries(LinkQueries::fansShareQuery,
                {
                    {"the whole layout",
                     "fans=10&fansmoney=5&subfans=2&subfansmoney=1&total=6&code=C&shareurl=http://s/f?id=1"
                     "&shareimg=http://i/a.png&sharetitle=T&sharecontent=Hi&fanspercent=50&subfanspercent=10"
                     "&return=http://r/",
                     {{"fans", "10"},
                      {"fansmoney", "5"},
                      {"subfans", "2"},
                      {"subfansmoney", "1"},
                      {"total", "6"},
                      {"code", "C"},
                      {"shareurl", "http://s/f?id=1"},
                      {"shareimg", "http://i/a.png"},
                      {"sharetitle", "T"},
                      {"sharecontent", "Hi"},
                      {"fanspercent", "50"},
                      {"subfanspercent", "10"},
                      {"return", "http://r/"}}},
                    {"leading pairs replace the image pairs",
                     "code=LEAD&shareurl=U&shareimg=I&code=MID&return=R",
                     {{"code", "LEAD"}, {"shareurl", "U"}, {"shareimg", "I"}, {"return", "R"}}},
                    {"no return: the image pairs run to the end, no addresses",
                     "fans=1&shareurl=U&shareimg=I&sharecontent=C",
                     {{"fans", "1"}, {"shareimg", "I"}, {"sharecontent", "C"}}},
                    {"no image: no addresses", "fans=1&shareurl=U&return=R", {{"fans", "1"}}},
                    {"a return before the image ends no image pairs",
                     "shareurl=http://s/return&shareimg=I&return=R",
                     {{"shareurl", "http://s/return"}, {"shareimg", "I"}, {"return", "shareimg=I&return=R"}}},
                    {"no share address", "fans=1&code=C", {{"fans", "1"}, {"code", "C"}}},
                    {"empty", "", {}},
                });
}
