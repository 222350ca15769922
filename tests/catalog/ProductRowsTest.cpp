/*
 * Tests the catalog's product row pieces. ProductModel reads one reply entry into text fields. A
 * reused ProductCell lays out and refills its labels by module, and loads its picture through the
 * image cache while dropping a late download. BrandChooseBar lists brands and reports a tapped row
 * to its delegate. Three rows beside the bar are compared with reference pictures. Plain TEST
 * cases build their objects directly, while ProductPictureTest starts a DevServer and makes the
 * cache folder first. The helpers product(), brands() and ProductRows supply the data the later
 * tests share.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QVariantMap>
#include <optional>

#include "catalog/BrandChooseBar.h"
#include "catalog/ProductCell.h"
#include "catalog/ProductModel.h"
#include "devserver/DevServer.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "protocol/ImageCache.h"
#include "protocol/PictureFetcher.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/FinishedCalls.h"
#include "tests/support/Screenshots.h"
#include "tools/CrossLineLable.h"

namespace {

// The full entry checks that each reply key reaches its field: "productId" lands in ID, "clickUrl"
// in clickURL, and the integer sellCount 12 comes back as the text "12".
TEST(ProductModelTest, FillsTheFieldsFromAReplyEntry) {
  const QVariantMap full{
      {"productId", "10231"},
      {"imgURL", "http://h/img/p.png"},
      {"name", "iPhone 6s"},
      {"desc", "4G all networks"},
      {"sellCount", 12},
      {"sailPrice", "5288"},
      {"contractPrice", "4988"},
      {"discountPrice", "4788"},
      {"clickUrl", "http://h/p/10231"},
      {"moduleId", "1001"},
  };
  const ProductModel product = ProductModel::fromReply(full);
  EXPECT_EQ(product.ID, "10231");
  EXPECT_EQ(product.imgURL, "http://h/img/p.png");
  EXPECT_EQ(product.name, "iPhone 6s");
  EXPECT_EQ(product.desc, "4G all networks");
  EXPECT_EQ(product.sellCount, "12");
  EXPECT_EQ(product.sailPrice, "5288");
  EXPECT_EQ(product.contractPrice, "4988");
  EXPECT_EQ(product.discountPrice, "4788");
  EXPECT_EQ(product.clickURL, "http://h/p/10231");
  EXPECT_EQ(product.moduleId, "1001");

  // Each case gives an entry with a name and one form of desc; descNull says whether desc must be
  // a null QString, which is the only way to tell an absent key from an empty value.
  struct Case {
    const char *what;
    QVariantMap entry;
    bool descNull;
    QString desc;
  };
  // A JSON null desc and an empty desc both give an empty but non-null text; only a missing key
  // leaves desc null.
  const Case cases[] = {
      {"JSON null desc", {{"name", "A"}, {"desc", QVariant::fromValue(nullptr)}}, false, ""},
      {"empty desc", {{"name", "A"}, {"desc", ""}}, false, ""},
      {"missing desc", {{"name", "A"}}, true, QString()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const ProductModel record = ProductModel::fromReply(c.entry);
    // Both checks are needed because a null QString compares equal to "", so only isNull separates
    // the missing case.
    EXPECT_EQ(record.desc.isNull(), c.descNull);
    EXPECT_EQ(record.desc, c.desc);
    EXPECT_EQ(record.name, "A");
    // Keys left out stay null.
    EXPECT_TRUE(record.ID.isNull());
    EXPECT_TRUE(record.imgURL.isNull());
    EXPECT_TRUE(record.clickURL.isNull());
    EXPECT_TRUE(record.moduleId.isNull());
    EXPECT_TRUE(record.sailPrice.isNull());
  }
}

// Builds a model with only module, name, desc and the prices 199 (sale) and 99 (discount); every
// other field, imgURL included, stays null, which the picture test uses as "no picture".
ProductModel product(const QString &module, const QString &name) {
  ProductModel p;
  p.moduleId = module;
  p.name = name;
  p.desc = name + QStringLiteral(" desc");
  p.sailPrice = QStringLiteral("199");
  p.discountPrice = QStringLiteral("99");
  return p;
}

TEST(ProductCellTest, AReusedRowIsRefilledByModule) {
  ProductCell cell(QStringLiteral("ProductCell"));
  // The four frames are the cell's fixed layout right after construction, before any product is
  // set.
  EXPECT_EQ(cell.imgView()->frame(), QRectF(5, 3, 80, 80));
  EXPECT_EQ(cell.nameLable()->frame(), QRectF(90, 5, 217, 35));
  EXPECT_EQ(cell.descLable()->frame(), QRectF(90, 35, 217, 42));
  EXPECT_EQ(cell.sailPriceLable()->frame(), QRectF(200, 70, 110, 21));

  // discount is the expected discount label text, discountWidth its frame width, sail the sale
  // label text when it is compared, sailHidden whether the sale label is hidden.
  struct Case {
    const char *module;
    QString discount;
    double discountWidth;
    std::optional<QString> sail;  // nothing: not checked (the label is hidden)
    bool sailHidden;
  };
  // In this order, into one cell: each row shows nothing of the former one,
  // and a module outside the price table shows no price at all.
  const Case cases[] = {
      {"1002", QStringLiteral("\uFFE5199元"), 110, std::nullopt, true},
      {"1001", QStringLiteral("\uFFE599元"), 110, QStringLiteral("\uFFE5199元"), false},
      {"1011", QStringLiteral("\uFFE5199\uFF5E1800元"), 210, QStringLiteral("\uFFE5199元"), true},
      {"7777", QString(), 110, QString(), true},
      {"1004", QStringLiteral("\uFFE5199元"), 110, std::nullopt, true},
      {"1005", QStringLiteral("\uFFE599元"), 110, QStringLiteral("\uFFE5199元"), false},
      {"7777", QString(), 110, QString(), true},
      {"", QString(), 110, QString(), true},
      {"1001", QStringLiteral("\uFFE599元"), 110, QStringLiteral("\uFFE5199元"), false},
  };
  // With prices 199 and 99: module 1002 shows 199 as the discount and hides the sale label, 1001
  // shows 99 with 199 as the sale, 1011 shows the range 199 to 1800 on a 210-wide label. Because
  // one cell is refilled in this order, 7777 after 1011 proves that the width returns to 110 and
  // the texts are cleared.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.module);
    cell.setProduct(product(QString::fromLatin1(c.module), QStringLiteral("Phone ") + c.module));
    EXPECT_EQ(cell.nameLable()->text(), QStringLiteral("Phone ") + c.module);
    EXPECT_EQ(cell.descLable()->text(), QStringLiteral("Phone ") + c.module + " desc");
    EXPECT_EQ(cell.discountPriceLable()->text(), c.discount);
    // The discount label keeps origin 90,70 and height 21; only its width changes.
    EXPECT_EQ(cell.discountPriceLable()->frame(), QRectF(90, 70, c.discountWidth, 21));
    // For 1002 and 1004 the sale text is left unchecked because the label is hidden.
    if (c.sail) {
      EXPECT_EQ(cell.sailPriceLable()->text(), *c.sail);
    }
    EXPECT_EQ(cell.sailPriceLable()->hidden(), c.sailHidden);
  }
}

TEST(ProductCellTest, ContentStandsInFromTheRowEdges) {
  // insetFrame trims 2.5 from the top and the bottom: a 95-high row at y 95 becomes 90 high at y
  // 97.5, with the width unchanged.
  EXPECT_EQ(ProductCell::insetFrame(QRectF(0, 95, 320, 95)), QRectF(0, 97.5, 320, 90));
  ProductCell cell(QStringLiteral("ProductCell"));
  cell.setFrame(QRectF(0, 0, 320, 95));
  cell.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cell));
  // The same inset applies inside a shown cell: contentView starts 2.5 from the top and is 90 high
  // in a 95 row.
  EXPECT_EQ(cell.contentView()->frame().top(), 2.5);
  EXPECT_EQ(cell.contentView()->frame().height(), 90);
  // The gaps show the list's background.
  EXPECT_EQ(cell.backgroundColor().alpha(), 0);
  EXPECT_EQ(cell.contentView()->backgroundColor(), QColor(Qt::white));
}

// Fixture for tests that fetch pictures over HTTP: start() must return a positive value, and the
// cache folder is created before any download.
class ProductPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(server.start(), 0);
    ASSERT_TRUE(QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName())));
  }
  QString address(const QString &name) const { return server.baseUrl() + "img/" + name; }

  devserver::DevServer server;
};

TEST_F(ProductPictureTest, ShowsThePictureWholeAndDropsALateOne) {
  ProductCell cell(QStringLiteral("ProductCell"));
  ProductModel wide = product(QStringLiteral("1002"), QStringLiteral("Broadband"));
  wide.imgURL = address(QStringLiteral("wide_4gplus.png"));
  ProductModel slow = product(QStringLiteral("1001"), QStringLiteral("Phone"));
  slow.imgURL = address(QStringLiteral("p10231.png"));
  // The override delays by 1500 ms only the request for p10231.png; other pictures answer at once.
  devserver::ReplyOverride late;
  late.delayMs = 1500;
  server.setOverride(QStringLiteral("/img/p10231.png"), late);

  // The slow picture's product leaves the reused row before its picture comes.
  cell.setProduct(slow);
  // Setting wide right after slow moves the row to the wide picture while slow's download is still
  // pending.
  cell.setProduct(wide);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cell.imgView()->image().isNull(); }, 15000));
  EXPECT_EQ(cell.imgView()->image().bitmap().size(), QSize(750, 128));
  // Waits for the slow download to end and then runs one more turn, so a late delivery would
  // already have landed; the image must still be the wide one at 750 by 128.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !PictureFetcher::isFetching(slow.imgURL); }, 15000));
  runNextTurn();
  EXPECT_EQ(cell.imgView()->image().bitmap().size(), QSize(750, 128));

  // Whole, centred, undistorted in the 80 x 80 view.
  const QRectF shown = cell.imgView()->imageRect();
  EXPECT_NEAR(shown.width(), 80, 0.01);
  EXPECT_NEAR(shown.height(), 80 * 128 / 750.0, 0.01);
  EXPECT_NEAR(shown.center().y(), 40, 0.01);

  // The dropped download still filled the cache: refilling shows each
  // product's own picture at once, with no new request.
  const auto requests = server.getRequests().size();
  cell.setProduct(slow);
  // 250 by 242 is the slow picture's own size, now served from the cache that the dropped download
  // filled.
  EXPECT_EQ(cell.imgView()->image().bitmap().size(), QSize(250, 242));
  cell.setProduct(wide);
  EXPECT_EQ(cell.imgView()->image().bitmap().size(), QSize(750, 128));
  // A product without a picture shows none of the former one's.
  cell.setProduct(product(QStringLiteral("1002"), QStringLiteral("No picture")));
  EXPECT_TRUE(cell.imgView()->image().isNull());
  EXPECT_EQ(server.getRequests().size(), requests);
}

// Delegate that records each row index the bar reports, in order.
struct ChosenRows : BrandChooseBarDelegate {
  QList<qint64> rows;
  void brandChooseBar_didSelectedRowAtIndex(BrandChooseBar & /*bar*/, qint64 row) override {
    rows.append(row);
  }
};

