/*
 * Exercises the product detail page end to end through the OlderDetailTest fixture. Each test
 * opens the page with a canned qm0011 reply built from detailReply and product, then checks the
 * request the page sent, its frames, its table rows, prices and footer, and the screens it pushes.
 * Table-driven tests loop over Case records under SCOPED_TRACE and call closePages at the end of
 * each pass, so the next case starts from a fresh stack. The picture and share tests use
 * subclasses whose SetUp and TearDown reset process-wide state around each test: decoded pictures,
 * the current share service and the application's sharing flag. The last test compares the
 * rendered window against stored reference pictures at two screen widths.
 */
#include <QFile>

#include "catalog/PropertyCell.h"
#include "catalog/WebProductDetailVC.h"
#include "platform/NotificationCenter.h"
#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Image.h"
#include "platform/ui/WebView.h"
#include "protocol/PictureFetcher.h"
#include "protocol/ReplyValues.h"
#include "shell/AppDelegate.h"
#include "shell/UrlParser.h"
#include "tests/catalog/OlderDetailFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WebPageScripts.h"
#include "tools/QVRCommonPickerView.h"
#include "tools/TitleBar.h"

namespace {

using namespace olderdetail;
using Section = ProductDetailVC::Section;

// The ids are sent in order and stop at the first one missing. With no productId, the developer id
// is dropped too, as the "no product" case shows: both sent and requestDict stay empty there
// although developId was given.
TEST_F(OlderDetailTest, RequestCarriesTheIdsUpToTheFirstMissing) {
  struct Case {
    const char *name;
    QVariantMap params;
    QVariantMap sent;
  };
  const std::vector<Case> cases = {
      {"both", {{"productId", "10245"}, {"developId", "D7"}}, {{"id", "10245"}, {"developerId", "D7"}}},
      {"no developer", {{"productId", "10245"}}, {{"id", "10245"}}},
      {"no product", {{"developId", "D7"}}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the recorded requests on each pass makes sentBody(0) the body of this case's own
    // request, not one left from an earlier pass.
    server.clearRequests();
    ProductDetailVC *page = openDetail(detailReply("1004"), c.params);
    ASSERT_NE(page, nullptr);
    // Exactly one business call is expected per open; a second code here would mean the page asked
    // the server for more than its detail.
    ASSERT_EQ(businessCodes(), QStringList{"qm0011"});
    // The request sends its every field, null where the page gave none.
    const QVariantMap sent = sentBody(0);
    // No Case lists "expand" in its sent map, so every case checks that it arrives as a null
    // value.
    for (const QString &key :
         {QStringLiteral("id"), QStringLiteral("developerId"), QStringLiteral("expand")}) {
      if (c.sent.contains(key)) {
        EXPECT_EQ(sent.value(key), c.sent.value(key)) << key.toStdString();
      } else {
        EXPECT_TRUE(ReplyValues::isNothing(sent.value(key))) << key.toStdString();
      }
    }
    // requestDict holds only the fields that were set, so it equals c.sent exactly, while the body
    // on the wire also carries the unset ones as null.
    EXPECT_EQ(page->requestDict(), c.sent);
    closePages();
  }
}

TEST_F(OlderDetailTest, FixedFrameAtEachWidth) {
  // A narrow and a wider screen are both checked, so every width-derived frame must follow the
  // screen. At 320 the buy button is 306 wide and the share button starts at x 237.
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    // The stack is rebuilt after the screen size changes so the page is laid out at the new width.
    makeStack();
    ProductDetailVC *page = openDetail(detailReply("1010"));
    ASSERT_NE(page, nullptr);
    const double width = screen.width();
    EXPECT_EQ(viewWithTag(page->view(), ProductDetailVC::kMainScrollTag), page->mainScrollView());
    EXPECT_EQ(page->mainScrollView()->frame(), QRectF(0, 64, width, screen.height()));
    EXPECT_TRUE(page->titleBar()->isShowHome());
    EXPECT_FALSE(page->titleBar()->isShowSearch());
    EXPECT_EQ(page->titleBar()->titlePos(), 2);
    const auto titles = page->titleBar()->findChildren<Label *>();
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [](Label *l) { return l->text() == "商品详情"; }));
    EXPECT_EQ(page->submitBtn()->frame(), QRectF(7, 8, width - 14, 33));
    EXPECT_EQ(page->submitBtn()->titleForState(Button::Normal), "立即购买");
    EXPECT_FALSE(page->submitBtn()->isEnabled());
    EXPECT_EQ(page->descLabel()->frame(), QRectF(0, 190, width, 58));
    EXPECT_EQ(page->shareButton()->frame(), QRectF(width - 83, 0, 83, 60));
    EXPECT_EQ(page->shareButton()->titleForState(Button::Normal), "分享");
    // The table starts below the picture (190), the description (58), and the price block (60)
    // with its gap (5), so it sits at y 313 at every width.
    EXPECT_EQ(page->dataTable()->frame().topLeft(), QPointF(0, 190 + 58 + 65));
    closePages();
  }
}

