#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "devserver/DevServer.h"
#include "platform/Config.h"
#include "protocol/ImageCache.h"
#include "protocol/PictureFetcher.h"

using devserver::ReplyOverride;

namespace {

// What one caller was handed.
struct Deliveries {
  QList<QImage> pictures;
  PictureFetcher::Delivery into() {
    return [this](const QImage &picture) { pictures.append(picture); };
  }
};

class PictureFetcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(server.start(), 0);
    // The first launch makes the cache folder; each test has a fresh data folder.
    ASSERT_TRUE(QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName())));
  }
  void TearDown() override { PictureFetcher::setTimeOutSeconds(PictureFetcher::kDefaultTimeOutSeconds); }

  QString address(const QString &name) const { return server.baseUrl() + "img/" + name; }
  int pictureRequests() const { return server.getRequests().size(); }
  bool waitUntilSettled(const QString &of) {
    return QTest::qWaitFor([&] { return !PictureFetcher::isFetching(of); }, 15000);
  }

  devserver::DevServer server;
  QObject screen;
};

QImage flatPicture(QSize size, const QColor &color) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(color);
  return picture;
}

QByteArray pngBytes(const QImage &picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

// Puts a picture where the image cache keeps the address, as a download would.
void writeCachedPicture(const QString &address, QSize size, const QColor &color) {
  ASSERT_TRUE(flatPicture(size, color).save(ImageCache::cachedImagePath(address), "PNG"));
}

void removeCachedPicture(const QString &address) {
  ASSERT_TRUE(QFile::remove(ImageCache::cachedImagePath(address)));
}

TEST_F(PictureFetcherTest, DownloadsOnceAndAnswersFromTheCacheAfterwards) {
  const QString banner = address("home_banner_iphone6s.jpg");
  EXPECT_FALSE(ImageCache::hasCachedImage(banner));

  Deliveries first;
  PictureFetcher::load(banner, &screen, first.into());
  EXPECT_TRUE(first.pictures.isEmpty());  // not before the download
  ASSERT_TRUE(QTest::qWaitFor([&] { return !first.pictures.isEmpty(); }, 15000));
  ASSERT_EQ(first.pictures.size(), 1);
  EXPECT_EQ(first.pictures.first().size(), QSize(750, 200));
  ASSERT_TRUE(ImageCache::hasCachedImage(banner));
  QFile served(QDir(devserver::DevServer::defaultFixturesDir()).filePath("img/home_banner_iphone6s.jpg"));
  QFile cached(ImageCache::cachedImagePath(banner));
  ASSERT_TRUE(served.open(QIODevice::ReadOnly) && cached.open(QIODevice::ReadOnly));
  EXPECT_EQ(cached.readAll(), served.readAll());  // the bytes as they came
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(QDir(ImageCache::cacheDirectoryPath(ImageCache::folderName())).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(pictureRequests(), 1);

  Deliveries second;
  PictureFetcher::load(banner, &screen, second.into());
  ASSERT_EQ(second.pictures.size(), 1);  // before load() returned
  EXPECT_EQ(second.pictures.first().size(), QSize(750, 200));
  EXPECT_EQ(PictureFetcher::cachedPicture(banner).size(), QSize(750, 200));
  EXPECT_FALSE(PictureFetcher::isFetching(banner));
  EXPECT_EQ(pictureRequests(), 1);
}

// A download that brings no picture leaves the cache alone, so the next load
// asks again and gets the picture once the server has it.
TEST_F(PictureFetcherTest, AFailedDownloadIsNotCachedAndIsTriedAgain) {
  ReplyOverride notAPicture;
  notAPicture.rawBody = QByteArray("<html>maintenance</html>");
  ReplyOverride notFound;
  notFound.httpStatus = 404;
  ReplyOverride errorPage;  // a picture, but not the answer of a successful request
  errorPage.httpStatus = 500;
  ReplyOverride hanging;
  hanging.hang = true;
  const struct {
    const char *name;
    QString picture;
    std::optional<ReplyOverride> answer;  // nothing: the server has no such picture
  } cases[] = {
      {"reply that is not a picture", "icon_phone.png", notAPicture},
      {"not found", "icon_card.png", notFound},
      {"picture with an error status", "icon_data.png", errorPage},
      {"unknown to the server", "icon_missing.png", std::nullopt},
      {"no answer within the time-out", "icon_topup.png", hanging},
  };
  PictureFetcher::setTimeOutSeconds(1);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString picture = address(c.picture);
    const QString path = "/img/" + c.picture;
    server.clearOverrides();
    server.clearRequests();
    if (c.answer) server.setOverride(path, *c.answer);

    Deliveries failed;
    PictureFetcher::load(picture, &screen, failed.into());
    ASSERT_TRUE(PictureFetcher::isFetching(picture));
    ASSERT_TRUE(waitUntilSettled(picture));
    EXPECT_TRUE(failed.pictures.isEmpty());
    EXPECT_FALSE(ImageCache::hasCachedImage(picture));
    EXPECT_TRUE(PictureFetcher::cachedPicture(picture).isNull());
    EXPECT_EQ(pictureRequests(), 1);

    server.clearOverrides();
    Deliveries retried;
    PictureFetcher::load(picture, &screen, retried.into());
    ASSERT_TRUE(waitUntilSettled(picture));
    EXPECT_EQ(pictureRequests(), 2);
    if (c.answer) {  // the server has the picture after all
      ASSERT_EQ(retried.pictures.size(), 1);
      EXPECT_EQ(retried.pictures.first().size(), QSize(70, 70));
      EXPECT_TRUE(ImageCache::hasCachedImage(picture));
    } else {
      EXPECT_TRUE(retried.pictures.isEmpty());
    }
  }
}

// Callers that go on either way hear every outcome; the others still hear
// only pictures, even when they wait for the same download.
TEST_F(PictureFetcherTest, AnsweringCallersHearFailuresAsNullPictures) {
  ReplyOverride notFound;
  notFound.httpStatus = 404;
  server.setOverride("/img/icon_card.png", notFound);
  const QString missing = address("icon_card.png");
  Deliveries answering, plain;
  PictureFetcher::loadAnswering(missing, &screen, answering.into());
  PictureFetcher::load(missing, &screen, plain.into());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !answering.pictures.isEmpty(); }, 15000));
  EXPECT_TRUE(answering.pictures.first().isNull());
  EXPECT_TRUE(plain.pictures.isEmpty());
  EXPECT_EQ(pictureRequests(), 1);

  // Addresses that are never fetched answer on a later turn of the loop.
  for (const QString &address : {QString("file:///etc/hostname"), QString(), QString("ftp://h/p.png")}) {
    Deliveries refused;
    PictureFetcher::loadAnswering(address, &screen, refused.into());
    EXPECT_TRUE(refused.pictures.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.pictures.isEmpty(); }, 1000)) << address.toStdString();
    EXPECT_TRUE(refused.pictures.first().isNull());
  }
  EXPECT_EQ(pictureRequests(), 1);

  Deliveries found;
  PictureFetcher::loadAnswering(address("icon_phone.png"), &screen, found.into());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !found.pictures.isEmpty(); }, 15000));
  EXPECT_EQ(found.pictures.first().size(), QSize(70, 70));
}

