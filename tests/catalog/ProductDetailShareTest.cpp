#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QVariantMap>
#include <optional>
#include <vector>

#include "catalog/MayYouLikeView.h"
#include "catalog/ProductDetailShare.h"
#include "devserver/DevServer.h"
#include "platform/services/OutsideServiceLog.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShareSheetPresenter.h"
#include "protocol/ImageCache.h"
#include "protocol/PictureFetcher.h"
#include "tests/support/AlertSummaries.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tests/support/shell/ScreenStackTest.h"

namespace {

using Parameters = ProductDetailShare::Parameters;

// The marker "qlmsproduct" may sit in the path or only in the query, but only the lower-case
// spelling counts. A link with a shareurl but no marker is not a share link, and neither is an
// empty one.
TEST(ProductDetailShareLinkTest, TellsShareLinksByTheMarker) {
  struct Case {
    const char *what;
    QString link;
    bool shares;
  };
  const std::vector<Case> cases = {
      {"in the path", "http://m.test/qlmsproduct/10231?name=A", true},
      {"only in the query", "http://m.test/p?from=qlmsproduct", true},
      {"without it", "http://m.test/product/10231?name=A&shareurl=http://m.test/p", false},
      {"another case", "http://m.test/QLMSPRODUCT?name=A", false},
      {"no address", "", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProductDetailShare::isShareLink(c.link), c.shares);
  }
}

// Values are percent-decoded. shareurl takes the whole rest of the query unsplit, so its own "?"
// and "&" pairs, and any keys after it, stay in its value. A pair without "=" and an empty pair
// add nothing, except a bare shareurl key, which yields an empty value.
TEST(ProductDetailShareLinkTest, TakesTheQueryApart) {
  const QString base = QStringLiteral("http://m.test/qlmsproduct");
  struct Case {
    const char *what;
    QString link;
    Parameters parameters;
  };
  // In the first case the shared address is left unescaped with its own query, so its channel and
  // agent pairs must not come out as separate keys.
  const std::vector<Case> cases = {
      {"name, escaped picture and a shared address with a query of its own",
       base + "?name=%E5%8D%8E%E4%B8%BA%20Mate%208&img=http%3A%2F%2Fm.test%2Fimg%2Fp10231.png"
              "&shareurl=http://m.test/p/10231?channel=QD44&agent=7",
       {{"name", "华为 Mate 8"},
        {"img", "http://m.test/img/p10231.png"},
        {"shareurl", "http://m.test/p/10231?channel=QD44&agent=7"}}},
      {"a shared address escaped as a whole",
       base + "?name=A&shareurl=http%3A%2F%2Fm.test%2Fp%3Fa%3D1%26b%3D2",
       {{"name", "A"}, {"shareurl", "http://m.test/p?a=1&b=2"}}},
      {"keys after the shared address belong to it",
       base + "?shareurl=http://m.test/p&name=B&img=C",
       {{"shareurl", "http://m.test/p&name=B&img=C"}}},
      {"the query begins with the shared address",
       base + "?shareurl=http://m.test/p?a=1",
       {{"shareurl", "http://m.test/p?a=1"}}},
      {"a pair without \"=\" and an empty pair",
       base + "?flag&name=A&&img=B&shareurl=C",
       {{"name", "A"}, {"img", "B"}, {"shareurl", "C"}}},
      {"no shared address", base + "?name=A&img=B", {{"name", "A"}, {"img", "B"}}},
      {"no name", base + "?img=B&shareurl=C", {{"img", "B"}, {"shareurl", "C"}}},
      {"the shared address key with nothing after it",
       base + "?name=A&shareurl",
       {{"name", "A"}, {"shareurl", ""}}},
      {"a later key wins; text after a second \"=\" are dropped", base + "?name=A&name=B=C", {{"name", "B"}}},
      {"no query", base, {}},
      {"an empty query", base + "?", {}},
      {"no address", "", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProductDetailShare::shareParameters(c.link), c.parameters);
  }
}

// The content text is the name followed by the shared address with nothing between, or just the
// address when there is no name. url and description repeat shareurl and name, title and mediaType
// are fixed, and the png bytes pass through unchanged.
TEST(ProductDetailShareLinkTest, BuildsTheContentFromWhatThereIs) {
  struct Case {
    const char *what;
    Parameters parameters;
    QString text;
  };
  const std::vector<Case> cases = {
      {"name and address",
       {{"name", "华为 Mate 8"}, {"shareurl", "http://m.test/p"}},
       "华为 Mate 8http://m.test/p"},
      {"no name", {{"shareurl", "http://m.test/p"}}, "http://m.test/p"},
      {"nothing", {}, ""},
  };
  const QByteArray png("\x89PNG...");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const ShareContent content = ProductDetailShare::shareContent(c.parameters, png);
    EXPECT_EQ(content.content, c.text);
    EXPECT_TRUE(content.defaultContent.isEmpty());
    EXPECT_EQ(content.pngImage, png);
    EXPECT_EQ(content.title, "Quelmara分享挣钱");
    EXPECT_EQ(content.url, c.parameters.value("shareurl"));
    EXPECT_EQ(content.description, c.parameters.value("name"));
    EXPECT_EQ(content.mediaType, 2);
  }
}

