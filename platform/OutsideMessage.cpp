#include "platform/OutsideMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "platform/ApplicationDelegate.h"
#include "platform/Log.h"

namespace {
const QString kOutsideMessageLinkKey = QStringLiteral("link");
const QString kOutsideMessagePushKey = QStringLiteral("push");

void outsideMessageProblem(QString *problem, const QString &text) {
  if (problem != nullptr) *problem = text;
}

QString outsideMessageTooLong() {
  return QStringLiteral("longer than %1 bytes").arg(OutsideMessage::kMaxEncodedBytes);
}
}  // namespace

OutsideMessage::OutsideMessage(Kind kind, QString linkText, QVariantMap payload)
    : kind_(kind), linkText_(std::move(linkText)), payload_(std::move(payload)) {}

std::optional<OutsideMessage> OutsideMessage::fromLink(const QString &text, QString *problem) {
  const QUrl url(text, QUrl::TolerantMode);
  // A relative address ("open?x") or a bare word would reach no handler.
  if (text.trimmed().isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
    outsideMessageProblem(problem, QStringLiteral("not a link with a scheme (scheme://...)"));
    return std::nullopt;
  }
  OutsideMessage message(Kind::Link, text, {});
  if (message.encoded().size() > kMaxEncodedBytes) {
    outsideMessageProblem(problem, outsideMessageTooLong());
    return std::nullopt;
  }
  return message;
}

std::optional<OutsideMessage> OutsideMessage::fromPushJson(const QByteArray &json, QString *problem) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  // Qt reads only an object or an array as a whole document: a lone number,
  // text or null is JSON all the same, and told apart inside an array.
  const bool lone = error.error != QJsonParseError::NoError && !json.trimmed().isEmpty() &&
                    QJsonDocument::fromJson('[' + json + ']').isArray();
  if (error.error != QJsonParseError::NoError && !lone) {
    outsideMessageProblem(problem, QStringLiteral("not JSON: %1").arg(error.errorString()));
    return std::nullopt;
  }
  if (!document.isObject()) {
    outsideMessageProblem(problem, QStringLiteral("not a JSON object"));
    return std::nullopt;
  }
  OutsideMessage message(Kind::Push, {}, document.object().toVariantMap());
  if (message.encoded().size() > kMaxEncodedBytes) {
    outsideMessageProblem(problem, outsideMessageTooLong());
    return std::nullopt;
  }
  return message;
}

QByteArray OutsideMessage::encoded() const {
  QJsonObject body;
  if (kind_ == Kind::Link) {
    body.insert(kOutsideMessageLinkKey, linkText_);
  } else {
    body.insert(kOutsideMessagePushKey, QJsonObject::fromVariantMap(payload_));
  }
  return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

std::optional<OutsideMessage> OutsideMessage::decoded(const QByteArray &body) {
  if (body.size() > kMaxEncodedBytes) return std::nullopt;
  const QJsonDocument document = QJsonDocument::fromJson(body);
  if (!document.isObject()) return std::nullopt;
  const QJsonObject object = document.object();
  if (object.size() != 1) return std::nullopt;
  const QJsonValue link = object.value(kOutsideMessageLinkKey);
  if (link.isString()) return fromLink(link.toString());
  const QJsonValue push = object.value(kOutsideMessagePushKey);
  if (push.isObject()) return OutsideMessage(Kind::Push, {}, push.toObject().toVariantMap());
  return std::nullopt;
}

QUrl OutsideMessage::url() const { return QUrl(linkText_, QUrl::TolerantMode); }

void OutsideMessage::deliverTo(ApplicationDelegate &delegate) const {
  if (kind_ == Kind::Link) {
    delegate.application_openURL_sourceApplication_annotation(url(), QString(), QVariant());
  } else {
    delegate.application_didReceiveRemoteNotification(payload_);
  }
}

QString OutsideMessage::forLog() const {
  // Any application may send either, with anything in its values: only the shape shows.
  if (kind_ == Kind::Link) return QStringLiteral("link ") + Log::addressShape(linkText_);
  return QStringLiteral("push ") + Log::payloadShape(payload_);
}
