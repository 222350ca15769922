/*
 * Checks the paging picture viewer, its static loader, its tap-to-enlarge step and the fitting
 * zoom view, against a local dev server and the on-disk picture cache. The fixture starts the
 * server, creates the cache folder and sets a 320x480 screen before each test. Teardown first
 * waits for background loads, then deletes the view and then the controller, and finally restores
 * the screen size. Expected geometry is derived from that screen: the pager is 320 wide and 460
 * high, below a 20-point top strip.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QThreadPool>

#include "devserver/DevServer.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "protocol/ImageCache.h"
#include "protocol/PictureFetcher.h"
#include "tools/ImageCheckVC.h"
#include "tools/MyScrollView.h"

namespace {

// A solid RGB32 picture serves both as a file saved into the cache and as an image handed straight
// to a view.
QImage flatViewerPicture(QSize size, const QColor &colour) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}

class ImageCheckVCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Addresses come from baseUrl, so the server must start first; a result of zero or less stops
    // the test here.
    ASSERT_GT(server.start(), 0);
    // The cache folder must exist before a test saves a picture at a cachedImagePath.
    ASSERT_TRUE(QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName())));
    // Every expected frame depends on this size; for example, the pager is 320 wide and 460 high
    // (480 minus the 20 at the top).
    ApplicationWindow::setScreenSize(QSize(320, 480));
  }
  void TearDown() override {
    // A page's background load waits for the main thread's answer: let every one
    // end here, while the stand-in still answers, not at the program's exit.
    EXPECT_TRUE(QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 15000));
    // The screen goes with its view, once it has one.
    if (pager && pager->isViewLoaded()) delete pager->view();
    // data() is null when no test created a pager or it is already gone, and deleting null does
    // nothing.
    delete pager.data();
    ApplicationWindow::setScreenSize(original);
  }
  QString address(const QString &name) const { return server.baseUrl() + "img/" + name; }
  // The tests index this list as page order: the cached page, the fetched page, then the file
  // address.
  QList<ImageView *> pictures() const { return pager->view()->findChildren<ImageView *>(); }

  devserver::DevServer server;
  // A QPointer, so TearDown sees null rather than a dangling pointer.
  QPointer<ImageCheckVC> pager;
  // Read when the fixture is built, before SetUp changes the size, so TearDown can put the old
  // size back.
  const QSize original = ApplicationWindow::screenSize();
};

// One page per address: a cached picture shows at once, another is fetched
// in the background and kept in the cache.
TEST_F(ImageCheckVCTest, PagesThroughCachedAndFetchedPictures) {
  const QString cached = address("cached_only.png");
  // Writing the picture to its cache path lets the first page find it without a request.
  ASSERT_TRUE(flatViewerPicture(QSize(60, 40), Qt::blue).save(ImageCache::cachedImagePath(cached), "PNG"));
  const QString fetched = address("home_banner_iphone6s.jpg");
  pager = new ImageCheckVC;
  pager->setImageUrls({cached, fetched, "file:///etc/hosts"});
  View *root = pager->view();
  EXPECT_EQ(root->backgroundColor(), QColor(Qt::black));
  auto *outer = qobject_cast<ScrollView *>(root->viewWithTag(ImageCheckVC::kPagerTag));
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->frame(), QRectF(0, 20, 320, 460));
  EXPECT_TRUE(outer->pagingEnabled());
  // Three pages of 320 give a content width of 960; the height is 0, so the pager only scrolls
  // sideways.
  EXPECT_EQ(outer->contentSize(), QSizeF(960, 0));
  const QList<ImageView *> shown = pictures();
  ASSERT_EQ(shown.size(), 3);
  // The second page's container starts one screen width to the right.
  EXPECT_EQ(shown[1]->parentWidget()->parentWidget()->geometry().x(), 320);
  EXPECT_EQ(shown[0]->frame(), QRectF(0, 0, 320, 460));
  EXPECT_EQ(shown[0]->contentMode(), ImageView::ContentMode::Center);
  // The cached picture is present before the event loop runs at all.
  EXPECT_EQ(shown[0]->image().size(), QSizeF(60, 40));  // before any wait
  EXPECT_TRUE(shown[1]->image().isNull());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown[1]->image().isNull(); }, 15000));
  EXPECT_EQ(shown[1]->image().size(), QSizeF(750, 200));
  EXPECT_TRUE(ImageCache::hasCachedImage(fetched));
  EXPECT_FALSE(PictureFetcher::cachedPicture(fetched).isNull());
  // Every page's background load has answered.
  ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(15000));
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(shown[2]->image().isNull());
  // Exactly one request: the cached page reads from disk and the file address never reaches the
  // server.
  EXPECT_EQ(server.getRequests().size(), 1);
  EXPECT_EQ(pager->viewForZoomingInScrollView(*outer), nullptr);
}

TEST_F(ImageCheckVCTest, LoadImageAnswersOnlyPicturesOfWebAddresses) {
  struct Case {
    const char *name;
    QString url;
    bool picture;
  };
  const Case cases[] = {{"picture", address("home_banner_feiyoung.jpg"), true},
                        {"missing", address("missing.jpg"), false},
                        {"not http", "file:///etc/hosts", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The address travels in a map under "url". The missing picture costs a request and gives
    // null; the file address gives null without one, so the total is two.
    EXPECT_EQ(!ImageCheckVC::LoadImage({{"url", c.url}}).isNull(), c.picture);
  }
  EXPECT_EQ(server.getRequests().size(), 2);
}

// Each tap doubles the picture, up to eight times its first size.
TEST_F(ImageCheckVCTest, TapsEnlargeAPictureUpToItsCap) {
  pager = new ImageCheckVC;
  pager->setImageUrls({address("missing.jpg")});
  ImageView *picture = pictures().first();
  auto *page = qobject_cast<ScrollView *>(picture->parentWidget()->parentWidget());
  ASSERT_NE(page, nullptr);
  GestureRecognizer *tap = picture->gestureRecognizers().value(0);
  ASSERT_NE(tap, nullptr);
  EXPECT_TRUE(picture->userInteractionEnabled());
  // Each tap doubles 320: 640, then 1280, then 2560. 2560 is eight times 320, so later taps leave
  // it there.
  const double widths[] = {640, 1280, 2560, 2560, 2560};
  for (const double width : widths) {
    pager->handleDoubleTap(*tap);
    // The height keeps the page's shape; for example, 640 / 320 * 460 = 920.
    EXPECT_EQ(picture->frame(), QRectF(0, 0, width, width / 320 * 460));
    // The page's content follows the picture, so the enlarged picture can be scrolled.
    EXPECT_EQ(page->contentSize(), picture->frame().size());
  }
}

// Counts clickPhoto calls so a test can tell single taps from the second press of a double tap.
class RecordingZoomDelegate : public MyScrollViewDelegate {
 public:
  void clickPhoto(MyScrollView &) override { ++clicks; }
  int clicks = 0;
};

TEST(MyScrollViewTest, FitsThePictureIntoItsFrame) {
  struct Case {
    const char *name;
    QSize picture;
    QSizeF frame;
    QRectF fitted;
  };
  // Wide case: 400x100 in 200x300 scales by 0.5 to 200x50, centred at y = (300 - 50) / 2 = 125.
  // Tall case: scale 0.75 gives 75x300 at x = (200 - 75) / 2 = 62.5.
  const Case cases[] = {
      {"wide", {400, 100}, {200, 300}, {0, 125, 200, 50}},
      {"tall", {100, 400}, {200, 300}, {62.5, 0, 75, 300}},
      {"no height", {100, 0}, {200, 300}, {0, 50, 200, 200}},
      {"frame without height", {100, 100}, {200, 0}, {100, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MyScrollView::fittedFrame(QSizeF(c.picture), c.frame), c.fitted);
  }
  MyScrollView view(QRectF(0, 0, 200, 300), flatViewerPicture(QSize(400, 100), Qt::red));
  EXPECT_EQ(view.imageView()->frame(), QRectF(0, 125, 200, 50));
  // 0.5 is the same value as the fit scale of the wide 400x100 picture in a 200-wide frame.
  EXPECT_EQ(view.minimumZoomScale(), 0.5);
  EXPECT_EQ(view.maximumZoomScale(), 100);
  EXPECT_EQ(view.viewForZoomingInScrollView(view), view.imageView());
  view.setImage(flatViewerPicture(QSize(10, 10), Qt::green));
  EXPECT_EQ(view.imageView()->image().size(), QSizeF(10, 10));
}

TEST(MyScrollViewTest, ASingleTapTellsTheDelegate) {
  MyScrollView view(QRectF(0, 0, 200, 300), flatViewerPicture(QSize(40, 40), Qt::red));
  auto delegate = std::make_shared<RecordingZoomDelegate>();
  view.setMyScrollViewDelegate(delegate);
  // A release reports no buttons still held; press and double-click events report the left button
  // held.
  const auto send = [&](QEvent::Type type) {
    QMouseEvent event(type, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
  };
  send(QEvent::MouseButtonPress);
  send(QEvent::MouseButtonRelease);
  EXPECT_EQ(delegate->clicks, 1);
  // The second press of a double tap is no single tap.
  send(QEvent::MouseButtonDblClick);
  send(QEvent::MouseButtonRelease);
  EXPECT_EQ(delegate->clicks, 1);
}

}  // namespace