// Only ASCII letters, digits and "-", "_", "." survive. Every other byte, including "~" and the
// UTF-8 bytes of non-ASCII text, becomes %XX with upper-case hex, so an escaped address nests in a
// query as one value.
TEST(ProductDetailShareLinkTest, EncodeURLEscapesAllButLettersDigitsAndThreeMarks) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"Mate8-x_y.z", "Mate8-x_y.z"},
      {":/?#[]@!$ &'()*+,;=\"<>%{}|\\^~`",
       "%3A%2F%3F%23%5B%5D%40%21%24%20%26%27%28%29%2A%2B%2C%3B%3D%22%3C%3E%25%7B%7D%7C%5C%5E%7E%60"},
      {"华为", "%E5%8D%8E%E4%B8%BA"},
      {"http://m.test/p?a=1&b=2", "http%3A%2F%2Fm.test%2Fp%3Fa%3D1%26b%3D2"},
      {"", ""},
  };
  for (const auto &[text, escaped] : cases) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(ProductDetailShare::encodeURL(text), escaped);
  }
}

// The page at the bottom of a stack on the window, the stand-in share
// service, and pictures from the stand-in server.
class ProductDetailShareTest : public ScreenStackTest {
 protected:
  void SetUp() override {
    ScreenStackTest::SetUp();
    ShareService::setCurrent(&share);
    OutsideServiceLog::clear();
  }
  // Unhooks the sheet shower and deletes any sheet still on screen before the service is unset and
  // the stack torn down, so the next test starts with neither.
  void TearDown() override {
    ShareServiceStandIn::setSheetShower(nullptr);
    if (ShareSheetView *sheet = ShareSheetView::visibleSheet()) delete sheet;
    ShareService::setCurrent(nullptr);
    ScreenStackTest::TearDown();
  }

  QString picture(const QString &name) const { return server.baseUrl() + "img/" + name; }
  // name and img are escaped, but the shared address is appended raw with its own query. The
  // parser still returns it whole because shareurl takes the rest of the query.
  QString link(const QString &img) const {
    return "http://m.test/qlmsproduct/10231?name=" + ProductDetailShare::encodeURL("华为 Mate 8") +
           "&img=" + ProductDetailShare::encodeURL(img) +
           "&shareurl=http://m.test/p/10231?channel=QD44&agent=7";
  }
  // Counts every sheet request logged since SetUp, including ones already answered.
  static qsizetype sheetsShown() { return OutsideServiceLog::names().count("share.showShareActionSheet"); }

  ShareServiceStandIn share;
};