TEST_F(PictureFetcherTest, ACachedFileThatDoesNotDecodeIsDroppedAndFetchedAgain) {
  const QString icon = address("icon_phone.png");
  QFile torn(ImageCache::cachedImagePath(icon));
  ASSERT_TRUE(torn.open(QIODevice::WriteOnly));
  torn.write(QByteArray("\x89PNG\r\n\x1a\n", 8));  // a PNG that stops after its signature
  torn.close();

  EXPECT_TRUE(PictureFetcher::cachedPicture(icon).isNull());
  EXPECT_FALSE(ImageCache::hasCachedImage(icon));

  torn.open(QIODevice::WriteOnly);
  torn.write("garbage");
  torn.close();
  Deliveries delivered;
  PictureFetcher::load(icon, &screen, delivered.into());
  EXPECT_TRUE(delivered.pictures.isEmpty());  // not answered from the broken file
  ASSERT_TRUE(QTest::qWaitFor([&] { return !delivered.pictures.isEmpty(); }, 15000));
  EXPECT_EQ(pictureRequests(), 1);
  EXPECT_FALSE(PictureFetcher::cachedPicture(icon).isNull());
}

TEST_F(PictureFetcherTest, FetchesOfOneAddressInFlightShareOneDownload) {
  const QString icon = address("icon_broadband.png");
  ReplyOverride slow;
  slow.delayMs = 200;
  server.setOverride("/img/icon_broadband.png", slow);
  QObject otherScreen;
  Deliveries first, second, third;
  PictureFetcher::load(icon, &screen, first.into());
  PictureFetcher::fetch(icon, &otherScreen, second.into());
  PictureFetcher::load(icon, nullptr, third.into());  // the application itself
  ASSERT_TRUE(waitUntilSettled(icon));
  EXPECT_EQ(pictureRequests(), 1);
  for (const Deliveries *delivered : {&first, &second, &third}) {
    ASSERT_EQ(delivered->pictures.size(), 1);
    EXPECT_EQ(delivered->pictures.first().size(), QSize(70, 70));
  }
}

