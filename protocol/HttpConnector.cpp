#include "protocol/HttpConnector.h"

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>

#include "platform/Dispatch.h"
#include "protocol/ZlibCodec.h"

namespace {
using HttpStatusKey::kMessageObject;
using HttpStatusKey::kStatusCode;

double secondsNow() { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

MessagePtr requestObjectOf(const HttpRequest &request) {
  return messageFromVariant(request.userInfo().value(kMessageObject));
}

// Strict UTF-8: a reply that is no valid UTF-8 gives no text.
QString strictUtf8(const QByteArray &bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return QString();
  if (text.isNull()) text = QString("");
  return text;
}
}  // namespace

HttpConnector::HttpConnector() = default;

HttpConnector::~HttpConnector() {
  if (httpRequest) httpRequest->clearDelegatesAndCancel();
}

HttpConnector &HttpConnector::sharedHttpConnector() {
  static HttpConnector *instance = new HttpConnector();
  return *instance;
}

QString HttpConnector::encodeCompressedRequest(const QString &requestText) {
  return QString::fromLatin1(Base64::encode(ZlibCodec::gzipUtf8(requestText)));
}

QString HttpConnector::decodeCompressedReply(const QByteArray &replyBytes) {
  const auto compressed = Base64::decode(replyBytes);
  if (!compressed) return QString();
  const auto plain = ZlibCodec::inflateAuto(*compressed);
  if (!plain) return QString();
  return strictUtf8(*plain);
}

std::shared_ptr<HttpRequest> HttpConnector::prepareRequest(const MessagePtr &request,
                                                           const QString &sessionId) {
  auto http = HttpRequest::formRequest(QUrl(serviceUrl));
  http->setShouldContinueWhenAppEntersBackground(true);
  http->addRequestHeader("Content-Type", "application/x-www-form-urlencoded");
  http->addRequestHeader("cookie", sessionId.toUtf8());
  http->setTimeOutSeconds(timeout);
  http->setDelegate(this);
  http->setDownloadProgressDelegate(this);
  http->setUserInfo({{kMessageObject, messageVariant(request)}});
  return http;
}

void HttpConnector::start(const std::shared_ptr<HttpRequest> &request, bool synchronously) {
  // A request still in flight runs on and reports through the same callbacks.
  httpRequest = request;
  if (statusDelegate_) {
    Dispatch::on_main(this, [delegate = statusDelegate_] {
      if (auto *d = delegate.get()) d->requestWillBeSent();
    });
  }
  if (synchronously) {
    request->startSynchronous();
  } else {
    request->startAsynchronous();
  }
}

void HttpConnector::sendMessage_synchronously_SessionId(const MessagePtr &request, bool synchronously,
                                                        const QString &sessionId) {
  if (!request) return;
  const QString text = request->getRequest();
  if (text.isEmpty()) return;
  auto http = prepareRequest(request, sessionId);
  const QString field = isPostXML ? QStringLiteral("xmlmsg") : QStringLiteral("msg");
  if (allowCompressed) {
    http->setAllowCompressedResponse(true);
    http->addPostValue(field, encodeCompressedRequest(text));
  } else {
    http->addPostValue(field, text);
  }
  start(http, synchronously);
}

void HttpConnector::uploadPhotoMessage_synchronously_SessionId_PostKey(const MessagePtr &request,
                                                                       bool synchronously,
                                                                       const QString &sessionId,
                                                                       const QString &postKey) {
  if (!request) return;
  const QString text = request->getRequest();
  if (text.isEmpty()) return;
  auto http = prepareRequest(request, sessionId);
  http->addPostValue(postKey, text);
  start(http, synchronously);
}

void HttpConnector::cancelRequest() {
  if (httpRequest) httpRequest->clearDelegatesAndCancel();
}

void HttpConnector::reportFailure(const MessagePtr &request, const QString &code) {
  if (auto *delegate = statusDelegate_.get()) {
    delegate->requestFailed({{kMessageObject, messageVariant(request)}, {kStatusCode, code}});
  }
}

void HttpConnector::requestStarted(HttpRequest &) {
  if (auto *delegate = statusDelegate_.get()) delegate->requestDidSend();
}

void HttpConnector::requestFinished(HttpRequest &request) {
  const MessagePtr object = requestObjectOf(request);
  if (request.responseStatusCode() != 200) {
    reportFailure(object, message::getNetLinkErrorCode());
    return;
  }
  // The mode is read from the request itself: the connector may have been
  // switched for a later send while this one was in flight.
  const QString text = request.allowCompressedResponse() ? decodeCompressedReply(request.responseData())
                                                         : request.responseString();
  deliverReply(object, text);
}

void HttpConnector::deliverReply(const MessagePtr &object, const QString &text) {
  if (object) object->parseResponse(text);
  if (auto *delegate = statusDelegate_.get()) delegate->requestDidFinished(object);
}

void HttpConnector::requestFailed(HttpRequest &request) {
  QString code;
  switch (request.failureKind()) {
    case HttpFailureKind::ReplyTooLarge:
      // An error page stays a network error; a reply too long to read is an
      // unreadable reply, the same as one that does not decode ("6666").
      if (request.responseStatusCode() != 200) {
        code = message::getNetLinkErrorCode();
        break;
      }
      deliverReply(requestObjectOf(request), QString());
      return;
    case HttpFailureKind::ConnectionFailure:
      code = message::getNetLinkErrorCode();
      break;
    case HttpFailureKind::TimedOut:
      code = message::getTimeOutErrorCode();
      break;
    default:
      code = QStringLiteral("9999");
      break;
  }
  reportFailure(requestObjectOf(request), code);
}

void HttpConnector::request_didReceiveBytes(HttpRequest &request, qint64 newBytes) {
  HttpStatus *delegate = statusDelegate_.get();
  if (!delegate) return;
  const qint64 total = request.contentLength() + request.partialDownloadSize();
  if (total == 0) return;
  const double now = secondsNow();
  const double fraction = static_cast<double>(request.totalBytesRead()) / static_cast<double>(total);
  const double elapsed = now - lastActionTime;
  const double speed = elapsed > 0 ? static_cast<double>(newBytes) / (elapsed * 1024.0) : 0.0;
  lastActionTime = now;
  delegate->requestStatus({{QStringLiteral("PERCENTAGE"), static_cast<float>(fraction)},
                           {QStringLiteral("SPEED"), static_cast<float>(speed)}});
}

void HttpConnector::sendMessage_static_xmlFile(const MessagePtr &request, const QString &path) {
  if (!request || request->getRequest().isEmpty()) return;
  auto *fileConnector = new HttpConnector();
  fileConnector->statusDelegate_ = statusDelegate_;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) fileConnector->receiveData = file.readAll();
  fileConnector->receiveString = QString::fromUtf8(fileConnector->receiveData);
  requestFinished_static_msg(*fileConnector, request);
  fileConnector->deleteLater();
}

void HttpConnector::requestFinished_static_msg(HttpConnector &connector, const MessagePtr &request) {
  request->parseResponse(connector.receiveString);
  Dispatch::on_main(&connector, [delegate = connector.statusDelegate_, request] {
    if (auto *d = delegate.get()) d->requestDidFinished(request);
  });
}
