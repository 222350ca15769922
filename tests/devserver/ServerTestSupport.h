#pragma once

#include <httplib.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <string>

#include "devserver/DevServer.h"
#include "protocol/ZlibCodec.h"

// Requests as the application writes them, and replies read back with the
// application's own codec.
namespace servertest {

// The header has the fixed mode "1" and null identity, response and signature fields; the body
// defaults to an empty object.
inline QString envelopeText(const QString &bizCode, const QJsonObject &body = {}) {
  const QJsonObject header{{"@class", "com.tkrz.app.mapp.model.KVCHeader"},
                           {"bizCode", bizCode},
                           {"identityId", QJsonValue::Null},
                           {"respCode", QJsonValue::Null},
                           {"respMsg", QJsonValue::Null},
                           {"mode", "1"},
                           {"sign", QJsonValue::Null}};
  const QJsonObject envelope{
      {"@class", "com.tkrz.app.mapp.model.KVCDatapackage"}, {"header", header}, {"body", body}};
  return QString::fromUtf8(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
}

inline std::string formField(const QString &name, const QString &value) {
  // Name and value are both percent-encoded, so '&', '=' or spaces in them cannot split the form;
  // for example "a b" becomes "a%20b".
  return (QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value)).toStdString();
}

inline std::string envelopeForm(const QString &bizCode) {
  const QByteArray msg = Base64::encode(ZlibCodec::gzip(envelopeText(bizCode).toUtf8()));
  return formField("msg", QString::fromLatin1(msg));
}

// The reply object, or an empty object when the text is not Base64 of
// compressed JSON.
inline QJsonObject decodeReply(const std::string &replyText) {
  const auto compressed = Base64::decode(QByteArray::fromStdString(replyText));
  if (!compressed) return {};
  // A failure at either stage gives an empty object, so headerOf on it yields an empty header and
  // a respCode check fails instead of crashing.
  const auto json = ZlibCodec::inflateAuto(*compressed);
  if (!json) return {};
  return QJsonDocument::fromJson(*json).object();
}

inline QJsonObject headerOf(const QJsonObject &reply) { return reply.value("header").toObject(); }

inline httplib::Result post(const devserver::DevServer &server, const std::string &path,
                            const std::string &body, const httplib::Headers &headers = {}) {
  httplib::Client client("127.0.0.1", server.port());
  // The Result comes back empty if no reply arrives within thirty seconds.
  client.set_read_timeout(30, 0);
  return client.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
}

inline httplib::Result postEnvelope(const devserver::DevServer &server, const QString &bizCode,
                                    const std::string &cookie = "") {
  return post(server, "//mapp/json.do", envelopeForm(bizCode), {{"cookie", cookie}});
}

// A business request of `bizCode` whose body is `body`, sent as the
// application sends it.
inline httplib::Result postBody(const devserver::DevServer &server, const QString &bizCode,
                                const QJsonValue &body, const std::string &cookie = "") {
  // Reuses the envelopeText header by parsing it back, then replaces the body with any JSON value,
  // not only an object.
  QJsonObject envelope = QJsonDocument::fromJson(envelopeText(bizCode).toUtf8()).object();
  envelope["body"] = body;
  const QByteArray msg =
      Base64::encode(ZlibCodec::gzip(QJsonDocument(envelope).toJson(QJsonDocument::Compact)));
  return post(server, "//mapp/json.do", formField("msg", QString::fromLatin1(msg)), {{"cookie", cookie}});
}

}  // namespace servertest
