/*
 * Tests for ProductsListVC, the product list screen, driven through ProductListFixture. That
 * fixture pushes the screen onto a navigation stack, answers its "qm0010" list queries from a
 * development server with replies the test may override, and records every request sent. Each test
 * opens a list, acts on it by taps, drags, direct delegate calls or footer loads, then checks the
 * request body, the product model, the sort and category bars, the table's cells and the pictures
 * shown. The server's overrides and recorded requests, UserDefaults, the picture cache and the
 * application window carry over between tests and cases, so tests reset them with clearRequests,
 * closePages or makeStack before they rely on them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

#include "catalog/BrandChooseBar.h"
#include "catalog/CatalogScreens.h"
#include "catalog/ProductCell.h"
#include "catalog/ProductGridCell.h"
#include "catalog/ProductsListVC.h"
#include "platform/UncaughtExceptions.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "protocol/ImageCache.h"
#include "protocol/PictureFetcher.h"
#include "shell/NdUncaughtExceptionHandler.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tests/catalog/ProductListFixture.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/CrossLineLable.h"
#include "tools/InsetsLabel.h"
#include "tools/TitleBar.h"

namespace {

using Side = ProductGridCell::Side;

// Title colour expected on the selected sort or category tab; the other sort tabs are expected to
// be black.
const QColor kOrange(255, 128, 0);

// Joins the list fixture to FingerOnWindow's simulated touches, so drags and taps land on the real
// application window.
class ProductsListTest : public ProductListFixture, public FingerOnWindow {
 protected:
  // FingerOnWindow sends its touch events to this window, which is the one the screens are pushed
  // into.
  QWindow *window() override { return ApplicationWindow::shared().windowHandle(); }
  using ScreenStackTest::tap;
  // Every table in these tests has a single section, 0.
  static IndexPath rowAt(int row) { return IndexPath::indexPathForRow_inSection(row, 0); }

  // Opens the screen registered as "ProductsListVC", with firstPage as the reply to its first list
  // query; callers assert the result is non-null before using it.
  ProductsListVC *openList(const QVariantMap &params, const devserver::ReplyOverride &firstPage) {
    return openListNamed<ProductsListVC>(QStringLiteral("ProductsListVC"), params, firstPage);
  }
  // Loads the next page through the list's own refresh footer, as a user pulling up at the end
  // would.
  void loadMore(ProductsListVC *list) { ProductListFixture::loadMore(list->footer()); }
  // Names in model order; tests use it to tell whether a new query replaced the products or
  // appended to them.
  static QStringList names(const ProductsListVC *list) {
    QStringList shown;
    for (const ProductModel &p : list->productsList()) shown << p.name;
    return shown;
  }
  // Null when the row's cell is not a ProductGridCell, as in the one-per-row layout, or when the
  // table returns no cell for that row.
  static ProductGridCell *gridRow(ProductsListVC *list, int row) {
    return qobject_cast<ProductGridCell *>(list->productsTable()->cellForRowAtIndexPath(rowAt(row)));
  }
  // Counts every recorded request whose path ends with name, each match adding 1 through the bool.
  // The count covers all requests since the server's last clearRequests.
  int picturesFetched(const QString &name) const {
    int count = 0;
    for (const devserver::RecordedRequest &request : server.getRequests())
      count += request.path.endsWith(name);
    return count;
  }
};

// Each opener is checked against the title it shows, the moduleId it keeps and the body of its
// first list request.
TEST_F(ProductsListTest, FirstRequestFollowsTheOpener) {
  const QVariant null = jsonNull();
  // Params as the search page passes them: mostly JSON nulls, with its own paging values and a
  // search key.
  const QVariantMap fromSearch{{"expand", null},    {"filter", null},     {"searchKey", "mate"},
                               {"moduleId", null},  {"developId", null},  {"sortType", null},
                               {"pageIndex", "1"},  {"pageCount", "20"},  {"needType", "1"},
                               {"speciseId", null}, {"requestType", null}};
  // sentModule and sentDeveloper are JSON null where the body must carry null rather than an empty
  // string.
  struct Case {
    const char *name;
    QVariantMap params;
    QString title;
    int moduleId;
    QVariant sentModule;
    QVariant sentDeveloper;
    QString searchKey;
  };
  // An unknown module such as 3 keeps its id but gets the generic title; a link with no module
  // gives moduleId 0 and a null moduleId in the body.
  const std::vector<Case> cases = {
      {"contract module", {{"moduleId", "1001"}}, "办合约", 1001, "1001", null, ""},
      {"broadband with developer",
       {{"moduleId", "1011"}, {"developId", "D42"}},
       "装宽带",
       1011,
       "1011",
       "D42",
       ""},
      {"unknown module", {{"moduleId", "3"}}, "商品列表", 3, "3", null, ""},
      {"link without a module", {}, "商品列表", 0, null, null, ""},
      {"from the search page", fromSearch, "商品列表", 0, null, null, "mate"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that lastBody reads this case's first request only.
    server.clearRequests();
    ProductsListVC *list = openList(c.params, page(products(1, 3)));
    ASSERT_NE(list, nullptr);
    const QVariantMap body = lastBody();
    EXPECT_EQ(qobject_cast<Label *>(list->titleBar()->viewWithTag(TitleBar::kTitleTag))->text(), c.title);
    EXPECT_EQ(list->moduleId(), c.moduleId);
    EXPECT_EQ(body.value("moduleId"), c.sentModule);
    EXPECT_EQ(body.value("developerId"), c.sentDeveloper);
    EXPECT_EQ(body.value("searchKey"), c.searchKey);
    // The opener's params come back untouched under expand.params, including fromSearch's nulls
    // and paging values.
    EXPECT_EQ(body.value("expand").toMap(), (QVariantMap{{"params", c.params}}));
    // These values are sent whatever the opener passed. For fromSearch, its null filter is sent as
    // "", its null requestType as "initSearch" and its null sortType as "6".
    for (const auto &[key, value] : std::vector<std::pair<QString, QString>>{{"sortType", "6"},
                                                                             {"pageIndex", "1"},
                                                                             {"pageCount", "20"},
                                                                             {"requestType", "initSearch"},
                                                                             {"needType", "1"},
                                                                             {"filter", ""},
                                                                             {"phoneBrand", ""},
                                                                             {"speciseId", ""}}) {
      EXPECT_EQ(body.value(key), value) << key.toStdString();
    }
    // Empties the stack so the next case opens its list from the same start.
    closePages();
  }
}

// A full first page of 20 moves pageIndex to "2", the page the next load will ask for.
TEST_F(ProductsListTest, PagesAppendAndAnEmptyOrFailedPageKeepsTheList) {
  ProductsListVC *list = openList({{"moduleId", "1004"}}, page(products(1, 20)));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->productsList().size(), 20);
  EXPECT_EQ(list->webRequestDict().value("pageIndex"), "2");
  EXPECT_TRUE(list->noContentImageView()->isHidden());

  // Later answers to the list query return products 21 to 40.
  server.setOverride("qm0010", page(products(21, 20)));
  loadMore(list);
  // The request carries the pageIndex stored before the reply; only a page that brings products
  // moves it on, here to "3".
  EXPECT_EQ(lastSent("pageIndex"), "2");
  ASSERT_EQ(list->productsList().size(), 40);
  EXPECT_EQ(list->productsList().at(20).name, "手机 21");
  EXPECT_EQ(list->webRequestDict().value("pageIndex"), "3");
  EXPECT_FALSE(list->footer()->isRefreshing());

  // Each reply that brings no products, whether empty or failed, shows its own overlay text and
  // leaves the 40 products and pageIndex "3" as they were, so the next load asks for page 3 again.
  for (const PageOutcome &c : pagesWithoutProducts()) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's overlay so overlayTexts holds only this case's text.
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    server.setOverride("qm0010", c.reply);
    loadMore(list);
    EXPECT_EQ(lastSent("pageIndex"), "3");
    EXPECT_EQ(overlayTexts(), QStringList{c.shown});
    EXPECT_EQ(list->productsList().size(), 40);
    EXPECT_EQ(list->webRequestDict().value("pageIndex"), "3");
    EXPECT_FALSE(list->footer()->isRefreshing());
  }
}

TEST_F(ProductsListTest, PagesThroughTheStandInCatalogueToItsEnd) {
  // With no overrides, the server's own catalogue answers every page.
  server.clearOverrides();
  // The count before pushing lets waitForAnswers wait for exactly the first page's answer.
  const int before = static_cast<int>(server.requests().size());
  auto *list = qobject_cast<ProductsListVC *>(ScreenRegistry::create(
      "ProductsListVC", {{ScreenRegistry::kParamsArgument, QVariantMap{{"moduleId", "1005"}}}}));
  ASSERT_NE(list, nullptr);
  nav->pushViewController(list, false);
  ASSERT_TRUE(waitForAnswers(before + 1));
  ASSERT_EQ(list->productsList().size(), 20);
  ASSERT_FALSE(list->typeList().isEmpty());
  int pages = 1;
  // Loads until an overlay text appears, at most 10 pages in all.
  while (overlayTexts().isEmpty() && pages < 10) {
    loadMore(list);
    ++pages;
  }
  EXPECT_EQ(overlayTexts(), QStringList{"没有更多商品了"});
  // Distinct ids show that no page was added twice; each product keeps the opener's module.
  QSet<QString> ids;
  for (const ProductModel &p : list->productsList()) {
    ids.insert(p.ID);
    EXPECT_EQ(p.moduleId, "1005");
  }
  EXPECT_EQ(ids.size(), list->productsList().size());
  // pages counts every request, and the last one brought nothing and did not advance pageIndex.
  // With 45 products: 20, 20 and 5 come back, then an empty page; pages is 4, pageIndex is 4, and
  // 45 lies above 40 and at most 60.
  EXPECT_EQ(list->webRequestDict().value("pageIndex").toInt(), pages);
  // Every request but the last brought a page, only the one before it short of 20.
  EXPECT_GT(list->productsList().size(), 20 * (pages - 2));
  EXPECT_LE(list->productsList().size(), 20 * (pages - 1));
}

// An empty first page shows the picture and leaves currentPage at 1.
TEST_F(ProductsListTest, AnEmptyFirstPageShowsTheNoContentPicture) {
  ProductsListVC *list = openList({{"moduleId", "1005"}}, page({}));
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->noContentImageView()->isHidden());
  EXPECT_EQ(list->currentPage(), 1);
}

// A tab tapped while it is already selected switches to its other value. A tab newly selected
// starts at its first value: "3" for price and "2" for sales. The time tab returns to "6", the
// value the list's first request sends, so the first time-tab tap already gives "5".
TEST_F(ProductsListTest, SortTabsAlternateTheirOrderAndStartAtPageOne) {
  ProductsListVC *list = openList({{"moduleId", "1004"}}, page(products(1, 20)));
  ASSERT_NE(list, nullptr);
  struct Step {
    int tab;
    QString sortType;
  };
  const std::vector<Step> steps = {
      {ProductsListVC::kTimeTab, "5"},  {ProductsListVC::kTimeTab, "6"},  {ProductsListVC::kPriceTab, "3"},
      {ProductsListVC::kPriceTab, "4"}, {ProductsListVC::kTimeTab, "6"},  {ProductsListVC::kSalesTab, "2"},
      {ProductsListVC::kSalesTab, "1"}, {ProductsListVC::kSalesTab, "2"}, {ProductsListVC::kPriceTab, "3"},
  };
  // Every sorted query answers with products 100 to 103, so a first name of 100 and a size of 4
  // show the list was replaced.
  server.setOverride("qm0010", page(products(100, 4)));
  for (const Step &step : steps) {
    SCOPED_TRACE(QStringLiteral("tab %1 -> %2").arg(step.tab).arg(step.sortType).toStdString());
    tapAndWait(list->btnList().at(step.tab));
    EXPECT_EQ(lastSent("sortType"), step.sortType);
    EXPECT_EQ(lastSent("pageIndex"), "1");
    // Only the new query's products.
    EXPECT_EQ(names(list).value(0), "手机 100");
    EXPECT_EQ(list->productsList().size(), 4);
    // Only the last tapped tab, among those from kTimeTab to kSalesTab, is orange.
    for (int tab = ProductsListVC::kTimeTab; tab <= ProductsListVC::kSalesTab; ++tab) {
      EXPECT_EQ(list->btnList().at(tab)->titleColorForState(Button::Normal),
                tab == step.tab ? kOrange : Qt::black);
    }
  }
}

// The module decides which key carries the chosen category: brands for phones, contracts and
// searches, species for cards. The other key is sent empty.
TEST_F(ProductsListTest, CategoryChoiceNarrowsByBrandOrSpecies) {
  struct Case {
    const char *name;
    QVariantMap params;
    QString key;
    QString other;
  };
  const std::vector<Case> cases = {
      {"phones by brand", {{"moduleId", "1004"}}, "phoneBrand", "speciseId"},
      {"contracts by brand", {{"moduleId", "1001"}}, "phoneBrand", "speciseId"},
      {"search results by brand", {{"moduleId", jsonNull()}, {"searchKey", "x"}}, "phoneBrand", "speciseId"},
      {"cards by species", {{"moduleId", "1002"}}, "speciseId", "phoneBrand"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A page that carries categories() builds the brand bar with exactly those rows.
    ProductsListVC *list = openList(c.params, page(products(1, 20), categories()));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->brandBar(), nullptr);
    EXPECT_EQ(list->brandBar()->brands(), categories());

    // The tab slides the bar in by kContentOffset and turns orange.
    tap(list->btnList().at(ProductsListVC::kCategoryTab));
    runNextTurn();
    EXPECT_TRUE(list->sideBarShowing());
    EXPECT_EQ(list->brandBar()->transform().tx(), ProductsListVC::kContentOffset);
    EXPECT_EQ(list->btnList().at(ProductsListVC::kCategoryTab)->titleColorForState(Button::Normal), kOrange);

    // Loading once more first moves pageIndex past 1, so the reset to "1" by the choice is
    // visible.
    loadMore(list);
    const int before = static_cast<int>(server.requests().size());
    // Selects the row and then calls the delegate method itself, as a tap on that row would; row 1
    // of categories() is expected to send "7".
    list->brandBar()->tableView()->selectRowAtIndexPath_animated_scrollPosition(
        rowAt(1), false, TableViewScrollPosition::None);
    list->brandChooseBar_didSelectedRowAtIndex(*list->brandBar(), 1);
    ASSERT_TRUE(waitForAnswers(before + 1));
    EXPECT_EQ(lastSent(c.key.toLatin1().constData()), "7");
    EXPECT_EQ(lastSent(c.other.toLatin1().constData()), "");
    EXPECT_EQ(lastSent("pageIndex"), "1");
    EXPECT_EQ(list->productsList().size(), 20);
    // The bar shuts on a later turn, not at once.
    runNextTurn();
    EXPECT_FALSE(list->sideBarShowing());
    closePages();
  }
}

// With null categories there is no bar, and the category tab only changes colour.
TEST_F(ProductsListTest, CategoryBarKeepsItsRowsWhenARepliesBringsNone) {
  ProductsListVC *list = openList({{"moduleId", "1004"}}, page(products(1, 20), jsonNull()));
  ASSERT_NE(list, nullptr);
  // Without a bar "按分类" only changes its colour.
  EXPECT_EQ(list->brandBar(), nullptr);
  Button *byCategory = list->btnList().at(ProductsListVC::kCategoryTab);
  tap(byCategory);
  EXPECT_EQ(byCategory->titleColorForState(Button::Normal), kOrange);

  // A later page with categories builds the bar then.
  server.setOverride("qm0010", page(products(21, 20), categories()));
  loadMore(list);
  ASSERT_NE(list->brandBar(), nullptr);
  // A QPointer turns null if the bar is deleted, so comparing it below also proves the same bar
  // still lives.
  QPointer<BrandChooseBar> bar = list->brandBar();
  // A JSON null and an empty list both count as no categories; neither replaces the bar or its
  // rows.
  for (const QVariant &none : {jsonNull(), QVariant(QVariantList())}) {
    server.setOverride("qm0010", page(products(41, 20), none));
    loadMore(list);
    EXPECT_EQ(list->brandBar(), bar.data());
    EXPECT_EQ(list->brandBar()->brands(), categories());
  }
}

// From shut, a leftward release opens the bar only past a threshold between 150 and 170 points.
// From open, a rightward release shuts it only past a threshold between 40 and 80 points.
TEST_F(ProductsListTest, PanReleasesOpenOrCloseTheBarAroundItsThreshold) {
  ProductsListVC *list = openList({{"moduleId", "1004"}}, page(products(1, 20), categories()));
  ASSERT_NE(list, nullptr);
  struct Case {
    const char *name;
    bool openBefore;
    int dragBy;  // points, from where the bar stands
    bool openAfter;
  };
  const std::vector<Case> cases = {
      {"past the threshold from shut", false, -170, true},
      {"short of it from shut", false, -150, false},
      {"a little from open", true, 40, true},
      {"past it from open", true, 80, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Direction 1 opens the bar and 0 shuts it; a duration of 0 puts it in place before the drag.
    list->moveAnimationWithDirection_duration(c.openBefore ? 1 : 0, 0);
    runNextTurn();
    ASSERT_EQ(list->sideBarShowing(), c.openBefore);
    const QPoint from(300, 400);
    // A negative dragBy drags leftward from the fixed start point.
    slowDrag(from, from + QPoint(c.dragBy, 0));
    runNextTurn();
    EXPECT_EQ(list->sideBarShowing(), c.openAfter);
    EXPECT_EQ(list->brandBar()->transform().tx(), c.openAfter ? ProductsListVC::kContentOffset : 0);
  }
}

TEST_F(ProductsListTest, SearchFromTheTitleBarStartsANewQueryKeepingSortAndCategory) {
  ProductsListVC *list = openList({{"moduleId", "1004"}}, page(products(1, 20), categories()));
  ASSERT_NE(list, nullptr);
  // The price tab is chosen first, so the search must keep its sortType "3".
  tapAndWait(list->btnList().at(ProductsListVC::kPriceTab));
  server.setOverride("qm0010", page(products(50, 2)));
  const int before = static_cast<int>(server.requests().size());
  // The search also starts again at page 1, and its two products replace the list.
  list->searchAction("荣耀");
  ASSERT_TRUE(waitForAnswers(before + 1));
  EXPECT_EQ(lastSent("searchKey"), "荣耀");
  EXPECT_EQ(lastSent("sortType"), "3");
  EXPECT_EQ(lastSent("pageIndex"), "1");
  EXPECT_EQ(names(list), (QStringList{"手机 50", "手机 51"}));
}

// Grid layout puts two products in a row: 5 products make 3 rows of 190, with product 5 alone on
// the left of the last row.
TEST_F(ProductsListTest, LayoutSwitchKeepsProductsAndPaging) {
  ProductsListVC *list = openList({{"moduleId", "1004"}}, page(products(1, 5)));
  ASSERT_NE(list, nullptr);
  TableView *table = list->productsTable();
  ASSERT_EQ(table->numberOfRowsInSection(0), 3);
  EXPECT_EQ(table->rectForRowAtIndexPath(rowAt(0)).height(), 190);
  ProductGridCell *last = gridRow(list, 2);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->isRightHidden());
  EXPECT_EQ(last->nameLabel(Side::Left)->text(), "手机 5");
  EXPECT_FALSE(gridRow(list, 1)->isRightHidden());

  const int sent = static_cast<int>(server.requests().size());
  // Switching layout is local: it makes 5 rows of 95, sends no request and keeps pageIndex "2".
  tap(list->layoutButton());
  EXPECT_FALSE(list->isTdLayout());
  EXPECT_FALSE(list->layoutButton()->isSelected());
  ASSERT_EQ(table->numberOfRowsInSection(0), 5);
  EXPECT_EQ(table->rectForRowAtIndexPath(rowAt(4)).height(), 95);
  auto *row = qobject_cast<ProductCell *>(table->cellForRowAtIndexPath(rowAt(4)));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->nameLable()->text(), "手机 5");
  EXPECT_EQ(server.requests().size(), sent);
  EXPECT_EQ(list->webRequestDict().value("pageIndex"), "2");

  // A second tap returns to the grid, with the button selected again.
  tap(list->layoutButton());
  EXPECT_TRUE(list->isTdLayout());
  EXPECT_TRUE(list->layoutButton()->isSelected());
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);
}

TEST_F(ProductsListTest, ReusedCardShowsOnlyItsNewProduct) {
  // 40 products make 20 grid rows, enough for row 0's cell to be reused.
  QVariantList items = products(1, 40);
  // The first row's pictures are slow; by the time they come the row shows other products.
  QVariantMap slow = items[0].toMap();
  slow["imgURL"] = picture("p10245.png");
  items[0] = slow;
  devserver::ReplyOverride slowPicture;
  // Pictures at this address answer after 1.5 seconds.
  slowPicture.delayMs = 1500;
  server.setOverride("/img/p10245.png", slowPicture);
  ProductsListVC *list = openList({{"moduleId", "1004"}}, page(items));
  ASSERT_NE(list, nullptr);
  ProductGridCell *first = gridRow(list, 0);
  ASSERT_NE(first, nullptr);
  QPointer<ProductGridCell> card = first;
  EXPECT_EQ(first->nameLabel(Side::Left)->text(), "手机 1");
  EXPECT_EQ(first->discountPriceLabel(Side::Left)->text(), "\u00A5901.00");
  EXPECT_EQ(first->sailPriceLabel(Side::Left)->text(), "\u00A51001.00");

  // Scroll far enough for the first row's cell to be reused further down.
  TableView *table = list->productsTable();
  // Scrolling to the last row reuses the first card for some row further down.
  table->scrollToRowAtIndexPath_atScrollPosition_animated(rowAt(19), TableViewScrollPosition::Bottom, false);
  runNextTurn();
  ASSERT_TRUE(card);
  const std::optional<IndexPath> shownAt = table->indexPathForCell(card);
  ASSERT_TRUE(shownAt.has_value());
  // Grid row r shows products 2r+1 and 2r+2, so a card reused at row 7 shows the name ending in 15
  // on its left.
  const int index = 2 * shownAt->row();
  EXPECT_NE(index, 0);
  EXPECT_EQ(card->nameLabel(Side::Left)->text(), QStringLiteral("手机 %1").arg(index + 1));
  // Products other than the first carry p10231.png in this list.
  EXPECT_EQ(card->product(Side::Left).imgURL, picture("p10231.png"));
  // The slow picture of product 1 arrives and is dropped.
  EXPECT_TRUE(QTest::qWaitFor([&] { return picturesFetched("p10245.png") == 1; }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !PictureFetcher::isFetching(picture("p10245.png")); }, kWaitMs));
  runNextTurn();
  const QImage expected = PictureFetcher::cachedPicture(picture("p10231.png"));
  ASSERT_FALSE(expected.isNull());
  // The card ends up showing its new product's picture, not the late one of product 1.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return card->imageView(Side::Left)->image().bitmap() == expected; }, kWaitMs));
}

// Products 1 and 2 share one address, and row 0 shows them both. Product 3 has an address the
// server lacks and sits on the left of row 1.
TEST_F(ProductsListTest, GridPicturesAreFetchedOncePerPosition) {
  QVariantList items = products(1, 4);
  for (int i : {0, 1}) {
    QVariantMap item = items[i].toMap();
    item["imgURL"] = picture("acc_case.png");
    items[i] = item;
  }
  QVariantMap missing = items[2].toMap();
  missing["imgURL"] = picture("no-such-picture.png");
  items[2] = missing;
  ProductsListVC *list = openList({{"moduleId", "1005"}}, page(items));
  ASSERT_NE(list, nullptr);
  ProductGridCell *first = gridRow(list, 0);
  ProductGridCell *second = gridRow(list, 1);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  const Image failed = Image::named("loadpicture.png");
  // Waits until the missing picture is replaced by loadpicture.png and row 0's right card shows a
  // real picture.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return second->imageView(Side::Left)->image().bitmap() == failed.bitmap() &&
               !first->imageView(Side::Right)->image().bitmap().isNull() &&
               first->imageView(Side::Right)->image().bitmap() != Image::named("has_no_content").bitmap();
      },
      kWaitMs));
  // UserDefaults keeps each started fetch as its address followed by a number and a side; the
  // missing picture, the third product, is kept with "2Left" though it sits in row 1.
  const QStringList started =
      UserDefaults::standard().objectForKey(ProductsListVC::kNowLoadKey).toStringList();
  EXPECT_TRUE(started.contains(picture("acc_case.png") + "0Left")) << started.join(' ').toStdString();
  EXPECT_TRUE(started.contains(picture("no-such-picture.png") + "2Left"));
  // Both positions of one address share one download; the failed one is not fetched again on reload.
  EXPECT_EQ(picturesFetched("acc_case.png"), 1);
  const int failedFetches = picturesFetched("no-such-picture.png");
  EXPECT_GE(failedFetches, 1);
  // Refilling every row must not ask again for the address that failed, and it keeps the failure
  // picture.
  list->productsTable()->reloadData();
  // A fetch would have begun as the rows were filled.
  runNextTurn();
  EXPECT_FALSE(PictureFetcher::isFetching(picture("no-such-picture.png")));
  EXPECT_EQ(gridRow(list, 1)->imageView(Side::Left)->image().bitmap(), failed.bitmap());
  EXPECT_EQ(picturesFetched("no-such-picture.png"), failedFetches);

  // A new page load starts the bookkeeping afresh.
  closePages();
  // A fresh list, even with an empty first page, empties the stored list of started fetches.
  openList({{"moduleId", "1005"}}, page({}));
  EXPECT_TRUE(UserDefaults::standard().objectForKey(ProductsListVC::kNowLoadKey).toStringList().isEmpty());
}

// A data folder without the picture cache's folder (emptied by hand, or
// copied without it): the grid's pictures show, and after a sort they show
// again at their places, read from the folder made meanwhile.
TEST_F(ProductsListTest, GridPicturesShowAfterASortWithoutTheCacheFolder) {
  const QString folder = ImageCache::cacheDirectoryPath(ImageCache::folderName());
  // The cache folder is removed before the list opens.
  ASSERT_TRUE(QDir(folder).removeRecursively());
  ProductsListVC *list = openList({{"moduleId", "1004"}}, page(products(1, 4)));
  ASSERT_NE(list, nullptr);
  const QImage failed = Image::named("loadpicture.png").bitmap();
  const QImage none = Image::named("has_no_content").bitmap();
  // True only when rows 0 and 1 show, on both sides, a picture that is neither null, the failure
  // picture nor the placeholder.
  const auto picturesShown = [&] {
    for (int row : {0, 1}) {
      ProductGridCell *cell = gridRow(list, row);
      if (cell == nullptr) return false;
      for (Side side : {Side::Left, Side::Right}) {
        const QImage shown = cell->imageView(side)->image().bitmap();
        if (shown.isNull() || shown == failed || shown == none) return false;
      }
    }
    return true;
  };
  ASSERT_TRUE(QTest::qWaitFor(picturesShown, kWaitMs));
  EXPECT_TRUE(QDir(folder).exists());

  // Other products with the same picture at the same places.
  server.setOverride("qm0010", page(products(101, 4)));
  tapAndWait(list->btnList().at(ProductsListVC::kPriceTab));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return gridRow(list, 0) != nullptr && gridRow(list, 0)->nameLabel(Side::Left)->text() == "手机 101";
      },
      kWaitMs));
  EXPECT_TRUE(picturesShown());
  // Still a single download, so the sorted rows read their pictures from the folder made
  // meanwhile.
  EXPECT_EQ(picturesFetched("p10231.png"), 1);
}

TEST_F(ProductsListTest, TapsOpenProductLinksThroughTheRouter) {
  QVariantList items = products(1, 3);
  // Product 2, on the right of row 0, has an empty link, so tapping it stays on the list.
  QVariantMap noLink = items[1].toMap();
  noLink["clickUrl"] = "";
  items[1] = noLink;
  ProductsListVC *list = openList({{"moduleId", "1004"}}, page(items));
  ASSERT_NE(list, nullptr);
  ProductGridCell *first = gridRow(list, 0);
  ASSERT_NE(first, nullptr);
  tap(first->button(Side::Right));
  runNextTurn();
  EXPECT_EQ(nav->topViewController(), list);

  tap(first->button(Side::Left));
  ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() != list; }));
  EXPECT_EQ(nav->topViewController()->objectName(), "NewProductDetailVC");
  // The card without a link pushed nothing before it.
  EXPECT_EQ(nav->viewControllers().size(), 3);
  nav->popViewControllerAnimated(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() == list; }));

  // In the one-per-row layout, tapping the cell of row 2 opens product 3's link too.
  tap(list->layoutButton());
  TableViewCell *third = list->productsTable()->cellForRowAtIndexPath(rowAt(2));
  ASSERT_NE(third, nullptr);
  tap(third);
  ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() != list; }));
  EXPECT_EQ(nav->topViewController()->objectName(), "NewProductDetailVC");
}

TEST_F(ProductsListTest, BadEntriesShowWhatThereIs) {
  // One entry is a string and is dropped, leaving 3 products; the rest lack or mistype fields.
  const QVariantList items = {
      QVariantMap{{"name", "只有名字"}},
      QVariantMap{{"name", jsonNull()}, {"sailPrice", 1999}, {"discountPrice", "abc"}, {"desc", jsonNull()}},
      "not a product",
      QVariantMap{{"imgURL", jsonNull()}, {"moduleId", jsonNull()}, {"clickUrl", jsonNull()}},
  };
  // A category list holding a string yields no brands, or no bar at all.
  ProductsListVC *list = openList({{"moduleId", "1004"}}, page(items, QVariantList{"not a category"}));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->productsList().size(), 3);
  EXPECT_EQ(list->brandBar() == nullptr || list->brandBar()->brands().isEmpty(), true);
  ProductGridCell *first = gridRow(list, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->nameLabel(Side::Left)->text(), "只有名字");
  EXPECT_EQ(first->sailPriceLabel(Side::Right)->text(), "\u00A51999");
  EXPECT_EQ(first->discountPriceLabel(Side::Right)->text(), "\u00A5abc");
  tap(list->layoutButton());
  EXPECT_EQ(list->productsTable()->numberOfRowsInSection(0), 3);
  // The first card has no link, so the tap leaves the list on top.
  tap(first);
  runNextTurn();
  EXPECT_EQ(nav->topViewController(), list);
}

TEST_F(ProductsListTest, LoadingThePageInstallsTheCrashReport) {
  // The handler is cleared first, so the non-empty handler afterwards must come from opening the
  // list.
  UncaughtExceptions::setHandler({});
  ProductsListVC *list = openList({{"moduleId", "1004"}}, page(products(1, 1)));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(UncaughtExceptions::handler());
  // A reported exception is written to Exception.txt in the documents folder with its message.
  UncaughtExceptions::report(std::make_exception_ptr(std::runtime_error("list failed")));
  QFile report(NdUncaughtExceptionHandler::applicationDocumentsDirectory() + "/Exception.txt");
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  EXPECT_TRUE(report.readAll().contains("list failed"));
}

// When the list leaves the tab bar showing, the table's bottom inset equals the bar's height and
// the top button moves up by it; when the bar is hidden both are unchanged.
TEST_F(ProductsListTest, StaysClearOfATabBarLeftShowing) {
  struct Case {
    const char *name;
    bool hidesBar;
    double inset;
  };
  const Case cases[] = {{"bar left showing", false, TabBar::kHeight}, {"bar hidden", true, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Builds its own tab bar controller around a navigation stack in place of the fixture's stack.
    auto *root = new ViewController();
    auto *stack = new NavigationController(root);
    stack->setNavigationBarHidden(true);
    auto *tabs = new TabBarController();
    tabs->setViewControllers({stack});
    ViewController::setRootViewController(tabs);
    server.setOverride("qm0010", page(products(1, 4)));
    auto *list = qobject_cast<ProductsListVC *>(
        ScreenRegistry::create("ProductsListVC", {{ScreenRegistry::kParamsArgument, QVariantMap{}}}));
    ASSERT_NE(list, nullptr);
    list->setHidesBottomBarWhenPushed(c.hidesBar);
    stack->pushViewController(list, false);
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->view()->isVisible(); }));
    // The first case waits for one answer on the new stack; clearRequests at the end of each case
    // lets the next case wait for one again.
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(list->productsTable()->contentInset().bottom, c.inset);
    const double screen = ApplicationWindow::screenSize().height();
    EXPECT_EQ(list->topButton()->frame().bottom(), screen - 16 - c.inset);
    // Coming back to the page changes nothing more.
    stack->pushViewController(new ViewController(), false);
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stack->topViewController() == list && list->view()->isVisible(); }));
    // After a push and a pop the inset is not added a second time.
    EXPECT_EQ(list->productsTable()->contentInset().bottom, c.inset);
    server.clearRequests();
  }
  // Drops the tab bar root and rebuilds the fixture's stack for the tests after this one.
  ViewController::setRootViewController(nullptr);
  makeStack();
}

TEST_F(ProductsListTest, Screenshots) {
  // Each width gets a new stack at a height of 667.
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize({width, 667});
    makeStack();
    server.clearRequests();
    QVariantList items;
    const char *pictures[] = {"p10231.png",   "p10245.png",      "p10262.png",
                              "acc_case.png", "acc_headset.png", "acc_powerbank.png"};
    for (int i = 0; i < 6; ++i) {
      QVariantMap item = product(i + 1, "1004", pictures[i]);
      // The first card gets a long name; the others keep the fixture's names.
      item["name"] = i == 0 ? QStringLiteral("华为 Mate 8 全网通 4G 手机 双卡双待 32G") : item["name"];
      items << item;
    }
    ProductsListVC *list = openList({{"moduleId", "1004"}}, page(items, categories()));
    ASSERT_NE(list, nullptr);
    // Grid sides with an address must no longer show the placeholder, and list rows must show a
    // picture.
    const auto picturesShown = [&] {
      for (TableViewCell *cell : list->productsTable()->visibleCells()) {
        // Both pictures of a grid row: the right one may come last.
        if (auto *grid = qobject_cast<ProductGridCell *>(cell)) {
          for (const Side side : {Side::Left, Side::Right}) {
            if (!grid->product(side).imgURL.isEmpty() &&
                grid->imageView(side)->image().bitmap() == Image::named("has_no_content").bitmap())
              return false;
          }
        }
        auto *row = qobject_cast<ProductCell *>(cell);
        if (row != nullptr && row->imgView()->image().isNull()) return false;
      }
      return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(picturesShown, kWaitMs));
    // The bars, the list beneath them, the sort tabs in quarters of the width
    // left of the layout button, and two cards a grid row.
    const double h = 667;
    // Four tab quarters share the width left of the 40-point layout button. At 320 wide q is 70:
    // the time tab spans 0 to 69, price starts at 70, the category tab at 210, and the layout
    // button at 281.
    const double q = (width - 40) / 4.0;
    EXPECT_EQ(list->titleBar()->frame(), QRectF(0, 20, width, 44));
    EXPECT_EQ(qobject_cast<View *>(list->layoutButton()->parentWidget())->frame(), QRectF(0, 64, width, 44));
    // The table fills the height below the two 44-point bars and the 20-point top: 667 - 108 =
    // 559.
    EXPECT_EQ(list->productsTable()->frame(), QRectF(0, 108, width, h - 64 - 44));
    EXPECT_EQ(list->topButton()->frame(), QRectF(width - 59, h - 50, 34, 34));
    EXPECT_EQ(list->btnList().at(ProductsListVC::kTimeTab)->frame(), QRectF(0, 0, q - 1, 44));
    EXPECT_EQ(list->btnList().at(ProductsListVC::kPriceTab)->frame(), QRectF(q, 0, q - 1, 44));
    EXPECT_EQ(list->btnList().at(ProductsListVC::kCategoryTab)->frame(), QRectF(3 * q, 0, q, 44));
    EXPECT_EQ(list->layoutButton()->frame(), QRectF(4 * q + 1, 0, 40, 44));
    ASSERT_NE(list->brandBar(), nullptr);
    // While shut, the 220-wide bar lies just past the right edge, at x equal to the width.
    EXPECT_EQ(list->brandBar()->frame(), QRectF(width, 64, 220, h - 64 - 44));
    auto *gridRow = qobject_cast<ProductGridCell *>(list->productsTable()->visibleCells().value(0));
    ASSERT_NE(gridRow, nullptr);
    // Two cards with 5-point margins on both sides and between them: at 320 wide each card is
    // 152.5, and the right card starts at 162.5.
    const double cw = (width - 15) / 2.0;
    EXPECT_EQ(gridRow->frame().height(), 190);
    EXPECT_EQ(gridRow->card(Side::Left)->frame(), QRectF(5, 5, cw, 185));
    EXPECT_EQ(gridRow->card(Side::Right)->frame(), QRectF(cw + 10, 5, cw, 185));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("product-list-grid-%1").arg(width)));
    tap(list->btnList().at(ProductsListVC::kCategoryTab));
    runNextTurn();
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("product-list-categories-%1").arg(width)));
    // The open bar covers the sort bar's right end: it shuts by a drag.
    list->moveAnimationWithDirection_duration(0, ProductsListVC::kMoveAnimationDuration);
    runNextTurn();
    tap(list->layoutButton());
    ASSERT_TRUE(QTest::qWaitFor(picturesShown, kWaitMs));
    // A row of 95 shows its content 5 points shorter, 2.5 down.
    const IndexPath second = IndexPath::indexPathForRow_inSection(1, 0);
    // The second row starts at 95; its 90-high content view sits 2.5 below the row's top.
    EXPECT_EQ(list->productsTable()->rectForRowAtIndexPath(second), QRectF(0, 95, width, 95));
    EXPECT_EQ(list->productsTable()->cellForRowAtIndexPath(second)->contentView()->frame(),
              QRectF(0, 2.5, width, 90));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("product-list-rows-%1").arg(width)));
    closePages();
  }
}

}  // namespace
