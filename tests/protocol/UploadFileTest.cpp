/*
 * Tests UploadFile's multipart log upload and ImageCache's mapping from addresses to cache files.
 * One test compares the built multipart body with a stored golden file and checks that the same
 * bytes arrive at a one-shot loopback server. Other tests use that server or the dev server to
 * check how the reply text is trimmed, the configured reply size limit, and the result when
 * nothing is listening. The ImageCache test checks that paths are derived from a hash of the
 * address and that a written file is then found.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include "devserver/DevServer.h"
#include "platform/Config.h"
#include "protocol/ImageCache.h"
#include "protocol/UploadFile.h"

namespace {
// Mixes ASCII, UTF-8 Chinese and the raw bytes 0x00 and 0xff. The two-argument constructor keeps
// the NUL, which a plain C string would end at.
const QByteArray kLogBytes = QByteArray("line 1\nline 2 读卡\n") + QByteArray("\x00\xff", 2);

// A one-shot HTTP server on loopback: keeps the request it got and answers
// with the given body.
class OneReplyServer {
 public:
  // Listens on a free loopback port. A socket is handled only once its full request has arrived;
  // received is shared, so one connection per instance is expected.
  explicit OneReplyServer(QByteArray replyBody) : replyBody_(std::move(replyBody)) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      QTcpSocket *socket = server_.nextPendingConnection();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        received += socket->readAll();
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        if (headEnd < 0) return;
        const QByteArray head = received.left(headEnd).toLower();
        const qsizetype at = head.indexOf("content-length:");
        // 15 is the length of "content-length:", so the value runs from just after the colon to
        // the end of that header line.
        const qsizetype length = head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        // Waits for more data until the body holds Content-Length bytes. For example, with headEnd
        // 100 and length 10, received must reach 114 bytes.
        if (received.size() - headEnd - 4 < length) return;
        body = received.mid(headEnd + 4);
        // Connection: close plus the disconnect tells the client the reply is finished.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(replyBody_.size()) +
                      "\r\nConnection: close\r\n\r\n" + replyBody_);
        socket->disconnectFromHost();
      });
    });
  }
  QString url() const {
    return QStringLiteral("http://127.0.0.1:%1/log/upload.do").arg(server_.serverPort());
  }

  QByteArray received;
  QByteArray body;

 private:
  QTcpServer server_;
  QByteArray replyBody_;
};
}  // namespace

TEST(UploadFileTest, PostsTheMultipartBodyByteForByte) {
  QFile golden(QStringLiteral(SALESAPP_SOURCE_DIR "/tests/protocol/golden/upload_dr_log.bin"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  const QByteArray expected = golden.readAll();
  // The built body must equal the golden bytes exactly, and the posted body must match them as
  // well.
  EXPECT_EQ(UploadFile::multipartBody(kLogBytes), expected);

  OneReplyServer server("ok");
  UploadFile uploader;
  EXPECT_EQ(uploader.uploadFileWithURL_data(server.url(), kLogBytes), QStringLiteral("ok"));
  EXPECT_EQ(server.body, expected);
  EXPECT_TRUE(server.received.contains(
      "multipart/form-data; boundary=---------------------------14737809831466499882746641449\r\n"));
}

TEST(UploadFileTest, ReplyIsCutAtSixAndSevenBytes) {
  struct Case {
    QByteArray reply;
    std::optional<QString> text;
  };
  // The expected text shows that replies of six or seven bytes lose their first five bytes
  // ("result1" becomes "t1"), an eight-byte reply is kept whole, and an empty reply gives no text.
  const std::vector<Case> cases = {
      {"result", QStringLiteral("t")},
      {"result1", QStringLiteral("t1")},
      {"result12", QStringLiteral("result12")},
      {"", std::nullopt},
      {"ok", QStringLiteral("ok")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reply.toStdString());
    // A new server per case, because each OneReplyServer answers a single request.
    OneReplyServer server(c.reply);
    EXPECT_EQ(UploadFile().uploadFileWithURL_data(server.url(), "x"), c.text);
  }
}

TEST(UploadFileTest, TheStandInServerKeepsTheLogFileAndItsAnswerIsCut) {
  devserver::DevServer server;
  ASSERT_GT(server.start(), 0);
  const QString url = server.baseUrl() + "log/upload.do";
  // Without an override the dev server answers "ok". The override then applies to the "logfile"
  // part, and its seven-byte reply is cut to ":7".
  EXPECT_EQ(UploadFile().uploadFileWithURL_data(url, kLogBytes), QStringLiteral("ok"));
  server.setOverride("logfile", {.rawBody = QByteArray("saved:7")});
  EXPECT_EQ(UploadFile().uploadFileWithURL_data(url, "second"), QStringLiteral(":7"));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[0].path, "/log/upload.do");
  ASSERT_EQ(requests[0].parts.size(), 1);
  EXPECT_EQ(requests[0].parts[0].name, "logfile");
  EXPECT_EQ(requests[0].parts[0].fileName, "dr.log");
  // The part carries the log bytes unchanged under the file name and content type shown.
  EXPECT_EQ(requests[0].parts[0].contentType, "image/jpeg");
  EXPECT_EQ(requests[0].parts[0].content, kLogBytes);
  ASSERT_EQ(requests[1].parts.size(), 1);
  EXPECT_EQ(requests[1].parts[0].content, "second");
}

TEST(UploadFileTest, AnAnswerPastTheReplyLimitGivesNoText) {
  devserver::DevServer server;
  ASSERT_GT(server.start(), 0);
  const QString url = server.baseUrl() + "log/upload.do";
  const QString key = QStringLiteral("network/max_reply_bytes");
  // With the limit set to 1024, a reply of exactly 1024 bytes is kept and a 4 MiB reply gives no
  // text.
  Config::shared().set(key, QStringLiteral("1024"));
  server.setOverride("logfile", {.rawBody = QByteArray(1024, 'a')});
  EXPECT_EQ(UploadFile().uploadFileWithURL_data(url, "at the limit").value_or(QString()).size(), 1024);
  server.setOverride("logfile", {.rawBody = QByteArray(4 * 1024 * 1024, 'a')});
  EXPECT_EQ(UploadFile().uploadFileWithURL_data(url, "past the limit"), std::nullopt);
  // Reloads the configuration so the 1024 limit set above is dropped.
  Config::shared().reload();
}

TEST(UploadFileTest, NoServerGivesNoText) {
  // Binding and then closing gets a port that nothing listens on, so the connection is refused.
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost);
  const quint16 port = closed.serverPort();
  closed.close();
  EXPECT_EQ(UploadFile().uploadFileWithURL_data(QStringLiteral("http://127.0.0.1:%1/").arg(port), "x"),
            std::nullopt);
}

TEST(ImageCacheTest, AddressesMapToStableFilesInTheCacheFolder) {
  const QString address = QStringLiteral("http://127.0.0.1:8642/images/phone.png");
  const QString path = ImageCache::cachedImagePath(address);
  // FNV-1a 32 of the address bytes, fixed so that files stay found across releases.
  EXPECT_EQ(ImageCache::addressHash(QString("")), 2166136261u);
  EXPECT_EQ(ImageCache::addressHash(QStringLiteral("a")), 0xe40c292cu);
  EXPECT_TRUE(path.endsWith(
      QStringLiteral("/Library/Caches/com.diva/cachedImage-%1").arg(ImageCache::addressHash(address))));
  // The QUrl overload must give the same path as the string overload.
  EXPECT_EQ(ImageCache::cachedImagePath(QUrl(address)), path);
  EXPECT_EQ(ImageCache::cacheDirectoryPath("com.diva") + "/cachedImage-" +
                QString::number(ImageCache::addressHash(address)),
            path);

  // Expects no file for this address before the test writes one.
  EXPECT_FALSE(ImageCache::hasCachedImage(address));
  QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("jpeg");
  file.close();
  EXPECT_TRUE(ImageCache::hasCachedImage(address));
  // The query string is part of the hashed address, so a different query maps to a different file.
  EXPECT_FALSE(ImageCache::hasCachedImage(address + "?v=2"));
}
