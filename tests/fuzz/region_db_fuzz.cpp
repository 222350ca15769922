// Arbitrary codes and names through every lookup of the region database the
// program ships: quotes, "%" and "_", zero characters, statement text, very
// long texts, and real codes with any of these around them. Nothing may
// crash, hang or leak, and each lookup must answer exactly the rows whose
// code equals its argument, as read once from the same file beforehand:
// a code is a value, never part of a statement.
//
// Input: the first byte's bits 0-1 say how the code is made of the text (the
// rest of the input after two bytes, as UTF-8): the text, a real code and
// the text, the text and a real code, or the real code alone; bit 2 repeats
// the text to 16 KiB. The second byte picks the real code.

#include <sqlite3.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/Log.h"
#include "protocol/AreaLog.h"
#include "protocol/CityLog.h"
#include "protocol/DbSqlite.h"
#include "protocol/ProLog.h"
#include "protocol/RegionTable.h"

namespace {

// The shipped rows, column by column as each table declares them.
struct RegionRows {
  QList<QStringList> provinces;  // Pro_code, Pro_str
  QList<QStringList> cities;     // city_code, province_code, city_str
  QList<QStringList> areas;      // Area_code, city_code, Area_str
  QStringList tables;
  QStringList codes;  // every code of the three tables
};

[[noreturn]] void regionFuzzFail(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

QList<QStringList> regionReadAll(sqlite3 *db, const char *statement, int columns) {
  QList<QStringList> rows;
  sqlite3_stmt *prepared = nullptr;
  if (sqlite3_prepare_v2(db, statement, -1, &prepared, nullptr) != SQLITE_OK)
    regionFuzzFail("the shipped region database cannot be read");
  while (sqlite3_step(prepared) == SQLITE_ROW) {
    QStringList row;
    for (int column = 0; column < columns; ++column) {
      const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(prepared, column));
      row << (text == nullptr ? QString(QLatin1String(""))
                              : QString::fromUtf8(text, sqlite3_column_bytes(prepared, column)));
    }
    rows << row;
  }
  sqlite3_finalize(prepared);
  return rows;
}

const RegionRows &shipped() {
  static const RegionRows rows = [] {
    // The lookups' own first step puts the shipped file in place; it is then
    // opened once, read-only, for what the lookups should answer.
    DbSqlite db(RegionTable::databaseName());
    db.readyDabase();
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(db.path().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      regionFuzzFail("the shipped region database does not open");
    RegionRows read;
    read.provinces = regionReadAll(handle, "select Pro_code,Pro_str from Pro_Log", 2);
    read.cities = regionReadAll(handle, "select city_code,province_code,city_str from City_Log", 3);
    read.areas = regionReadAll(handle, "select Area_code,city_code,Area_str from Area_Log", 3);
    for (const QStringList &row :
         regionReadAll(handle, "select name from sqlite_master where type='table'", 1))
      read.tables << row[0];
    sqlite3_close(handle);
    if (read.provinces.isEmpty() || read.cities.isEmpty() || read.areas.isEmpty())
      regionFuzzFail("the shipped region database has no regions");
    for (const auto *table : {&read.provinces, &read.cities, &read.areas}) {
      for (const QStringList &row : *table) read.codes << row[0];
    }
    return read;
  }();
  return rows;
}

// The given columns of the rows whose column `key` equals the code.
DbRows regionExpected(const QList<QStringList> &table, int key, const QString &code, QList<int> columns) {
  DbRows rows;
  for (const QStringList &row : table) {
    if (row[key] != code) continue;
    QStringList picked;
    for (int column : columns) picked << row[column];
    rows << picked;
  }
  return rows;
}

void regionExpect(const std::optional<DbRows> &answer, const DbRows &expected, const char *lookup) {
  if (!answer) {
    std::fprintf(stderr, "%s: the database did not open\n", lookup);
    std::abort();
  }
  if (*answer != expected) {
    std::fprintf(stderr, "%s answered %lld rows, not the %lld whose code it was given\n", lookup,
                 static_cast<long long>(answer->size()), static_cast<long long>(expected.size()));
    std::abort();
  }
}

void lookUp(const QString &code) {
  const RegionRows &rows = shipped();
  regionExpect(ProLog::queryProLogWithPro_code(code), regionExpected(rows.provinces, 0, code, {1}),
               "ProLog::queryProLogWithPro_code");
  regionExpect(CityLog::queryWorkLogWithProvince_code(code), regionExpected(rows.cities, 1, code, {0, 2}),
               "CityLog::queryWorkLogWithProvince_code");
  regionExpect(CityLog::queryWorkLogWithCity_code(code), regionExpected(rows.cities, 0, code, {2}),
               "CityLog::queryWorkLogWithCity_code");
  regionExpect(AreaLog::queryWorkLogWithArea_code(code), regionExpected(rows.areas, 1, code, {0, 2}),
               "AreaLog::queryWorkLogWithArea_code");
  regionExpect(AreaLog::queryWorkLogWithArea_code1(code), regionExpected(rows.areas, 0, code, {2}),
               "AreaLog::queryWorkLogWithArea_code1");
  DbSqlite db(RegionTable::databaseName());
  if (db.hasTableByName(code) != (rows.tables.count(code) == 1)) regionFuzzFail("DbSqlite::hasTableByName");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The lookups read the database from Documents: a folder of our own.
  static QTemporaryDir home;
  qputenv("SALESAPP_HOME", home.path().toUtf8());
  Log::setSink([](const QString &) {});
  shipped();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  const int mode = bytes.isEmpty() ? 0 : static_cast<std::uint8_t>(bytes[0]);
  const QStringList &codes = shipped().codes;
  const QString real = codes.at((bytes.size() < 2 ? 0 : static_cast<std::uint8_t>(bytes[1])) % codes.size());
  QString text = QString::fromUtf8(bytes.mid(2));
  if ((mode & 4) != 0 && !text.isEmpty()) {
    while (text.size() < 16 * 1024) text += text;
  }
  switch (mode & 3) {
    case 0:
      lookUp(text);
      break;
    case 1:
      lookUp(real + text);
      break;
    case 2:
      lookUp(text + real);
      break;
    default:
      lookUp(real);
      break;
  }
  regionExpect(ProLog::queryAllProLog(), shipped().provinces, "ProLog::queryAllProLog");
  return 0;
}
