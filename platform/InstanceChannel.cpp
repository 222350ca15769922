#include "platform/InstanceChannel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/ApplicationDelegate.h"
#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace {
// A shorter digest still tells data folders apart; below this it would not.
constexpr qsizetype kChannelDigestChars = 16;
constexpr qsizetype kChannelShortestDigestChars = 8;

void channelWhy(QString *why, const QString &text) {
  if (why != nullptr) *why = text;
}
}  // namespace

QString InstanceChannel::serverNameFor(const QString &dataDir, const QString &runtimeDir,
                                       const QString &tempDir, QString *why) {
  const QString folder = socketFolderFor(runtimeDir, tempDir, why);
  if (folder.isEmpty()) return QString();
  // One folder reached by two spellings (a relative path, a link) is one folder.
  const QFileInfo data(dataDir);
  const QString canonical = data.canonicalFilePath();
  const QString path = canonical.isEmpty() ? data.absoluteFilePath() : canonical;
  const QByteArray digest =
      QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(kChannelDigestChars);
  // The folder is the user's alone; the name still says whose it is.
  const QString prefix = QStringLiteral("%1/salesapp-%2-").arg(folder, QString::number(::getuid()));
  const qsizetype room = kMaxSocketPathBytes - QFile::encodeName(prefix).size();
  if (room < kChannelShortestDigestChars) {
    channelWhy(why, QStringLiteral("the socket's path in %1 would be longer than %2 bytes")
                        .arg(folder)
                        .arg(kMaxSocketPathBytes));
    return QString();
  }
  return prefix + QString::fromLatin1(digest.left(room));
}

QString InstanceChannel::serverNameFor(const QString &dataDir) {
  QString why;
  const QString name = serverNameFor(
      dataDir, QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), QDir::tempPath(), &why);
  if (name.isEmpty()) Log::info(QStringLiteral("no channel to other salesapps, this one runs alone: ") + why);
  return name;
}

QString InstanceChannel::serverName() { return serverNameFor(Paths::appDataDir()); }

QString InstanceChannel::socketFolderFor(const QString &runtimeDir, const QString &tempDir, QString *why) {
  QString folder = runtimeDir;
  if (folder.isEmpty()) {
    // Never a shared name in the temporary folder: another user could take
    // it first. A folder of the user's own, or none.
    folder = QStringLiteral("%1/salesapp-%2").arg(tempDir, QString::number(::getuid()));
    const QByteArray encoded = QFile::encodeName(folder);
    if (::mkdir(encoded.constData(), S_IRWXU) != 0 && errno != EEXIST) {
      channelWhy(
          why, QStringLiteral("%1 cannot be made: %2").arg(folder, QString::fromLocal8Bit(strerror(errno))));
      return QString();
    }
  }
  const QString problem = folderProblem(folderStatus(folder), ::getuid());
  if (!problem.isEmpty()) {
    channelWhy(why, folder + QStringLiteral(" ") + problem);
    return QString();
  }
  return folder;
}

InstanceChannel::FolderStatus InstanceChannel::folderStatus(const QString &path) {
  FolderStatus status;
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return status;
  status.exists = true;
  status.isDirectory = S_ISDIR(info.st_mode);
  status.isLink = S_ISLNK(info.st_mode);
  status.owner = info.st_uid;
  status.permissions = info.st_mode & 07777;
  return status;
}

QString InstanceChannel::folderProblem(const FolderStatus &status, uid_t user) {
  if (!status.exists) return QStringLiteral("does not exist");
  if (status.isLink) return QStringLiteral("is a symbolic link");
  if (!status.isDirectory) return QStringLiteral("is no folder");
  if (status.owner != user) return QStringLiteral("belongs to user %1").arg(status.owner);
  if (status.permissions != S_IRWXU)
    return QStringLiteral("has mode %1, not 700").arg(status.permissions, 3, 8, QLatin1Char('0'));
  return QString();
}

std::optional<uid_t> InstanceChannel::peerUser(qintptr socketDescriptor) {
  if (socketDescriptor < 0) return std::nullopt;
  struct ucred credentials {};
  socklen_t size = sizeof credentials;
  if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof credentials)
    return std::nullopt;
  return credentials.uid;
}

bool InstanceChannel::acceptsPeer(std::optional<uid_t> peer, uid_t user) { return peer && *peer == user; }

QString InstanceChannel::activationTokenFromEnvironment() {
  // Wayland's token first; DESKTOP_STARTUP_ID is X11's startup notification.
  for (const char *variable : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
    const QString token = qEnvironmentVariable(variable);
    if (!token.isEmpty()) return ChannelFrameReader::isAcceptableToken(token) ? token : QString();
  }
  return QString();
}

struct InstanceChannel::Connection {
  ChannelFrameReader reader;
  QString activationToken;
  bool activated = false;
};