TEST_F(OlderDetailTest, BuildsBlocksAndRowsByReplyShapeAndModule) {
  // An empty description makes the description label show only the product name, as the accessory
  // case expects. Five recommendations make this the one case with the recommendations footer.
  QVariantMap accessory = product();
  accessory.insert("discountPrice", "99");
  accessory.insert("sailPrice", "129");
  accessory.insert("desc", "");
  QVariantList five;
  for (int i = 1; i <= 5; ++i) five << recommendation(i);
  accessory.insert("maybeYourLiker", five);
  // A sale price of 50 becomes the lower bound of the price range in the broadband case.
  QVariantMap broadband = product();
  broadband.insert("sailPrice", "50");
  const QVariantMap phone{
      {"propertyList", QVariantList{valueList("颜色", {"101", "102"}), valueList("内存", {"201"})}},
      {"skuList", QVariantList{skuRecord("S1", {"101", "201"}, "20", "2799.00")}}};
  // A single SKU with no properties needs no choice, which lets the cases using it enable the buy
  // button.
  const QVariantMap oneSku{{"propertyList", QVariantList()},
                           {"skuList", QVariantList{skuRecord("S9", {}, "20", "2799.00")}}};
  // Gifts 2 × 44 + 54, evaluation 54, heading 50; then the footer: the
  // button 30 or the recommendations 185.
  const double fixed = 2 * 44 + 54 + 54 + 50;
  struct Case {
    const char *name;
    QVariantMap reply;
    QString price;
    QString listPrice;
    bool listShown;
    QStringList rows;
    double tableHeight;
    bool buyEnabled;
    bool recommendations;
    QString description;
  };
  // As the case names show, the module id picks the option rows and price texts. Module 1010
  // matches none of them, so its option section is empty and its list price is empty but still
  // shown.
  const std::vector<Case> cases = {
      {"phone", detailReply("1004", {{"phoneDetail", phone}}), "裸机价:￥2999.00元", "", false,
       QStringList{"颜色", "内存", "方式"}, fixed + 30 + 3 * 44 + 44, false, false, "华为 Mate 7,6英寸大屏"},
      {"phone without property list",
       detailReply("1004", {{"phoneDetail", QVariantMap{{"skuList", oneSku.value("skuList")}}}}),
       "折扣价:2799.00元", "", false, QStringList{"方式"}, fixed + 30 + 44 + 44, true, false,
       "华为 Mate 7,6英寸大屏"},
      {"contract with one sku", detailReply("1001", {{"phoneDetail", oneSku}}), "折扣价:2799.00元",
       "原价:￥2999.00元", true, QStringList{"合约", "号码"}, fixed + 30 + 2 * 44, true, false,
       "华为 Mate 7,6英寸大屏"},
      {"accessory with recommendations", detailReply("1005", {{"phoneDetail", oneSku}}, accessory),
       "折扣价:￥99元", "原价:￥129元", true, QStringList{}, fixed + 185, true, true, "华为 Mate 7"},
      {"sim card", detailReply("1002", {{"simDetail", QVariantMap{{"bsuiPkg", QVariantMap()}}}}),
       "预存款:￥2999.00元", "", false, QStringList{"套餐", "号码"}, fixed + 30 + 2 * 44, false, false,
       "华为 Mate 7,6英寸大屏"},
      {"broadband", detailReply("1011", {{"netDetail", QVariantMap{{"skuId", "N1"}}}}, broadband),
       "价格:￥50～1800元", "", false, QStringList{"地址和套餐"}, fixed + 30 + 44, false, false,
       "华为 Mate 7,6英寸大屏"},
      {"other module", detailReply("1010"), "", "", true, QStringList{}, fixed + 30, false, false,
       "华为 Mate 7,6英寸大屏"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProductDetailVC *page = openDetail(c.reply);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->discountPrice()->text(), c.price);
    EXPECT_EQ(page->sailPriceLable()->text(), c.listPrice);
    // This compares visibility, not text: the "other module" case expects an empty list price that
    // is nonetheless visible.
    EXPECT_EQ(!page->sailPriceLable()->isHidden(), c.listShown);
    EXPECT_EQ(rowTitles(page, Section::kOptionSection), c.rows);
    EXPECT_DOUBLE_EQ(page->tableViewHeight(), c.tableHeight);
    EXPECT_DOUBLE_EQ(page->dataTable()->frame().height(), c.tableHeight);
    // The phone case with two unchosen properties keeps the buy button disabled, while both
    // single-SKU phone forms enable it.
    EXPECT_EQ(page->submitBtn()->isEnabled(), c.buyEnabled);
    EXPECT_EQ(page->descLabel()->text(), c.description);
    // Picture 190, description 58, price block 60 and its gap 5, the table,
    // and room for the buy bar.
    EXPECT_DOUBLE_EQ(page->offsetY(), 190 + 58 + 65 + c.tableHeight);
    EXPECT_DOUBLE_EQ(page->mainScrollView()->contentSize().height(), page->offsetY() + 110);
    EXPECT_EQ(page->isHaveMayYoulike(), c.recommendations);
    // Five tiles, each 100 wide, make the scroller 500 wide. The detail button then sits at y 145
    // inside the 185-high footer rather than being the footer itself.
    if (c.recommendations) {
      EXPECT_EQ(page->dataTable()->tableFooterView(), page->mayYouLikeView());
      EXPECT_DOUBLE_EQ(page->mayYouLikeContentView()->contentSize().width(), 500);
      EXPECT_EQ(page->checkDetailBtn()->frame(), QRectF(0, 145, page->view()->width(), 30));
    } else {
      EXPECT_EQ(page->dataTable()->tableFooterView(), page->checkDetailBtn());
      EXPECT_EQ(page->mayYouLikeView(), nullptr);
    }
    EXPECT_EQ(page->checkDetailBtn()->titleForState(Button::Normal), "点击查看商品详情");
    // An empty openingOverlayTexts means no message overlay appeared while the page opened for
    // this case.
    EXPECT_TRUE(openingOverlayTexts.isEmpty());
    closePages();
  }
}

