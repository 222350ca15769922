/*
 * Tests the recommendation strip. The strip is opened by its registered name with optional params
 * and filled in one of two ways: directly through `setDataSources`, or from a qm0011 reply when a
 * `productId` is given. The tests check tile layout, texts, picture fetching, taps and replies
 * that arrive late. Each test starts with decoded pictures forgotten and the image cache folder
 * present, so pictures are fetched from the server. The fixture also acts as `FingerOnWindow` for
 * the application window, so taps land there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "catalog/CatalogScreens.h"
#include "catalog/MayYouLikeCell.h"
#include "catalog/MayYouLikeVC.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "protocol/ImageCache.h"
#include "protocol/PictureFetcher.h"
#include "shell/UrlParser.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"

namespace {

// Index path of item `index` in section 0, the only section the strip uses in these tests.
IndexPath item(int index) { return IndexPath::indexPathForItem_inSection(index, 0); }

// Counts the replies the dispatcher hands it.
struct ReplyProbe : HttpBackDelegate {
  // Success and failure both count, so the probe registers any reply delivered to it.
  void requestDidFinished(const QVariantMap &) override { ++answers; }
  void requestFailed(const QVariantMap &) override { ++answers; }
  int answers = 0;
};

class MayYouLikeVCTest : public ScreenStackTest, public FingerOnWindow {
 protected:
  void SetUp() override {
    registerCatalogScreens();
    ScreenStackTest::SetUp();
    // Decoded pictures from earlier tests are forgotten, so each picture here is fetched again.
    PictureFetcher::forgetDecodedPictures();
    // The picture cache folder must exist; the test stops if it cannot be made.
    ASSERT_TRUE(QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName())));
  }

  // Taps from `FingerOnWindow` are sent to the application window's native window.
  QWindow *window() override { return ApplicationWindow::shared().windowHandle(); }

  QString picture(const QString &name) const { return server.baseUrl() + QStringLiteral("img/") + name; }

  QVariantMap record(const QString &name, const QVariant &price, const QVariant &pictureAddress) const {
    QVariantMap made{{"maybeYourLikerName", name},
                     {"maybeYourLikerPrice", price},
                     {"clickUrl", server.baseUrl() + "emallorder/choiceTreatyDetail.do?productId=10245"}};
    // An invalid `QVariant` leaves the picture key out entirely, which differs from a null or
    // empty value.
    if (pictureAddress.isValid()) made.insert("maybeYourLikerImgUrl", pictureAddress);
    return made;
  }

  // The strip opened by name with these params, as --screen opens it.
  MayYouLikeVC *openStrip(const QVariantMap &params = {}) {
    // The strip is created through `ScreenRegistry`, with the params under `kParamsArgument`.
    auto *strip = qobject_cast<MayYouLikeVC *>(
        ScreenRegistry::create("MayYouLikeVC", {{ScreenRegistry::kParamsArgument, params}}));
    EXPECT_NE(strip, nullptr);
    // Null is returned so that the caller's `ASSERT_NE` stops the test.
    if (strip == nullptr) return nullptr;
    nav->pushViewController(strip, false);
    // Waits until the strip's view is visible before tests inspect it.
    EXPECT_TRUE(QTest::qWaitFor([strip] { return strip->view()->isVisible(); }));
    return strip;
  }

  static MayYouLikeCell *tile(MayYouLikeVC &strip, int index) {
    // `qobject_cast` gives null if there is no `MayYouLikeCell` at that item.
    return qobject_cast<MayYouLikeCell *>(strip.collectionView()->cellForItemAtIndexPath(item(index)));
  }

  static bool pictureShown(MayYouLikeCell *cell) {
    // Waits up to `kWaitMs` for the tile's picture to be set.
    return QTest::qWaitFor([cell] { return !cell->maybeYourLikerImg()->image().isNull(); }, kWaitMs);
  }
};

// Opened without a product: no request, no tiles; records given later fill it.
TEST_F(MayYouLikeVCTest, AnEmptyStripAsksNothingAndShowsNoTile) {
  MayYouLikeVC *strip = openStrip();
  ASSERT_NE(strip, nullptr);
  QCoreApplication::processEvents();
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_TRUE(strip->dataSources().isEmpty());
  EXPECT_TRUE(strip->collectionView()->visibleCells().isEmpty());
  // With no records the content is zero wide.
  EXPECT_EQ(strip->collectionView()->contentSize().width(), 0);

  strip->setDataSources({record("A", "1.00", QVariant())});
  EXPECT_EQ(strip->collectionView()->visibleCells().size(), 1);
  // An empty list removes the tile again.
  strip->setDataSources({});
  EXPECT_TRUE(strip->collectionView()->visibleCells().isEmpty());
}

// The strip scrolls sideways: 100-point squares fill a column from the top,
// the next column 5 points to the right. Each tile lays out picture, name and
// price in its square.
TEST_F(MayYouLikeVCTest, TilesAreSquaresInColumnsFivePointsApart) {
  MayYouLikeVC *strip = openStrip();
  ASSERT_NE(strip, nullptr);
  CollectionView *view = strip->collectionView();
  EXPECT_EQ(view->collectionViewLayout()->scrollDirection(), CollectionViewScrollDirection::Horizontal);
  EXPECT_FALSE(view->showsVerticalScrollIndicator());
  EXPECT_EQ(view->backgroundColor(), QColor(Qt::transparent));

  QList<QVariantMap> records;
  for (int i = 0; i < 20; ++i) records << record(QStringLiteral("推荐 %1").arg(i), "9.90", QVariant());
  strip->setDataSources(records);
  // Seven 100-point squares (700) would not fit 667, so a column holds six.
  ASSERT_EQ(view->frame().height(), 667);
  // Six squares fit one column of 667 points.
  QList<double> columns;
  for (int i = 0; i < 20; ++i) {
    const auto attributes = view->layoutAttributesForItemAtIndexPath(item(i));
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->frame.size(), QSizeF(100, 100)) << i;
    if (!columns.contains(attributes->frame.x())) columns << attributes->frame.x();
  }
  // Twenty items at six per column fill four columns (6, 6, 6, 2), each column 105 points from the
  // previous one.
  EXPECT_EQ(columns, (QList<double>{0, 105, 210, 315}));
  EXPECT_EQ(view->layoutAttributesForItemAtIndexPath(item(0))->frame.topLeft(), QPointF(0, 0));
  // Item 6 is the first item of the second column.
  EXPECT_EQ(view->layoutAttributesForItemAtIndexPath(item(6))->frame.topLeft(), QPointF(105, 0));
  // The last column starts at 315 and is 100 wide, so the content is 415 wide.
  EXPECT_EQ(view->contentSize().width(), 415);

  MayYouLikeCell *cell = tile(*strip, 0);
  ASSERT_NE(cell, nullptr);
  // The 50-point picture is centred across the 100-point tile: (100 − 50) / 2 = 25.
  EXPECT_EQ(cell->maybeYourLikerImg()->frame(), QRectF(25, 0, 50, 50));
  EXPECT_EQ(cell->maybeYourLikerName()->frame(), QRectF(0, 50, 100, 30));
  EXPECT_EQ(cell->maybeYourLikerPrice()->frame(), QRectF(0, 80, 100, 20));
  // A line count of 0 lets the name wrap within its 30 points.
  EXPECT_EQ(cell->maybeYourLikerName()->numberOfLines(), 0);
  EXPECT_EQ(cell->backgroundColor(), QColor(Qt::white));
}

// Name and price as the record writes them; the picture from the server.
// Records whose picture address is missing, null, empty, not a text or not
// http show their texts without a picture and fetch nothing.
TEST_F(MayYouLikeVCTest, TilesShowTheRecordAsSentAndAPictureOnlyWhereThereIsOne) {
  MayYouLikeVC *strip = openStrip();
  ASSERT_NE(strip, nullptr);
  strip->setDataSources({record("华为 Mate 7", "2799.00", picture("p10245.png")),
                         record("无图", 1499.5, QVariant()), record("空", QVariant(), jsonNull()),
                         record("空串", "0", ""), record("列表", "1", QVariantList{picture("p10262.png")}),
                         record("本地", "2", "file:///etc/hostname")});

  MayYouLikeCell *first = tile(*strip, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->maybeYourLikerName()->text(), "华为 Mate 7");
  EXPECT_EQ(first->maybeYourLikerPrice()->text(), "2799.00");
  EXPECT_TRUE(pictureShown(first));

  const struct {
    int index;
    const char *name;
    const char *price;
  } bare[] = {{1, "无图", "1499.5"}, {2, "空", ""}, {3, "空串", "0"}, {4, "列表", "1"}, {5, "本地", "2"}};
  for (const auto &c : bare) {
    SCOPED_TRACE(c.name);
    MayYouLikeCell *cell = tile(*strip, c.index);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->maybeYourLikerName()->text(), c.name);
    EXPECT_EQ(cell->maybeYourLikerPrice()->text(), c.price);
    EXPECT_TRUE(cell->maybeYourLikerImg()->image().isNull());
  }
  QCoreApplication::processEvents();
  // Only the first record's picture was requested.
  EXPECT_EQ(server.getRequests().size(), 1);
}

// A tile handed out again for another record shows that record at once; the
// former record's picture, arriving late, is dropped.
TEST_F(MayYouLikeVCTest, AReusedTileDropsTheLatePictureOfItsFormerRecord) {
  // The reply for this picture is held, so its fetch stays in flight.
  devserver::ReplyOverride held;
  held.held = true;
  server.setOverride("/img/p10262.png", held);
  MayYouLikeVC *strip = openStrip();
  ASSERT_NE(strip, nullptr);
  strip->setDataSources({record("旧", "1.00", picture("p10262.png"))});
  MayYouLikeCell *cell = tile(*strip, 0);
  ASSERT_NE(cell, nullptr);
  // The fetch must reach the server before the tile is handed to another record.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.getRequests().size() == 1; }, kWaitMs));

  strip->setDataSources({record("新", "2.00", QVariant()), record("图", "3.00", picture("p10245.png"))});
  // Item 0 gets the same cell object back, now showing the new record.
  EXPECT_EQ(tile(*strip, 0), cell);
  EXPECT_EQ(cell->maybeYourLikerName()->text(), "新");
  EXPECT_EQ(cell->maybeYourLikerPrice()->text(), "2.00");
  // The second record's picture still arrives normally.
  ASSERT_TRUE(pictureShown(tile(*strip, 1)));

  server.releaseHeld();
  // Waits until the held fetch has finished, then handles events so any late delivery would
  // already have reached the cell.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !PictureFetcher::isFetching(picture("p10262.png")); }, kWaitMs));
  QCoreApplication::processEvents();
  // The dropped picture leaves the reused tile without an image, and the tile still holds the new
  // record.
  EXPECT_TRUE(cell->maybeYourLikerImg()->image().isNull());
  EXPECT_EQ(cell->dataDict().value("maybeYourLikerName"), "新");
}

// The tiles are for looking: a tap opens nothing and asks nothing.
TEST_F(MayYouLikeVCTest, ATapOnATileDoesNothing) {
  MayYouLikeVC *strip = openStrip();
  ASSERT_NE(strip, nullptr);
  strip->setDataSources({record("A", "1.00", QVariant()), record("B", "2.00", QVariant())});
  // Counts URL-routing notifications, so any route a tap triggered would show up.
  int routed = 0;
  QObject observer;
  NotificationCenter::defaultCenter().addObserver_name_object(
      &observer, QString::fromLatin1(UrlParser::kMainPageUrlParse), nullptr,
      [&routed](const NotificationCenter::Notification &) { ++routed; });
  const auto before = nav->viewControllers();
  MayYouLikeCell *cell = tile(*strip, 1);
  ASSERT_NE(cell, nullptr);
  tapIn(cell, QRectF(cell->rect()).center());
  QCoreApplication::processEvents();
  EXPECT_TRUE(cell->isSelected());  // the tap reached the tile
  EXPECT_EQ(nav->viewControllers(), before);
  EXPECT_EQ(nav->topViewController(), strip);
  // The observer is removed before the count is checked, so no later post can change it.
  NotificationCenter::defaultCenter().removeObserver(&observer);
  EXPECT_EQ(routed, 0);
  EXPECT_TRUE(server.requests().isEmpty());
  EXPECT_EQ(strip->dataSources().size(), 2);
}

// Opened by name for a product, the strip shows that product's
// recommendations; a failed reply leaves it empty, and a reply after the
// strip went reaches nothing.
TEST_F(MayYouLikeVCTest, OpenedForAProductItShowsThatProductsRecommendations) {
  // A `productId` makes the strip send one qm0011 request whose `id` is that product.
  MayYouLikeVC *strip = openStrip({{"productId", "20006"}});
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(waitForAnswers(1));
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests().first().bizCode, "qm0011");
  EXPECT_EQ(sentBody(0).value("id"), "20006");
  // Waits for the three recommendations in the reply.
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->dataSources().size() == 3; }, kWaitMs));
  EXPECT_EQ(strip->dataSources().at(0).value("maybeYourLikerName"), "华为 Mate 7 全网通");
  EXPECT_EQ(strip->dataSources().at(0).value("maybeYourLikerImgUrl"), picture("p10245.png"));
  EXPECT_EQ(strip->collectionView()->visibleCells().size(), 3);
  // No overlay text is shown after a good reply.
  EXPECT_TRUE(overlayTexts().isEmpty());
  closePages();

  server.clearRequests();
  // For this product the reply leaves the strip with no records.
  MayYouLikeVC *unknown = openStrip({{"productId", "999999"}});
  ASSERT_NE(unknown, nullptr);
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_TRUE(unknown->dataSources().isEmpty());
  closePages();

  devserver::ReplyOverride held;
  held.held = true;
  // The qm0011 reply is held so the strip can be closed while its request is still running.
  server.setOverride("qm0011", held);
  server.clearRequests();
  QPointer<MayYouLikeVC> gone = openStrip({{"productId", "20006"}});
  ASSERT_TRUE(server.waitForRequests(1, kWaitMs));
  closePages();
  // Closing destroys the strip, so the `QPointer` is null before the reply arrives.
  EXPECT_TRUE(gone.isNull());
  // The reply goes to whoever the dispatcher serves by then.
  ReplyProbe probe;
  // The dispatcher is pointed at the probe so the late reply has a live receiver.
  bussineDataService::sharedDataService().setTarget(&probe);
  server.releaseHeld();
  ASSERT_TRUE(QTest::qWaitFor([&] { return probe.answers == 1; }, kWaitMs));
  // The late reply raises no alert.
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  // The target is cleared so later tests do not reach the probe after it is gone.
  bussineDataService::sharedDataService().setTarget(nullptr);
}

TEST_F(MayYouLikeVCTest, Screenshots) {
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(screen);
    makeStack();
    MayYouLikeVC *strip = openStrip({{"productId", "20006"}});
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->dataSources().size() == 3; }, kWaitMs));
    ASSERT_TRUE(pictureShown(tile(*strip, 0)));
    ASSERT_TRUE(pictureShown(tile(*strip, 2)));
    // HUDs are hidden and events handled, so the picture shows only the strip and its tiles.
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("may-you-like-%1").arg(screen.width())));
    closePages();
  }
}

}  // namespace
