#include "platform/services/AppStoreLookup.h"

#include <QPointer>
#include <QUrlQuery>

#include "platform/Config.h"
#include "platform/Dispatch.h"
#include "platform/HttpClient.h"

QString AppStoreLookup::defaultLookupUrl() { return QStringLiteral("http://127.0.0.1:8642"); }

QString AppStoreLookup::defaultAppId() { return QStringLiteral("100000000"); }

QUrl AppStoreLookup::lookupUrl() {
  QString base = Config::shared().value(QStringLiteral("appstore/lookup_url"), defaultLookupUrl());
  // The path is appended to the base, whether or not the setting ends in "/".
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  QUrl url(base + QStringLiteral("/cn/lookup"));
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