// sendData leaves out productName and skuId when the reply lacks them, rather than storing nulls.
// A null propertyList still yields the single broadband row.
TEST_F(OlderDetailTest, OrderFieldsTheReplyCarriesAndThoseItLacks) {
  QVariantMap nameless = product();
  nameless.remove("name");
  ProductDetailVC *page = openDetail(
      detailReply("1011", {{"netDetail", QVariantMap{{"propertyList", jsonNullValue()}}}}, nameless));
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->sendData().contains("productName"));
  EXPECT_FALSE(page->sendData().contains("skuId"));
  EXPECT_EQ(rowTitles(page, Section::kOptionSection), QStringList{"地址和套餐"});
  closePages();

  // The default product record carries a name, so the same module now fills both order fields.
  page = openDetail(detailReply("1011", {{"netDetail", QVariantMap{{"skuId", "N1"}}}}));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->sendData().value("productName"), "华为 Mate 7");
  EXPECT_EQ(page->sendData().value("skuId"), "N1");
}

// A null productDetail with a success code keeps the module id but builds no table or description.
// It leaves buying disabled and shows no overlay.
TEST_F(OlderDetailTest, ANullProductLeavesThePageEmptyAndSilent) {
  QVariantMap reply = detailReply("1004");
  reply.insert("productDetail", jsonNullValue());
  ProductDetailVC *page = openWith(answer("0000", "ok", reply));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->moduleId(), "1004");
  EXPECT_EQ(page->dataTable(), nullptr);
  EXPECT_EQ(page->descLabel(), nullptr);
  EXPECT_FALSE(page->submitBtn()->isEnabled());
  EXPECT_TRUE(overlayTexts().isEmpty());
}