TEST_F(ProductDetailShareTest, SharesTheProductAndShowsTheOutcome) {
  // gone.png answers 404, so that share opens the sheet without a picture.
  devserver::ReplyOverride missing;
  missing.httpStatus = 404;
  server.setOverride("/img/gone.png", missing);
  struct Case {
    const char *what;
    QString img;
    std::optional<QSize> picture;  // none: the sheet opens without one
    ShareResponseState state;
    QString error;
    QStringList alerts;
  };
  // Only addresses starting with http are fetched, so the file address and the empty one open the
  // sheet with no request and no picture. Success and Fail each show one alert, Fail with its
  // error text; Cancel and Begin show none.
  const std::vector<Case> cases = {
      {"shared, with the picture",
       picture("p10231.png"),
       QSize(250, 242),
       ShareResponseState::Success,
       "",
       {"0||分享成功|OK"}},
      {"failed, the picture not there",
       picture("gone.png"),
       std::nullopt,
       ShareResponseState::Fail,
       "授权失败",
       {"0||授权失败|OK"}},
      {"cancelled, a picture address that is not fetched",
       "file:///etc/hosts",
       std::nullopt,
       ShareResponseState::Cancel,
       "",
       {}},
      {"begun, no picture address", "", std::nullopt, ShareResponseState::Begin, "", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared so the request count below covers this case's picture fetch alone.
    server.clearRequests();
    ProductDetailShare::share(link(c.img), home);
    // Waits because the sheet opens only once the picture fetch has ended, with or without a
    // picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return share.isShareSheetOpen(); }, kWaitMs));
    EXPECT_EQ(server.getRequests().size(), c.img.startsWith("http") ? 1 : 0);

    const ShareSheetRequest sheet = *share.lastShareSheet();
    // The text part comes from link() alone: the name, then the raw shared address, whatever the
    // picture case.
    EXPECT_EQ(sheet.content.content, "华为 Mate 8http://m.test/p/10231?channel=QD44&agent=7");
    EXPECT_EQ(sheet.content.url, "http://m.test/p/10231?channel=QD44&agent=7");
    EXPECT_EQ(sheet.content.description, "华为 Mate 8");
    EXPECT_EQ(sheet.content.title, "Quelmara分享挣钱");
    EXPECT_EQ(sheet.content.mediaType, 2);
    if (c.picture) {
      EXPECT_EQ(QImage::fromData(sheet.content.pngImage, "PNG").size(), *c.picture);
    } else {
      EXPECT_TRUE(sheet.content.pngImage.isEmpty());
    }
    EXPECT_EQ(sheet.shareTypes, QList<int>({22, 23, 24, 6, 2, 1, 19}));
    EXPECT_EQ(sheet.anchorView, home->view());
    EXPECT_EQ(sheet.arrowDirections, 15);
    EXPECT_TRUE(sheet.statusBarTips);

    share.answerShare(kShareTypeQQ, c.state, c.error);
    EXPECT_EQ(visibleAlertSummaries(), c.alerts);
    // Alerts are deleted so the next case's summary sees only its own.
    qDeleteAll(AlertView::visibleAlerts());
    // A finished share leaves the sheet open only while it has just begun.
    if (share.isShareSheetOpen()) share.answerShare(kShareTypeQQ, ShareResponseState::Cancel);
  }
  // Nothing is reported to the server.
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ProductDetailShareTest, DoesNothingWithoutAShareLink) {
  for (const QString &productUrl : {QStringLiteral("http://m.test/product/10231?name=A&img=") +
                                        ProductDetailShare::encodeURL(picture("p10231.png")) + "&shareurl=B",
                                    QString()}) {
    SCOPED_TRACE(productUrl.toStdString());
    ProductDetailShare::share(productUrl, home);
    // A share fetches its picture at once and answers without one on the next turn.
    runNextTurn();
    EXPECT_FALSE(PictureFetcher::isFetching(picture("p10231.png")));
    EXPECT_EQ(sheetsShown(), 0);
    EXPECT_TRUE(server.getRequests().isEmpty());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
  }
}

TEST_F(ProductDetailShareTest, TheSheetWaitsForThePictureOnceAndNotForAPageThatWent) {
  devserver::ReplyOverride slow;
  // Both pictures answer after 600 ms: long enough to tap twice, or to close a page, while the
  // fetch is pending.
  slow.delayMs = 600;
  server.setOverride("/img/p10245.png", slow);
  server.setOverride("/img/p10262.png", slow);

  // Tapped twice while the picture comes: one sheet.
  ProductDetailShare::share(link(picture("p10245.png")), home);
  // The second tap comes while the first fetch is pending and must not open a sheet of its own.
  ProductDetailShare::share(link(picture("p10245.png")), home);
  // No sheet yet: it waits for the picture.
  EXPECT_FALSE(share.isShareSheetOpen());
  ASSERT_TRUE(QTest::qWaitFor([&] { return share.isShareSheetOpen(); }, kWaitMs));
  // Both taps would have heard the one download together.
  runNextTurn();
  EXPECT_EQ(sheetsShown(), 1);
  EXPECT_FALSE(share.lastShareSheet()->content.pngImage.isEmpty());
  // Answering closes the sheet; only after that does a new share open another.
  share.answerShare(kShareTypeSMS, ShareResponseState::Cancel);

  // Once it is answered, the page shares again.
  ProductDetailShare::share(link(picture("p10245.png")), home);
  ASSERT_TRUE(QTest::qWaitFor([&] { return share.isShareSheetOpen(); }, kWaitMs));
  EXPECT_EQ(sheetsShown(), 2);
  share.answerShare(kShareTypeSMS, ShareResponseState::Cancel);

  // A page closed before its picture comes opens nothing.
  auto *page = new ViewController();
  nav->pushViewController(page, false);
  ProductDetailShare::share(link(picture("p10262.png")), page);
  ASSERT_TRUE(PictureFetcher::isFetching(picture("p10262.png")));
  closePages();
  // The fetch ends either way. The count staying at 2 after another turn shows no sheet opened for
  // the closed page.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !PictureFetcher::isFetching(picture("p10262.png")); }, kWaitMs));
  runNextTurn();
  EXPECT_EQ(sheetsShown(), 2);
}

TEST_F(ProductDetailShareTest, TheSheetOnScreenListsThePlatformsInOrder) {
  // Installs the on-screen presenter, so share() puts a ShareSheetView on the window whose buttons
  // can be read and tapped.
  ShareSheetPresenter::install();
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize({width, 568});
    // The stack is rebuilt at each width so the page and the sheet are laid out for that screen.
    makeStack();
    ProductDetailShare::share(link(picture("p10231.png")), home);
    ASSERT_TRUE(QTest::qWaitFor([] { return ShareSheetView::visibleSheet() != nullptr; }, kWaitMs));
    ShareSheetView *sheet = ShareSheetView::visibleSheet();
    QStringList titles;
    for (Button *button : sheet->platformButtons()) titles << button->titleForState(Button::Normal);
    // Titles follow the platform list in order; the third is given as literal text instead of
    // through platformTitle.
    EXPECT_EQ(titles,
              QStringList({ShareSheetPresenter::platformTitle(22), ShareSheetPresenter::platformTitle(23),
                           "QQ", ShareSheetPresenter::platformTitle(6), ShareSheetPresenter::platformTitle(2),
                           ShareSheetPresenter::platformTitle(1), ShareSheetPresenter::platformTitle(19)}));
    // Lets work queued for the next turn reach the window before it is compared with the reference
    // picture.
    runNextTurn();
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("product-detail-share-%1").arg(width)));

    // The chat app's moments, through the finger.
    tapIn(sheet->platformButtons().at(1), QRectF(sheet->platformButtons().at(1)->rect()).center());
    // With the presenter installed, the tap alone ends in the success alert, without any
    // answerShare call.
    ASSERT_TRUE(QTest::qWaitFor([] { return !AlertView::visibleAlerts().isEmpty(); }, kWaitMs));
    EXPECT_EQ(visibleAlertSummaries(), QStringList({"0||分享成功|OK"}));
    // Closed through its OK button so the next width starts without an alert.
    tapAlertButton(AlertView::visibleAlerts().first(), "OK");
    EXPECT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }, kWaitMs));
  }
}

