#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "devserver/DevServer.h"
#include "devserver/SideServices.h"
#include "platform/Clock.h"
#include "platform/Dispatch.h"
#include "platform/Paths.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/support/LogCapture.h"
#include "tools/RemoteImageView.h"

using devserver::ReplyOverride;

namespace {

const QString kBanner = QStringLiteral("home_banner_iphone6s.jpg");  // 750 x 200
const QString kOther = QStringLiteral("home_banner_broadband.jpg");

class RecordingRemoteDelegate : public RemoteImageViewDelegate {
 public:
  void remoteImageDidLoadEnd_image(RemoteImageView &, const QImage &image) override { pictures.append(image); }
  void remoteImageView_clickImageBegan(RemoteImageView &, const QString &url) override {
    touches.append("began " + url);
  }
  void remoteImageView_clickImageEnd(RemoteImageView &, const QString &url) override { touches.append("end " + url); }
  QList<QImage> pictures;
  QStringList touches;
};

QByteArray servedBytes(const QString &name) {
  QFile served(QDir(devserver::DevServer::defaultFixturesDir()).filePath("img/" + name));
  return served.open(QIODevice::ReadOnly) ? served.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

class RemoteImageViewTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(server.start(), 0); }
  void TearDown() override { delete view.data(); }

  QString address(const QString &name) const { return server.baseUrl() + "img/" + name; }
  RemoteImageView *newView() {
    delete view.data();
    delegate.pictures.clear();
    view = new RemoteImageView(QRectF(0, 0, 200, 100));
    view->setDelegate(&delegate);
    return view;
  }
  bool waitForPicture(int count = 1) {
    return QTest::qWaitFor([&] { return delegate.pictures.size() >= count; }, 15000);
  }
  bool showsDefault() const {
    return view->imageView()->image().bitmap() == Image::named("defaultImage.png").bitmap();
  }
  int pictureRequests() const { return server.getRequests().size(); }
  // Until a download asked for now has come in, on a view of its own: an
  // answer the server gave before it has reached the client by then.
  void waitForALaterDownload() {
    QTemporaryDir folder;
    RecordingRemoteDelegate heard;
    RemoteImageView witness(QRectF(0, 0, 200, 100));
    witness.setLocalFolder_andDefaultImage(folder.path(), QStringLiteral("defaultImage.png"));
    witness.setDelegate(&heard);
    witness.loadImageNamed_isRomate(address(QStringLiteral("detail_card.jpg")), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.pictures.isEmpty(); }, 15000));
  }

  devserver::DevServer server;
  QPointer<RemoteImageView> view;
  RecordingRemoteDelegate delegate;
};

TEST_F(RemoteImageViewTest, StartsWithTheDefaultPictureInTheDocumentsTempFolder) {
  newView();
  EXPECT_EQ(RemoteImageView::defaultPath(), Paths::documentsDir() + "/Temp");
  EXPECT_EQ(view->localFolder(), RemoteImageView::defaultPath());
  EXPECT_EQ(view->defaultImage(), "defaultImage.png");
  EXPECT_TRUE(showsDefault());
  EXPECT_EQ(view->imageView()->frame(), QRectF(0, 0, 200, 100));
  EXPECT_EQ(view->imageView()->contentMode(), ImageView::ContentMode::ScaleAspectFit);
  View *spinner = view->imageView()->viewWithTag(RemoteImageView::kSpinnerTag);
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->center(), QPointF(100, 50));
  view->setFrame(QRectF(0, 0, 300, 300));
  EXPECT_EQ(spinner->center(), QPointF(150, 150));
  // A folder given as empty is the default one.
  RemoteImageView other(QRectF(0, 0, 10, 10), QString(), "x.png");
  EXPECT_EQ(other.localFolder(), RemoteImageView::defaultPath());
}

