#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// Rows of a query, each with as many texts as columns were asked for.
using DbRows = QList<QStringList>;

// A thin wrapper over one SQLite file in Documents. Every call opens the file,
// runs one statement and closes it again; no connection stays open. When the
// file is missing, the copy shipped in the program's resources (":/<name>")
// is put in its place first.
class DbSqlite {
 public:
  // initWithDbName: nothing is opened yet.
  explicit DbSqlite(const QString &dbName);
  DbSqlite(const DbSqlite &) = delete;
  DbSqlite &operator=(const DbSqlite &) = delete;

  // Documents joined with the file name, kept in path().
  QString getPath();
  // Copies the shipped file into place when there is no file at path(). The
  // copy is written beside it and renamed in, writable, so a failed copy never
  // leaves an empty database behind.
  void readyDabase();

  // The rows of a statement, its parameters bound as texts in order. Nothing
  // when the database cannot be opened; an empty list when the statement does
  // not prepare, bind or run. Columns past the statement's own, NULL and empty
  // values read as "".
  std::optional<DbRows> query_columns(const QString &statement, int columns, const QStringList &params = {});
  // Runs one statement with its parameters bound as texts in order: true only
  // when it opened, prepared, bound and stepped without an error.
  bool execute_params(const QString &statement, const QStringList &params = {});
  // Whether the database has exactly one table of that name.
  bool hasTableByName(const QString &name);

  QString path() const { return path_; }
  QString dbname() const { return dbname_; }

 private:
  // Opens the existing file for reading and writing, never creating one.
  bool open(const QString &statement);
  void close();
  // The statement prepared with its parameters bound, or null after logging
  // why not (with SQLite's result code when asked).
  sqlite3_stmt *prepare(const QString &statement, const QStringList &params, bool logResultCode);

  sqlite3 *database = nullptr;
  QString path_;
  QString dbname_;
};
