#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Sends one file ("dr.log", the card reader's log) as a multipart form upload
// and waits for the answer. It blocks the calling thread: callers run it on a
// thread of their own.
class UploadFile {
 public:
  static constexpr const char *kBoundary = "---------------------------14737809831466499882746641449";
  static constexpr int kTimeoutMs = 60000;

  UploadFile() = default;

  // The reply as text, cut as the log server's answers need; nothing when no
  // bytes came back. Transfer errors are not reported otherwise.
  std::optional<QString> uploadFileWithURL_data(const QString &url, const QByteArray &data);

  // The request body around the file's bytes.
  static QByteArray multipartBody(const QByteArray &data);
  static QByteArray contentType();
  // The reply bytes as text: a 7-byte reply gives its last two bytes, a
  // 6-byte reply its last byte, any other all of them.
  static std::optional<QString> replyText(const QByteArray &reply);
};