// Three brands with ids 1 to 3; the one at row 1 is the row the tap test picks.
QVariantList brands() {
  return {QVariantMap{{"id", "1"}, {"name", QStringLiteral("华为")}},
          QVariantMap{{"id", "2"}, {"name", QStringLiteral("苹果")}},
          QVariantMap{{"id", "3"}, {"name", QStringLiteral("小米")}}};
}

TEST(BrandChooseBarTest, ShowsTheBrandsAndReportsTheChosenRow) {
  View screen(QRectF(0, 0, 320, 480));
  auto *bar = new BrandChooseBar(QRectF(220, 0, 100, 480), &screen);
  ChosenRows chosen;
  bar->setDelegate(&chosen);
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

  // An empty brand list gives no rows and no visible cells.
  bar->setBrands({});
  EXPECT_EQ(bar->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(bar->tableView()->visibleCells().isEmpty());

  bar->setBrands(brands());
  EXPECT_EQ(bar->tableView()->numberOfRowsInSection(0), 3);
  TableViewCell *second = bar->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->reuseIdentifier(), "BrandCell");
  EXPECT_EQ(second->textLabel()->text(), QStringLiteral("苹果"));
  EXPECT_EQ(Font::pointSize(second->textLabel()->font()), 13);
  EXPECT_EQ(bar->tableView()->borderWidth(), 0.3);
  EXPECT_EQ(bar->tableView()->borderColor(), QColor(0xee, 0xee, 0xee));

  // A tap at the centre of row 1 must reach the delegate as 1 and leave no row selected
  // afterwards.
  tapIn(bar->tableView(),
        bar->tableView()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)).center());
  // Waits up to 2 s, because the report may come only after events are processed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !chosen.rows.isEmpty(); }, 2000));
  EXPECT_EQ(chosen.rows, QList<qint64>{1});
  EXPECT_FALSE(bar->tableView()->indexPathForSelectedRow().has_value());

  // Fewer brands: fewer rows.
  bar->setBrands(brands().mid(0, 1));
  EXPECT_EQ(bar->tableView()->numberOfRowsInSection(0), 1);
}

