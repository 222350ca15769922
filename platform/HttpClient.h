#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "platform/WeakRef.h"

class QNetworkReply;
class HttpRequest;

// What a request reports to the object that started it. Every operation is
// optional; all of them run on the main thread.
class HttpRequestDelegate : public virtual Trackable {
 public:
  virtual ~HttpRequestDelegate() = default;
  virtual void requestStarted(HttpRequest &) {}
  virtual void requestFinished(HttpRequest &) {}
  virtual void requestFailed(HttpRequest &) {}
  virtual void request_didReceiveBytes(HttpRequest &, qint64 /*newBytes*/) {}
};

// Why a request ended without an HTTP reply.
enum class HttpFailureKind {
  None = 0,
  ConnectionFailure = 1,  // could not reach the server, or it dropped the connection
  TimedOut = 2,           // nothing moved for the whole time-out
  Other = 3,
  ReplyTooLarge = 4,  // the reply went past Config::maxReplyBytes; its body is dropped
};

// One form-encoded POST, or one plain GET. The request keeps itself alive
// while it is in flight, so a caller may drop its handle once it has started.
class HttpRequest : public QObject, public std::enable_shared_from_this<HttpRequest> {
  Q_OBJECT
 public:
  static std::shared_ptr<HttpRequest> formRequest(const QUrl &url);
  // A GET without a body (form fields are not sent). Only http and https
  // addresses go out: any other fails when started, with
  // HttpFailureKind::Other, and never reaches the network.
  static std::shared_ptr<HttpRequest> getRequest(const QUrl &url);
  ~HttpRequest() override;

  const QUrl &url() const { return url_; }
  bool isGet() const { return method_ == Method::Get; }

  // Form fields, sent in the order they were added, percent-encoded as UTF-8.
  void addPostValue(const QString &name, const QString &value);
  const QList<QPair<QString, QString>> &postValues() const { return postValues_; }
  QByteArray encodedBody() const;
  // A body sent exactly as given instead of the form fields (with the form's
  // content type, which is what a phone sends for a bare body too).
  void setPostBody(const QByteArray &body) { rawBody_ = body; }

  // Extra header, sent as given; an empty value still sends the header.
  void addRequestHeader(const QByteArray &name, const QByteArray &value);

  void setTimeOutSeconds(int seconds) { timeoutSeconds_ = seconds; }
  int timeOutSeconds() const { return timeoutSeconds_; }

  // Ask for a gzip-encoded reply; the client undoes the encoding itself.
  void setAllowCompressedResponse(bool allow) { allowCompressedResponse_ = allow; }
  bool allowCompressedResponse() const { return allowCompressedResponse_; }

  // Kept for the caller; the request holds it until it ends.
  void setUserInfo(const QVariantMap &info) { userInfo_ = info; }
  const QVariantMap &userInfo() const { return userInfo_; }

  // On a desktop the transfer goes on whatever the window does; the flag is
  // kept so callers can state what they expect.
  void setShouldContinueWhenAppEntersBackground(bool value) { continueInBackground_ = value; }
  bool shouldContinueWhenAppEntersBackground() const { return continueInBackground_; }

  void setDelegate(HttpRequestDelegate *delegate) { delegate_ = delegate; }
  void setDownloadProgressDelegate(HttpRequestDelegate *delegate) { progressDelegate_ = delegate; }

  // Returns at once; the delegate hears of the request on the main thread.
  void startAsynchronous();
  // Returns once the request has ended (its delegate has been told by then).
  void startSynchronous();
  // Cancels the request; no delegate hears of it afterwards.
  void clearDelegatesAndCancel();

  // Results.
  int responseStatusCode() const { return statusCode_; }
  const QByteArray &responseData() const { return responseData_; }
  QString responseString() const;
  qint64 contentLength() const { return contentLength_; }
  qint64 partialDownloadSize() const { return 0; }
  qint64 totalBytesRead() const { return bytesRead_; }
  HttpFailureKind failureKind() const { return failure_; }
  QString errorString() const { return errorString_; }
  QByteArray responseHeader(const QByteArray &name) const;
  bool isFinished() const { return finished_; }

 signals:
  // Once, when the request has ended in any way (after its delegate has
  // heard of it, or when it was cancelled).
  void ended();

 private:
  enum class Method { Post, Get };
  HttpRequest(const QUrl &url, Method method);
  void startOnMainThread();
  void refuseAddress();
  void onDownloadProgress(qint64 received, qint64 total);
  void onMetaDataChanged();
  void onReadyRead();
  void refuseTooLargeReply();
  void onReplyFinished();
  void onTimedOut();
  void end();

  QUrl url_;
  Method method_ = Method::Post;
  QList<QPair<QString, QString>> postValues_;
  std::optional<QByteArray> rawBody_;
  QList<QPair<QByteArray, QByteArray>> headers_;
  int timeoutSeconds_ = 60;
  bool allowCompressedResponse_ = false;
  bool continueInBackground_ = false;
  QVariantMap userInfo_;
  WeakRef<HttpRequestDelegate> delegate_;
  WeakRef<HttpRequestDelegate> progressDelegate_;

  QPointer<QNetworkReply> reply_;
  QTimer inactivityTimer_;
  bool timedOut_ = false;
  bool tooLarge_ = false;
  qint64 maxReplyBytes_ = 0;
  bool cancelled_ = false;
  bool finished_ = false;
  bool ended_ = false;

  int statusCode_ = 0;
  QByteArray responseData_;
  qint64 contentLength_ = 0;
  qint64 bytesRead_ = 0;
  HttpFailureKind failure_ = HttpFailureKind::None;
  QString errorString_;
};