TEST_F(PictureFetcherTest, AScreenGoneBeforeTheAnswerGetsNothingButTheCacheIsFilled) {
  const QString icon = address("icon_fusion.png");
  auto closedScreen = std::make_unique<QObject>();
  QObject openScreen;
  Deliveries closed, open;
  PictureFetcher::load(icon, closedScreen.get(), closed.into());
  PictureFetcher::load(icon, &openScreen, open.into());
  closedScreen.reset();
  ASSERT_TRUE(waitUntilSettled(icon));
  EXPECT_TRUE(closed.pictures.isEmpty());
  EXPECT_EQ(open.pictures.size(), 1);
  EXPECT_TRUE(ImageCache::hasCachedImage(icon));
}

TEST_F(PictureFetcherTest, OnlyHttpAndHttpsAddressesAreFetched) {
  QTemporaryDir folder;
  QFile local(folder.filePath("local.png"));
  ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(&local, "PNG"));
  const QString tcpServer = QString("127.0.0.1:%1").arg(server.port());
  const QString refused[] = {
      QUrl::fromLocalFile(local.fileName()).toString(),
      "ftp://" + tcpServer + "/img/icon_phone.png",
      "data:image/png;base64,iVBORw0KGgo=",
      "img/icon_phone.png",
      "//" + tcpServer + "/img/icon_phone.png",
      "http:///img/icon_phone.png",
      "",
  };
  Deliveries delivered;
  for (const QString &picture : refused) {
    SCOPED_TRACE(picture.toStdString());
    PictureFetcher::load(picture, &screen, delivered.into());
    EXPECT_FALSE(PictureFetcher::isFetching(picture));
    EXPECT_TRUE(PictureFetcher::cachedPicture(picture).isNull());
  }
  // An http address after them is fetched; by its answer none of the others has come.
  Deliveries fetched;
  PictureFetcher::load(address("icon_all.png"), &screen, fetched.into());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !fetched.pictures.isEmpty(); }, 15000));
  EXPECT_TRUE(delivered.pictures.isEmpty());
  EXPECT_EQ(pictureRequests(), 1);
}

// A cache folder gone since the first launch (emptied by hand, or a data
// folder copied without it) is made again by the next download, which is kept
// in it and read from there afterwards.
TEST_F(PictureFetcherTest, WithoutTheCacheFolderTheDownloadMakesItAndIsKept) {
  ASSERT_TRUE(QDir(ImageCache::cacheDirectoryPath(ImageCache::folderName())).removeRecursively());
  const QString icon = address("icon_order.png");
  Deliveries delivered;
  PictureFetcher::load(icon, &screen, delivered.into());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !delivered.pictures.isEmpty(); }, 15000));
  EXPECT_TRUE(QDir(ImageCache::cacheDirectoryPath(ImageCache::folderName())).exists());
  EXPECT_TRUE(ImageCache::hasCachedImage(icon));
  EXPECT_EQ(PictureFetcher::cachedPicture(icon).size(), delivered.pictures.first().size());
  EXPECT_EQ(pictureRequests(), 1);
}

// Decoded pictures stay in memory: a second read hands out the same decoded
// picture, even once its file is gone, and load() answers from it at once.
TEST_F(PictureFetcherTest, APictureReadTwiceIsDecodedOnce) {
  const QString banner = address("banner_in_memory.png");
  writeCachedPicture(banner, {750, 200}, Qt::red);
  const QImage first = PictureFetcher::cachedPicture(banner);
  ASSERT_EQ(first.size(), QSize(750, 200));
  removeCachedPicture(banner);

  const QImage second = PictureFetcher::cachedPicture(banner);
  EXPECT_EQ(second.cacheKey(), first.cacheKey());
  Deliveries loaded;
  PictureFetcher::load(banner, &screen, loaded.into());
  ASSERT_EQ(loaded.pictures.size(), 1);  // before load() returned
  EXPECT_EQ(loaded.pictures.first().cacheKey(), first.cacheKey());
  EXPECT_FALSE(PictureFetcher::isFetching(banner));
  EXPECT_EQ(pictureRequests(), 0);
}

