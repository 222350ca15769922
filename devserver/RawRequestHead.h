#pragma once

#include <QMap>
#include <QString>
#include <string>

namespace devserver {

// The request line and headers of one HTTP request, read from the bytes as
// they came over the wire.
struct RawRequestHead {
  QString method;
  QString path;                    // the request target up to "?", undecoded
  QString query;                   // the request target after "?", undecoded; "" when none
  QMap<QString, QString> headers;  // lower-cased names; values without surrounding blanks

  // Parses "METHOD target HTTP/x.y" CRLF, then "name: value" lines up to the
  // blank line. A name sent twice keeps both values, joined by ", ".
  static RawRequestHead parse(const std::string &bytes);
};

}  // namespace devserver