TEST_F(OlderDetailTest, GiftsOpenAndClose) {
  QVariantMap three = product();
  three.insert("gifts", QVariantList{QVariantMap{{"giftDetail", "皮套"}}, QVariantMap{{"giftDetail", "贴膜"}},
                                     QVariantMap{{"giftDetail", "耳机"}}});
  ProductDetailVC *page = openDetail(detailReply("1010", {{"giftOrInstruction", "赠品说明"}}, three));
  ASSERT_NE(page, nullptr);
  TableView *table = page->dataTable();
  EXPECT_EQ(rowTitles(page, Section::kGiftsSection), (QStringList{"皮套", "贴膜", "耳机"}));
  ASSERT_NE(page->headImgView(), nullptr);
  // The arrow state is read by comparing the header arrow's bitmap with a named image. The
  // assertion below first proves the two arrows differ, so the comparison can tell up from down.
  const auto arrowIs = [&](const char *name) {
    return page->headImgView()->image().bitmap() == Image::named(QString::fromLatin1(name)).bitmap();
  };
  ASSERT_NE(Image::named("btn_content_up_n.png").bitmap(), Image::named("btn_content_down_n.png").bitmap());
  EXPECT_TRUE(arrowIs("btn_content_up_n.png"));
  QWidget *header = page->headImgView()->parentWidget();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->findChildren<Label *>().value(0)->text(), "赠品说明");
  EXPECT_EQ(cellAt(page, Section::kGiftsSection, 0)->selectionStyle(), TableViewCellSelectionStyle::None);

  page->mainScrollView()->setContentOffset(QPointF(0, 0));
  // Tapping the header's first button collapses the gift section: isShow turns false, the rows
  // drop to 0 and the arrow turns down. A second tap restores all three rows and the up arrow.
  tap(header->findChildren<Button *>().value(0));
  EXPECT_FALSE(page->isShow());
  EXPECT_EQ(table->numberOfRowsInSection(Section::kGiftsSection), 0);
  EXPECT_TRUE(arrowIs("btn_content_down_n.png"));
  tap(page->headImgView()->parentWidget()->findChildren<Button *>().value(0));
  EXPECT_EQ(table->numberOfRowsInSection(Section::kGiftsSection), 3);
  EXPECT_TRUE(arrowIs("btn_content_up_n.png"));
  closePages();

  // One gift without a text: no heading and no rows, though its room is kept.
  QVariantMap emptyGift = product();
  // A gift whose text is empty is dropped from gifts, so no heading or row is built for it.
  emptyGift.insert("gifts", QVariantList{QVariantMap{{"giftDetail", ""}}});
  page = openDetail(detailReply("1010", {}, emptyGift));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->gifts().isEmpty());
  EXPECT_EQ(page->dataTable()->numberOfRowsInSection(Section::kGiftsSection), 0);
  EXPECT_DOUBLE_EQ(page->tableView_heightForHeaderInSection(*page->dataTable(), Section::kGiftsSection), 0);
  // 54 + 54 + 30 + 50 = 188: the kept gift room, the evaluation, the button and the heading, with
  // no 44-high gift rows. The gift header itself reports 0.
  EXPECT_DOUBLE_EQ(page->tableViewHeight(), 54 + 54 + 30 + 50);
}

TEST_F(OlderDetailTest, EvaluationSummary) {
  struct Case {
    const char *name;
    QVariant summary;
    int rows;
    QString text;
  };
  // 7 of 8 is 87.5 and the row expects 87%, so the rate is truncated. A zero count gives 0%
  // without dividing, and a non-string count reads as 0. Only a null summary removes the row and
  // its 54.
  const std::vector<Case> cases = {
      {"eight, seven good", QVariantMap{{"evaluateCount", "8"}, {"evaluateNiceCount", "7"}}, 1,
       "8人评价,好评率87%"},
      {"all good", QVariantMap{{"evaluateCount", "3"}, {"evaluateNiceCount", "3"}}, 1, "3人评价,好评率100%"},
      {"none", QVariantMap{{"evaluateCount", "0"}, {"evaluateNiceCount", "0"}}, 1, "0人评价,好评率0%"},
      {"garbled", QVariantMap{{"evaluateCount", QVariantList()}}, 1, "0人评价,好评率0%"},
      {"null", jsonNullValue(), 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QVariantMap record = product();
    record.insert("evaluateResult", c.summary);
    ProductDetailVC *page = openDetail(detailReply("1010", {}, record));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->dataTable()->numberOfRowsInSection(Section::kEvaluateSection), c.rows);
    // With the row, the total is 88 + 54 + 30 + 50 + 54 = 276; without it, 222.
    EXPECT_DOUBLE_EQ(page->tableViewHeight(), 2 * 44 + 54 + 30 + 50 + (c.rows == 1 ? 54 : 0));
    if (c.rows == 1) {
      TableViewCell *cell = cellAt(page, Section::kEvaluateSection, 0);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->textLabel()->text(), "商品评价");
      EXPECT_EQ(cell->detailTextLabel()->text(), c.text);
      EXPECT_EQ(cell->accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
    }
    closePages();
  }
}

