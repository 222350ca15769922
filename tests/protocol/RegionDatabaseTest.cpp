/*
 * Tests the region database, a SQLite file named log.sqlite that the first query copies from a
 * shipped file into the Documents folder. The file holds three tables, Pro_Log, City_Log and
 * Area_Log, reached through ProLog, CityLog and AreaLog or directly through DbSqlite. Tests
 * compare the shipped rows with the replies devserver::AreaReplies gives. They check how a failed
 * open differs from a failed statement: std::nullopt against an empty DbRows, each with its log
 * line. They also show that codes are bound as values. The first and last tests assert that
 * Documents holds no copy yet, so they depend on starting from an empty data folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <functional>

#include "devserver/AreaReplies.h"
#include "platform/Paths.h"
#include "protocol/AreaLog.h"
#include "protocol/CityLog.h"
#include "protocol/DbSqlite.h"
#include "protocol/ProLog.h"
#include "tests/support/LogCapture.h"

namespace {

// DbSqlite resolves this name under Paths::inDocuments, as the second test shows for another name.
const QString kRegionDb = QStringLiteral("log.sqlite");

// Lets expectations read as tables: each inner list is one row of column texts, compared in order.
DbRows regionRows(std::initializer_list<QStringList> rows) { return DbRows(rows); }

// {"areaCode", "areaName"} entries of the stand-in server as rows of [code, name].
DbRows regionStandInRows(const QJsonArray &entries) {
  DbRows rows;
  // The array order is kept, so an equality check against these rows also checks the order in
  // which the queries return them.
  for (const QJsonValue &entry : entries)
    rows.append({entry[QStringLiteral("areaCode")].toString(), entry[QStringLiteral("areaName")].toString()});
  return rows;
}

}  // namespace

// The first region query performs the copy, and the rows it returns must already be the shipped
// ones.
TEST(RegionDatabaseTest, FirstUseCopiesTheShippedRegionsOfTheStandInServerAndTheCopyStaysWritable) {
  const QString file = Paths::inDocuments(kRegionDb);
  // Without this, a copy left by an earlier run could pass the test without the first-use copy
  // ever happening.
  ASSERT_FALSE(QFileInfo::exists(file));

  // The shipped file holds exactly one province, given as [code, name].
  EXPECT_EQ(ProLog::queryAllProLog(), regionRows({{"350000", "福建省"}}));
  // The inserts at the end of this test need a writable copy.
  ASSERT_TRUE(QFileInfo(file).isWritable());

  // The province query must return [city code, city name] in the same order the server reply lists
  // them.
  const DbRows cities = regionStandInRows(devserver::AreaReplies::cities());
  // An empty reply would let the loop below pass without checking anything.
  ASSERT_FALSE(cities.isEmpty());
  EXPECT_EQ(CityLog::queryWorkLogWithProvince_code(QStringLiteral("350000")), cities);
  for (const QStringList &city : cities) {
    SCOPED_TRACE(city.join(' ').toStdString());
    // Looked up by city code, a city gives a single column holding its name.
    EXPECT_EQ(CityLog::queryWorkLogWithCity_code(city[0]), regionRows({{city[1]}}));
    const DbRows areas = regionStandInRows(devserver::AreaReplies::counties(city[0]));
    ASSERT_FALSE(areas.isEmpty());
    // queryWorkLogWithArea_code takes a city code and lists that city's areas as [code, name];
    // queryWorkLogWithArea_code1 takes an area code and gives only the name.
    EXPECT_EQ(AreaLog::queryWorkLogWithArea_code(city[0]), areas);
    for (const QStringList &area : areas)
      EXPECT_EQ(AreaLog::queryWorkLogWithArea_code1(area[0]), regionRows({{area[1]}}));
  }

  // The copy takes rows like any database.
  EXPECT_TRUE(ProLog::addProLog_ProStr(QStringLiteral("440000"), QStringLiteral("广东省")));
  // The added province is read back by code as a single name column.
  EXPECT_EQ(ProLog::queryProLogWithPro_code(QStringLiteral("440000")), regionRows({{"广东省"}}));
  // The shipped province plus the one just added gives 2 rows.
  EXPECT_EQ(ProLog::queryAllProLog()->size(), 2);
}

// With no shipped file to copy, every call fails at open and no empty database is left behind.
TEST(RegionDatabaseTest, ANameWithNoShippedFileLeavesNoFileAndAnswersNothing) {
  LogCapture log;
  DbSqlite db(QStringLiteral("nowhere.sqlite"));
  // std::nullopt means the database could not be opened, unlike an empty DbRows, which means a
  // statement ran or failed after opening.
  EXPECT_EQ(db.query_columns(QStringLiteral("select 1"), 1), std::nullopt);
  EXPECT_FALSE(db.execute_params(QStringLiteral("create table T(a text)")));
  EXPECT_FALSE(db.hasTableByName(QStringLiteral("T")));
  EXPECT_EQ(db.dbname(), QStringLiteral("nowhere.sqlite"));
  EXPECT_EQ(db.path(), Paths::inDocuments(QStringLiteral("nowhere.sqlite")));
  EXPECT_FALSE(QFileInfo::exists(db.path()));
  // The full log is printed on failure so the actual wording can be seen.
  EXPECT_TRUE(log.lines.contains(QStringLiteral("db error::/nowhere.sqlite")))
      << log.lines.join('\n').toStdString();
  // The query and the execute each log an open failure under their own statement text.
  EXPECT_TRUE(log.lines.contains(QStringLiteral("select 1 sqlite3_open error")));
  EXPECT_TRUE(log.lines.contains(QStringLiteral("create table T(a text) sqlite3_open error")));
}

// Once the database is open, failures give false or an empty DbRows, and each logs exactly one
// line naming the sqlite3 step that failed.
TEST(RegionDatabaseTest, AFailingStatementAnswersNoOrAnEmptyListAndLogsWhy) {
  DbSqlite db(kRegionDb);
  // The not-null column is what makes the third case fail at step rather than at prepare.
  ASSERT_TRUE(db.execute_params(QStringLiteral("create table Strict(a text not null)")));
  const struct {
    const char *statement;
    QStringList params;
    const char *logLine;
  } cases[] = {
      {"insert into Nowhere(a) values(?)",
       {"x"},
       "insert into Nowhere(a) values(?) sqlite3_prepare_v2 error,ret=1"},
      {"insert into Strict(a) values(?)",
       {"x", "y"},
       "insert into Strict(a) values(?) sqlite3_bind_text error,ret=25"},
      {"insert into Strict(a) values(NULL)", {}, "insert into Strict(a) values(NULL) sqlite3_step error"},
      {"select %1 from Strict", {}, "select %1 from Strict sqlite3_prepare_v2 error,ret=1"},
  };
  // The cases fail, in order, at prepare (unknown table), at bind (two values for one
  // placeholder), at step (NULL into a not-null column), and at prepare again because the unfilled
  // "%1" is not valid SQL.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.statement);
    // A fresh capture per case, so each case sees only its own line.
    LogCapture log;
    EXPECT_FALSE(db.execute_params(QString::fromUtf8(c.statement), c.params));
    // Comparing with a one-element list proves that a failure logs one line, not several.
    EXPECT_EQ(log.lines, QStringList{QString::fromUtf8(c.logLine)});
  }

  LogCapture log;
  EXPECT_EQ(db.query_columns(QStringLiteral("select a from Nowhere"), 1), DbRows());
  EXPECT_EQ(db.query_columns(QStringLiteral("select a from Strict where a=?"), 1, {"x", "y"}), DbRows());
  // The query path logs a prepare failure without a ret suffix but a bind failure with one.
  EXPECT_EQ(log.lines, (QStringList{"select a from Nowhere sqlite3_prepare_v2 error",
                                    "select a from Strict where a=? sqlite3_bind_text error,ret=25"}));
}

// query_columns reads as many columns as it is asked for, whatever the statement selects.
TEST(RegionDatabaseTest, ColumnsPastTheStatementsOwnReadAsEmptyTexts) {
  DbSqlite db(kRegionDb);
  const QString statement = QStringLiteral("select Pro_str from Pro_Log where Pro_code=?");
  // One real column plus two past the end gives ["福建省", "", ""].
  EXPECT_EQ(db.query_columns(statement, 3, {"350000"}), regionRows({{"福建省", "", ""}}));
  // A count of zero still yields one row per result row, with no columns in it.
  EXPECT_EQ(db.query_columns(statement, 0, {"350000"}), regionRows({{}}));
  EXPECT_EQ(db.query_columns(statement, -2, {"350000"}), regionRows({{}}));
}

// The name must match exactly: case matters, and text built from quotes matches no table.
TEST(RegionDatabaseTest, HasTableByNameMatchesOneTableExactly) {
  DbSqlite db(kRegionDb);
  const struct {
    const char *name;
    bool has;
  } cases[] = {
      {"Pro_Log", true},  {"City_Log", true}, {"Area_Log", true},      {"pro_log", false},
      {"Nowhere", false}, {"", false},        {"x' or '1'='1", false},
  };
  // The name is streamed so a failure shows which case broke.
  for (const auto &c : cases) EXPECT_EQ(db.hasTableByName(QString::fromUtf8(c.name)), c.has) << c.name;
}

namespace {

// One region table seen through its class: rows are added under a parent
// code (the province of a city, the city of an area; provinces have none).
struct RegionTableCase {
  const char *name;
  const char *table;
  // Used to show that dbCheck removes the shipped rows and, in the later test, that a dropped
  // table answers nothing.
  const char *shippedCode;  // a code the shipped file has
  // Per the calls below, this empties an existing table and creates a missing one, returning false
  // when the database cannot be opened.
  std::function<bool()> dbCheck;
  // Province rows ignore the parent.
  std::function<bool(const QString &parent, const QString &code, const QString &text)> add;
  // Gives one single-column row holding the text for a code, or an empty DbRows when nothing
  // matches.
  std::function<std::optional<DbRows>(const QString &code)> textOf;
  std::function<std::optional<DbRows>(const QString &parent)> children;  // [code, text]
  // Inserts a row with a code but no text, so the text column reads as NULL.
  const char *insertWithoutText;                                         // binds (code, parent) or (code)
  // False only for provinces: their children function lists every province, so checks by parent
  // are skipped.
  bool withParent;
};

// Built once and shared by the tests below; the lambdas give ProLog's calls the same shape as the
// city and area ones.
const std::vector<RegionTableCase> &regionTableCases() {
  static const std::vector<RegionTableCase> cases = {
      {"ProLog", "Pro_Log", "350000", ProLog::dbCheck,
       [](const QString &, const QString &code, const QString &text) {
         // The parent is dropped because provinces have none.
         return ProLog::addProLog_ProStr(code, text);
       },
       ProLog::queryProLogWithPro_code, [](const QString &) { return ProLog::queryAllProLog(); },
       "insert into Pro_Log(Pro_code) values(?)", false},
      {"CityLog", "City_Log", "350100", CityLog::dbCheck, CityLog::addCityLog_City_CityStr,
       CityLog::queryWorkLogWithCity_code, CityLog::queryWorkLogWithProvince_code,
       "insert into City_Log(city_code,province_code) values(?,?)", true},
      {"AreaLog", "Area_Log", "350102", AreaLog::dbCheck, AreaLog::addAreaLog_Area_AreaStr,
       AreaLog::queryWorkLogWithArea_code1, AreaLog::queryWorkLogWithArea_code,
       "insert into Area_Log(Area_code,city_code) values(?,?)", true},
  };
  return cases;
}

}  // namespace

// Each table gets three rows of its own after dbCheck, then rows that read as NULL, quote-bearing
// codes and an insert whose code carries statement text.
TEST(RegionDatabaseTest, EachTableAddsQueriesByCodeAndTakesCodesOnlyAsValues) {
  for (const RegionTableCase &c : regionTableCases()) {
    SCOPED_TRACE(c.name);
    // The shipped code must be present before dbCheck, otherwise the emptiness check below would
    // prove nothing.
    EXPECT_FALSE(c.textOf(QString::fromUtf8(c.shippedCode))->isEmpty());
    ASSERT_TRUE(c.dbCheck());  // empties the table
    // The result is empty rows, not nullopt: the table still exists.
    EXPECT_EQ(c.textOf(QString::fromUtf8(c.shippedCode)), DbRows());

    // A code with quotes is a value like any other.
    const QString odd = QStringLiteral("9'9\"9");
    // Two children go under P1 and one under P2, so the children queries must filter by parent.
    ASSERT_TRUE(c.add("P1", "C1", "一号"));
    ASSERT_TRUE(c.add("P1", odd, "引号"));
    ASSERT_TRUE(c.add("P2", "C3", "三号"));
    EXPECT_EQ(c.textOf("C1"), regionRows({{"一号"}}));
    EXPECT_EQ(c.textOf(odd), regionRows({{"引号"}}));
    EXPECT_EQ(c.textOf("C9"), DbRows());
    if (c.withParent) {
      // EXPECT_EQ also checks order, which here follows insertion: C1 before the quoted code.
      EXPECT_EQ(c.children("P1"), regionRows({{"C1", "一号"}, {odd, "引号"}}));
      EXPECT_EQ(c.children("P2"), regionRows({{"C3", "三号"}}));
      EXPECT_EQ(c.children("P9"), DbRows());
    }

    // A NULL text reads as "".
    DbSqlite db(QStringLiteral("log.sqlite"));
    // Values follow the placeholder order of insertWithoutText: code, then parent.
    const QStringList params = c.withParent ? QStringList{"C4", "P4"} : QStringList{"C4"};
    ASSERT_TRUE(db.execute_params(QString::fromUtf8(c.insertWithoutText), params));
    EXPECT_EQ(c.textOf("C4"), regionRows({{""}}));
    if (c.withParent) {
      EXPECT_EQ(c.children("P4"), regionRows({{"C4", ""}}));
    }

    // Codes made to rewrite a statement find nothing and change nothing.
    for (const QString &attack :
         {QStringLiteral("' OR 1=1 --"), QStringLiteral("\" OR \"1\"=\"1"), QStringLiteral("C1' OR '1'='1"),
          QStringLiteral("C1'; drop table %1; --").arg(QString::fromUtf8(c.table))}) {
      // Each string is matched as a literal code, so no row is found and no extra rows appear.
      EXPECT_EQ(c.textOf(attack), DbRows()) << attack.toStdString();
      if (c.withParent) {
        EXPECT_EQ(c.children(attack), DbRows()) << attack.toStdString();
      }
    }
    // The insert succeeds with the whole string stored as a code; the table survives, as the next
    // check shows.
    EXPECT_TRUE(c.add(QStringLiteral("P5"),
                      QStringLiteral("C5'); drop table %1; --").arg(QString::fromUtf8(c.table)), "五号"));
    EXPECT_TRUE(db.hasTableByName(QString::fromUtf8(c.table)));
    EXPECT_EQ(c.textOf("C1"), regionRows({{"一号"}}));
    // The rows are C1, the quoted code, C3, C4 and the C5 row, so the count is 5.
    EXPECT_EQ(db.query_columns(QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(c.table)), 1),
              regionRows({{"5"}}));
  }
}

// Drops each table, then shows that dbCheck recreates it with no rows and that it takes inserts
// again.
TEST(RegionDatabaseTest, DbCheckCreatesAMissingTableEmpty) {
  DbSqlite db(kRegionDb);
  for (const RegionTableCase &c : regionTableCases()) {
    SCOPED_TRACE(c.name);
    const QString table = QString::fromUtf8(c.table);
    // No parameters are needed; execute_params runs plain statements as well.
    ASSERT_TRUE(db.execute_params(QStringLiteral("drop table ") + table));
    EXPECT_FALSE(db.hasTableByName(table));
    // Against a missing table the prepare fails, and the query path turns that into an empty
    // DbRows.
    EXPECT_EQ(c.textOf(QString::fromUtf8(c.shippedCode)), DbRows());  // the statement fails
    EXPECT_TRUE(c.dbCheck());
    EXPECT_TRUE(db.hasTableByName(table));
    // Zero rows proves the table was created empty, not restored from the shipped file.
    EXPECT_EQ(db.query_columns(QStringLiteral("select count(*) from ") + table, 1), regionRows({{"0"}}));
    EXPECT_TRUE(c.add("P1", "C1", "一号"));
    EXPECT_EQ(c.textOf("C1"), regionRows({{"一号"}}));
  }
}

// A file placed where the Documents folder should be makes the copy fail; removing it lets the
// next query copy normally.
TEST(RegionDatabaseTest, AFailedCopyLeavesNoDatabaseAndALaterCopyBringsTheShippedRows) {
  // A file where the Documents folder should be: the copy cannot be written.
  const QString documents = Paths::appDataDir() + QStringLiteral("/Documents");
  // Opening for writing creates an empty file at the folder's path.
  QFile blocker(documents);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  {
    LogCapture log;
    for (const RegionTableCase &c : regionTableCases()) {
      SCOPED_TRACE(c.name);
      // std::nullopt, because the database could not be opened at all.
      EXPECT_EQ(c.textOf("C1"), std::nullopt);
      EXPECT_EQ(c.children("P1"), std::nullopt);
      EXPECT_FALSE(c.add("P1", "C1", "一号"));
      // dbCheck reports failure too, instead of creating a table somewhere else.
      EXPECT_FALSE(c.dbCheck());
    }
    EXPECT_TRUE(log.lines.contains(QStringLiteral("db error::/log.sqlite")));
  }
  // A failed copy leaves no partial file behind.
  EXPECT_FALSE(QFileInfo::exists(documents + QStringLiteral("/log.sqlite")));

  // Once the blocker is gone, a query copies again and brings the shipped province, so the earlier
  // failure is not remembered.
  ASSERT_TRUE(QFile::remove(documents));
  EXPECT_EQ(ProLog::queryAllProLog(), regionRows({{"350000", "福建省"}}));
}
