#include "platform/HttpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <unordered_map>

#include "platform/Config.h"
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

// Form encoding of application/x-www-form-urlencoded: the UTF-8 bytes, with
// everything but the unreserved characters percent-escaped in upper-case hex,
// so "+", "/" and "=" are too (as QUrl::toPercentEncoding does, at a fraction
// of its cost: the form body of a large request is hundreds of kilobytes).
bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

void appendFormEncoded(QByteArray &out, const QString &text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  const QByteArray utf8 = text.toUtf8();
  const qsizetype start = out.size();
  out.resize(start + utf8.size() * 3);
  char *cursor = out.data() + start;
  for (const char byte : utf8) {
    const auto c = static_cast<unsigned char>(byte);
    if (isUnreserved(c)) {
      *cursor++ = byte;
    } else {
      *cursor++ = '%';
      *cursor++ = hex[c >> 4];
      *cursor++ = hex[c & 0xf];
    }
  }
  out.truncate(cursor - out.constData());
}

}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::formRequest(const QUrl &url) {
  return std::shared_ptr<HttpRequest>(new HttpRequest(url, Method::Post));
}

std::shared_ptr<HttpRequest> HttpRequest::getRequest(const QUrl &url) {
  return std::shared_ptr<HttpRequest>(new HttpRequest(url, Method::Get));
}

HttpRequest::HttpRequest(const QUrl &url, Method method) : url_(url), method_(method) {
  inactivityTimer_.setSingleShot(true);
  connect(&inactivityTimer_, &QTimer::timeout, this, &HttpRequest::onTimedOut);
}

HttpRequest::~HttpRequest() {
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
    // While the application object is being torn down no event can be
    // posted any more (its post lock is held), so delete at once then.
    if (QCoreApplication::closingDown()) {
      delete reply_;
    } else {
      reply_->deleteLater();
    }
  }
}

void HttpRequest::addPostValue(const QString &name, const QString &value) {
  postValues_.append({name, value});
}

void HttpRequest::addRequestHeader(const QByteArray &name, const QByteArray &value) {
  // A non-null empty array keeps the header on the wire.
  headers_.append({name, value.isNull() ? QByteArray("") : value});
}

QByteArray HttpRequest::encodedBody() const {
  if (rawBody_) return *rawBody_;
  QByteArray body;
  for (const auto &[name, value] : postValues_) {
    if (!body.isEmpty()) body += '&';
    appendFormEncoded(body, name);
    body += '=';
    appendFormEncoded(body, value);
  }
  return body;
}

QString HttpRequest::responseString() const { return QString::fromUtf8(responseData_); }

QByteArray HttpRequest::responseHeader(const QByteArray &name) const {
  return reply_ ? reply_->rawHeader(name) : QByteArray();
}

namespace {
// Requests in flight, kept alive by this table rather than by queued events:
// a queued event that owned the last reference would destroy the request
// while the application object tears down its event queues, where no
// destructor may touch them. Never destroyed, so nothing is torn down after
// the application object is gone.
std::unordered_map<HttpRequest *, std::shared_ptr<HttpRequest>> &inFlight() {
  static auto *requests = new std::unordered_map<HttpRequest *, std::shared_ptr<HttpRequest>>();
  return *requests;
}
}  // namespace

void HttpRequest::startAsynchronous() {
  auto self = shared_from_this();
  Dispatch::on_main(nullptr, [self] {
    inFlight()[self.get()] = self;
    self->startOnMainThread();
  });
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
  const QString scheme = url_.scheme().toLower();
  if (method_ == Method::Get &&
      (!url_.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))) {
    refuseAddress();
    return;
  }
  QNetworkRequest request(url_);
  if (method_ == Method::Post) {
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
  }
  // The session travels in our own header; the client's cookie store stays out of it.
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // The client announces gzip and undoes it itself; "identity" asks for the plain reply.
  if (!allowCompressedResponse_) request.setRawHeader("Accept-Encoding", "identity");
  for (const auto &[name, value] : headers_) request.setRawHeader(name, value);

  maxReplyBytes_ = Config::shared().maxReplyBytes();
  reply_ =
      method_ == Method::Get ? networkManager().get(request) : networkManager().post(request, encodedBody());
  // A bounded buffer makes the network thread wait for us instead of taking
  // in a flood of bytes while the main thread is busy.
  reply_->setReadBufferSize(std::min<qint64>(maxReplyBytes_, 1024 * 1024));
  connect(reply_, &QNetworkReply::metaDataChanged, this, &HttpRequest::onMetaDataChanged);
  connect(reply_, &QNetworkReply::readyRead, this, &HttpRequest::onReadyRead);
  connect(reply_, &QNetworkReply::downloadProgress, this, &HttpRequest::onDownloadProgress);
  connect(reply_, &QNetworkReply::uploadProgress, this, [this] { inactivityTimer_.start(); });
  connect(reply_, &QNetworkReply::finished, this, &HttpRequest::onReplyFinished);
  inactivityTimer_.start(std::max(1, timeoutSeconds_) * 1000);

  if (auto *delegate = delegate_.get()) delegate->requestStarted(*this);
}

// A GET of a file:, data: or relative address would read local data through
// the network manager; it ends here, as a failure, before any transfer (so
// it never counts as started).
void HttpRequest::refuseAddress() {
  failure_ = HttpFailureKind::Other;
  errorString_ = QStringLiteral("Only http and https addresses are fetched");
  finished_ = true;
  if (auto *delegate = delegate_.get()) delegate->requestFailed(*this);
  end();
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

void HttpRequest::onMetaDataChanged() {
  if (!reply_ || tooLarge_) return;
  const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
  if (length.isValid() && length.toLongLong() > maxReplyBytes_) refuseTooLargeReply();
}

void HttpRequest::onReadyRead() {
  if (!reply_ || tooLarge_ || timedOut_) return;
  // Read as the bytes come (after the client has undone any HTTP
  // compression), so a reply never grows past the limit in memory.
  if (responseData_.size() + reply_->bytesAvailable() > maxReplyBytes_) {
    refuseTooLargeReply();
    return;
  }
  responseData_ += reply_->readAll();
}

void HttpRequest::refuseTooLargeReply() {
  tooLarge_ = true;
  if (!reply_->isFinished()) reply_->abort();  // finishes at once
}

void HttpRequest::onTimedOut() {
  timedOut_ = true;
  if (reply_) reply_->abort();
}

void HttpRequest::onReplyFinished() {
  inactivityTimer_.stop();
  if (!reply_) return;
  onReadyRead();  // whatever is left
  const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (timedOut_) {
    failure_ = HttpFailureKind::TimedOut;
  } else if (tooLarge_) {
    failure_ = HttpFailureKind::ReplyTooLarge;
    // The status still tells an error page from a reply that was too long.
    if (status.isValid()) statusCode_ = status.toInt();
  } else if (status.isValid()) {
    statusCode_ = status.toInt();
  } else {
    failure_ = failureKindOf(reply_->error());
  }
  // A failed request hands on no part of a body.
  if (failure_ != HttpFailureKind::None) responseData_.clear();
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
  if (ended_) return;
  ended_ = true;
  emit ended();
  // Let go later: we may be inside one of our own slots. The weak reference
  // keeps a late release from reaching a newer request at the same address.
  Dispatch::async_main(nullptr, [weak = weak_from_this()] {
    if (auto request = weak.lock()) inFlight().erase(request.get());
  });
}
