#include "platform/services/AppStoreLookup.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

#include "platform/Config.h"
#include "platform/Dispatch.h"
#include "platform/HttpClient.h"

QString AppStoreLookup::defaultLookupUrl() { return QStringLiteral("http://127.0.0.1:8642"); }

QString AppStoreLookup::defaultAppId() { return QStringLiteral("100000000"); }

namespace {
// The service's base address without a final "/", so paths can be appended.
QString appStoreBase() {
  QString base =
      Config::shared().value(QStringLiteral("appstore/lookup_url"), AppStoreLookup::defaultLookupUrl());
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base;
}
}  // namespace

QUrl AppStoreLookup::lookupUrl() {
  QUrl url(appStoreBase() + QStringLiteral("/cn/lookup"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("id"),
                     Config::shared().value(QStringLiteral("appstore/app_id"), defaultAppId()));
  url.setQuery(query);
  return url;
}

void AppStoreLookup::fetch(QObject *context, std::function<void(const QByteArray *body)> done) {
  const QPointer<QObject> guard(context);
  const bool bound = context != nullptr;
  if (!Dispatch::isMainThread()) {
    // The request and its timer belong to the main thread, where it ends.
    Dispatch::on_main(nullptr, [guard, bound, done = std::move(done)]() mutable {
      if (bound && guard.isNull()) return;
      fetch(guard.data(), std::move(done));
    });
    return;
  }
  auto request = HttpRequest::getRequest(lookupUrl());
  HttpRequest *raw = request.get();
  QObject::connect(raw, &HttpRequest::ended, raw, [raw, guard, bound, done = std::move(done)] {
    if ((bound && guard.isNull()) || !done) return;
    const bool answered = raw->failureKind() == HttpFailureKind::None && raw->responseStatusCode() == 200 &&
                          !raw->responseData().isEmpty();
    if (answered) {
      const QByteArray body = raw->responseData();
      done(&body);
    } else {
      done(nullptr);
    }
  });
  request->startAsynchronous();
}

std::optional<QUrl> AppStoreLookup::appPageUrl(const QString &identifier) {
  // The identifier comes from outside (a push payload): only digits go into
  // the address.
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  if (!digits.match(identifier).hasMatch()) return std::nullopt;
  return QUrl(appStoreBase() + QStringLiteral("/cn/app/id") + identifier);
}
