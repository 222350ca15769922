/*
 * Posts one buffer as a multipart form upload and blocks the calling thread until the server
 * answers. uploadFileWithURL_data wraps the bytes with multipartBody, sends them under the
 * matching contentType header and spins a local event loop until the reply ends. It then passes
 * the reply bytes to replyText. A reply that grows past the configured byte limit is aborted and
 * read as empty, so the caller gets nothing.
 */
#include "protocol/UploadFile.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "platform/Config.h"

QByteArray UploadFile::contentType() { return QByteArray("multipart/form-data; boundary=") + kBoundary; }

// The same kBoundary as in contentType marks the start of the one part, and again, with two
// trailing dashes, the end of the body.
QByteArray UploadFile::multipartBody(const QByteArray &data) {
  QByteArray body;
  body += QByteArray("--") + kBoundary + "\r\n";
  body += "Content-Disposition: form-data; name=\"logfile\"; filename=\"dr.log\"\r\n";
  body += "Content-Type: image/jpeg\r\n\r\n";
  body += data;
  body += "\r\n";
  body += QByteArray("--") + kBoundary + "--\r\n";
  return body;
}

std::optional<QString> UploadFile::replyText(const QByteArray &reply) {
  if (reply.isEmpty()) return std::nullopt;
  QByteArray kept = reply;
  // Example: from a 7-byte reply the bytes at indexes 5 and 6 are kept, and from a 6-byte reply
  // the byte at index 5. An empty reply was already turned into nothing above.
  if (reply.size() == 7) {
    kept = reply.mid(5, 2);
  } else if (reply.size() == 6) {
    kept = reply.mid(5, 1);
  }
  return QString::fromUtf8(kept);
}

std::optional<QString> UploadFile::uploadFileWithURL_data(const QString &url, const QByteArray &data) {
  // A manager of this thread's own, so the wait works on any thread.
  QNetworkAccessManager manager;
  QNetworkRequest request{QUrl(url)};
  request.setHeader(QNetworkRequest::ContentTypeHeader, contentType());
  request.setTransferTimeout(kTimeoutMs);
  QNetworkReply *reply = manager.post(request, multipartBody(data));
  // The answer is a few bytes; one past the reply limit is not read at all.
  const qint64 limit = Config::shared().maxReplyBytes();
  bool tooLarge = false;
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                   [reply, limit, &tooLarge](qint64 received) {
                     if (received <= limit || tooLarge) return;
                     tooLarge = true;
                     reply->abort();
                   });
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply that had already finished before the connect would never emit finished again, and exec
  // would wait forever.
  if (!reply->isFinished()) loop.exec();
  // An aborted oversize reply becomes empty bytes, which replyText turns into nothing.
  const QByteArray bytes = tooLarge ? QByteArray() : reply->readAll();
  reply->deleteLater();
  return replyText(bytes);
}