TEST_F(RemoteImageViewTest, DownloadsOnceAndShowsTheStoredFileAfterwards) {
  LogCapture log;
  newView()->loadImageNamed_isRomate(address(kBanner), true);
  EXPECT_EQ(view->imageUrl(), address(kBanner));
  auto *spinner = qobject_cast<ActivityIndicatorView *>(view->imageView()->viewWithTag(RemoteImageView::kSpinnerTag));
  ASSERT_NE(spinner, nullptr);
  EXPECT_TRUE(spinner->isAnimating());
  ASSERT_TRUE(waitForPicture());
  EXPECT_EQ(delegate.pictures.first().size(), QSize(750, 200));
  EXPECT_EQ(view->imageView()->viewWithTag(RemoteImageView::kSpinnerTag), nullptr);
  const QString stored = RemoteImageView::defaultPath() + "/" + kBanner;
  QFile file(stored);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), servedBytes(kBanner));
  EXPECT_EQ(pictureRequests(), 1);
  EXPECT_EQ(log.lines, (QStringList{"开始请求图片：" + address(kBanner), "请求图片成功:" + address(kBanner)}));

  log.lines.clear();
  newView()->loadImageNamed_isRomate(address(kBanner), true);
  ASSERT_EQ(delegate.pictures.size(), 1);  // at once, from the file
  EXPECT_EQ(delegate.pictures.first().size(), QSize(750, 200));
  EXPECT_EQ(log.lines, QStringList{"从本地加载图片：" + stored});
  EXPECT_EQ(pictureRequests(), 1);
}

// A picture's address may carry a session or a customer's number in its
// query: every line shows it by its shape, and the stored file (named after
// the address's last part, query and all) by its folder alone.
TEST_F(RemoteImageViewTest, TheLogShowsAPicturesAddressByItsShape) {
  const QString folder = RemoteImageView::defaultPath();
  QDir(folder).removeRecursively();
  const QString query = "?session_id=SESSr1&tel=139-1234-5678&n=Li%20Wei";
  const QString shown = "?session_id=***&tel=***&n=***";
  LogCapture log;
  newView()->loadImageNamed_isRomate(address(kOther) + query, true);
  ASSERT_TRUE(waitForPicture());
  EXPECT_EQ(log.lines, (QStringList{"开始请求图片：" + address(kOther) + shown,
                                    "请求图片成功:" + address(kOther) + shown}));
  log.lines.clear();
  newView()->loadImageNamed_isRomate(address(kOther) + query, true);
  ASSERT_TRUE(waitForPicture());
  EXPECT_EQ(log.lines, QStringList{"从本地加载图片：" + folder + "/***"});
  // A "/" in the query names the file after a piece of a value.
  const QString slashed = address(kOther) + "?session_id=SESSab/SESScd";
  newView()->loadImageNamed_isRomate(slashed, true);
  ASSERT_TRUE(waitForPicture());
  log.lines.clear();
  newView()->loadImageNamed_isRomate(slashed, true);
  ASSERT_TRUE(waitForPicture());
  EXPECT_EQ(log.lines, QStringList{"从本地加载图片：" + folder + "/***"});
  EXPECT_TRUE(QFileInfo::exists(folder + "/SESScd"));

  // Nothing listens there: the connection is refused.
  log.lines.clear();
  newView()->loadImageNamed_isRomate("http://agent:PWDr2@127.0.0.1:1/img/refused.jpg" + query, true);
  ASSERT_TRUE(waitForPicture());
  ASSERT_EQ(log.lines.size(), 2) << log.lines.join(u'\n').toStdString();
  EXPECT_EQ(log.lines[0], "开始请求图片：http://***@127.0.0.1:1/img/refused.jpg" + shown);
  EXPECT_TRUE(
      log.lines[1].startsWith("请求图片失败:http://***@127.0.0.1:1/img/refused.jpg" + shown + ",错误信息:"))
      << log.lines[1].toStdString();
  QDir(folder).removeRecursively();
}