TEST_F(OlderDetailTest, RowsAreValueStyledWithAOnePointGap) {
  // The style passed in is overridden, so the cell reports Value1 whatever the caller asked for.
  PropertyCell cell(TableViewCellStyle::Default, "CustomCell");
  EXPECT_EQ(cell.style(), TableViewCellStyle::Value1);
  cell.setFrame(QRectF(0, 0, 320, 44));
  cell.textLabel()->setText("颜色");
  cell.detailTextLabel()->setText("未选择");
  // The zero wait lets posted layout events run before the repaint. Only then are the content
  // frame and fonts read.
  QTest::qWait(0);
  cell.repaint();
  EXPECT_DOUBLE_EQ(cell.contentView()->frame().y(), 1);
  // The content view is inset one point from the top, so a 44 row shows a 43-high body with a
  // one-point gap.
  EXPECT_DOUBLE_EQ(cell.contentView()->frame().height(), 43);
  EXPECT_EQ(cell.textLabel()->font().pointSizeF(), cell.detailTextLabel()->font().pointSizeF());
}

class OlderDetailPictureTest : public OlderDetailTest {
 protected:
  void SetUp() override {
    OlderDetailTest::SetUp();
    // Forgetting decoded pictures keeps an image decoded in an earlier test from appearing without
    // a cache read or a download.
    PictureFetcher::forgetDecodedPictures();
  }
  ProductDetailVC *openWithPicture(const QString &address) {
    // Removing the cached file first forces this open to download the picture.
    QFile::remove(ImageCache::cachedImagePath(address));
    QVariantMap record = product();
    record.insert("imgURL", address);
    return openDetail(detailReply("1010", {}, record));
  }
  // Counts the recorded requests whose path ends in "img/" followed by the name, which are the
  // downloads of that one picture.
  int pictureRequests(const QString &name) const {
    int count = 0;
    for (const devserver::RecordedRequest &request : server.getRequests())
      if (request.path.endsWith(QStringLiteral("img/") + name)) ++count;
    return count;
  }
};

TEST_F(OlderDetailPictureTest, ACachedPictureShowsWithoutADownload) {
  const QString address = picture("cached-only.png");
  // A red 40 by 80 PNG is written at the cache path. The page must show it, with its top-left
  // pixel red, without any request for it.
  QImage drawn(40, 80, QImage::Format_RGB32);
  drawn.fill(Qt::red);
  QFile::remove(ImageCache::cachedImagePath(address));
  ASSERT_TRUE(drawn.save(ImageCache::cachedImagePath(address), "PNG"));
  QVariantMap record = product();
  record.insert("imgURL", address);
  ProductDetailVC *page = openDetail(detailReply("1010", {}, record));
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->productImgView()->image().isNull());
  EXPECT_EQ(page->productImgView()->image().bitmap().pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(pictureRequests("cached-only.png"), 0);
  // The image view stays a 100 by 100 square, centred across the phone width and 45 down, whatever
  // the size of the picture.
  EXPECT_EQ(page->productImgView()->frame(),
            QRectF((AppDelegate::sharePhoneWidth() - 100) / 2, 45, 100, 100));
}

TEST_F(OlderDetailPictureTest, ADownloadIsCachedAsFetchedAndAFailureCachesNothing) {
  const QString address = picture("p10231.png");
  ProductDetailVC *page = openWithPicture(address);
  ASSERT_NE(page, nullptr);
  // The download is asynchronous, so the test waits until the image view holds a picture before
  // reading the cache file.
  ASSERT_TRUE(QTest::qWaitFor([page] { return !page->productImgView()->image().isNull(); }, kWaitMs));
  QFile cached(ImageCache::cachedImagePath(address));
  ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
  // The bytes as the server sent them, not a copy made for the display.
  QFile served(devserver::DevServer::defaultFixturesDir() + QStringLiteral("/img/p10231.png"));
  ASSERT_TRUE(served.open(QIODevice::ReadOnly));
  EXPECT_EQ(cached.readAll(), served.readAll());
  closePages();

  const QString missing = picture("no-such-picture.png");
  page = openWithPicture(missing);
  ASSERT_NE(page, nullptr);
  // Once the fetcher stops trying the missing address, the image must still be empty and no cache
  // file may have been written.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !PictureFetcher::isFetching(missing); }, kWaitMs));
  EXPECT_TRUE(page->productImgView()->image().isNull());
  EXPECT_FALSE(QFile::exists(ImageCache::cachedImagePath(missing)));
}

