// Makes the region database that the program ships from its readable SQL text:
//   make_region_database <text.sql> <out.sqlite>
// The file is written beside the output and renamed in, so a failed run leaves
// no half-made database for the build to pick up.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <text.sql> <out.sqlite>\n", argv[0]);
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << input.rdbuf();

  const std::filesystem::path out(argv[2]);
  std::filesystem::path partial = out;
  partial += ".part";
  std::error_code ignored;
  std::filesystem::remove(partial, ignored);

  sqlite3 *db = nullptr;
  if (sqlite3_open(partial.c_str(), &db) != SQLITE_OK) {
    std::fprintf(stderr, "cannot create %s: %s\n", partial.c_str(), sqlite3_errmsg(db));
    sqlite3_close(db);
    return 1;
  }
  char *error = nullptr;
  const std::string statements = "begin;\n" + text.str() + "\ncommit;\n";
  const int result = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error);
  if (result != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error ? error : sqlite3_errstr(result));
    sqlite3_free(error);
    sqlite3_close(db);
    std::filesystem::remove(partial, ignored);
    return 1;
  }
  sqlite3_close(db);
  std::filesystem::rename(partial, out);
  return 0;
}
