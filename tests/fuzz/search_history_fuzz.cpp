// Arbitrary file content through the search history's reader, as the file
// could hold it after a crash, a full disk or another program's writing.
// Nothing may crash, hang, leak, read past a buffer, fetch anything or
// expand an entity.
//
// A list read is written again and must read back the same: every key the
// reader gives is text XML can hold, and line ends come back as written.

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "catalog/SearchHistoryFile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray content(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  const std::optional<QStringList> keys = SearchHistoryFile::decode(content);
  if (!keys) return 0;
  const QByteArray written = SearchHistoryFile::encode(*keys);
  if (SearchHistoryFile::decode(written) != keys) {
    std::fprintf(stderr, "a list read does not read back from its writing\nwritten: %s\n", written.constData());
    std::abort();
  }
  return 0;
}
