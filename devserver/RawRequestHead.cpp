/*
 * Turns the raw bytes of a request into its method, its target split at the first "?", and a map
 * of headers. Only the text before the first blank line (CRLF CRLF) is read, or all of it when
 * there is none. Lines are split on LF and each loses a trailing CR, so heads with bare LF endings
 * also parse.
 */
#include "devserver/RawRequestHead.h"

#include <QByteArray>
#include <QList>

namespace devserver {
namespace {

// Strips only spaces and tabs from both ends, so a CR would survive; this is why each line is
// chopped of its CR first.
QByteArray trimBlanks(const QByteArray &text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.mid(begin, end - begin);
}

}  // namespace

RawRequestHead RawRequestHead::parse(const std::string &bytes) {
  RawRequestHead head;
  const QByteArray text = QByteArray::fromStdString(bytes);
  const qsizetype headEnd = text.indexOf("\r\n\r\n");
  const QList<QByteArray> lines = text.left(headEnd < 0 ? text.size() : headEnd).split('\n');
  if (lines.isEmpty()) return head;

  QByteArray firstLine = lines.first();
  if (firstLine.endsWith('\r')) firstLine.chop(1);
  const QList<QByteArray> requestLine = trimBlanks(firstLine).split(' ');
  if (!requestLine.isEmpty()) head.method = QString::fromLatin1(requestLine.first());
  if (requestLine.size() > 1) {
    const QByteArray target = requestLine.at(1);
    const qsizetype query = target.indexOf('?');
    // For example "/a?b=1" gives path "/a" and query "b=1", while "/a?" gives an empty query.
    head.path = QString::fromUtf8(query < 0 ? target : target.left(query));
    if (query >= 0) head.query = QString::fromUtf8(target.mid(query + 1));
  }

  for (qsizetype i = 1; i < lines.size(); ++i) {
    QByteArray line = lines.at(i);
    if (line.endsWith('\r')) line.chop(1);
    const qsizetype colon = line.indexOf(':');
    // Skips lines with no colon, and lines whose colon comes first and so name nothing.
    if (colon <= 0) continue;
    const QString name = QString::fromLatin1(trimBlanks(line.left(colon))).toLower();
    const QString value = QString::fromUtf8(trimBlanks(line.mid(colon + 1)));
    // Names are lower-cased before the lookup, so "Accept: a" then "accept: b" leaves "a, b".
    auto existing = head.headers.find(name);
    if (existing == head.headers.end()) {
      head.headers.insert(name, value);
    } else {
      *existing += QStringLiteral(", ") + value;
    }
  }
  return head;
}

}  // namespace devserver
