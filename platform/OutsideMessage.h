#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

class ApplicationDelegate;

// What reaches the application from outside: a link another application
// opens it with, or the payload of a push notification. Both come from
// outside and are checked before they are taken.
class OutsideMessage {
 public:
  enum class Kind { Link, Push };

  // The most bytes a message takes in its sent form: links and payloads stay
  // far below it.
  static constexpr qsizetype kMaxEncodedBytes = 64 * 1024;
  // The key of the launch options under which a payload that starts the
  // application reaches the launch (the push service takes it from there).
  static constexpr const char *kLaunchOptionsRemoteNotificationKey = "remoteNotification";

  // A whole link with a scheme ("salesapp://open?..."), read tolerantly as
  // the desktop passes it. nullopt, with the reason in problem, otherwise.
  static std::optional<OutsideMessage> fromLink(const QString &text, QString *problem = nullptr);
  // A JSON object. nullopt, with the reason in problem, for anything else.
  static std::optional<OutsideMessage> fromPushJson(const QByteArray &json, QString *problem = nullptr);

  // The form one instance sends another, and back: nullopt for a body that
  // is not a message.
  QByteArray encoded() const;
  static std::optional<OutsideMessage> decoded(const QByteArray &body);

  Kind kind() const { return kind_; }
  // The link as it was given (Link).
  QString linkText() const { return linkText_; }
  QUrl url() const;
  // The notification's payload (Push).
  QVariantMap payload() const { return payload_; }

  // A link goes to the delegate's openURL (no source application, no
  // annotation), a payload to its remote-notification entry.
  void deliverTo(ApplicationDelegate &delegate) const;

  // One line for the log: the link or the payload by its shape (its keys,
  // each value "***"; see Log::addressShape and Log::payloadShape).
  QString forLog() const;

 private:
  OutsideMessage(Kind kind, QString linkText, QVariantMap payload);

  Kind kind_;
  QString linkText_;
  QVariantMap payload_;
};
