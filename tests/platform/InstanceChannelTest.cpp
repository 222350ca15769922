/*
 * Tests InstanceChannel, the local socket through which a second salesapp launch hands links and
 * push payloads to the one already running. A sender writes frames made of a big-endian length
 * followed by a body. The running side decodes each frame and passes the link or payload to the
 * current ApplicationDelegate on the main thread. After a connection's messages it calls the
 * activator with the sender's token. The fixture registers a recording delegate, derives the
 * socket name from a temporary data folder and listens. Other tests cover the checks on the
 * socket's folder and path length, peer credentials, the limits on connections and frames, and
 * reading the token from the environment.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ApplicationDelegate.h"
#include "platform/InstanceChannel.h"
#include "platform/Paths.h"
#include "tests/support/LogCapture.h"

namespace {

// What reached the delegate, as "link <url>" or "push <opentype>", and
// whether each arrived on the main thread.
class HandedOverDelegate : public ApplicationDelegate {
 public:
  bool application_didFinishLaunchingWithOptions(const QVariantMap &) override { return true; }
  bool application_openURL_sourceApplication_annotation(const QUrl &url, const QString &,
                                                        const QVariant &) override {
    record(QStringLiteral("link ") + url.toString());
    return true;
  }
  void application_didReceiveRemoteNotification(const QVariantMap &payload) override {
    record(QStringLiteral("push ") + payload.value(QStringLiteral("opentype")).toString());
  }

  QStringList received;
  bool allOnMainThread = true;

 private:
  void record(const QString &what) {
    received.append(what);
    // Once any call arrives off the application's thread, the flag stays false for the rest of the
    // test.
    allOnMainThread = allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
  }
};

// A running salesapp's end of the channel, on a data folder of its own.
class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The delegate is registered before listen(), so any message accepted afterwards finds it.
    ApplicationDelegate::setCurrent(&delegate);
    name = InstanceChannel::serverNameFor(dataDir.path());
    channel = std::make_unique<InstanceChannel>(name);
    // Each token, with what had reached the delegate when it came.
    channel->setActivator([this](const QString &token) {
      // Records entries such as "tok-1 after 1". With an empty token the entry starts with a
      // space, as in " after 1", which is what the token tests compare against.
      activations.append(QStringLiteral("%1 after %2").arg(token).arg(delegate.received.size()));
    });
    ASSERT_TRUE(channel->listen());
  }
  // The delegate is a fixture member, so the global must stop pointing at it before the fixture is
  // destroyed.
  void TearDown() override { ApplicationDelegate::setCurrent(nullptr); }

  // Sends from a thread of its own, as another process would.
  bool sendFromElsewhere(const QList<OutsideMessage> &messages, const QString &token = QString(),
                         const QString &to = QString()) {
    // Written on the sender thread and read here once that thread has finished.
    std::atomic<bool> sent = false;
    const QString target = to.isEmpty() ? name : to;
    std::unique_ptr<QThread> sender(
        QThread::create([&] { sent = InstanceChannel::send(target, messages, token); }));
    sender->start();
    // qWaitFor runs the main event loop while it waits. That lets the channel, which lives on this
    // thread, accept and read while send() blocks on the other thread. Without it the two ends
    // would never meet.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sender->isFinished(); }));
    return sent;
  }

  // Writes the bytes as they are and goes.
  void writeRaw(const QByteArray &bytes) {
    QLocalSocket socket;
    socket.connectToServer(name);
    ASSERT_TRUE(socket.waitForConnected(2000));
    // The bytes go out unframed, so a test can send broken or hand-built frames.
    socket.write(bytes);
    while (socket.bytesToWrite() > 0) ASSERT_TRUE(socket.waitForBytesWritten(2000));
    socket.disconnectFromServer();
  }

  // Dereferenced without a check; the helpers are only given a valid link or payload.
  static OutsideMessage link(const char *text) { return *OutsideMessage::fromLink(QString::fromUtf8(text)); }
  static OutsideMessage push(const char *json) { return *OutsideMessage::fromPushJson(json); }

  QTemporaryDir dataDir;
  HandedOverDelegate delegate;
  QStringList activations;
  QString name;
  std::unique_ptr<InstanceChannel> channel;
};

// A folder made with that mode, whatever the umask.
bool makeFolder(const QString &path, mode_t mode) {
  // mkdir's mode is reduced by the umask, so chmod sets the exact mode afterwards.
  return ::mkdir(QFile::encodeName(path).constData(), mode) == 0 &&
         ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Only a frame header declaring length, with no body after it. lengthOnly(50) followed by 8 bytes
// gives a frame that ends inside its body.
QByteArray lengthOnly(quint32 length) {
  QByteArray head(InstanceChannel::kLengthBytes, Qt::Uninitialized);
  qToBigEndian<quint32>(length, head.data());
  return head;
}

}  // namespace

TEST_F(InstanceChannelTest, LinksAndPayloadsArriveOnTheMainThreadInTheirOrder) {
  LogCapture log;
  // Two connections, three messages and then one. All four must reach the delegate in the order
  // sent, and each must be logged once as handed over.
  ASSERT_TRUE(sendFromElsewhere({link("salesapp://open?qlmmallopenapp"), push(R"({"opentype":"2"})"),
                                 link("wx0123456789abcdef://pay/?ret=0")}));
  ASSERT_TRUE(sendFromElsewhere({push(R"({"opentype":"1"})")}));

  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.received.size() == 4; }));
  EXPECT_EQ(delegate.received, QStringList({"link salesapp://open?qlmmallopenapp", "push 2",
                                            "link wx0123456789abcdef://pay/?ret=0", "push 1"}));
  EXPECT_TRUE(delegate.allOnMainThread);
  EXPECT_EQ(log.lines.filter(QStringLiteral("handed over by another salesapp")).size(), 4)
      << log.lines.join('\n').toStdString();
}

TEST_F(InstanceChannelTest, ABrokenFrameIsDroppedAndTheChannelGoesOn) {
  struct Case {
    const char *name;
    QByteArray bytes;
    const char *why;
  };
  // In every case the raw bytes must produce one "dropped from another" log line naming the
  // reason. A good push sent afterwards must still arrive. The expected texts put the body limit
  // at 65536 bytes: 1 << 20 is reported as 1048576 and kMaxEncodedBytes + 1 as 65537. Two bytes
  // end inside the length itself. Well-framed bodies that are not JSON, whose push is no object,
  // or whose link has no scheme are dropped as carrying no link or payload.
  const Case cases[] = {
      {"longer than a message may be", lengthOnly(1 << 20) + QByteArray(1000, '{'),
       "a frame of 1048576 bytes"},
      {"just over the limit", lengthOnly(OutsideMessage::kMaxEncodedBytes + 1), "a frame of 65537 bytes"},
      {"empty frame", lengthOnly(0), "a frame of 0 bytes"},
      {"ends inside its length", QByteArray("\0\0", 2), "ended inside a frame"},
      {"ends inside its body", lengthOnly(50) + QByteArray(R"({"link":)"), "ended inside a frame"},
      {"not JSON", InstanceChannel::framed("hello"), "no link or payload"},
      {"a payload that is no object", InstanceChannel::framed(R"({"push":[1]})"), "no link or payload"},
      {"a link without a scheme", InstanceChannel::framed(R"({"link":"open?qlmmallopenapp"})"),
       "no link or payload"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // Cleared so that the check below sees only the push that follows the broken frame.
    delegate.received.clear();
    writeRaw(c.bytes);
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return !log.lines.filter(QStringLiteral("dropped from another")).isEmpty();
    })) << log.lines.join('\n').toStdString();
    const QString dropped = log.lines.filter(QStringLiteral("dropped from another")).constFirst();
    EXPECT_TRUE(dropped.contains(QLatin1String(c.why))) << dropped.toStdString();

    ASSERT_TRUE(sendFromElsewhere({push(R"({"opentype":"1"})")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate.received.isEmpty(); }));
    EXPECT_EQ(delegate.received, QStringList{"push 1"});
  }
}

TEST_F(InstanceChannelTest, OneChannelPerUserAndDataFolderThatOnlyTheUserReaches) {
  QTemporaryDir otherDir;
  // The name depends on the data folder. Appending "/." names the same folder and must give the
  // same name.
  EXPECT_NE(InstanceChannel::serverNameFor(otherDir.path()), name);
  EXPECT_EQ(InstanceChannel::serverNameFor(dataDir.path() + QStringLiteral("/.")), name);
  // With the app-data folder overridden, serverName() must agree with serverNameFor on that
  // folder.
  Paths::setAppDataDirOverride(dataDir.path());
  EXPECT_EQ(InstanceChannel::serverName(), name);
  // The file name carries the user id between dashes, so two users never share a socket.
  EXPECT_TRUE(QFileInfo(name).fileName().contains(QStringLiteral("-%1-").arg(::getuid())));

  EXPECT_EQ(channel->socketOptions(), QLocalServer::UserAccessOption);
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeOther;
  // The socket file must have no group or other permission bits at all.
  EXPECT_EQ(QFile::permissions(channel->fullServerName()) & others, QFileDevice::Permissions());

  // A second salesapp on the folder leaves the socket to the first.
  InstanceChannel second(name);
  // listen() fails while the first channel answers, and messages still reach the first one.
  EXPECT_FALSE(second.listen());
  EXPECT_TRUE(InstanceChannel::answers(name));
  ASSERT_TRUE(sendFromElsewhere({link("salesapp://open?qlmmallopenapp")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.received.size() == 1; }));

  // Nobody listens once it ends; what an ended one left behind is replaced.
  channel.reset();
  // Once the first channel is gone, answers() and send() both fail on its name.
  EXPECT_FALSE(InstanceChannel::answers(name));
  EXPECT_FALSE(InstanceChannel::send(name, {link("salesapp://open?qlmmallopenapp")}));
  QFile leftOver(name);
  ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
  leftOver.close();
  // A plain file left at the name does not stop a new channel from listening there.
  EXPECT_TRUE(second.listen());
  EXPECT_TRUE(second.isListening());
}

TEST(InstanceChannelFolderTest, AFolderIsTheUsersOnlyWhenItIsARealFolderOfMode700) {
  using Status = InstanceChannel::FolderStatus;
  const uid_t user = 1000;
  struct Case {
    const char *name;
    Status status;
    const char *problem;  // empty: the socket may live there
  };
  // A status holds, in order, whether the path exists, whether it is a folder, whether it is a
  // symbolic link, its owner and its mode. Only an existing real folder owned by the user with
  // exactly mode 0700 passes. Root ownership, any group or other bit, the set-group bit (02700)
  // and a mode that lacks the owner's execute bit (0600) are all refused, each named in the
  // problem text.
  const Case cases[] = {
      {"the user's own", {true, true, false, user, 0700}, ""},
      {"missing", {false, false, false, 0, 0}, "does not exist"},
      {"a symbolic link", {true, false, true, user, 0777}, "symbolic link"},
      {"a file", {true, false, false, user, 0700}, "no folder"},
      {"another user's", {true, true, false, 1001, 0700}, "belongs to user 1001"},
      {"root's", {true, true, false, 0, 0700}, "belongs to user 0"},
      {"open to all", {true, true, false, user, 0755}, "mode 755"},
      {"open to the group", {true, true, false, user, 0750}, "mode 750"},
      {"passable by others", {true, true, false, user, 0701}, "mode 701"},
      {"with the set-group bit", {true, true, false, user, 02700}, "mode 2700"},
      {"not the user's to enter", {true, true, false, user, 0600}, "mode 600"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QString problem = InstanceChannel::folderProblem(c.status, user);
    // An empty expected problem means the folder must be accepted with no text at all.
    if (*c.problem == '\0') {
      EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    } else {
      EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << problem.toStdString();
    }
  }
}

TEST(InstanceChannelFolderTest, WithoutARuntimeFolderTheSocketGoesToAFolderOfTheUsersOwn) {
  const QString own = QStringLiteral("salesapp-%1").arg(::getuid());
  struct Case {
    const char *name;
    std::function<bool(const QString &temp)> prepare;  // makes what is at temp/salesapp-<uid> first
    const char *why;                                   // empty: the folder is taken
  };
  // With an empty runtime folder, the socket goes to temp/salesapp-<uid>. The folder is made with
  // mode 0700 when absent and accepted when it already exists with that mode. A wrong mode, a link
  // (even to a good folder) and a plain file are refused, with the reason put in why.
  const Case cases[] = {
      {"nothing there yet", [](const QString &) { return true; }, ""},
      {"made before by the user", [&](const QString &temp) { return makeFolder(temp + '/' + own, 0700); },
       ""},
      {"a folder of the wrong mode", [&](const QString &temp) { return makeFolder(temp + '/' + own, 0755); },
       "has mode 755"},
      {"a link to a folder of the user's",
       [&](const QString &temp) {
         return makeFolder(temp + QStringLiteral("/elsewhere"), 0700) &&
                QFile::link(temp + QStringLiteral("/elsewhere"), temp + '/' + own);
       },
       "is a symbolic link"},
      {"a file",
       [&](const QString &temp) {
         QFile file(temp + '/' + own);
         return file.open(QIODevice::WriteOnly);
       },
       "is no folder"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir temp;
    ASSERT_TRUE(c.prepare(temp.path()));
    QString why;
    const QString folder = InstanceChannel::socketFolderFor(QString(), temp.path(), &why);
    if (*c.why == '\0') {
      EXPECT_EQ(folder, temp.path() + '/' + own) << why.toStdString();
      // A folder made by the call itself must end up with exactly mode 0700.
      EXPECT_EQ(InstanceChannel::folderStatus(folder).permissions, mode_t(0700));
    } else {
      EXPECT_TRUE(folder.isEmpty());
      EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
      // No channel: nothing listens, nothing is sent.
      const QString name = InstanceChannel::serverNameFor(QDir::homePath(), QString(), temp.path());
      EXPECT_TRUE(name.isEmpty());
      InstanceChannel alone(name);
      EXPECT_FALSE(alone.listen());
      EXPECT_FALSE(
          InstanceChannel::send(name, {*OutsideMessage::fromLink("salesapp://open?qlmmallopenapp")}));
    }
  }

  // A runtime folder is used as it is, and checked alike.
  QTemporaryDir temp;
  ASSERT_TRUE(makeFolder(temp.path() + QStringLiteral("/runtime"), 0700));
  ASSERT_TRUE(makeFolder(temp.path() + QStringLiteral("/shared"), 0755));
  // A runtime folder of mode 0700 is taken as it is, and one of mode 0755 is refused.
  EXPECT_EQ(InstanceChannel::socketFolderFor(temp.path() + QStringLiteral("/runtime"), temp.path()),
            temp.path() + QStringLiteral("/runtime"));
  EXPECT_TRUE(
      InstanceChannel::socketFolderFor(temp.path() + QStringLiteral("/shared"), temp.path()).isEmpty());
  // Refusing the runtime folder does not fall back to making a folder under temp.
  EXPECT_FALSE(QFileInfo::exists(temp.path() + '/' + own));
}

TEST_F(InstanceChannelTest, ASocketAtTheOldSharedNameIsNeitherUsedNorTrusted) {
  // Someone listens first where the channel used to go without a runtime folder.
  QTemporaryDir temp;
  // Rebuilds the name used before: temp/salesapp-<uid>-<first 16 hex digits of the SHA-256 of the
  // canonical data path>. A server is already listening there.
  const QByteArray digest = QCryptographicHash::hash(QFileInfo(dataDir.path()).canonicalFilePath().toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16);
  const QString oldName =
      QStringLiteral("%1/salesapp-%2-%3").arg(temp.path()).arg(::getuid()).arg(QString::fromLatin1(digest));
  QLocalServer squatter;
  ASSERT_TRUE(squatter.listen(oldName));

  channel.reset();
  const QString safeName = InstanceChannel::serverNameFor(dataDir.path(), QString(), temp.path());
  // The new name lies inside the per-user folder, not directly in temp.
  EXPECT_TRUE(safeName.startsWith(temp.path() + QStringLiteral("/salesapp-%1/").arg(::getuid())))
      << safeName.toStdString();
  InstanceChannel safe(safeName);
  ASSERT_TRUE(safe.listen());
  ASSERT_TRUE(sendFromElsewhere({link("salesapp://open?qlmmallopenapp")}, QString(), safeName));
  EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.received.size() == 1; }));
  // The message reached the new socket, and no connection was ever offered to the server at the
  // old name.
  EXPECT_FALSE(squatter.hasPendingConnections());
}

TEST_F(InstanceChannelTest, TheSocketsPathFitsASocketAddress) {
  QTemporaryDir temp;
  // The name's fixed part after the folder: "/salesapp-<uid>-".
  const qsizetype fixed = QStringLiteral("/salesapp-%1-").arg(::getuid()).size();
  struct Case {
    const char *name;
    qsizetype digestRoom;   // what the folder leaves of the 106 bytes
    qsizetype digestChars;  // 0: no channel
  };
  const Case cases[] = {
      {"room for the whole digest", 40, 16},
      {"room for a shorter one", 10, 10},
      {"room for the shortest", 8, 8},
      {"too little room", 7, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The folder's length is chosen so that exactly digestRoom bytes remain for the digest under
    // kMaxSocketPathBytes.
    const qsizetype folderBytes = InstanceChannel::kMaxSocketPathBytes - fixed - c.digestRoom;
    const QString base = temp.path() + '/';
    // The folder name is padded with 'r' characters up to folderBytes in total.
    const QString runtime = base + QString(folderBytes - base.size(), QLatin1Char('r'));
    ASSERT_TRUE(makeFolder(runtime, 0700));
    QString why;
    const QString longName = InstanceChannel::serverNameFor(dataDir.path(), runtime, temp.path(), &why);
    if (c.digestChars == 0) {
      EXPECT_TRUE(longName.isEmpty());
      // With 7 bytes of room the name is refused instead of cut further. The cases show 8 to be
      // the shortest digest allowed and 16 the longest.
      EXPECT_TRUE(why.contains(QLatin1String("longer than 106 bytes"))) << why.toStdString();
      continue;
    }
    // The file name is the fixed part without its slash plus the digest. For uid 1000 and the full
    // digest that is 14 + 16 = 30 characters.
    EXPECT_EQ(QFileInfo(longName).fileName().size(), fixed - 1 + c.digestChars) << longName.toStdString();
    EXPECT_LE(QFile::encodeName(longName).size(), InstanceChannel::kMaxSocketPathBytes);
    InstanceChannel atLength(longName);
    // A name at the limit must still bind and answer.
    ASSERT_TRUE(atLength.listen());
    EXPECT_TRUE(InstanceChannel::answers(longName));
  }
}

TEST_F(InstanceChannelTest, OnlyAPeerOfTheSameUserIsTalkedTo) {
  const uid_t user = ::getuid();
  struct Case {
    const char *name;
    std::optional<uid_t> peer;
    bool accepted;
  };
  // Only the test's own user is accepted. Root is accepted only when the test itself runs as root,
  // and a peer without credentials is refused.
  const Case cases[] = {
      {"the same user", user, true},
      {"another user", user + 1, false},
      {"root", uid_t(0), user == 0},
      {"no credentials", std::nullopt, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InstanceChannel::acceptsPeer(c.peer, user), c.accepted);
  }

  // Both ends of a real connection see this user at the other end.
  QLocalServer server;
  ASSERT_TRUE(server.listen(QDir(dataDir.path()).filePath(QStringLiteral("peer"))));
  QLocalSocket client;
  client.connectToServer(server.fullServerName());
  ASSERT_TRUE(client.waitForConnected(2000));
  ASSERT_TRUE(server.waitForNewConnection(2000));
  QLocalSocket *accepted = server.nextPendingConnection();
  // Each end of a connection made by this process reports this user as its peer.
  EXPECT_EQ(InstanceChannel::peerUser(client.socketDescriptor()), std::optional<uid_t>(user));
  EXPECT_EQ(InstanceChannel::peerUser(accepted->socketDescriptor()), std::optional<uid_t>(user));
  // What is no connected socket says nothing.
  EXPECT_FALSE(InstanceChannel::peerUser(-1).has_value());
  QFile file(QDir(dataDir.path()).filePath(QStringLiteral("plain")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Descriptor -1 and a regular file both give no user.
  EXPECT_FALSE(InstanceChannel::peerUser(file.handle()).has_value());

  // The channel takes the same user's messages.
  ASSERT_TRUE(sendFromElsewhere({link("salesapp://open?qlmmallopenapp")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.received.size() == 1; }));
}

TEST_F(InstanceChannelTest, ConnectionsBeyondTheLimitAreClosedAtOnce) {
  LogCapture log;
  std::vector<std::unique_ptr<QLocalSocket>> open;
  // Fills the channel to kMaxConnections; the expected log text puts the limit at 8.
  for (int i = 0; i < InstanceChannel::kMaxConnections; ++i) {
    open.push_back(std::make_unique<QLocalSocket>());
    open.back()->connectToServer(name);
    ASSERT_TRUE(open.back()->waitForConnected(2000));
  }
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return channel->connectionCount() == InstanceChannel::kMaxConnections; }));

  QLocalSocket oneMore;
  oneMore.connectToServer(name);
  ASSERT_TRUE(oneMore.waitForConnected(2000));
  // The connection itself completes, and the channel then closes it at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return oneMore.state() == QLocalSocket::UnconnectedState; }));
  EXPECT_EQ(log.lines.filter(QStringLiteral("more than 8 connections at once")).size(), 1)
      << log.lines.join('\n').toStdString();
  // The refused connection was never counted.
  EXPECT_EQ(channel->connectionCount(), InstanceChannel::kMaxConnections);

  // Once they end, the channel takes messages again.
  open.clear();
  // The count falls back to zero as the clients go, so slots are freed on disconnect.
  ASSERT_TRUE(QTest::qWaitFor([&] { return channel->connectionCount() == 0; }));
  ASSERT_TRUE(sendFromElsewhere({link("salesapp://open?qlmmallopenapp")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.received.size() == 1; }));
}

TEST_F(InstanceChannelTest, AConnectionTakesABoundedNumberOfMessagesAndTheSenderOpensMore) {
  LogCapture log;
  QByteArray seventeen;
  // kMaxFrames + 1 frames on one connection; the log text puts kMaxFrames at 16.
  for (int i = 0; i <= ChannelFrameReader::kMaxFrames; ++i)
    seventeen += InstanceChannel::framed(link("salesapp://open?qlmmallopenapp").encoded());
  writeRaw(seventeen);
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return !log.lines.filter(QStringLiteral("more than 16 frames")).isEmpty();
  })) << log.lines.join('\n').toStdString();
  // Sixteen came through; the next one delivered is another connection's.
  ASSERT_TRUE(sendFromElsewhere({push(R"({"opentype":"99"})")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.received.contains(QStringLiteral("push 99")); }));
  // Sixteen links from the raw connection plus push 99 from the new one, so the seventeenth frame
  // was never delivered.
  EXPECT_EQ(delegate.received.size(), ChannelFrameReader::kMaxFrames + 1);
  EXPECT_EQ(delegate.received.filter(QStringLiteral("link ")).size(), ChannelFrameReader::kMaxFrames);

  // A sender with more messages than one connection takes spreads them.
  delegate.received.clear();
  activations.clear();
  QList<OutsideMessage> many;
  QStringList expected;
  for (int i = 0; i < 40; ++i) {
    many.append(push(QStringLiteral(R"({"opentype":"%1"})").arg(i).toUtf8().constData()));
    expected.append(QStringLiteral("push %1").arg(i));
  }
  ASSERT_TRUE(sendFromElsewhere(many, QStringLiteral("tok-1")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.received.size() == 40; }));
  QStringList received = delegate.received;
  // The messages travel over several connections, so only the set delivered is compared, not the
  // order.
  received.sort();
  expected.sort();
  EXPECT_EQ(received, expected);
  // Each connection carries the token: 15 messages behind it.
  EXPECT_EQ(activations.size(), 3) << activations.join('\n').toStdString();
  for (const QString &activation : activations)
    EXPECT_TRUE(activation.startsWith(QStringLiteral("tok-1 after ")));
}

TEST_F(InstanceChannelTest, TheSendersTokenBringsTheWindowForwardAfterItsMessages) {
  struct Case {
    const char *name;
    std::function<void()> send;
    QStringList activations;
  };
  // The activator runs after each connection's messages. A token containing a newline is not sent,
  // and frames from a sender that writes no token both lead to an activation with an empty token.
  const Case cases[] = {
      {"a token",
       [this] {
         ASSERT_TRUE(sendFromElsewhere({link("salesapp://open?qlmmallopenapp"), push(R"({"opentype":"1"})")},
                                       QStringLiteral("tok-1")));
       },
       {"tok-1 after 1"}},
      {"no token",
       [this] { ASSERT_TRUE(sendFromElsewhere({link("salesapp://open?qlmmallopenapp")})); },
       {" after 1"}},
      {"a token that may not travel",
       [this] {
         ASSERT_TRUE(sendFromElsewhere({link("salesapp://open?qlmmallopenapp")}, QStringLiteral("tok\n1")));
       },
       {" after 1"}},
      {"an older sender's frames",
       [this] { writeRaw(InstanceChannel::framed(link("salesapp://open?qlmmallopenapp").encoded())); },
       {" after 1"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    delegate.received.clear();
    activations.clear();
    c.send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }));
    EXPECT_EQ(activations, c.activations);
  }

  // A token alone delivers nothing and brings nothing forward; the next
  // connection's messages do.
  delegate.received.clear();
  activations.clear();
  // A connection carrying only a token frame: it delivers nothing and triggers no activation. The
  // next connection's single push gives " after 1", with no token.
  writeRaw(InstanceChannel::framed(ChannelFrameReader::activationBody(QStringLiteral("tok-2"))));
  ASSERT_TRUE(sendFromElsewhere({push(R"({"opentype":"1"})")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }));
  EXPECT_EQ(activations, QStringList{" after 1"});
}

TEST(InstanceChannelTokenTest, TheTokenComesFromTheDesktopsVariable) {
  struct Case {
    const char *name;
    const char *wayland;  // nullptr: not set
    const char *x11;
    const char *token;
  };
  // XDG_ACTIVATION_TOKEN wins over DESKTOP_STARTUP_ID. A value containing a space gives no token,
  // and so does neither variable being set.
  const Case cases[] = {
      {"Wayland's", "tok-w", nullptr, "tok-w"},
      {"X11's", nullptr, "host-1-xdg_TIME42", "host-1-xdg_TIME42"},
      {"Wayland's before X11's", "tok-w", "host-1-xdg_TIME42", "tok-w"},
      {"none", nullptr, nullptr, ""},
      {"one that may not travel", "tok w", nullptr, ""},
  };
  const QByteArray savedWayland = qgetenv("XDG_ACTIVATION_TOKEN");
  const QByteArray savedX11 = qgetenv("DESKTOP_STARTUP_ID");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.wayland)
      qputenv("XDG_ACTIVATION_TOKEN", c.wayland);
    else
      qunsetenv("XDG_ACTIVATION_TOKEN");
    if (c.x11)
      qputenv("DESKTOP_STARTUP_ID", c.x11);
    else
      qunsetenv("DESKTOP_STARTUP_ID");
    EXPECT_EQ(InstanceChannel::activationTokenFromEnvironment(), QString::fromLatin1(c.token));
  }
  // Both variables are put back. A value that was empty before comes back as unset.
  if (savedWayland.isEmpty())
    qunsetenv("XDG_ACTIVATION_TOKEN");
  else
    qputenv("XDG_ACTIVATION_TOKEN", savedWayland);
  if (savedX11.isEmpty())
    qunsetenv("DESKTOP_STARTUP_ID");
  else
    qputenv("DESKTOP_STARTUP_ID", savedX11);
}
