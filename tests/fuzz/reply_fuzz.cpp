// Reply bytes as they come off the network, through both ways the connector
// reads them: compressed (Base64, inflate, UTF-8) and plain text. Then a
// request object parses the text and derives the result code and message,
// as the dispatcher does. Nothing may crash, hang or leak.
//
// The hand-written writers on the send path (request body JSON, form
// encoding) promise the same output as the Qt functions they replaced; the
// parsed replies and the raw text make good inputs to hold them to it.

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/HttpClient.h"
#include "protocol/HttpConnector.h"
#include "protocol/message.h"

namespace {

class FuzzRequest : public message {
 public:
  void parseResponse(const QString &reply) override { parse(reply); }
};

[[noreturn]] void mismatch(const char *what, const QByteArray &ours, const QByteArray &expected) {
  std::fprintf(stderr, "%s differs\nours:     %s\nexpected: %s\n", what, ours.constData(),
               expected.constData());
  std::abort();
}

void checkBodyWriter(const QVariant &value) {
  if (value.typeId() != QMetaType::QVariantMap) return;
  const QString ours = message::bodyText(value);
  const QString expected = QString::fromUtf8(
      QJsonDocument(QJsonObject::fromVariantMap(value.toMap())).toJson(QJsonDocument::Indented));
  if (ours != expected) mismatch("body JSON", ours.toUtf8(), expected.toUtf8());
}

void checkFormEncoding(const QString &text) {
  auto request = HttpRequest::formRequest(QUrl());
  request->addPostValue(text, text);
  const QByteArray expected = QUrl::toPercentEncoding(text) + '=' + QUrl::toPercentEncoding(text);
  if (request->encodedBody() != expected) mismatch("form body", request->encodedBody(), expected);
}

void readReply(const QString &text) {
  FuzzRequest request;
  request.parseResponse(text);
  const QString code = request.getRspcode();
  if (code.isNull()) std::abort();  // the dispatcher needs a text code
  request.getMSG();
  checkBodyWriter(request.jsonRspData);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // getRspcode stores a session value in the user defaults: keep them in a
  // folder of our own.
  static QTemporaryDir home;
  qputenv("SALESAPP_HOME", home.path().toUtf8());
  static int argc = 1;
  static char name[] = "reply_fuzz";
  static char *argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  readReply(HttpConnector::decodeCompressedReply(bytes));
  const QString plain = QString::fromUtf8(bytes);
  readReply(plain);
  checkFormEncoding(plain);
  return 0;
}
