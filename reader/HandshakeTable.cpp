/*
 * Reads, writes and generates the challenge table as one raw block of exactly kFileSize bytes, and
 * answers are sliced straight out of that block by challenge number. Only load and generate build
 * a table, and both build it from a block of that size.
 */
#include "reader/HandshakeTable.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include "reader/ReaderSettings.h"

std::optional<HandshakeTable> HandshakeTable::load(const QString &path) {
  if (path.isEmpty()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // One byte more than a table, to tell a longer file apart.
  QByteArray bytes = file.read(kFileSize + 1);
  if (bytes.size() != kFileSize) return std::nullopt;
  return HandshakeTable(std::move(bytes));
}

std::optional<HandshakeTable> HandshakeTable::loadConfigured() {
  return load(ReaderSettings::handshakeTablePath());
}

HandshakeTable HandshakeTable::generate() {
  static const QByteArray kAlphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
  QByteArray bytes(kFileSize, '\0');
  auto *random = QRandomGenerator::global();
  // Only the first kAnswerSize bytes of each entry are filled; the ninth byte of every entry keeps
  // the zero from the initial fill.
  for (int entry = 0; entry < kEntries; ++entry) {
    for (int i = 0; i < kAnswerSize; ++i) {
      bytes[entry * kEntrySize + i] = kAlphabet[random->bounded(static_cast<int>(kAlphabet.size()))];
    }
  }
  return HandshakeTable(std::move(bytes));
}

bool HandshakeTable::save(const QString &path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // A short write cancels the temporary file, so whatever file already stood at path is left as it
  // was.
  if (file.write(bytes_) != bytes_.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

std::optional<QByteArray> HandshakeTable::answerFor(int challenge) const {
  if (challenge < 0 || challenge >= kEntries) return std::nullopt;
  // Entry n starts at n * 9, so challenge 3 gives bytes 27 to 34. Challenges 0 and 127 are
  // accepted here too; only the table's bounds are checked.
  return bytes_.mid(challenge * kEntrySize, kAnswerSize);
}