TEST_F(OlderDetailTest, AReplyAfterThePageWasPoppedChangesNothing) {
  // The held override keeps the qm0011 reply back, so it can be released only after the page is
  // popped.
  devserver::ReplyOverride held = answer("0000", "ok", detailReply("1004"));
  held.held = true;
  server.setOverride("qm0011", held);
  const int before = static_cast<int>(server.requests().size());
  QPointer<ProductDetailVC> page = qobject_cast<ProductDetailVC *>(ScreenRegistry::create(
      "ProductDetailVC", {{ScreenRegistry::kParamsArgument, QVariantMap{{"productId", "10245"}}}}));
  ASSERT_NE(page, nullptr);
  nav->pushViewController(page, false);
  ASSERT_TRUE(server.waitForRequests(before + 1, kWaitMs));
  nav->popViewControllerAnimated(false);
  // On pop the page may be deleted or only hidden, so both count as gone. The QPointer turns
  // deletion into a null check instead of a dangling pointer.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.isNull() || !page->view()->isVisible(); }, kWaitMs));
  EXPECT_NE(bussineDataService::sharedDataService().target(), page.data());
  server.releaseHeld();
  // After the held reply arrives, a surviving page must still have no table and an empty module
  // id. The home screen must stay on top with no overlay.
  ASSERT_TRUE(waitForAnswers(before + 1));
  if (page) {
    EXPECT_EQ(page->dataTable(), nullptr);
    EXPECT_TRUE(page->moduleId().isEmpty());
  }
  EXPECT_EQ(nav->topViewController(), home);
  EXPECT_TRUE(overlayTexts().isEmpty());
}

// A failure code shows the server's message, or the fallback text when the message is null or
// absent. It also centres the no-product image in the scroll view.
TEST_F(OlderDetailTest, FailuresShowTheirTextAndTheNoProductImage) {
  struct Case {
    const char *name;
    QVariant message;
    QString shown;
  };
  const std::vector<Case> cases = {
      {"server message", "商品已下架", "商品已下架"},
      {"null message", jsonNullValue(), "没有找到产品信息！"},
      {"no message", QVariant(), "没有找到产品信息！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProductDetailVC *page = openWith(answer("9999", c.message));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlayTexts().contains(c.shown); }, kWaitMs));
    ASSERT_NE(page->noProductImageView(), nullptr);
    const QRectF shown = page->noProductImageView()->frame();
    EXPECT_DOUBLE_EQ(shown.center().x(), page->mainScrollView()->frame().width() / 2);
    EXPECT_DOUBLE_EQ(shown.center().y(), page->mainScrollView()->frame().height() / 2);
    EXPECT_EQ(page->dataTable(), nullptr);
    EXPECT_FALSE(page->submitBtn()->isEnabled());
    closePages();
  }
}

// The web screen is given the raw address in every case, but it loads it only when it is a web
// address. A file, script or empty address leaves the view idle with an empty or about: URL.
TEST_F(OlderDetailTest, ThePictureAndTextPageLoadsOnlyWebAddresses) {
  struct Case {
    const char *name;
    QString address;
    bool loads;
  };
  const std::vector<Case> cases = {
      {"web page", server.baseUrl() + QStringLiteral("nothing-here.html"), true},
      {"local file", "file:///etc/hostname", false},
      {"script", "javascript:alert(1)", false},
      {"empty", "", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QVariantMap record = product();
    record.insert("allDetailUrl", c.address);
    ProductDetailVC *page = openDetail(detailReply("1010", {}, record));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->allDetailUrl(), c.address);
    cellAt(page, Section::kEvaluateSection, 0);
    // The detail button lives in the table footer, so the scroll view is moved to its last offset
    // and given one turn to lay out before the tap.
    page->mainScrollView()->setContentOffset(page->mainScrollView()->maximumContentOffset());
    QTest::qWait(0);
    tap(page->checkDetailBtn());
    auto *web = qobject_cast<WebProductDetailVC *>(nav->topViewController());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->productDetailUrl(), c.address);
    ASSERT_NE(web->myWebView(), nullptr);
    if (c.loads) {
      EXPECT_EQ(web->myWebView()->request().url, QUrl(c.address));
    } else {
      const QUrl shown = web->myWebView()->request().url;
      EXPECT_TRUE(shown.isEmpty() || shown.scheme() == "about") << shown.toString().toStdString();
      EXPECT_FALSE(web->myWebView()->isLoading());
    }
    closePages();
  }
}

