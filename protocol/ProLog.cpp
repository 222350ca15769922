/*
 * Each method runs one statement through RegionTable, which opens its own wrapper of the region
 * database per call; codes and texts are bound as parameters, never spliced into the SQL.
 */
#include "protocol/ProLog.h"

#include "protocol/RegionTable.h"

bool ProLog::addProLog_ProStr(const QString &proCode, const QString &proStr) {
  return RegionTable::execute(QStringLiteral("insert into Pro_Log(Pro_code,Pro_str) values(?,?)"),
                              {proCode, proStr});
}

std::optional<DbRows> ProLog::queryAllProLog() {
  // The 2 tells the query how many columns each row carries, matching the two selected.
  return RegionTable::query(QStringLiteral("select Pro_code,Pro_str from Pro_Log"), 2);
}

std::optional<DbRows> ProLog::queryProLogWithPro_code(const QString &proCode) {
  return RegionTable::query(QStringLiteral("select Pro_str from Pro_Log where Pro_code=?"), 1, {proCode});
}

bool ProLog::dbCheck() {
  return RegionTable::recreate(
      QStringLiteral("Pro_Log"),
      QStringLiteral("create table Pro_Log(Pro_code text(1000),Pro_str text(1000))"));
}