// The tile's taps, written down.
struct ChosenTiles : MayYouLikeViewDelegate {
  // In tap order: the URL and the tile each tap reported.
  QStringList clickUrls;
  QList<MayYouLikeView *> tiles;
  void mayYouLikeView_didSelectWithClickUrl(MayYouLikeView &view, const QString &clickUrl) override {
    tiles << &view;
    clickUrls << clickUrl;
  }
};

// Tiles on a shown screen, with pictures from the stand-in server.
class MayYouLikeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // start must return a positive value before any picture is asked for, and the cache folder
    // must exist so fetched pictures can be stored.
    ASSERT_GT(server.start(), 0);
    ASSERT_TRUE(QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName())));
  }
  QVariantMap record(const QString &name, const QString &price, const QString &img,
                     const QString &clickUrl) const {
    // An empty img gives a null picture address rather than the server's img folder on its own.
    return {{"maybeYourLikerName", name},
            {"maybeYourLikerPrice", price},
            {"maybeYourLikerImgUrl", img.isEmpty() ? QString() : server.baseUrl() + "img/" + img},
            {"clickUrl", clickUrl}};
  }

  devserver::DevServer server;
};

TEST_F(MayYouLikeViewTest, LaysOutTheTileAndReportsTheTap) {
  View screen(QRectF(0, 0, 320, 200));
  auto *tile = new MayYouLikeView(QRectF(10, 10, 100, 100), &screen);
  tile->setDataDict(record("华为 Mate 8", "3199.00", "p10231.png", "http://m.test/qlmsproduct/10231"));
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

  EXPECT_EQ(tile->backgroundColor(), QColor(Qt::white));
  struct Place {
    const char *what;
    QWidget *view;
    QRect frame;
  };
  // The 50-wide picture is centred in the 100-wide tile at x 25, one down from the top. Name and
  // price stack below at y 50 and 80, and the button covers the whole tile.
  const std::vector<Place> places = {
      {"picture", tile->maybeYourLikerImg(), QRect(25, 1, 50, 50)},
      {"name", tile->maybeYourLikerName(), QRect(0, 50, 100, 30)},
      {"price", tile->maybeYourLikerPrice(), QRect(0, 80, 100, 20)},
      {"button over the whole tile", tile->selectButton(), QRect(0, 0, 100, 100)},
  };
  for (const Place &p : places) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(p.view->geometry(), p.frame);
  }
  for (Label *label : {tile->maybeYourLikerName(), tile->maybeYourLikerPrice()}) {
    EXPECT_EQ(Font::pointSize(label->font()), 12);
    EXPECT_EQ(label->textAlignment(), Qt::AlignHCenter);
  }
  EXPECT_EQ(tile->maybeYourLikerName()->textColor(), QColor(Qt::black));
  EXPECT_EQ(tile->maybeYourLikerName()->numberOfLines(), 0);
  EXPECT_EQ(tile->maybeYourLikerPrice()->textColor(), QColor(255, 127, 0));
  EXPECT_EQ(tile->maybeYourLikerName()->text(), "华为 Mate 8");
  // The price keeps its fixed prefix, followed by the record's text as it comes.
  EXPECT_EQ(tile->maybeYourLikerPrice()->text(), "价格:¥3199.00");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tile->maybeYourLikerImg()->image().isNull(); }, 15000));
  EXPECT_EQ(tile->maybeYourLikerImg()->image().bitmap().size(), QSize(250, 242));

  // A tap without a delegate, or with one that is gone, reaches nobody.
  tapIn(tile, QPointF(50, 90));
  {
    // `gone` leaves scope right after it is set, so the tap that follows must reach no one.
    ChosenTiles gone;
    tile->setDelegate(&gone);
  }
  tapIn(tile, QPointF(50, 90));

  ChosenTiles chosen;
  tile->setDelegate(&chosen);
  // One tap on the picture and one on the price both land on the covering button.
  for (const QPointF at : {QPointF(50, 25), QPointF(50, 90)}) tapIn(tile, at);
  ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.clickUrls.size() == 2; }, 2000));
  EXPECT_EQ(chosen.clickUrls,
            QStringList({"http://m.test/qlmsproduct/10231", "http://m.test/qlmsproduct/10231"}));
  // The tile passes itself to the delegate.
  EXPECT_EQ(chosen.tiles.first(), tile);
}

