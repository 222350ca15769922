#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

// The application store's lookup service, asked for the newest release of
// this application. Its address and the application's store identifier are
// settings: "appstore/lookup_url" (the base address) and "appstore/app_id".
class AppStoreLookup {
 public:
  static QString defaultLookupUrl();  // "http://127.0.0.1:8642", the stand-in server
  static QString defaultAppId();

  // "<lookup_url>/cn/lookup?id=<app_id>" from the current settings.
  static QUrl lookupUrl();
  // The store's page of the application with that store identifier:
  // "<lookup_url>/cn/app/id<identifier>"; nothing when the identifier is not
  // all digits.
  static std::optional<QUrl> appPageUrl(const QString &identifier);

  // GETs the lookup and hands its body to `done` on the main thread, or
  // nullptr when nothing came back: a transfer failure, a status other than
  // 200 or an empty body. Nothing at all reaches `done` once `context` is
  // gone (a null context means the application itself).
  static void fetch(QObject *context, std::function<void(const QByteArray *body)> done);
};
