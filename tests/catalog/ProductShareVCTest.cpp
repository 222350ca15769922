/*
 * Tests the product share page as a product-share link opens it. The link's key/value pairs go
 * into the ProDuctShareManager holder, and then the page is made by name through ScreenRegistry
 * and pushed on the selected tab. Each share button hands the product to the test share service. A
 * success or failure answer makes the page send a q0005 report through sharedDataServicee, the
 * dispatcher the test server answers. The tests cover button-to-type mapping, which end states
 * report, lacking or odd link values, a page keeping its own pairs, masked logging, LoadImage, the
 * id label's shrinking and layout screenshots.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QTest>

#include "catalog/CatalogScreens.h"
#include "catalog/ProductShareVC.h"
#include "platform/Keychain.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "protocol/ImageCache.h"
#include "protocol/bussineDataService.h"
#include "shell/AppDelegate.h"
#include "shell/DeviceKey.h"
#include "shell/ProDuctShareManager.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestHome.h"
#include "tests/support/shell/SharePageTest.h"
#include "tools/TitleBar.h"

namespace {

// The product share page as a product-share link opens it: the link's pairs
// in the holder, the page made by name and pushed on the selected tab, the
// stand-in share service answering its shares and the stand-in server, on
// the second dispatcher only, its reports.
class ProductShareVCTest : public SharePageTest {
 protected:
  // Catalog screens are registered first so ScreenRegistry can make ProductShareVC by name; the
  // share page setup is given sharedDataServicee, the dispatcher that reaches the server.
  void SetUp() override {
    registerCatalogScreens();
    ASSERT_NO_FATAL_FAILURE(setUpSharePage(bussineDataService::sharedDataServicee()));
    showOneTab();
  }

  // The holder is a shared instance, so both its pairs and its received query are emptied to keep
  // one test's link out of the next.
  void TearDown() override {
    tearDownSharePage();
    ProDuctShareManager::shareInstance().setProductShareDta({});
    ProDuctShareManager::shareInstance().setReceivedQuery({});
  }

  // A full link: userid U2001 fills the id label as "ID:U2001", and charges 58 fills the amount
  // label.
  static QVariantMap productLink() {
    return {{"name", "畅享套餐"},
            {"desc", "每月100G"},
            {"img", "http://127.0.0.1:8642/img/product.png"},
            {"shareurl", "http://127.0.0.1:8642/product?id=P3001"},
            {"charges", "58"},
            {"userid", "U2001"},
            {"qlmProductId", "P3001"},
            {"oldprice", "88"},
            {"saleprice", "58"},
            {"return", "http://127.0.0.1:8642/back"}};
  }

  // What the link handler does: fills the holder, then pushes the page.
  ProductShareVC *openProduct(const QVariantMap &pairs, const QString &receivedQuery = {}) {
    // The holder must be filled before the page is made and pushed, because the page reads it when
    // its view loads.
    ProDuctShareManager::shareInstance().setProductShareDta(pairs);
    ProDuctShareManager::shareInstance().setReceivedQuery(receivedQuery);
    return pushShown(
        qobject_cast<ProductShareVC *>(ScreenRegistry::create(QStringLiteral("ProductShareVC"))));
  }
};

TEST_F(ProductShareVCTest, EachButtonSharesTheProductAndReportsOnTheSecondDispatcher) {
  ProductShareVC *page = openProduct(productLink());
  ASSERT_NE(page, nullptr);
  const struct {
    int tag;
    int shareType;
  } cases[] = {{1, 22}, {2, 23}, {3, 37}, {4, 1}, {5, 24}, {6, 6}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tag);
    // Requests are cleared for each case so that report 0 is this button's.
    server.clearRequests();
    page->shareButton(c.tag)->touchUpInside();
    // Touching a button sets the app-wide isShare flag before any answer comes.
    EXPECT_TRUE(AppDelegate::shareMyApplication().isShare());
    ASSERT_TRUE(share.isOnePlatformShareOpen());
    const auto sent = *share.lastOnePlatformShare();
    EXPECT_EQ(sent.call, "showShareViewWithType");
    EXPECT_EQ(sent.shareType, c.shareType);
    // content and defaultContent join the name and desc with a comma; the title is the name alone
    // and mediaType is 2.
    EXPECT_EQ(sent.content.content, "畅享套餐,每月100G");
    EXPECT_EQ(sent.content.defaultContent, "畅享套餐,每月100G");
    EXPECT_EQ(sent.content.imageUrl, QUrl("http://127.0.0.1:8642/img/product.png"));
    EXPECT_EQ(sent.content.title, "畅享套餐");
    EXPECT_EQ(sent.content.url, "http://127.0.0.1:8642/product?id=P3001");
    EXPECT_EQ(sent.content.description, "每月100G");
    EXPECT_EQ(sent.content.mediaType, 2);

    share.answerOnePlatformShare(kShareStateSuccess);
    // Only the second dispatcher reaches the stand-in server.
    EXPECT_EQ(bussineDataService::sharedDataServicee().target(), page);
    EXPECT_NE(bussineDataService::sharedDataService().target(), page);
    ASSERT_TRUE(waitForAnswers(1));
    ASSERT_EQ(businessCodes(), QStringList{"q0005"});
    // A success reports status "1" with the button's tag as its platform.
    EXPECT_EQ(sentReport(0), report("1", QString::number(c.tag).toLatin1().constData()));
  }
}

TEST_F(ProductShareVCTest, OnlySuccessAndFailureAreReportedAndAnyEndClearsTheShareInProgress) {
  ProductShareVC *page = openProduct(productLink());
  ASSERT_NE(page, nullptr);
  const struct {
    const char *name;
    int state;
    // status nullptr means no report is expected; sharingAfter is the isShare flag after the
    // answer.
    const char *status;  // nullptr: no report
    bool sharingAfter;
  } cases[] = {
      {"success", kShareStateSuccess, "1", false},
      {"failure", kShareStateFail, "0", false},
      {"cancel", kShareStateCancel, nullptr, false},
      {"begin", kShareStateBegin, nullptr, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    // The flag is reset for each case, so the true value after "begin" comes from this button
    // alone.
    AppDelegate::shareMyApplication().setIsShare(false);
    page->shareButton(6)->touchUpInside();
    // Each state comes with the same error code and text; the report status depends only on the
    // state, "1" for success and "0" for failure.
    share.answerOnePlatformShare(c.state, 20012, "token expired");
    EXPECT_EQ(AppDelegate::shareMyApplication().isShare(), c.sharingAfter);
    if (c.status) {
      ASSERT_TRUE(waitForAnswers(1));
      EXPECT_EQ(sentReport(0), report(c.status, "6"));
    } else {
      // For cancel and begin, one pass of the event loop must leave no request running and none at
      // the server.
      QCoreApplication::processEvents();
      EXPECT_FALSE(requestRunning());
      EXPECT_TRUE(server.requests().isEmpty());
    }
    // "begin" leaves the share open; cancelling it keeps the next case from finding a share
    // already open.
    if (share.isOnePlatformShareOpen()) share.answerOnePlatformShare(kShareStateCancel);
  }
  // A report's failure is not the agent's business: nothing is shown.
  page->requestFailed({{"bussineCode", "q0005"}, {"errorCode", "9999"}, {"MSG", "服务器忙"}});
  EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(ProductShareVCTest, AValueTheLinkLacksLeavesItsKeyOutAndItsLabelEmpty) {
  const QVariant null = jsonNull();
  const struct {
    const char *name;
    QVariantMap pairs;
    QVariantMap wire;  // a key the page leaves out travels as null
    QString id;
    QUrl image;
  } cases[] = {
      {"no userid, qlmProductId or charges; a file picture",
       {{"name", "n"}, {"desc", "d"}, {"img", "file:///etc/passwd"}},
       {{"useId", null},
        {"authKey", deviceKey()},
        {"clientKey", "ios"},
        {"productId", null},
        {"sharedStatus", "0"},
        {"sharePlat", "4"}},
       "ID:",
       QUrl()},
      {"nulls and objects in their place",
       {{"userid", QVariantMap{{"a", 1}}},
        {"qlmProductId", "P9"},
        {"charges", null},
        {"name", QVariantList{1}},
        {"img", "https://pics.example/a.png"}},
       {{"useId", null},
        {"authKey", deviceKey()},
        {"clientKey", "ios"},
        {"productId", "P9"},
        {"sharedStatus", "0"},
        {"sharePlat", "4"}},
       "ID:",
       QUrl("https://pics.example/a.png")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    ProductShareVC *page = openProduct(c.pairs);
    ASSERT_NE(page, nullptr);
    // With no usable userid the id label is just "ID:", and with no usable charges the amount
    // label is empty.
    EXPECT_EQ(page->idLabel()->text(), c.id);
    EXPECT_EQ(page->amountLabel()->text(), "");
    page->shareButton(4)->touchUpInside();
    EXPECT_EQ(share.lastOnePlatformShare()->content.imageUrl, c.image);
    // A failure answer makes the report carry status "0"; every case shares with button 4, so
    // sharePlat is "4".
    share.answerOnePlatformShare(kShareStateFail, 1, "x");
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(sentReport(0), c.wire);
  }
}

TEST_F(ProductShareVCTest, APageKeepsTheProductItLoadedWithWhenANewerLinkOpensAnother) {
  // The holder is read when the view loads, not when the page is made.
  ProDuctShareManager::shareInstance().setProductShareDta({{"name", "旧的"}});
  // The page is made while the holder holds only the old name, and the holder is replaced before
  // the push, so myDic equal to productLink proves the read happens at view load.
  auto *first = qobject_cast<ProductShareVC *>(ScreenRegistry::create(QStringLiteral("ProductShareVC")));
  ASSERT_NE(first, nullptr);
  ProDuctShareManager::shareInstance().setProductShareDta(productLink());
  tabNav->pushViewController(first, false);
  ASSERT_TRUE(QTest::qWaitFor([first] { return first->isAppeared(); }));
  EXPECT_EQ(first->myDic(), productLink());
  EXPECT_EQ(first->idLabel()->text(), "ID:U2001");

  // The newer link differs from the first in name, userid and product id.
  QVariantMap newer = productLink();
  newer.insert("name", "新品");
  newer.insert("userid", "U7");
  newer.insert("qlmProductId", "P7");
  ProductShareVC *second = openProduct(newer);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->idLabel()->text(), "ID:U7");

  // Back on the first page, its shares and reports are still its own.
  tabNav->popViewControllerAnimated(false);
  ASSERT_TRUE(QTest::qWaitFor([first] { return first->isAppeared(); }));
  EXPECT_EQ(first->myDic(), productLink());
  EXPECT_EQ(first->idLabel()->text(), "ID:U2001");
  first->shareButton(1)->touchUpInside();
  EXPECT_EQ(share.lastOnePlatformShare()->content.title, "畅享套餐");
  share.answerOnePlatformShare(kShareStateSuccess);
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(sentReport(0), report("1", "1"));
}

// The pairs come with the link, which anyone may send: the log names the
// keys a product share opened with, not what they hold; a key that is no
// plain name is not shown either, and "showtype" shows only a known value.
TEST_F(ProductShareVCTest, TheLogNamesTheLinksKeysButNoneOfItsValues) {
  const struct {
    const char *name;
    QVariantMap pairs;
    QString line;
    // line is the single expected log line; receivedQuery, when set, is the raw query the link
    // came with.
    QString receivedQuery;
  } rows[] = {
      {"a link's pairs", productLink(),
       R"(product share: {"charges":"***","desc":"***","img":"***","name":"***","oldprice":"***",)"
       R"("qlmProductId":"***","return":"***","saleprice":"***","shareurl":"***","userid":"***"})"},
      {"a number, controls and a session in the values",
       {{"name", "Tel139-1234-5678\n\x1b[2J畅享"}, {"userid", "U2001 SESSv1"}, {"showtype", "1"}},
       R"(product share: {"name":"***","showtype":"1","userid":"***"})"},
      {"a key that is part of a value, and an unknown showtype",
       {{"name", "a"}, {"SESS k\"1", "x"}, {"showtype", "SESSt1"}},
       R"(product share: {"***":"***","name":"***","showtype":"***"})"},
      // The link reader decodes before it splits: "%26qq%3D" inside a value
      // made a pair of its own, whose key is a piece of that value.
      {"an escaped pair inside a value, keys as received",
       {{"name", "a"}, {"desc", "SESSpd"}, {"SESSqq", "SESSpe"}, {"showtype", "1"}},
       R"(product share: {"desc":"***","name":"***","showtype":"1"})",
       "qlmmallshareproduct&name=a&desc=SESSpd%26SESSqq%3DSESSpe&showtype=1"},
  };
  // Every value is masked as "***" and keys are listed sorted; "showtype" is shown only for "1",
  // and a key with a space and a quote is masked too. In the last row the key split out of the
  // escaped value is left out of the line.
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // The capture is made per row, so only this page's lines are checked.
    LogCapture log;
    ProductShareVC *page = openProduct(row.pairs, row.receivedQuery);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(log.lines.filter("product share: "), QStringList{row.line});
    for (const QString &line : std::as_const(log.lines)) {
      // No piece of any value may appear in any captured line, nor may a newline or an escape
      // character.
      for (const char *part : {"139-", "1234", "5678", "畅享", "SESS", "U2001"})
        EXPECT_FALSE(line.contains(part)) << line.toStdString();
      EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\x1b')) << line.toStdString();
    }
    // Popping the page leaves the tab's stack as it was for the next row.
    tabNav->popViewControllerAnimated(false);
  }
}

TEST_F(ProductShareVCTest, LoadImageDrawsThePictureWholeIntoTheInnerBoxAndCachesIt) {
  // A picture of 750 by 200 into the box of a 200 by 150 frame: 141 by 106,
  // the picture 141 wide and 38 high in its middle.
  ImageView frame(QRectF(0, 0, 200, 150));
  const QString address = server.baseUrl() + "img/home_banner_iphone6s.jpg";
  // LoadImage takes the address and the target view in one map and returns the boxed picture, or a
  // null image when it draws nothing.
  const QImage boxed =
      ProductShareVC::LoadImage({{"url", address}, {"imageView", QVariant::fromValue(&frame)}});
  ASSERT_EQ(boxed.size(), QSize(141, 106));
  // The 750 by 200 picture at width 141 is 141 * 200 / 750, about 38, high, so its band runs from
  // about y 34 to 72: y 10 and 95 are transparent, while y 53 and the left edge x 0 are opaque.
  EXPECT_EQ(qAlpha(boxed.pixel(70, 10)), 0);
  EXPECT_EQ(qAlpha(boxed.pixel(70, 53)), 255);
  EXPECT_EQ(qAlpha(boxed.pixel(70, 95)), 0);
  EXPECT_EQ(qAlpha(boxed.pixel(0, 53)), 255);
  // The cache holds the boxed 141 by 106 result, not the 750 by 200 download.
  const QImage cached(ImageCache::cachedImagePath(address), "JPG");
  EXPECT_EQ(cached.size(), QSize(141, 106));

  const struct {
    const char *name;
    QString url;
    QRectF frame;
  } nothing[] = {
      {"no picture at the address", server.baseUrl() + "img/missing.jpg", QRectF(0, 0, 200, 150)},
      {"not a web address", "file:///etc/hosts", QRectF(0, 0, 200, 150)},
      {"a frame without room", server.baseUrl() + "img/home_banner_feiyoung.jpg", QRectF(0, 0, 0, 150)},
  };
  // A missing picture, a non-web scheme or a zero-width frame each give a null image.
  for (const auto &c : nothing) {
    SCOPED_TRACE(c.name);
    ImageView view(c.frame);
    EXPECT_TRUE(
        ProductShareVC::LoadImage({{"url", c.url}, {"imageView", QVariant::fromValue(&view)}}).isNull());
  }
  // A failed download leaves nothing in the cache.
  EXPECT_FALSE(ImageCache::hasCachedImage(server.baseUrl() + "img/missing.jpg"));
}

// The id label keeps its 20 points for a short id and draws a long one, such
// as an 11-digit phone number, smaller rather than cut, within its frame.
TEST_F(ProductShareVCTest, TheIdShowsWholeInItsFrame) {
  const struct {
    const char *userid;
    bool shrinks;
  } rows[] = {{"U2001", false}, {"13959100001", true}, {"", false}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.userid);
    QVariantMap link = productLink();
    link.insert("userid", QString::fromUtf8(r.userid));
    ProductShareVC *page = openProduct(link);
    ASSERT_NE(page, nullptr);
    Label *id = page->idLabel();
    // The frame stays 100 wide and centred at y 190 whatever the id's length.
    EXPECT_EQ(id->frame(), QRectF(AppDelegate::sharePhoneWidth() / 2 - 50, 190, 100, 50));
    EXPECT_EQ(id->text(), "ID:" + QString::fromUtf8(r.userid));
    // font() stays the 20-point system font; only fontForDrawing becomes smaller.
    EXPECT_EQ(id->font(), Font::systemFont(20));
    EXPECT_EQ(Font::pointSize(id->fontForDrawing()) < 20, r.shrinks);
    // The drawn text fits the label's width and shows as one whole line.
    EXPECT_LE(Label::textWidth(id->text(), id->fontForDrawing()), id->width());
    EXPECT_EQ(id->linesShownIn(QRectF(QPointF(0, 0), id->size())), QStringList{id->text()});
    if (r.shrinks) {
      // Only the shrinking row is compared with a reference picture.
      ASSERT_TRUE(windowMatchesReferencePicture(QStringLiteral("product-share-long-id-375x667")));
    }
  }
}

TEST_F(ProductShareVCTest, ScreenshotsOfTheProductSharePage) {
  for (const QSize screen : {QSize(320, 480), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    showOneTab();
    ProductShareVC *page = openProduct(productLink());
    ASSERT_NE(page, nullptr);
    const double w = screen.width();
    const double h = screen.height();
    // The 320 by 480 screen counts as small, being under 560 high.
    const bool small = h < 560;
    EXPECT_EQ(page->titleBar()->frame(), QRectF(0, 20, w, 44));
    EXPECT_EQ(page->scrollView()->frame(), QRectF(0, 60, w, h));
    // The scroll view starts at y 60 and scrolls 50 past the screen height: 717 for a height of
    // 667.
    EXPECT_EQ(page->scrollView()->contentSize(), QSizeF(w, h + 50));
    EXPECT_EQ(page->picture()->frame(), QRectF(w / 2 - 100, 30, 200, 150));
    EXPECT_FALSE(page->picture()->image().isNull());
    EXPECT_EQ(page->amountLabel()->frame(), QRectF(50, 40, 100, 70));
    EXPECT_EQ(page->amountLabel()->text(), "58");
    EXPECT_EQ(page->amountLabel()->font().pointSizeF(), Font::systemFont(45).pointSizeF());
    EXPECT_EQ(page->amountLabel()->textColor(), QColor(242, 118, 56));
    EXPECT_EQ(page->idLabel()->frame(), QRectF(w / 2 - 50, 190, 100, 50));
    EXPECT_EQ(page->idLabel()->text(), "ID:U2001");
    EXPECT_EQ(page->idLabel()->textColor(), QColor(Qt::white));
    // The share panel sits 220 above the bottom on the large screen (447 for 667) and 170 on the
    // small one (310 for 480).
    EXPECT_EQ(page->sharePanel()->frame(), small ? QRectF(0, h - 170, w, 200) : QRectF(0, h - 220, w, 250));
    EXPECT_EQ(page->shareButton(4)->frame(), small ? QRectF(20, 90, 65, 65) : QRectF(20, 120, 70, 70));

    const QImage shot = ApplicationWindow::shared().grab().toImage();
    EXPECT_TRUE(matchesReferencePicture(shot, QStringLiteral("product-share-%1x%2").arg(w).arg(h)));
    // The grab may have more pixels than points, so the logical point (5, 80) is scaled by the
    // shot's width over the screen width before its colour is read.
    const double scale = shot.width() / w;
    EXPECT_EQ(shot.pixelColor(int(5 * scale), int(80 * scale)), QColor(255, 126, 12));
    // Clearing the root and processing events takes down the page before the next screen size is
    // shown.
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

}  // namespace
