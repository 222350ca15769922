#pragma once

#include <QString>
#include <optional>

#include "protocol/DbSqlite.h"

// The cities of the region database "log.sqlite" (table "City_Log").
class CityLog {
 public:
  static bool addCityLog_City_CityStr(const QString &provinceCode, const QString &cityCode,
                                      const QString &cityStr);
  // [city_code, city_str] of the cities of that province.
  static std::optional<DbRows> queryWorkLogWithProvince_code(const QString &provinceCode);
  // [city_str] of the city with that code.
  static std::optional<DbRows> queryWorkLogWithCity_code(const QString &cityCode);
  static bool dbCheck();
};
