#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The reader maker's challenge table: 128 entries of 9 bytes, the first 8 of
// each being the answer a genuine reader gives to that challenge. Challenges 1
// to 126 are used. The table is the maker's data and comes from a file that
// the configuration names; it is never part of the program.
class HandshakeTable {
 public:
  static constexpr int kEntries = 128;
  static constexpr int kEntrySize = 9;
  static constexpr int kAnswerSize = 8;
  static constexpr int kFileSize = kEntries * kEntrySize;
  static constexpr int kFirstChallenge = 1;
  static constexpr int kLastChallenge = 126;

  // Nothing when the file cannot be read or is not exactly one table long.
  static std::optional<HandshakeTable> load(const QString &path);
  // The table the configuration names ("reader/handshake_table"), if any.
  static std::optional<HandshakeTable> loadConfigured();
  // A table of random printable answers, for the simulated reader and tests.
  static HandshakeTable generate();
  // Writes the whole file (through a temporary file, renamed into place).
  bool save(const QString &path) const;

  // The 8-byte answer to a challenge; nothing for a challenge outside the table.
  std::optional<QByteArray> answerFor(int challenge) const;

  const QByteArray &bytes() const { return bytes_; }

 private:
  explicit HandshakeTable(QByteArray bytes) : bytes_(std::move(bytes)) {}
  QByteArray bytes_;
};
