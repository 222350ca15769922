/*
 * Runs single SQLite statements against one file in Documents, opening a connection before each
 * and closing it after. Every open first calls readyDabase, which copies the shipped file in on
 * first use. prepare binds all parameters as text, and query_columns and execute_params step the
 * statement, finalize it and close before returning.
 */
#include "protocol/DbSqlite.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/Log.h"
#include "platform/Paths.h"

namespace {

// Binds every parameter as text, 1 to n, copied by SQLite.
int dbSqliteBind(sqlite3_stmt *statement, const QStringList &params) {
  // Placeholders are numbered from 1, so parameter i binds to i + 1; the first failing bind stops
  // the loop and its code is returned, and an empty list binds nothing.
  for (qsizetype i = 0; i < params.size(); ++i) {
    const QByteArray text = params.at(i).toUtf8();
    // SQLITE_TRANSIENT makes SQLite keep its own copy, since text is freed at the end of each
    // pass.
    const int result = sqlite3_bind_text(statement, static_cast<int>(i + 1), text.constData(),
                                         static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (result != SQLITE_OK) return result;
  }
  return SQLITE_OK;
}

QString dbSqliteColumn(sqlite3_stmt *statement, int column) {
  if (column >= sqlite3_column_count(statement)) return QString(QLatin1String(""));
  const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
  if (text == nullptr) return QString(QLatin1String(""));
  // The byte count is read after the text, so it is the length of the UTF-8 form just fetched.
  return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

}  // namespace

DbSqlite::DbSqlite(const QString &dbName) : dbname_(dbName) {}

QString DbSqlite::getPath() {
  path_ = Paths::inDocuments(dbname_);
  return path_;
}

void DbSqlite::readyDabase() {
  getPath();
  // An existing file is kept as it is; the shipped copy only fills a missing one.
  if (QFileInfo::exists(path_)) return;
  const QString source = QStringLiteral(":/") + dbname_;
  QFile shipped(source);
  QSaveFile copy(path_);
  // Each step runs only if the one before it succeeded, and commit is what moves the finished copy
  // to path_.
  const bool copied = !dbname_.isEmpty() && shipped.open(QIODevice::ReadOnly) &&
                      copy.open(QIODevice::WriteOnly) && copy.write(shipped.readAll()) == shipped.size() &&
                      copy.commit();
  if (!copied) {
    copy.cancelWriting();
    Log::info(QStringLiteral("db error:%1").arg(source));
    return;
  }
  // The database is written to later, whatever the permissions of its source.
  QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

bool DbSqlite::open(const QString &statement) {
  readyDabase();
  const QByteArray file = QFile::encodeName(path_);
  // Without SQLITE_OPEN_CREATE, a file the copy failed to supply shows up here as an open error.
  const int result = sqlite3_open_v2(file.constData(), &database, SQLITE_OPEN_READWRITE, nullptr);
  if (result == SQLITE_OK) return true;
  Log::info(QStringLiteral("%1 sqlite3_open error").arg(statement));
  // SQLite may hand back a connection even when opening fails, and that connection must still be
  // closed.
  close();
  return false;
}

void DbSqlite::close() {
  sqlite3_close(database);
  database = nullptr;
}

sqlite3_stmt *DbSqlite::prepare(const QString &statement, const QStringList &params, bool logResultCode) {
  sqlite3_stmt *prepared = nullptr;
  const QByteArray text = statement.toUtf8();
  if (const int result =
          sqlite3_prepare_v2(database, text.constData(), static_cast<int>(text.size()), &prepared, nullptr);
      result != SQLITE_OK) {
    Log::info(
        logResultCode
            ? QStringLiteral("%1 sqlite3_prepare_v2 error,ret=%2").arg(statement, QString::number(result))
            : QStringLiteral("%1 sqlite3_prepare_v2 error").arg(statement));
  } else if (const int bound = dbSqliteBind(prepared, params); bound != SQLITE_OK) {
    Log::info(QStringLiteral("%1 sqlite3_bind_text error,ret=%2").arg(statement, QString::number(bound)));
  } else {
    return prepared;
  }
  // Also reached when preparing failed and prepared is still null, which sqlite3_finalize accepts.
  sqlite3_finalize(prepared);
  return nullptr;
}

std::optional<DbRows> DbSqlite::query_columns(const QString &statement, int columns,
                                              const QStringList &params) {
  if (!open(statement)) return std::nullopt;
  DbRows rows;
  // A statement that does not prepare or bind leaves rows empty, so the caller gets an empty list
  // rather than nothing.
  if (sqlite3_stmt *prepared = prepare(statement, params, false)) {
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(prepared)) == SQLITE_ROW) {
      QStringList row;
      // With columns = 3 on "select a,b", each row reads [a, b, ""].
      for (int column = 0; column < columns; ++column) row.append(dbSqliteColumn(prepared, column));
      rows.append(row);
    }
    if (result != SQLITE_DONE) {
      // Rows read before a failing step are not the statement's whole answer.
      Log::info(QStringLiteral("%1 sqlite3_step error").arg(statement));
      rows.clear();
    }
    sqlite3_finalize(prepared);
  }
  close();
  return rows;
}

bool DbSqlite::execute_params(const QString &statement, const QStringList &params) {
  if (!open(statement)) return false;
  bool done = false;
  if (sqlite3_stmt *prepared = prepare(statement, params, true)) {
    const int stepped = sqlite3_step(prepared);
    // SQLITE_ROW counts as success, so a statement that returns rows is run only to its first row.
    done = stepped == SQLITE_DONE || stepped == SQLITE_ROW;
    if (!done) Log::info(QStringLiteral("%1 sqlite3_step error").arg(statement));
    sqlite3_finalize(prepared);
  }
  close();
  return done;
}

bool DbSqlite::hasTableByName(const QString &name) {
  const std::optional<DbRows> rows = query_columns(
      QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"), 1, {name});
  // count(*) yields one row, "1" when the table is there and "0" when it is not; a database that
  // cannot be opened also reads as false.
  return rows && rows->size() == 1 && rows->first().value(0) == QLatin1String("1");
}
