#include "platform/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include "platform/Dispatch.h"

namespace {

QNetworkAccessManager &networkManager() {
  // Requests are only started on the main thread, so one manager serves.
  static auto *manager = new QNetworkAccessManager();
  return *manager;
}

HttpFailureKind failureKindOf(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
      return HttpFailureKind::ConnectionFailure;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
      return HttpFailureKind::TimedOut;
    default:
      return HttpFailureKind::Other;
  }
}

// Form encoding of application/x-www-form-urlencoded: everything but the
// unreserved characters is percent-escaped, so "+", "/" and "=" are too.
QByteArray formEncode(const QString &text) { return QUrl::toPercentEncoding(text); }

}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::formRequest(const QUrl &url) {
  return std::shared_ptr<HttpRequest>(new HttpRequest(url));
}

HttpRequest::HttpRequest(const QUrl &url) : url_(url) {
  inactivityTimer_.setSingleShot(true);
  connect(&inactivityTimer_, &QTimer::timeout, this, &HttpRequest::onTimedOut);
}

HttpRequest::~HttpRequest() {
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }
}

void HttpRequest::addPostValue(const QString &name, const QString &value) { postValues_.append({name, value}); }

void HttpRequest::addRequestHeader(const QByteArray &name, const QByteArray &value) {
  // A non-null empty array keeps the header on the wire.
  headers_.append({name, value.isNull() ? QByteArray("") : value});
}

QByteArray HttpRequest::encodedBody() const {
  QByteArray body;
  for (const auto &[name, value] : postValues_) {
    if (!body.isEmpty()) body += '&';
    body += formEncode(name) + '=' + formEncode(value);
  }
  return body;
}

QString HttpRequest::responseString() const { return QString::fromUtf8(responseData_); }

QByteArray HttpRequest::responseHeader(const QByteArray &name) const {
  return reply_ ? reply_->rawHeader(name) : QByteArray();
}

void HttpRequest::startAsynchronous() {
  selfWhileInFlight_ = shared_from_this();
  auto self = selfWhileInFlight_;
  Dispatch::on_main([self] { self->startOnMainThread(); });
}

void HttpRequest::startSynchronous() {
  startAsynchronous();
  if (finished_ || cancelled_) return;
  QEventLoop loop;
  connect(this, &HttpRequest::ended, &loop, &QEventLoop::quit);
  loop.exec();
}

void HttpRequest::startOnMainThread() {
  if (cancelled_) return;
  QNetworkRequest request(url_);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
  // The session travels in our own header; the client's cookie store stays out of it.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // The client announces gzip and undoes it itself; "identity" asks for the plain reply.
  if (!allowCompressedResponse_) request.setRawHeader("Accept-Encoding", "identity");
  for (const auto &[name, value] : headers_) request.setRawHeader(name, value);

  reply_ = networkManager().post(request, encodedBody());
  connect(reply_, &QNetworkReply::downloadProgress, this, &HttpRequest::onDownloadProgress);
  connect(reply_, &QNetworkReply::uploadProgress, this, [this] { inactivityTimer_.start(); });
  connect(reply_, &QNetworkReply::finished, this, &HttpRequest::onReplyFinished);
  inactivityTimer_.start(std::max(1, timeoutSeconds_) * 1000);

  if (auto *delegate = delegate_.get()) delegate->requestStarted(*this);
}

void HttpRequest::onDownloadProgress(qint64 received, qint64 /*total*/) {
  inactivityTimer_.start();
  const QVariant length = reply_ ? reply_->header(QNetworkRequest::ContentLengthHeader) : QVariant();
  if (length.isValid()) contentLength_ = length.toLongLong();
  const qint64 newBytes = received - bytesRead_;
  bytesRead_ = received;
  if (newBytes <= 0) return;
  if (auto *delegate = progressDelegate_.get()) delegate->request_didReceiveBytes(*this, newBytes);
}

void HttpRequest::onTimedOut() {
  timedOut_ = true;
  if (reply_) reply_->abort();
}

void HttpRequest::onReplyFinished() {
  inactivityTimer_.stop();
  if (!reply_) return;
  const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (timedOut_) {
    failure_ = HttpFailureKind::TimedOut;
  } else if (status.isValid()) {
    statusCode_ = status.toInt();
    responseData_ = reply_->readAll();
  } else {
    failure_ = failureKindOf(reply_->error());
  }
  errorString_ = reply_->errorString();
  finished_ = true;

  if (!cancelled_) {
    HttpRequestDelegate *delegate = delegate_.get();
    if (delegate && failure_ == HttpFailureKind::None) {
      delegate->requestFinished(*this);
    } else if (delegate) {
      delegate->requestFailed(*this);
    }
  }
  end();
}

void HttpRequest::clearDelegatesAndCancel() {
  delegate_ = nullptr;
  progressDelegate_ = nullptr;
  cancelled_ = true;
  inactivityTimer_.stop();
  if (reply_ && !finished_) {
    reply_->abort();  // finishes synchronously; no delegate is left to hear it
  }
  end();
}

void HttpRequest::end() {
  emit ended();
  // Release the self-reference later: we may be inside one of our own slots.
  if (auto keep = std::move(selfWhileInFlight_)) {
    Dispatch::async_main([keep] {});
  }
}
