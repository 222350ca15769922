#include "platform/InstanceChannel.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include "platform/ApplicationDelegate.h"
#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/Paths.h"

QString InstanceChannel::serverNameFor(const QString &dataDir) {
  // One folder reached by two spellings (a relative path, a link) is one folder.
  const QFileInfo folder(dataDir);
  const QString canonical = folder.canonicalFilePath();
  const QString path = canonical.isEmpty() ? folder.absoluteFilePath() : canonical;
  const QByteArray digest =
      QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  // The runtime folder is the user's alone; the name still says whose it is.
  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) runtime = QDir::tempPath();
  return QStringLiteral("%1/salesapp-%2-%3")
      .arg(runtime, QString::number(::getuid()), QString::fromLatin1(digest));
}

QString InstanceChannel::serverName() { return serverNameFor(Paths::appDataDir()); }

InstanceChannel::InstanceChannel(const QString &serverName, QObject *parent)
    : QObject(parent), name_(serverName), server_(new QLocalServer(this)) {
  connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::acceptPending);
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen() {
  if (server_->isListening()) return true;
  if (answers(name_)) {
    Log::info(QStringLiteral("another salesapp takes the links and payloads of this data folder"));
    return false;
  }
  // What a salesapp that ended without closing left behind.
  QLocalServer::removeServer(name_);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) {
    Log::info(QStringLiteral("links and payloads from other salesapps cannot be taken: ") +
              server_->errorString());
    return false;
  }
  return true;
}

bool InstanceChannel::answers(const QString &serverName, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  const bool connected = socket.waitForConnected(timeoutMs);
  socket.abort();
  return connected;
}

bool InstanceChannel::send(const QString &serverName, const QList<OutsideMessage> &messages, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(timeoutMs)) return false;
  for (const OutsideMessage &message : messages) socket.write(framed(message.encoded()));
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
  }
  socket.disconnectFromServer();
  return true;
}

QByteArray InstanceChannel::framed(const QByteArray &body) {
  QByteArray frame(kLengthBytes, Qt::Uninitialized);
  qToBigEndian<quint32>(static_cast<quint32>(body.size()), frame.data());
  return frame + body;
}

void InstanceChannel::acceptPending() {
  while (QLocalSocket *socket = server_->nextPendingConnection()) {
    // Never more than one whole frame waits in memory.
    socket->setReadBufferSize(kLengthBytes + OutsideMessage::kMaxEncodedBytes);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrames(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      readFrames(socket);
      if (socket->bytesAvailable() > 0) dropConnection(socket, QStringLiteral("it ended inside a frame"));
      socket->deleteLater();
    });
    readFrames(socket);
  }
}

void InstanceChannel::readFrames(QLocalSocket *socket) {
  while (socket->isOpen() && socket->bytesAvailable() >= kLengthBytes) {
    const QByteArray head = socket->peek(kLengthBytes);
    const quint32 length = qFromBigEndian<quint32>(head.constData());
    if (length == 0 || length > OutsideMessage::kMaxEncodedBytes) {
      dropConnection(socket, QStringLiteral("a frame of %1 bytes").arg(length));
      return;
    }
    // The rest of the frame is on its way.
    if (socket->bytesAvailable() < kLengthBytes + length) return;
    socket->skip(kLengthBytes);
    const QByteArray body = socket->read(length);
    if (const std::optional<OutsideMessage> message = OutsideMessage::decoded(body)) {
      deliver(*message);
    } else {
      Log::info(QStringLiteral("dropped from another salesapp: a frame that holds no link or payload"));
    }
  }
}

void InstanceChannel::dropConnection(QLocalSocket *socket, const QString &why) {
  Log::info(QStringLiteral("dropped from another salesapp: ") + why);
  // Once the framing is lost nothing after it can be read.
  socket->abort();
}

void InstanceChannel::deliver(const OutsideMessage &message) {
  Log::info(QStringLiteral("handed over by another salesapp: ") + message.forLog());
  // Away from the socket's signal: the delegate opens screens, which may
  // wait for replies.
  Dispatch::async_main(this, [message] {
    if (ApplicationDelegate *delegate = ApplicationDelegate::current()) message.deliverTo(*delegate);
  });
}