// Only a picture that came with status 200 is kept; a stored file that is
// no picture counts as missing.
TEST_F(RemoteImageViewTest, ErrorPagesAreNeverKeptAndAreAskedForAgain) {
  struct Case {
    const char *name;
    QString picture;
    QByteArray storedBefore;  // empty: no file
    bool shows;
  };
  const Case cases[] = {
      {"404 page", "missing.jpg", {}, false},
      {"200 without a picture", devserver::SideServices::notAPictureName(), {}, false},
      {"corrupt stored file", kBanner, "<html>half a download", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = RemoteImageView::defaultPath();
    QDir(folder).removeRecursively();
    if (!c.storedBefore.isEmpty()) {
      ASSERT_TRUE(QDir().mkpath(folder));
      QFile corrupt(folder + "/" + c.picture);
      ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
      corrupt.write(c.storedBefore);
    }
    server.clearRequests();
    for (int attempt = 1; attempt <= 2; ++attempt) {
      LogCapture log;
      newView()->loadImageNamed_isRomate(address(c.picture), true);
      ASSERT_TRUE(waitForPicture());
      EXPECT_EQ(showsDefault(), !c.shows);
      EXPECT_EQ(view->imageView()->viewWithTag(RemoteImageView::kSpinnerTag), nullptr);
      if (c.shows) {
        EXPECT_EQ(filesIn(folder), QStringList{c.picture});
        break;
      }
      EXPECT_TRUE(filesIn(folder).isEmpty());
      EXPECT_EQ(pictureRequests(), attempt);
      ASSERT_EQ(log.lines.size(), 2);
      EXPECT_TRUE(log.lines[1].startsWith("请求图片失败:" + address(c.picture) + ",错误信息:")) << log.lines[1].toStdString();
    }
    if (c.shows) {
      QFile stored(folder + "/" + c.picture);
      ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
      EXPECT_EQ(stored.readAll(), servedBytes(kBanner));
    }
  }
}

// Addresses whose last part cannot name a file of the folder show their
// picture but keep nothing; addresses that are not http(s) fetch nothing.
TEST_F(RemoteImageViewTest, NamesThatLeaveTheFolderKeepNothingAndOnlyWebAddressesAreFetched) {
  struct Case {
    const char *name;
    QString address;
    bool fetched;
  };
  const Case cases[] = {
      {"empty name", address(kBanner) + "?size=/", true},
      {"dot", address(kBanner) + "?size=/.", true},
      {"dot dot", address(kBanner) + "?size=/..", true},
      {"file", "file:///etc/hosts", false},
      {"ftp", "ftp://127.0.0.1/img/" + kBanner, false},
      {"empty", "", false},
  };
  const QString documents = Paths::documentsDir();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    const QStringList documentsBefore = QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    newView()->loadImageNamed_isRomate(c.address, true);
    ASSERT_TRUE(waitForPicture());
    EXPECT_EQ(showsDefault(), !c.fetched);
    EXPECT_EQ(pictureRequests(), c.fetched ? 1 : 0);
    EXPECT_TRUE(filesIn(RemoteImageView::defaultPath()).isEmpty());
    QStringList documentsAfter = QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    documentsAfter.removeAll("Temp");
    QStringList expected = documentsBefore;
    expected.removeAll("Temp");
    EXPECT_EQ(documentsAfter, expected);
  }
  for (const QString &bad : {QString("http://h/img/"), QString("http://h/img/."), QString("http://h/img/..")}) {
    EXPECT_TRUE(newView()->filePathFor(bad).isEmpty()) << bad.toStdString();
  }
  EXPECT_EQ(view->filePathFor("http://h/a/b.png"), RemoteImageView::defaultPath() + "/b.png");
}

// A second load replaces the first, whose answer never shows; a view let go
// cancels its download.
TEST_F(RemoteImageViewTest, ANewLoadOrTheViewsEndCancelsTheRunningDownload) {
  ReplyOverride held;
  held.held = true;
  server.setOverride("/img/" + kBanner, held);
  newView()->loadImageNamed_isRomate(address(kBanner), true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return pictureRequests() == 1; }, 15000));
  view->loadImageNamed_isRomate(address(kOther), true);
  ASSERT_TRUE(waitForPicture());
  server.releaseHeld();
  ASSERT_NO_FATAL_FAILURE(waitForALaterDownload());
  ASSERT_EQ(delegate.pictures.size(), 1);
  EXPECT_EQ(delegate.pictures.first().size(), QSize(750, 200));
  EXPECT_EQ(view->imageUrl(), address(kOther));
  EXPECT_EQ(filesIn(RemoteImageView::defaultPath()), QStringList{kOther});

  server.setOverride("/img/" + kBanner, held);
  server.clearRequests();
  newView()->loadImageNamed_isRomate(address(kBanner), true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return pictureRequests() == 1; }, 15000));
  EXPECT_TRUE(view->isDownloading());
  delete view.data();
  server.releaseHeld();
  ASSERT_NO_FATAL_FAILURE(waitForALaterDownload());
  EXPECT_TRUE(delegate.pictures.isEmpty());
  EXPECT_EQ(filesIn(RemoteImageView::defaultPath()), QStringList{kOther});
}

