#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

// Pieces the stand-in's made-up replies (product details, evaluations and
// the order choosers) share, so that they agree with each other.
namespace devserver {

// A reply made for one request: its header's code and message, and its body.
struct GeneratedReply {
  QString respCode;
  QString respMsg;
  QJsonValue body;
  // The header's message goes as JSON null, whatever respMsg holds.
  bool nullMessage = false;
};

// FNV-1a of the text's UTF-16 units: a seed that is the same on every run.
quint32 textHash(const QString &text);
// The same fold with each step scattered by mix(), for figures that should
// not follow the text's last characters.
quint32 seedOf(const QString &text);

// The ways a SIM or contract package can start ({"codeName", "codeRemark"}).
QJsonArray packageModes();

}  // namespace devserver