InstanceChannel::InstanceChannel(const QString &serverName, QObject *parent)
    : QObject(parent), name_(serverName), server_(new QLocalServer(this)) {
  connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::acceptPending);
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen() {
  if (server_->isListening()) return true;
  // No safe place for the socket (logged where the name was made).
  if (name_.isEmpty()) return false;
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

namespace {
// Connects to the salesapp at the name; false when none answers or the one
// at the other end is another user's.
bool connectToOwnSalesapp(QLocalSocket &socket, const QString &serverName, int timeoutMs) {
  if (serverName.isEmpty()) return false;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(timeoutMs)) return false;
  if (!InstanceChannel::acceptsPeer(InstanceChannel::peerUser(socket.socketDescriptor()), ::getuid())) {
    Log::info(
        QStringLiteral("the process at %1 is not this user's: nothing is handed to it").arg(serverName));
    socket.abort();
    return false;
  }
  return true;
}
}  // namespace

bool InstanceChannel::answers(const QString &serverName, int timeoutMs) {
  QLocalSocket socket;
  const bool connected = connectToOwnSalesapp(socket, serverName, timeoutMs);
  socket.abort();
  return connected;
}

bool InstanceChannel::send(const QString &serverName, const QList<OutsideMessage> &messages,
                           const QString &activationToken, int timeoutMs) {
  const bool withToken = ChannelFrameReader::isAcceptableToken(activationToken);
  // The token leads every connection, so that each one can bring the window forward.
  const qsizetype perConnection = ChannelFrameReader::kMaxFrames - (withToken ? 1 : 0);
  qsizetype next = 0;
  do {
    QLocalSocket socket;
    if (!connectToOwnSalesapp(socket, serverName, timeoutMs)) return false;
    if (withToken) socket.write(framed(ChannelFrameReader::activationBody(activationToken)));
    for (const qsizetype end = qMin(messages.size(), next + perConnection); next < end; ++next)
      socket.write(framed(messages.at(next).encoded()));
    while (socket.bytesToWrite() > 0) {
      if (!socket.waitForBytesWritten(timeoutMs)) return false;
    }
    socket.disconnectFromServer();
  } while (next < messages.size());
  return true;
}

void InstanceChannel::acceptPending() {
  while (QLocalSocket *socket = server_->nextPendingConnection()) {
    if (!acceptsPeer(peerUser(socket->socketDescriptor()), ::getuid())) {
      Log::info(
          QStringLiteral("dropped from another salesapp: a process of another user, or one whose user is "
                         "not known"));
      socket->abort();
      socket->deleteLater();
      continue;
    }
    if (connections_.size() >= kMaxConnections) {
      Log::info(QStringLiteral("dropped from another salesapp: more than %1 connections at once")
                    .arg(kMaxConnections));
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connections_.append(socket);
    // Never more than one whole frame waits in memory.
    socket->setReadBufferSize(kLengthBytes + OutsideMessage::kMaxEncodedBytes);
    const auto connection = std::make_shared<Connection>();
    connect(socket, &QLocalSocket::readyRead, this,
            [this, socket, connection] { readFrames(socket, *connection); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, connection] {
      if (!connection->reader.isLost()) {
        readFrames(socket, *connection);
        connection->reader.finish();
        if (connection->reader.isLost())
          Log::info(QStringLiteral("dropped from another salesapp: ") + connection->reader.dropReason());
      }
      connections_.removeOne(socket);
      socket->deleteLater();
    });
    readFrames(socket, *connection);
  }
}

void InstanceChannel::readFrames(QLocalSocket *socket, Connection &connection) {
  if (connection.reader.isLost()) return;
  for (const ChannelFrameReader::Frame &frame : connection.reader.readFrom(*socket)) {
    switch (frame.kind) {
      case ChannelFrameReader::Frame::Kind::Message:
        deliver(*frame.message);
        if (!connection.activated) {
          connection.activated = true;
          Dispatch::async_main(this, [this, token = connection.activationToken] {
            if (activator_) activator_(token);
          });
        }
        break;
      case ChannelFrameReader::Frame::Kind::Activation:
        connection.activationToken = frame.activationToken;
        break;
      case ChannelFrameReader::Frame::Kind::Unreadable:
        Log::info(QStringLiteral("dropped from another salesapp: a frame that holds no link or payload"));
        break;
    }
  }
  if (connection.reader.isLost()) dropConnection(socket, connection.reader.dropReason());
}

void InstanceChannel::dropConnection(QLocalSocket *socket, const QString &why) {
  Log::info(QStringLiteral("dropped from another salesapp: ") + why);
  // Once the framing is lost nothing after it can be read.
  connections_.removeOne(socket);
  socket->abort();
  socket->deleteLater();
}

void InstanceChannel::deliver(const OutsideMessage &message) {
  Log::info(QStringLiteral("handed over by another salesapp: ") + message.forLog());
  // Away from the socket's signal: the delegate opens screens, which may
  // wait for replies.
  Dispatch::async_main(this, [message] {
    if (ApplicationDelegate *delegate = ApplicationDelegate::current()) message.deliverTo(*delegate);
  });
}
