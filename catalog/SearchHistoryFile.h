#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The agent's search keys, newest first, in "SearchHistory.xml" of Documents:
// an XML property list whose root is an array of strings. The file is always
// written whole (through a temporary file renamed into place), so a crash
// never leaves half of it. Other property-list readers open it.
namespace SearchHistoryFile {

QString path();
// Nothing when the file is missing, empty, truncated or not such a list.
std::optional<QStringList> read();
// A file there that reads as nothing is first moved aside, to the first free
// of "SearchHistory.xml.unreadable", "....unreadable-2", ..., so its content
// is kept. False when the file could not be written.
bool write(const QStringList &keys);

// The property-list text of a list of strings, and its reading back. What
// XML cannot hold (control characters, U+FFFE, U+FFFF) is left out of the
// text; line ends come back as written.
QByteArray encode(const QStringList &keys);
std::optional<QStringList> decode(const QByteArray &xml);

}  // namespace SearchHistoryFile