TEST_F(MayYouLikeViewTest, ARefilledTileShowsOnlyItsNewRecord) {
  devserver::ReplyOverride late;
  // 1500 ms keeps p10262.png on the way until after the second record's picture has shown.
  late.delayMs = 1500;
  server.setOverride("/img/p10262.png", late);
  MayYouLikeView tile(QRectF(0, 0, 100, 100));
  ChosenTiles chosen;
  tile.setDelegate(&chosen);

  // The slow picture's record leaves the tile before its picture comes.
  tile.setDataDict(record("荣耀 7", "1999", "p10262.png", "http://m.test/qlmsproduct/10262"));
  // Replaces the record while the first picture is still being fetched; name and price switch at
  // once.
  tile.setDataDict(record("光纤宽带 100M", "99", "wide_4gplus.png", "http://m.test/qlmsproduct/20001"));
  EXPECT_EQ(tile.maybeYourLikerName()->text(), "光纤宽带 100M");
  EXPECT_EQ(tile.maybeYourLikerPrice()->text(), "价格:¥99");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tile.maybeYourLikerImg()->image().isNull(); }, 15000));
  const QString slow = server.baseUrl() + "img/p10262.png";
  // Waits for the slow fetch to end and lets one more turn pass, so a late picture would already
  // have landed before the size check.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !PictureFetcher::isFetching(slow); }, 15000));
  runNextTurn();
  // 750 × 128 is the second record's picture, so the late one was not put on the tile.
  EXPECT_EQ(tile.maybeYourLikerImg()->image().bitmap().size(), QSize(750, 128));
  tile.didSelect();
  EXPECT_EQ(chosen.clickUrls, QStringList({"http://m.test/qlmsproduct/20001"}));

  // A cached picture shows at once; a record without one shows none of the
  // former picture, and a record without a price or link leaves no old text.
  tile.setDataDict(record("荣耀 7", "1999", "p10262.png", "http://m.test/qlmsproduct/10262"));
  // This picture is now cached, so it shows with no wait.
  EXPECT_FALSE(tile.maybeYourLikerImg()->image().isNull());
  tile.setDataDict({{"maybeYourLikerName", "配件"}});
  // A record with only a name clears the picture, leaves just the price prefix, and makes the
  // reported click URL empty.
  EXPECT_TRUE(tile.maybeYourLikerImg()->image().isNull());
  EXPECT_EQ(tile.maybeYourLikerName()->text(), "配件");
  EXPECT_EQ(tile.maybeYourLikerPrice()->text(), "价格:¥");
  tile.didSelect();
  EXPECT_EQ(chosen.clickUrls, QStringList({"http://m.test/qlmsproduct/20001", ""}));
}

