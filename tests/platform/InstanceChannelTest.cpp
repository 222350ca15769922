#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <memory>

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
    allOnMainThread = allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
  }
};

// A running salesapp's end of the channel, on a data folder of its own.
class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationDelegate::setCurrent(&delegate);
    name = InstanceChannel::serverNameFor(dataDir.path());
    channel = std::make_unique<InstanceChannel>(name);
    ASSERT_TRUE(channel->listen());
  }
  void TearDown() override { ApplicationDelegate::setCurrent(nullptr); }

  // Sends from a thread of its own, as another process would.
  bool sendFromElsewhere(const QList<OutsideMessage> &messages) {
    std::atomic<bool> sent = false;
    std::unique_ptr<QThread> sender(QThread::create([&] { sent = InstanceChannel::send(name, messages); }));
    sender->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sender->isFinished(); }));
    return sent;
  }

  // Writes the bytes as they are and goes.
  void writeRaw(const QByteArray &bytes) {
    QLocalSocket socket;
    socket.connectToServer(name);
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(bytes);
    while (socket.bytesToWrite() > 0) ASSERT_TRUE(socket.waitForBytesWritten(2000));
    socket.disconnectFromServer();
  }

  static OutsideMessage link(const char *text) { return *OutsideMessage::fromLink(QString::fromUtf8(text)); }
  static OutsideMessage push(const char *json) { return *OutsideMessage::fromPushJson(json); }

  QTemporaryDir dataDir;
  HandedOverDelegate delegate;
  QString name;
  std::unique_ptr<InstanceChannel> channel;
};

QByteArray lengthOnly(quint32 length) {
  QByteArray head(InstanceChannel::kLengthBytes, Qt::Uninitialized);
  qToBigEndian<quint32>(length, head.data());
  return head;
}

}  // namespace

TEST_F(InstanceChannelTest, LinksAndPayloadsArriveOnTheMainThreadInTheirOrder) {
  LogCapture log;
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
  EXPECT_NE(InstanceChannel::serverNameFor(otherDir.path()), name);
  EXPECT_EQ(InstanceChannel::serverNameFor(dataDir.path() + QStringLiteral("/.")), name);
  Paths::setAppDataDirOverride(dataDir.path());
  EXPECT_EQ(InstanceChannel::serverName(), name);
  EXPECT_TRUE(QFileInfo(name).fileName().contains(QStringLiteral("-%1-").arg(::getuid())));

  EXPECT_EQ(channel->socketOptions(), QLocalServer::UserAccessOption);
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeOther;
  EXPECT_EQ(QFile::permissions(channel->fullServerName()) & others, QFileDevice::Permissions());

  // A second salesapp on the folder leaves the socket to the first.
  InstanceChannel second(name);
  EXPECT_FALSE(second.listen());
  EXPECT_TRUE(InstanceChannel::answers(name));
  ASSERT_TRUE(sendFromElsewhere({link("salesapp://open?qlmmallopenapp")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.received.size() == 1; }));

  // Nobody listens once it ends; what an ended one left behind is replaced.
  channel.reset();
  EXPECT_FALSE(InstanceChannel::answers(name));
  EXPECT_FALSE(InstanceChannel::send(name, {link("salesapp://open?qlmmallopenapp")}));
  QFile leftOver(name);
  ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
  leftOver.close();
  EXPECT_TRUE(second.listen());
  EXPECT_TRUE(second.isListening());
}
