#pragma once

#include <QByteArray>
#include <QString>

namespace devserver {

// What goes back for one request.
struct Answer {
  int status = 200;
  QByteArray body;
  QByteArray contentType = "text/plain; charset=utf-8";
  QString outcome;  // for the request log: a reply code or "HTTP n"
  bool httpGzip = false;
};

inline Answer plainAnswer(int status, const QByteArray &text, const QString &outcome) {
  return {status, text, "text/plain; charset=utf-8", outcome};
}

}  // namespace devserver
