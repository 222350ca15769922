#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace devserver {

// application/x-www-form-urlencoded, as browsers and the application write it.
class FormEncoding {
 public:
  // Fields in order. "+" is a blank, percent escapes are UTF-8; a piece
  // without "=" is a field with an empty value; empty pieces are skipped.
  static QList<QPair<QString, QString>> parse(const QByteArray &body);
  // Everything but the unreserved characters percent-escaped.
  static QString percentEncode(const QString &text);
};

}  // namespace devserver