TEST_F(OlderDetailTest, ARecommendationTileGoesThroughTheRouter) {
  QVariantMap record = product();
  record.insert("maybeYourLiker", QVariantList{recommendation(1), recommendation(2)});
  ProductDetailVC *page = openDetail(detailReply("1010", {}, record));
  ASSERT_NE(page, nullptr);
  QList<QPointer<QObject>> routed;
  QObject observer;
  // The observer collects each routed notification's object through a QPointer. A screen deleted
  // elsewhere would then read as null rather than dangle.
  NotificationCenter::defaultCenter().addObserver_name_object(
      &observer, QString::fromLatin1(UrlParser::kMainPageUrlParse), nullptr,
      [&](const NotificationCenter::Notification &note) { routed << note.object; });
  const auto tiles = page->mayYouLikeContentView()->findChildren<MayYouLikeView *>();
  ASSERT_EQ(tiles.size(), 2);
  // Tiles are 100 wide and placed side by side, so the second one starts at x 100.
  EXPECT_EQ(tiles.at(1)->frame(), QRectF(100, 0, 100, 100));
  page->mayYouLikeView_didSelectWithClickUrl(*tiles.at(1),
                                             tiles.at(1)->dataDict().value("clickUrl").toString());
  // The observer is removed before the checks, so the lambda capturing the local list cannot run
  // after the test returns.
  NotificationCenter::defaultCenter().removeObserver(&observer);
  ASSERT_EQ(routed.size(), 1);
  EXPECT_NE(routed.first(), nullptr);
  // The routed screens are never shown here, so the test deletes them itself.
  for (const QPointer<QObject> &screen : routed) delete screen.data();
}

class OlderDetailShareTest : public OlderDetailTest {
 protected:
  void SetUp() override {
    OlderDetailTest::SetUp();
    // Installing the service routes the page's share calls to this object. The application's
    // sharing flag is process-wide, so it is reset on both sides of each test.
    ShareService::setCurrent(&share);
    AppDelegate::shareMyApplication().setIsShare(false);
  }
  void TearDown() override {
    // The current service is cleared before the member share is destroyed, so nothing is left
    // pointing at it.
    ShareService::setCurrent(nullptr);
    AppDelegate::shareMyApplication().setIsShare(false);
    OlderDetailTest::TearDown();
  }
  ShareServiceStandIn share;
};

// Begin keeps the sharing flag set and any final state clears it. Only Fail raises an alert, and
// its message is the service's error text.
TEST_F(OlderDetailShareTest, ShareSheetAndItsOutcomes) {
  struct Case {
    const char *name;
    ShareResponseState state;
    bool alert;
  };
  const std::vector<Case> cases = {
      {"success", ShareResponseState::Success, false},
      {"failure", ShareResponseState::Fail, true},
      {"cancelled", ShareResponseState::Cancel, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProductDetailVC *page = openDetail(detailReply("1004"));
    ASSERT_NE(page, nullptr);
    page->mainScrollView()->setContentOffset(QPointF(0, 0));
    tap(page->shareButton());
    ASSERT_TRUE(share.isShareSheetOpen());
    EXPECT_TRUE(AppDelegate::shareMyApplication().isShare());
    const ShareSheetRequest sheet = *share.lastShareSheet();
    // The sheet content comes from the default product record: its description, its title and its
    // page address, with no PNG attached.
    EXPECT_EQ(sheet.shareTypes, (QList<int>{1, 2, 6, 19, 22, 24, 23}));
    EXPECT_EQ(sheet.content.content, "6英寸大屏");
    EXPECT_EQ(sheet.content.title, "Quelmara");
    EXPECT_EQ(sheet.content.url, "http://example.invalid/p/1");
    EXPECT_EQ(sheet.content.mediaType, 0);
    EXPECT_TRUE(sheet.content.pngImage.isEmpty());
    share.answerShare(kShareTypeSMS, ShareResponseState::Begin);
    EXPECT_TRUE(AppDelegate::shareMyApplication().isShare());
    share.answerShare(kShareTypeSMS, c.state, "网络不通");
    EXPECT_FALSE(AppDelegate::shareMyApplication().isShare());
    const QList<AlertView *> alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), c.alert ? 1 : 0);
    if (c.alert) {
      EXPECT_EQ(alerts.first()->title(), "错误提示");
      EXPECT_EQ(alerts.first()->message(), "网络不通");
      EXPECT_EQ(alerts.first()->buttonTitleAtIndex(0), "确定");
      // The alerts are deleted so the next case counts visible alerts from zero.
      qDeleteAll(AlertView::visibleAlerts());
    }
    // Nothing is reported to the server.
    EXPECT_EQ(businessCodes().filter("qm0011").size(), businessCodes().size());
    closePages();
  }
}