// The memory follows the file: a picture fetched again replaces the one held,
// and one that could not be written leaves none.
TEST_F(PictureFetcherTest, AFetchedAgainPictureReplacesTheOneInMemory) {
  const QString icon = address("icon_phone.png");
  Deliveries first;
  PictureFetcher::load(icon, &screen, first.into());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !first.pictures.isEmpty(); }, 15000));
  EXPECT_EQ(PictureFetcher::cachedPicture(icon).size(), QSize(70, 70));

  ReplyOverride changed;
  changed.rawBody = pngBytes(flatPicture({30, 10}, Qt::green));
  server.setOverride("/img/icon_phone.png", changed);
  Deliveries again;
  PictureFetcher::fetch(icon, &screen, again.into());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !again.pictures.isEmpty(); }, 15000));
  EXPECT_EQ(again.pictures.first().size(), QSize(30, 10));
  removeCachedPicture(icon);
  EXPECT_EQ(PictureFetcher::cachedPicture(icon).size(), QSize(30, 10));

  // Where no cache folder can be made (a file holds its name) the download
  // arrives unkept, and so does nothing in memory.
  writeCachedPicture(icon, {30, 10}, Qt::green);
  ASSERT_EQ(PictureFetcher::cachedPicture(icon).size(), QSize(30, 10));
  const QString folder = ImageCache::cacheDirectoryPath(ImageCache::folderName());
  ASSERT_TRUE(QDir(folder).removeRecursively());
  QFile inTheWay(folder);
  ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
  inTheWay.close();
  Deliveries unkept;
  PictureFetcher::fetch(icon, &screen, unkept.into());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !unkept.pictures.isEmpty(); }, 15000));
  EXPECT_TRUE(PictureFetcher::cachedPicture(icon).isNull());
  EXPECT_EQ(pictureRequests(), 3);
  ASSERT_TRUE(QFile::remove(folder));
}

// The memory holds up to its limit in bytes, the least recently read going
// first; a limit that is no count of bytes leaves the default.
TEST_F(PictureFetcherTest, TheMemoryHoldsPicturesUpToItsLimitInBytes) {
  const QString key = QStringLiteral("images/memory_cache_bytes");
  const QStringList pictures = {address("held_a.png"), address("held_b.png"), address("held_c.png")};
  const qsizetype pictureBytes = flatPicture({20, 20}, Qt::blue).sizeInBytes();
  const struct {
    const char *name;
    std::optional<QString> limit;
    QList<bool> heldAfterward;  // of the three, read in order
  } cases[] = {
      {"room for two", QString::number(2 * pictureBytes), {false, true, true}},
      {"room for two and a half", QString::number(5 * pictureBytes / 2), {false, true, true}},
      {"room for none", "0", {false, false, false}},
      {"absent", std::nullopt, {true, true, true}},
      {"not a number", "lots", {true, true, true}},
      {"negative", "-1", {true, true, true}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PictureFetcher::forgetDecodedPictures();
    if (c.limit) {
      Config::shared().set(key, *c.limit);
    } else {
      Config::shared().remove(key);
    }
    for (const QString &picture : pictures) {
      writeCachedPicture(picture, {20, 20}, Qt::blue);
      ASSERT_FALSE(PictureFetcher::cachedPicture(picture).isNull());
    }
    for (const QString &picture : pictures) removeCachedPicture(picture);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
      EXPECT_EQ(!PictureFetcher::cachedPicture(pictures.at(i)).isNull(), c.heldAfterward.at(i)) << i;
    }
  }
}

TEST_F(PictureFetcherTest, ForgettingTheDecodedPicturesReadsTheFilesAgain) {
  const QString icon = address("icon_forgotten.png");
  writeCachedPicture(icon, {20, 20}, Qt::red);
  ASSERT_EQ(PictureFetcher::cachedPicture(icon).size(), QSize(20, 20));
  writeCachedPicture(icon, {10, 10}, Qt::blue);  // behind the fetcher's back
  EXPECT_EQ(PictureFetcher::cachedPicture(icon).size(), QSize(20, 20));

  PictureFetcher::forgetDecodedPictures();
  const QImage reread = PictureFetcher::cachedPicture(icon);
  EXPECT_EQ(reread.size(), QSize(10, 10));
  EXPECT_EQ(reread.pixelColor(0, 0), QColor(Qt::blue));
}

}  // namespace
