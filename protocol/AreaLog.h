#pragma once

#include <QString>
#include <optional>

#include "protocol/DbSqlite.h"

// The areas of the region database "log.sqlite" (table "Area_Log").
class AreaLog {
 public:
  static bool addAreaLog_Area_AreaStr(const QString &cityCode, const QString &areaCode,
                                      const QString &areaStr);
  // [Area_code, Area_str] of the areas of that city.
  static std::optional<DbRows> queryWorkLogWithArea_code(const QString &cityCode);
  // [Area_str] of the area with that code.
  static std::optional<DbRows> queryWorkLogWithArea_code1(const QString &areaCode);
  static bool dbCheck();
};
