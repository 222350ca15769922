/*
 * Stores and looks up rows of the City_Log table through RegionTable: one insert, a lookup by
 * province and one by city, each a single parameterised statement; dbCheck hands
 * RegionTable::recreate the table's name and create statement.
 */
#include "protocol/CityLog.h"

#include "protocol/RegionTable.h"

bool CityLog::addCityLog_City_CityStr(const QString &provinceCode, const QString &cityCode,
                                      const QString &cityStr) {
  // Bound in the column list's order, city code first, so the province and city arguments change
  // places here.
  return RegionTable::execute(
      QStringLiteral("insert into City_Log(city_code,province_code,city_str) values(?,?,?)"),
      {cityCode, provinceCode, cityStr});
}

std::optional<DbRows> CityLog::queryWorkLogWithProvince_code(const QString &provinceCode) {
  return RegionTable::query(QStringLiteral("select city_code,city_str from City_Log where province_code=?"),
                            2, {provinceCode});
}

std::optional<DbRows> CityLog::queryWorkLogWithCity_code(const QString &cityCode) {
  return RegionTable::query(QStringLiteral("select city_str from City_Log where city_code=?"), 1, {cityCode});
}

bool CityLog::dbCheck() {
  return RegionTable::recreate(
      QStringLiteral("City_Log"),
      QStringLiteral(
          "create table City_Log(city_code text(1000),province_code text(1000),city_str text(1000))"));
}
