#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include "platform/OutsideMessage.h"

class QLocalSocket;

// The local socket through which a later salesapp of the same user and data
// folder hands the links and push payloads it was started with to the one
// that runs already. The running one delivers them to the application
// delegate on the main thread, in the order they came.
//
// Each message is its encoded form behind its length (4 bytes, big-endian).
// A frame that announces more than OutsideMessage::kMaxEncodedBytes or ends
// early ends its connection; a body that is no message is dropped. Both are
// logged; nothing a sender writes can make the receiver fail.
class InstanceChannel : public QObject {
  Q_OBJECT
 public:
  // The socket of this user's salesapp on that data folder, in the user's
  // own runtime folder: another data folder has another socket.
  static QString serverNameFor(const QString &dataDir);
  // The one of the current data folder (Paths::appDataDir).
  static QString serverName();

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

  // Hands the messages to the salesapp listening at the name, blocking for
  // at most timeoutMs at each step. false when none answers or not all was
  // sent.
  static bool send(const QString &serverName, const QList<OutsideMessage> &messages,
                   int timeoutMs = kSendTimeoutMs);
  // Whether a salesapp listens at the name.
  static bool answers(const QString &serverName, int timeoutMs = kSendTimeoutMs);

  // A body behind its length, as sent.
  static QByteArray framed(const QByteArray &body);

  static constexpr int kSendTimeoutMs = 2000;
  static constexpr qsizetype kLengthBytes = 4;

 private:
  void acceptPending();
  void readFrames(QLocalSocket *socket);
  void dropConnection(QLocalSocket *socket, const QString &why);
  void deliver(const OutsideMessage &message);

  QString name_;
  QLocalServer *server_;
};
