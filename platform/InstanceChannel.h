#pragma once

#include <sys/types.h>

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "platform/ChannelFrameReader.h"
#include "platform/OutsideMessage.h"

class QLocalSocket;

// The local socket through which a later salesapp of the same user and data
// folder hands the links and push payloads it was started with to the one
// that runs already. The running one delivers them to the application
// delegate on the main thread, in the order they came.
//
// The stream of one connection is read by ChannelFrameReader: a frame that
// announces more than OutsideMessage::kMaxEncodedBytes, one beyond its
// kMaxFrames, or one that ends early ends its connection; a body that is no
// message is dropped. All are logged; nothing a sender writes can make the
// receiver fail. Either end talks only to a process of the same user.
class InstanceChannel : public QObject {
  Q_OBJECT
 public:
  // The socket of this user's salesapp on that data folder, in a folder only
  // the user may enter (see socketFolderFor): another data folder has another
  // socket. Empty when there is no such folder; the reason is logged.
  static QString serverNameFor(const QString &dataDir);
  // The same with the runtime and the temporary folder given; empty, with
  // the reason in why, when there is no safe place.
  static QString serverNameFor(const QString &dataDir, const QString &runtimeDir, const QString &tempDir,
                               QString *why = nullptr);
  // The one of the current data folder (Paths::appDataDir).
  static QString serverName();

  // The user's runtime folder when there is one, else tempDir's
  // "salesapp-<uid>", made for the user alone. Either must pass
  // folderProblem; empty, with the reason in why, otherwise.
  static QString socketFolderFor(const QString &runtimeDir, const QString &tempDir, QString *why = nullptr);

  // What lstat says of a folder.
  struct FolderStatus {
    bool exists = false;
    bool isDirectory = false;
    bool isLink = false;
    uid_t owner = 0;
    mode_t permissions = 0;  // the permission bits only
  };
  static FolderStatus folderStatus(const QString &path);
  // Why the socket may not live there; empty for a real folder of the user
  // that no one else may enter (mode 0700).
  static QString folderProblem(const FolderStatus &status, uid_t user);

  // The user of the process at the other end of a connected local socket;
  // nothing when the system does not say.
  static std::optional<uid_t> peerUser(qintptr socketDescriptor);
  // Whether that peer may talk to a process of this user: only the same user.
  static bool acceptsPeer(std::optional<uid_t> peer, uid_t user);

  // The activation token the desktop gave this process, for the window of
  // the salesapp that takes its messages (XDG_ACTIVATION_TOKEN, else
  // DESKTOP_STARTUP_ID); empty when none or one that may not travel.
  static QString activationTokenFromEnvironment();

  explicit InstanceChannel(const QString &serverName, QObject *parent = nullptr);
  ~InstanceChannel() override;

  // Starts taking messages, on a socket only this user may connect to. A
  // socket left behind by an ended salesapp is replaced; false when a running
  // one answers at the name (it takes the messages) or the socket cannot be
  // made.
  bool listen();
  bool isListening() const { return server_->isListening(); }
  QLocalServer::SocketOptions socketOptions() const { return server_->socketOptions(); }
  QString fullServerName() const { return server_->fullServerName(); }
  // The connections it serves now.
  qsizetype connectionCount() const { return connections_.size(); }

  // Hands the messages to the salesapp of this user listening at the name,
  // with the activation token ahead of them when there is one, blocking for
  // at most timeoutMs at each step; more messages than a connection takes go
  // on further connections. false when none answers or not all was sent.
  static bool send(const QString &serverName, const QList<OutsideMessage> &messages,
                   const QString &activationToken = QString(), int timeoutMs = kSendTimeoutMs);
  // Whether a salesapp of this user listens at the name.
  static bool answers(const QString &serverName, int timeoutMs = kSendTimeoutMs);

  // A body behind its length, as sent.
  static QByteArray framed(const QByteArray &body) { return ChannelFrameReader::framed(body); }

  // Brings the window forward once a connection's first message has been
  // delivered, with the token that connection brought (empty without one).
  using Activator = std::function<void(const QString &activationToken)>;
  void setActivator(Activator activator) { activator_ = std::move(activator); }

  static constexpr int kSendTimeoutMs = 2000;
  static constexpr qsizetype kLengthBytes = ChannelFrameReader::kLengthBytes;
  // The connections served at once; one more is closed straight away.
  static constexpr int kMaxConnections = 8;
  // The socket's path must fit a socket address (108 bytes with its end);
  // Qt's local server takes one byte fewer.
  static constexpr qsizetype kMaxSocketPathBytes = 106;

 private:
  struct Connection;
  void acceptPending();
  void readFrames(QLocalSocket *socket, Connection &connection);
  void dropConnection(QLocalSocket *socket, const QString &why);
  void deliver(const OutsideMessage &message);

  QString name_;
  QLocalServer *server_;
  QList<QLocalSocket *> connections_;
  Activator activator_;
};
