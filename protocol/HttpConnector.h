#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/HttpClient.h"
#include "platform/WeakRef.h"
#include "protocol/HttpStatus.h"
#include "protocol/message.h"

// Carries one request object to the sales server and its reply back. In the
// normal mode the envelope goes out gzip-compressed and Base64-encoded in the
// form field "msg", and the reply comes back the same way; the bare form posts
// one plain field. Every report reaches the status delegate on the main thread.
class HttpConnector : public QObject, public HttpRequestDelegate {
  Q_OBJECT
 public:
  HttpConnector();
  ~HttpConnector() override;

  // A process-wide connector, made on first use.
  static HttpConnector &sharedHttpConnector();

  void sendMessage_synchronously_SessionId(const MessagePtr &request, bool synchronously,
                                           const QString &sessionId);
  void uploadPhotoMessage_synchronously_SessionId_PostKey(const MessagePtr &request, bool synchronously,
                                                          const QString &sessionId, const QString &postKey);
  // Cancels the current request; nobody hears of it again.
  void cancelRequest();

  // Reads the reply from a file instead of the network.
  void sendMessage_static_xmlFile(const MessagePtr &request, const QString &path);
  static void requestFinished_static_msg(HttpConnector &connector, const MessagePtr &request);

  // The HTTP client's reports.
  void requestStarted(HttpRequest &request) override;
  void requestFinished(HttpRequest &request) override;
  void requestFailed(HttpRequest &request) override;
  void request_didReceiveBytes(HttpRequest &request, qint64 newBytes) override;

  // Turns the reply bytes of the normal mode into text: Base64, then inflate
  // (zlib or gzip wrapper), then UTF-8. A null text when a step fails or the
  // reply inflates past Config::maxReplyBytes.
  static QString decodeCompressedReply(const QByteArray &replyBytes);
  // The form value of the normal mode: Base64 of the gzip of the UTF-8 text.
  static QString encodeCompressedRequest(const QString &requestText);

  // Fields.
  QString serviceUrl;
  double lastActionTime = 0;
  int timeout = 20;
  void setStatusDelegate(HttpStatus *delegate) { statusDelegate_ = delegate; }
  HttpStatus *statusDelegate() const { return statusDelegate_.get(); }
  QString receiveString;
  QByteArray receiveData;
  std::shared_ptr<HttpRequest> httpRequest;
  bool allowCompressed = false;
  bool isPostXML = false;

 private:
  std::shared_ptr<HttpRequest> prepareRequest(const MessagePtr &request, const QString &sessionId);
  void start(const std::shared_ptr<HttpRequest> &request, bool synchronously);
  void reportFailure(const MessagePtr &request, const QString &code);
  // Lets the request object parse the reply text (null: unreadable) and tells the status delegate.
  void deliverReply(const MessagePtr &object, const QString &text);

  WeakRef<HttpStatus> statusDelegate_;
};
