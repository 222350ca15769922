#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "protocol/DbSqlite.h"

// What the three region tables share: each operation runs one statement on
// its own wrapper of "log.sqlite", codes bound as parameters.
namespace RegionTable {

inline QString databaseName() { return QStringLiteral("log.sqlite"); }

inline std::optional<DbRows> query(const QString &statement, int columns, const QStringList &params = {}) {
  DbSqlite db(databaseName());
  return db.query_columns(statement, columns, params);
}

inline bool execute(const QString &statement, const QStringList &params = {}) {
  DbSqlite db(databaseName());
  return db.execute_params(statement, params);
}

// Drops the table if it is there, then runs its create statement.
inline bool recreate(const QString &table, const QString &createStatement) {
  return execute(QStringLiteral("drop table if exists ") + table) && execute(createStatement);
}

}  // namespace RegionTable