// Three product rows as a list shows them, with the bar beside.
class ProductRows : public TableViewDataSource, public TableViewDelegate {
 public:
  QList<ProductModel> products;
  int tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) override {
    return static_cast<int>(products.size());
  }
  // Cells are reused by the "ProductCell" identifier, and a new one is made only when none is
  // free; products.value() gives a default model for a row outside the list.
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override {
    auto *cell = static_cast<ProductCell *>(tableView.dequeueReusableCellWithIdentifier("ProductCell"));
    if (cell == nullptr) cell = new ProductCell(QStringLiteral("ProductCell"));
    cell->setProduct(products.value(indexPath.row()));
    return cell;
  }
  double tableView_heightForRowAtIndexPath(TableView & /*tableView*/,
                                           const IndexPath & /*indexPath*/) override {
    // Every row is 95 high, the row height the inset test uses.
    return 95;
  }
};

// Three rows of different modules are shot at two table widths; broadband's desc is set to a null
// text to show a row with no description.
TEST_F(ProductPictureTest, Screenshot) {
  ProductModel phone = product(QStringLiteral("1001"), QStringLiteral("华为 Mate 8 全网通 4G 手机 双卡双待"));
  phone.imgURL = address(QStringLiteral("p10231.png"));
  ProductModel card = product(QStringLiteral("1002"), QStringLiteral("畅享 4G 套餐 106 元"));
  card.desc = QStringLiteral("每月 2G 国内流量，500 分钟通话");
  card.imgURL = address(QStringLiteral("plan_106.png"));
  ProductModel broadband = product(QStringLiteral("1011"), QStringLiteral("光纤宽带 100M"));
  broadband.desc = QString();
  broadband.imgURL = address(QStringLiteral("wide_4gplus.png"));
  ProductRows rows;
  rows.products = {phone, card, broadband};

  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    // The screen is 100 wider than the table, so the 100-wide bar sits right of it at x = width.
    View screen(QRectF(0, 0, width + 100, 300));
    screen.setBackgroundColor(QColor(0xee, 0xee, 0xee));
    auto *table = new TableView(QRectF(0, 0, width, 300), TableViewStyle::Plain, &screen);
    table->setBackgroundColor(QColor(0xee, 0xee, 0xee));
    table->setSeparatorStyle(TableViewSeparatorStyle::None);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    auto *bar = new BrandChooseBar(QRectF(width, 0, 100, 300), &screen);
    bar->setBackgroundColor(Qt::white);
    bar->setBrands(brands());
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // The shot waits until exactly three cells are visible and each has its picture, up to 15 s,
    // so no row is captured before its download.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          for (TableViewCell *cell : table->visibleCells()) {
            if (static_cast<ProductCell *>(cell)->imgView()->image().isNull()) return false;
          }
          return table->visibleCells().size() == 3;
        },
        15000));
    EXPECT_TRUE(matchesReferencePicture(screen.renderImage(), QStringLiteral("product-rows-%1").arg(width)));
  }
}

}  // namespace
