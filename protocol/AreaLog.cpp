/*
 * Stores and looks up rows of the Area_Log table through RegionTable, one parameterised statement
 * per call; dbCheck hands RegionTable::recreate the table's name and create statement.
 */
#include "protocol/AreaLog.h"

#include "protocol/RegionTable.h"

bool AreaLog::addAreaLog_Area_AreaStr(const QString &cityCode, const QString &areaCode,
                                      const QString &areaStr) {
  // Parameters are bound in the column list's order, area code first, so the city and area
  // arguments change places here.
  return RegionTable::execute(
      QStringLiteral("insert into Area_Log(Area_code,city_code,Area_str) values(?,?,?)"),
      {areaCode, cityCode, areaStr});
}

std::optional<DbRows> AreaLog::queryWorkLogWithArea_code(const QString &cityCode) {
  return RegionTable::query(QStringLiteral("select Area_code,Area_str from Area_Log where city_code=?"), 2,
                            {cityCode});
}

std::optional<DbRows> AreaLog::queryWorkLogWithArea_code1(const QString &areaCode) {
  return RegionTable::query(QStringLiteral("select Area_str from Area_Log where Area_code=?"), 1, {areaCode});
}

bool AreaLog::dbCheck() {
  return RegionTable::recreate(
      QStringLiteral("Area_Log"),
      QStringLiteral("create table Area_Log(Area_code text(1000),city_code text(1000),Area_str text(1000))"));
}