TEST_F(MayYouLikeViewTest, Screenshot) {
  const std::vector<QVariantMap> records = {
      record("华为 Mate 8 全网通 4G 手机 双卡双待", "3199.00", "p10231.png", "a"),
      record("畅享 4G 套餐 106 元", "106", "plan_106.png", "b"),
      record("光纤宽带 100M", "99", "wide_4gplus.png", "c"),
      record("荣耀 7", "1999", "p10262.png", "d"),
  };
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    // As the detail page's strip holds them, on the page's grey.
    View screen(QRectF(0, 0, width, 135));
    screen.setBackgroundColor(QColor(0xee, 0xee, 0xee));
    auto *strip = new ScrollView(QRectF(15, 35, width - 30, 100), &screen);
    strip->setBackgroundColor(Qt::white);
    QList<MayYouLikeView *> tiles;
    for (int i = 0; i < int(records.size()); ++i) {
      // Tiles sit side by side, 100 apart, in the strip's content.
      auto *tile = new MayYouLikeView(QRectF(100 * i, 0, 100, 100));
      tile->setDataDict(records.at(i));
      strip->addSubview(tile);
      tiles << tile;
    }
    // The content is 400 wide, more than the strip's 290 or 345, so the last tile runs past the
    // strip's edge.
    strip->setContentSize(QSizeF(100 * records.size(), 0));
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // All four pictures must have arrived before the screenshot, or it would vary with download
    // timing.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return std::all_of(tiles.begin(), tiles.end(), [](MayYouLikeView *tile) {
            return !tile->maybeYourLikerImg()->image().isNull();
          });
        },
        15000));
    EXPECT_TRUE(
        matchesReferencePicture(screen.renderImage(), QStringLiteral("may-you-like-tiles-%1").arg(width)));
  }
}

}  // namespace
