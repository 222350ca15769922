/*
 * Turns a form-encoded body into ordered name and value pairs, and escapes text for such a body;
 * the two static helpers share no state.
 */
#include "devserver/FormEncoding.h"

#include <QUrl>

namespace devserver {
namespace {

QString decodeComponent(QByteArray component) {
  // "+" first: an escaped "%2B" must stay a plus sign.
  component.replace('+', ' ');
  return QString::fromUtf8(QByteArray::fromPercentEncoding(component));
}

}  // namespace

QList<QPair<QString, QString>> FormEncoding::parse(const QByteArray &body) {
  QList<QPair<QString, QString>> fields;
  for (const QByteArray &piece : body.split('&')) {
    if (piece.isEmpty()) continue;
    // Only the first "=" splits, so "a=b=c" gives name "a" and value "b=c"; splitting on "&"
    // before decoding keeps an escaped "%26" inside its value.
    const qsizetype equals = piece.indexOf('=');
    if (equals < 0) {
      fields.append({decodeComponent(piece), QString()});
    } else {
      fields.append({decodeComponent(piece.left(equals)), decodeComponent(piece.mid(equals + 1))});
    }
  }
  return fields;
}

QString FormEncoding::percentEncode(const QString &text) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace devserver
