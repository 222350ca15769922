#pragma once

#include <QString>
#include <optional>

#include "protocol/DbSqlite.h"

// The provinces of the region database "log.sqlite" (table "Pro_Log").
// Queries give nothing when the database cannot be opened.
class ProLog {
 public:
  static bool addProLog_ProStr(const QString &proCode, const QString &proStr);
  // Every row as [Pro_code, Pro_str].
  static std::optional<DbRows> queryAllProLog();
  // [Pro_str] of the province with that code.
  static std::optional<DbRows> queryProLogWithPro_code(const QString &proCode);
  // Drops the table if it is there and creates it empty.
  static bool dbCheck();
};