// ---- screenshots ----

TEST_F(OlderDetailTest, Screenshots) {
  const QVariantMap phone{
      {"propertyList", QVariantList{valueList("颜色", {"101", "102"}), valueList("内存", {"201", "202"})}},
      {"skuList", QVariantList{skuRecord("S1", {"101", "201"}, "20", "2799.00", QVariant("59"))}}};
  QVariantMap withRecommendations = product();
  withRecommendations.insert("maybeYourLiker",
                             QVariantList{recommendation(1), recommendation(2), recommendation(3)});
  QVariantMap broadband = product();
  broadband.insert("sailPrice", "50");
  broadband.insert("gifts", QVariantList{QVariantMap{{"giftDetail", "免费上门安装"}}});
  struct Shot {
    const char *name;
    QVariantMap reply;
    bool insurance;
  };
  const std::vector<Shot> shots = {
      {"phone",
       detailReply("1004", {{"phoneDetail", phone}, {"giftOrInstruction", "赠品"}}, withRecommendations),
       true},
      {"sim-card",
       detailReply("1002",
                   {{"simDetail", QVariantMap{{"bsuiPkg", QVariantMap{{"packageType", QVariantList()}}}}}}),
       false},
      {"broadband",
       detailReply("1011", {{"netDetail", QVariantMap{{"skuId", "N1"}}}, {"giftOrInstruction", "安装说明"}},
                   broadband),
       false},
  };
  // Each width rebuilds the stack. Each shot is captured twice, at the top and at the end of the
  // scroll, under names such as older-detail-phone-320-end.
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(screen);
    makeStack();
    for (const Shot &shot : shots) {
      SCOPED_TRACE(shot.name);
      ProductDetailVC *page = openDetail(shot.reply);
      ASSERT_NE(page, nullptr);
      (void)QTest::qWaitFor([page] { return !page->productImgView()->image().isNull(); }, kWaitMs);
      if (shot.insurance) {
        // The first colour and memory choose the SKU with a premium, which
        // brings the insurance row.
        for (int row : {0, 1}) {
          // Each option row opens a picker. The visible one is confirmed, and deferred deletes are
          // flushed until it is gone, so the next row's wait cannot find the old picker.
          ASSERT_NO_FATAL_FAILURE(tapRow(page, Section::kOptionSection, row));
          QVRCommonPickerView *sheet = nullptr;
          ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QVRCommonPickerView *shown :
                 ApplicationWindow::shared().findChildren<QVRCommonPickerView *>())
              if (shown->isVisible()) sheet = shown;
            return sheet != nullptr;
          }));
          const QPointer<QVRCommonPickerView> gone(sheet);
          tap(sheet->btnItemMakeSure());
          ASSERT_TRUE(QTest::qWaitFor([gone] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return gone.isNull();
          }));
        }
        ASSERT_EQ(page->dataTable()->numberOfRowsInSection(Section::kInsuranceSection), 1);
        // Any progress HUD left by the choice is hidden so it does not appear in the reference
        // picture.
        ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
      }
      page->mainScrollView()->setContentOffset(QPointF(0, 0));
      runNextTurn();
      const QString base = QStringLiteral("older-detail-%1-%2").arg(shot.name).arg(screen.width());
      EXPECT_TRUE(windowMatchesReferencePicture(base));
      page->mainScrollView()->setContentOffset(page->mainScrollView()->maximumContentOffset());
      runNextTurn();
      EXPECT_TRUE(windowMatchesReferencePicture(base + "-end"));
      // Only the phone shot also captures the picture-and-text screen. It waits until the web view
      // has left about:blank and its document reports complete, so the captured image is stable.
      if (std::string(shot.name) == "phone") {
        tap(page->checkDetailBtn());
        auto *web = qobject_cast<WebProductDetailVC *>(nav->topViewController());
        ASSERT_NE(web, nullptr);
        // The page once its document has loaded.
        ASSERT_TRUE(QTest::qWaitFor(
            [web] {
              return !web->myWebView()->isLoading() &&
                     evaluateInPage(web->myWebView(), "location.href != 'about:blank' && document.readyState")
                             .toString() == "complete";
            },
            kWaitMs));
        EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("older-detail-web-%1").arg(screen.width())));
      }
      closePages();
    }
  }
}

}  // namespace