// The blocking load, run off the main thread as its callers do: the picture
// reaches the view on the main thread.
TEST_F(RemoteImageViewTest, TheBlockingLoadHandsItsPictureToTheMainThread) {
  struct Case {
    QString picture;
    bool shows;
  };
  for (const Case &c : {Case{kBanner, true}, Case{"missing.jpg", false},
                        Case{devserver::SideServices::notAPictureName(), false}}) {
    SCOPED_TRACE(c.picture.toStdString());
    LogCapture log;
    QPointer<RemoteImageView> loading = newView();
    const QString from = address(c.picture);
    Dispatch::async_global([loading, from] { loading->loadImages(from); });
    ASSERT_TRUE(waitForPicture());
    EXPECT_EQ(showsDefault(), !c.shows);
    EXPECT_EQ(filesIn(RemoteImageView::defaultPath()).contains(c.picture), c.shows);
    EXPECT_EQ(log.lines.contains("无图"), !c.shows);
  }
  // Now from the file.
  newView()->loadImages(address(kBanner));
  EXPECT_TRUE(delegate.pictures.isEmpty());  // not before the main thread's next turn
  ASSERT_TRUE(waitForPicture());
  EXPECT_EQ(pictureRequests(), 3);
}

TEST_F(RemoteImageViewTest, LargePicturesAreDrawnSmallerFirst) {
  struct Case {
    QSize size;
    QSize shown;
  };
  // 614400 square points at most: 1000 x 1000 comes down by sqrt(0.6144).
  const Case cases[] = {{{1000, 1000}, {784, 784}}, {{768, 800}, {768, 800}}, {{2000, 500}, {1568, 392}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.size.width());
    QImage picture(c.size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    newView()->fillImage(picture);
    ASSERT_EQ(delegate.pictures.size(), 1);
    EXPECT_EQ(delegate.pictures.first().size(), c.shown);
    EXPECT_EQ(view->imageView()->image().size(), QSizeF(c.shown));
  }
}

TEST_F(RemoteImageViewTest, CropsToTheViewsShapeAndPlacesTheImageView) {
  struct Crop {
    QSizeF picture;
    QSizeF view;
    QRectF part;
  };
  const Crop crops[] = {
      {{400, 200}, {100, 100}, {100, 0, 200, 200}},  // wider than the view: the middle columns
      {{200, 400}, {100, 100}, {0, 100, 200, 200}},  // taller: the middle rows
      {{300, 150}, {200, 100}, {0, 0, 300, 150}},    // the same shape: whole
  };
  for (const Crop &c : crops) EXPECT_EQ(RemoteImageView::cropRect(c.picture, c.view), c.part);

  QImage picture(400, 200, QImage::Format_RGB32);
  picture.fill(Qt::red);
  newView()->setFrame(QRectF(0, 0, 100, 100));
  view->setSubImg(picture);
  EXPECT_EQ(view->imageView()->image().size(), QSizeF(200, 200));
  // Loading a resource cut to shape leaves imageUrl and tells nobody.
  view->loadSubImageNamed_isRomate("defaultImage.png", false);
  EXPECT_TRUE(view->imageUrl().isEmpty());
  EXPECT_TRUE(delegate.pictures.isEmpty());

  struct Place {
    const char *name;
    QSizeF picture;
    QSizeF frame;
    QRectF place;
  };
  const Place places[] = {
      {"fits", {100, 50}, {200, 200}, {50, 75, 100, 50}},
      {"wide", {400, 100}, {200, 200}, {0, 75, 200, 50}},
      {"tall", {100, 400}, {200, 200}, {75, 0, 50, 200}},
      {"no height", {400, 0}, {200, 200}, {0, 0, 200, 200}},
  };
  for (const Place &c : places) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(view->resizeImgRect_frameSize(c.picture, c.frame), c.place);
    EXPECT_EQ(view->imageView()->frame(), c.place);
  }
}

TEST_F(RemoteImageViewTest, TellsItsDelegateOfTouchesAndOfLocalPictures) {
  Clock::setVirtual(true);
  newView()->loadImageNamed_isRomate("defaultImage.png", false);
  ASSERT_EQ(delegate.pictures.size(), 1);
  EXPECT_EQ(view->imageUrl(), "defaultImage.png");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(view, &press);
  EXPECT_EQ(delegate.touches, QStringList{"began defaultImage.png"});
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(view, &release);
  Clock::advance(99);
  EXPECT_EQ(delegate.touches.size(), 1);
  Clock::advance(1);
  EXPECT_EQ(delegate.touches, (QStringList{"began defaultImage.png", "end defaultImage.png"}));
  // A release just before the view goes: the late end reaches nobody.
  QCoreApplication::sendEvent(view, &release);
  delete view.data();
  Clock::advance(100);
  EXPECT_EQ(delegate.touches.size(), 2);
  Clock::setVirtual(false);
}

}  // namespace
