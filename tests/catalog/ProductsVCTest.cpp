/*
 * Checks the older product list screen, ProductsVC, end to end: each test opens it through the
 * registry with a first-page reply, then drives taps, pickers and footer loading. Tests check both
 * the request body the list sent, through lastBody and lastSent, and what it shows afterwards.
 * Replies for the list's request name "qm0010" are set with setOverride before the action that
 * sends the request, because the list reads them as they arrive. Waiting is done by counting the
 * server's requests and answers, so each helper records the count before acting. Some tests mark a
 * reply as held so the test can act while the request is still outstanding.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <vector>

#include "catalog/CatalogScreens.h"
#include "catalog/ProductCell.h"
#include "catalog/ProductsVC.h"
#include "platform/Reachability.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "protocol/ImageCache.h"
#include "protocol/bussineDataService.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/PickerSheets.h"
#include "tests/support/Screenshots.h"
#include "tests/catalog/ProductListFixture.h"
#include "tests/support/shell/ScreenStackTest.h"
#include "tools/TitleBar.h"

namespace {

// Title color of the price, sales or category button while its order or category is the active
// one; kBlack is the idle color.
const QColor kListOrange(255, 128, 0);
const QColor kBlack(Qt::black);

// The older product list, opened as the older search page opens it, against
// the stand-in server.
class ProductsVCTest : public ProductListFixture {
 protected:
  // Drops the reachability override some tests set, so later tests are not left without a network.
  void TearDown() override {
    Reachability::setOverride(std::nullopt);
    ProductListFixture::TearDown();
  }

  // Every key the list reads is present, most as JSON null, with the paging values as strings; the
  // first test shows the list still sends "" rather than null for most of them.
  static QVariantMap fromSearch(const QString &key) {
    const QVariant null = jsonNull();
    return {{"expand", null},    {"filter", null},    {"searchKey", key},  {"moduleId", null},
            {"developId", null}, {"sortType", null},  {"pageIndex", "1"},  {"pageCount", "20"},
            {"needType", "1"},   {"speciseId", null}, {"requestType", null}};
  }
  ProductsVC *openList(const QVariantMap &params, const devserver::ReplyOverride &firstPage) {
    return openListNamed<ProductsVC>(QStringLiteral("ProductsVC"), params, firstPage);
  }
  // Loads through the footer, the same path a pull at the list's end takes.
  void loadMore(ProductsVC *list) { ProductListFixture::loadMore(list->footer()); }
  // Opens the bar button's picker and confirms `row`; waits for the request it sends.
  void choose(ProductsVC *list, int button, int row) {
    tap(list->btnList().at(button));
    // Counted after the tap that opens the picker, so the wait below is for the request the
    // confirm sends and for no earlier one.
    const int before = static_cast<int>(server.requests().size());
    ASSERT_NO_FATAL_FAILURE(PickerSheets::confirm(row));
    ASSERT_TRUE(waitForAnswers(before + 1));
  }
  static QStringList names(const ProductsVC *list) {
    QStringList shown;
    for (const ProductModel &p : list->dataSources()) shown << p.name;
    return shown;
  }
  static Button *button(ProductsVC *list, int index) { return list->btnList().at(index); }
  // "取消" on the shown picker; returns once the sheet is gone.
  static void dismissPicker() {
    // A void static helper, so ASSERT_* can return from it early.
    QVRCommonPickerView *sheet = PickerSheets::shown();
    ASSERT_NE(sheet, nullptr);
    // The sheet is removed with a deferred delete; flushing DeferredDelete events in the wait lets
    // the QPointer turn null without a full event loop turn.
    const QPointer<QVRCommonPickerView> gone(sheet);
    tap(sheet->btnItemDismiss());
    ASSERT_TRUE(QTest::qWaitFor([gone] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return gone.isNull();
    }));
  }
};

// The three ways the list is entered: a search key, a module with a developer, or no parameters at
// all.
TEST_F(ProductsVCTest, FirstRequestFollowsTheEntry) {
  const QVariant null = jsonNull();
  struct Case {
    const char *name;
    QVariantMap params;
    int moduleId;
    QVariant sentModule;
    QVariant sentDeveloper;
    QVariant searchKey;
  };
  const std::vector<Case> cases = {
      {"from a search", fromSearch("mate"), 0, null, null, "mate"},
      {"module and developer", {{"moduleId", "1011"}, {"developId", "D42"}}, 1011, "1011", "D42", ""},
      {"nothing given", {}, 0, null, null, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Row 1's description is set to JSON null to check that the cell shows it as "".
    QVariantList items = products(1, 3);
    QVariantMap nullDesc = items[1].toMap();
    nullDesc["desc"] = null;
    items[1] = nullDesc;
    ProductsVC *list = openList(c.params, page(items));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(qobject_cast<Label *>(list->titleBar()->viewWithTag(TitleBar::kTitleTag))->text(), "商品列表");
    // A string "1011" is read as the int 1011 and sent back as "1011"; without a moduleId the list
    // keeps 0 and sends JSON null.
    EXPECT_EQ(list->moduleId(), c.moduleId);
    const QVariantMap body = lastBody();
    EXPECT_EQ(body.value("moduleId"), c.sentModule);
    EXPECT_EQ(body.value("developerId"), c.sentDeveloper);
    EXPECT_EQ(body.value("searchKey"), c.searchKey);
    EXPECT_EQ(body.value("expand"), null);
    // Sent the same for every entry, even where the parameters held null: unset filters go out as
    // "", and requestType becomes "initSearch".
    for (const auto &[key, value] : std::vector<std::pair<QString, QString>>{{"sortType", ""},
                                                                             {"pageIndex", "1"},
                                                                             {"pageCount", "20"},
                                                                             {"requestType", "initSearch"},
                                                                             {"needType", "1"},
                                                                             {"filter", ""},
                                                                             {"phoneBrand", ""},
                                                                             {"speciseId", ""}}) {
      EXPECT_EQ(body.value(key), value) << key.toStdString();
    }
    // One row layout: a 95-point ProductCell per product, a null description shown empty.
    ASSERT_EQ(list->myTableView()->numberOfRowsInSection(0), 3);
    auto *cell = qobject_cast<ProductCell *>(
        list->myTableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "CustomCell");
    EXPECT_EQ(cell->product().name, "手机 2");
    EXPECT_EQ(cell->product().desc, "");
    // products(1, 3) numbers items from 1, so row 1 is the second product, "手机 2".
    EXPECT_EQ(list->myTableView()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0)).height(), 95);
    closePages();
  }
}

// Two screen widths check that every frame is derived from the screen size.
TEST_F(ProductsVCTest, LayoutFollowsTheScreen) {
  for (const QSize screen : {QSize(375, 667), QSize(320, 568)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    makeStack();
    const double w = screen.width();
    const double h = screen.height();
    ProductsVC *list = openList(fromSearch("a"), page(products(1, 2)));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->titleBar()->frame(), QRectF(0, 20, w, 44));
    // The table starts below the 20-point status area and the 44-point title bar, and leaves 44
    // points at the bottom for the button bar: on 375×667 its height is 667 - 108 = 559.
    EXPECT_EQ(list->myTableView()->frame(), QRectF(0, 64, w, h - 108));
    EXPECT_EQ(list->myTableView()->backgroundColor(), QColor(235, 236, 241));
    const QStringList titles{"按价格排序", "按销量排序", "按分类排序"};
    // The first two buttons are one point narrower than a third, which leaves a one-point gap
    // after each; on 320 wide they are 105.67 wide at x 0 and 106.67.
    const QRectF frames[] = {{0, 0, w / 3 - 1, 44}, {w / 3, 0, w / 3 - 1, 44}, {2 * w / 3, 0, w / 3, 44}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(button(list, i)->currentTitle(), titles[i]);
      EXPECT_EQ(button(list, i)->frame(), frames[i]);
      EXPECT_EQ(button(list, i)->currentTitleColor(), kBlack);
    }
    EXPECT_EQ(button(list, 0)->parentWidget()->geometry(), QRect(0, h - 44, w, 44));
    // On 375×667 the top button sits at (316, 567), 59 points from the right edge and 100 from the
    // bottom.
    EXPECT_EQ(list->topButton()->frame(), QRectF(w - 59, h - 100, 34, 34));
    closePages();
  }
}

// pageIndex holds the page to ask for next. After a full first page it is 2, and it only advances
// when a page brings products.
TEST_F(ProductsVCTest, PagesAppendAndAnEmptyOrFailedPageAsksForTheSamePageAgain) {
  ProductsVC *list = openList(fromSearch("mate"), page(products(1, 20), categories()));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->dataSources().size(), 20);
  EXPECT_EQ(list->pageIndex(), 2);
  EXPECT_EQ(list->requestDict().value("pageIndex"), "2");
  ASSERT_TRUE(list->typeList().has_value());

  // A page whose category list is null forgets the categories.
  server.setOverride("qm0010", page(products(21, 20), jsonNull()));
  loadMore(list);
  EXPECT_EQ(lastSent("pageIndex"), "2");
  ASSERT_EQ(list->dataSources().size(), 40);
  EXPECT_EQ(list->dataSources().at(20).name, "手机 21");
  EXPECT_FALSE(list->typeList().has_value());
  EXPECT_EQ(list->requestDict().value("pageIndex"), "3");
  EXPECT_FALSE(list->footer()->isRefreshing());

  for (const PageOutcome &c : pagesWithoutProducts()) {
    SCOPED_TRACE(c.name);
    // Clears earlier overlays so overlayTexts holds only this case's message.
    ProgressHUD::hideAllHUDsForView(&ApplicationWindow::shared(), false);
    server.setOverride("qm0010", c.reply);
    loadMore(list);
    EXPECT_EQ(lastSent("pageIndex"), "3");
    EXPECT_EQ(overlayTexts(), QStringList{c.shown});
    EXPECT_EQ(list->dataSources().size(), 40);
    EXPECT_EQ(list->pageIndex(), 3);
    EXPECT_FALSE(list->footer()->isRefreshing());
  }
}

// Loading a second page first moves pageIndex to 3, so the reset to page 1 by a sort is visible.
TEST_F(ProductsVCTest, SortButtonsSetTheOrderTheirTitlesAndStartAtPageOne) {
  ProductsVC *list = openList(fromSearch("mate"), page(products(1, 20)));
  ASSERT_NE(list, nullptr);
  server.setOverride("qm0010", page(products(100, 4)));
  loadMore(list);
  ASSERT_EQ(list->pageIndex(), 3);

  tap(button(list, ProductsVC::kSalesButton));
  QVRCommonPickerView *sheet = PickerSheets::shown();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->titleLabel()->text(), "按销量排序");
  EXPECT_EQ(PickerSheets::names(sheet), (QStringList{"按销量排序", "销量从低到高", "销量从高到低"}));
  // The picker opens on its leading row, which is the button's own title.
  EXPECT_EQ(sheet->selectedIndex(), 0);
  // Cancelling changes nothing.
  const int before = static_cast<int>(server.requests().size());
  ASSERT_NO_FATAL_FAILURE(dismissPicker());
  EXPECT_EQ(static_cast<int>(server.requests().size()), before);

  struct Step {
    const char *name;
    int button;
    int row;  // the picker's row, for the sales button
    QString sortType;
    QString priceTitle;
    QColor priceColor;
    QString salesTitle;
    QColor salesColor;
  };
  // The price button sends "3" on each tap; the sales rows send "", "1" or "2". Choosing either
  // order resets the other button's title and color, and sales row 0 leaves both buttons idle.
  const std::vector<Step> steps = {
      {"by price", ProductsVC::kPriceButton, -1, "3", "按价格排序", kListOrange, "按销量排序", kBlack},
      {"first sales row after price", ProductsVC::kSalesButton, 0, "", "按价格排序", kBlack, "按销量排序", kBlack},
      {"ascending", ProductsVC::kSalesButton, 1, "1", "按价格排序", kBlack, "销量从低到高", kListOrange},
      {"descending", ProductsVC::kSalesButton, 2, "2", "按价格排序", kBlack, "销量从高到低", kListOrange},
      {"price after sales", ProductsVC::kPriceButton, -1, "3", "按价格排序", kListOrange, "按销量排序", kBlack},
      {"sales after price", ProductsVC::kSalesButton, 2, "2", "按价格排序", kBlack, "销量从高到低", kListOrange},
      {"back to no order", ProductsVC::kSalesButton, 0, "", "按价格排序", kBlack, "按销量排序", kBlack},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.name);
    // A different first product number for each step, so each reply is distinct.
    server.setOverride("qm0010", page(products(step.button * 10 + step.row + 200, 2)));
    if (step.row < 0) {
      tapAndWait(button(list, step.button));
    } else {
      ASSERT_NO_FATAL_FAILURE(choose(list, step.button, step.row));
    }
    EXPECT_EQ(lastSent("sortType"), step.sortType);
    EXPECT_EQ(lastSent("pageIndex"), "1");
    EXPECT_EQ(lastSent("searchKey"), "mate");
    // Only the new first page.
    EXPECT_EQ(list->dataSources().size(), 2);
    EXPECT_EQ(list->pageIndex(), 2);
    EXPECT_EQ(button(list, 0)->currentTitle(), step.priceTitle);
    EXPECT_EQ(button(list, 0)->currentTitleColor(), step.priceColor);
    EXPECT_EQ(button(list, 1)->currentTitle(), step.salesTitle);
    EXPECT_EQ(button(list, 1)->currentTitleColor(), step.salesColor);
  }
}

// Which request field takes the category code depends on the entry: search and modules 1001 and
// 1004 fill phoneBrand, modules 1005 and 1011 fill speciseId, and the other field goes out as "".
TEST_F(ProductsVCTest, CategoryPickerNarrowsByBrandOrSpeciesAndCombinesWithTheOrder) {
  struct Case {
    const char *name;
    QVariantMap params;
    QString key;
    QString other;
  };
  const std::vector<Case> cases = {
      {"from a search", fromSearch("x"), "phoneBrand", "speciseId"},
      {"contract phones", {{"moduleId", "1001"}}, "phoneBrand", "speciseId"},
      {"phones", {{"moduleId", "1004"}}, "phoneBrand", "speciseId"},
      {"accessories", {{"moduleId", "1005"}}, "speciseId", "phoneBrand"},
      {"broadband", {{"moduleId", "1011"}}, "speciseId", "phoneBrand"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ProductsVC *list = openList(c.params, page(products(1, 5), categories()));
    ASSERT_NE(list, nullptr);
    server.setOverride("qm0010", page(products(50, 3), categories()));
    // The price order is set first, so the category request can be checked to carry sortType "3"
    // along.
    tapAndWait(button(list, ProductsVC::kPriceButton));

    tap(button(list, ProductsVC::kCategoryButton));
    QVRCommonPickerView *sheet = PickerSheets::shown();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), "按分类排序");
    EXPECT_EQ(PickerSheets::names(sheet), (QStringList{"按分类排序", "全部", "华为", "苹果"}));
    // The leading title row and "全部" both carry an empty code. Row 3, "苹果", sends "9".
    EXPECT_EQ(PickerSheets::codes(sheet), (QStringList{"", "", "7", "9"}));
    const int before = static_cast<int>(server.requests().size());
    ASSERT_NO_FATAL_FAILURE(PickerSheets::confirm(3));
    ASSERT_TRUE(waitForAnswers(before + 1));
    EXPECT_EQ(lastSent(c.key.toLatin1()), "9");
    EXPECT_EQ(lastSent(c.other.toLatin1()), "");
    EXPECT_EQ(lastSent("sortType"), "3");
    EXPECT_EQ(lastSent("pageIndex"), "1");
    EXPECT_EQ(button(list, 2)->currentTitle(), "苹果");
    EXPECT_EQ(button(list, 2)->currentTitleColor(), kListOrange);
    // The price button is left as it was.
    EXPECT_EQ(button(list, 0)->currentTitleColor(), kListOrange);

    // Row 0 clears both category fields but keeps the order.
    ASSERT_NO_FATAL_FAILURE(choose(list, ProductsVC::kCategoryButton, 0));
    EXPECT_EQ(lastSent("phoneBrand"), "");
    EXPECT_EQ(lastSent("speciseId"), "");
    EXPECT_EQ(lastSent("sortType"), "3");
    EXPECT_EQ(button(list, 2)->currentTitle(), "按分类排序");
    EXPECT_EQ(button(list, 2)->currentTitleColor(), kBlack);
    closePages();
  }
}

TEST_F(ProductsVCTest, CategoryPickerKeepsTheRowsOfItsFirstOpening) {
  // The held reply stays with the server until releaseHeld, so the picker can be opened while the
  // first request is outstanding.
  devserver::ReplyOverride held = page(products(1, 5), categories());
  held.held = true;
  server.setOverride("qm0010", held);
  auto *list = qobject_cast<ProductsVC *>(
      ScreenRegistry::create("ProductsVC", {{ScreenRegistry::kParamsArgument, fromSearch("x")}}));
  ASSERT_NE(list, nullptr);
  nav->pushViewController(list, false);
  ASSERT_TRUE(server.waitForRequests(1, kWaitMs));

  // Before the first reply (under the request's overlay): only the leading
  // row, for the page's whole life.
  list->sortByType(button(list, ProductsVC::kCategoryButton));
  ASSERT_NE(PickerSheets::shown(), nullptr);
  EXPECT_EQ(PickerSheets::names(PickerSheets::shown()), QStringList{"按分类排序"});
  ASSERT_NO_FATAL_FAILURE(dismissPicker());

  server.releaseHeld();
  ASSERT_TRUE(QTest::qWaitFor([list] { return list->dataSources().size() == 5; }, kWaitMs));
  ASSERT_TRUE(list->typeList().has_value());
  // The reply did bring three categories, yet the picker below still lists only its leading row.
  EXPECT_EQ(list->typeList()->size(), 3);
  tap(button(list, ProductsVC::kCategoryButton));
  ASSERT_NE(PickerSheets::shown(), nullptr);
  EXPECT_EQ(PickerSheets::names(PickerSheets::shown()), QStringList{"按分类排序"});
  ASSERT_NO_FATAL_FAILURE(dismissPicker());
}

TEST_F(ProductsVCTest, ALateReplyReachesNothingOnceThePageHasLeft) {
  ProductsVC *list = openList(fromSearch("x"), page(products(1, 20)));
  ASSERT_NE(list, nullptr);
  devserver::ReplyOverride held = page(products(21, 20));
  held.held = true;
  server.setOverride("qm0010", held);
  const int before = static_cast<int>(server.requests().size());
  list->footer()->beginRefreshing();
  ASSERT_TRUE(server.waitForRequests(before + 1, kWaitMs));
  // While its request is outstanding the list is the data service's target, which is how the reply
  // finds it.
  EXPECT_EQ(bussineDataService::sharedDataService().target(), list);

  // Popped, the list is no longer the target: the reply finds nobody.
  const QPointer<ProductsVC> gone(list);
  nav->popToRootViewControllerAnimated(false);
  EXPECT_NE(bussineDataService::sharedDataService().target(), static_cast<HttpBackDelegate *>(list));
  server.releaseHeld();
  ASSERT_TRUE(waitForAnswers(before + 1));
  // Lets any queued handling of the released reply run before the checks.
  QCoreApplication::processEvents();
  EXPECT_TRUE(overlayTexts().isEmpty());
  // The list may already be deleted after the pop; if it still exists, the late page must not have
  // been added to it.
  if (gone) {
    EXPECT_EQ(gone->dataSources().size(), 20);
  }
}

TEST_F(ProductsVCTest, WithoutANetworkTheFooterStopsAtOnce) {
  ProductsVC *list = openList(fromSearch("x"), page(products(1, 20)));
  ASSERT_NE(list, nullptr);
  // With reachability forced off, loading ends before any request is made.
  Reachability::setOverride(false);
  const int before = static_cast<int>(server.requests().size());
  list->footer()->beginRefreshing();
  EXPECT_FALSE(list->footer()->isRefreshing());
  // A sort empties the list and nothing refills it.
  tap(button(list, ProductsVC::kPriceButton));
  EXPECT_TRUE(list->dataSources().isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(static_cast<int>(server.requests().size()), before);

  // The retry alert's "取消" ends the footer's loading as well.
  Reachability::setOverride(std::nullopt);
  // Reachability is restored first, so what ends the footer here is the cancel path and not a
  // missing network.
  list->cancelTimeOutAndLinkError();
  EXPECT_FALSE(list->footer()->isRefreshing());
}

TEST_F(ProductsVCTest, TheTopButtonScrollsBackAndARowOpensItsLink) {
  ProductsVC *list = openList(fromSearch("x"), page(products(1, 20)));
  ASSERT_NE(list, nullptr);
  TableView *table = list->myTableView();
  // Scrolled well down, so the top button's scroll back to 0 can be seen; it is waited for because
  // it is not immediate.
  table->setContentOffset(QPointF(0, 800));
  ASSERT_EQ(table->contentOffset().y(), 800);
  tap(list->topButton());
  ASSERT_TRUE(QTest::qWaitFor([table] { return table->contentOffset().y() == 0; }, kWaitMs));
  EXPECT_EQ(list->topButton()->imageForState(Button::Normal).bitmap(), Image::named("btn_list_top_n").bitmap());
  EXPECT_EQ(list->topButton()->imageForState(Button::Highlighted).bitmap(),
            Image::named("btn_list_top_p").bitmap());

  tapIn(table, table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(2, 0)).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return nav->topViewController() != list; }, kWaitMs));
  EXPECT_EQ(nav->topViewController()->objectName(), "NewProductDetailVC");
  // Products are numbered from 1, so the row at index 2 opens productId "3".
  EXPECT_EQ(detailParams.value("productId"), "3");
  // The tapped row is deselected once the detail page opens.
  EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
}

TEST_F(ProductsVCTest, Screenshots) {
  for (const int width : {320, 375}) {
    SCOPED_TRACE(width);
    ApplicationWindow::setScreenSize({width, 667});
    makeStack();
    ProductsVC *list = openList(fromSearch("手机"), page(products(1, 6), categories()));
    ASSERT_NE(list, nullptr);
    // Waits until every visible ProductCell has its image, so the screenshot does not catch cells
    // still loading.
    ASSERT_TRUE(QTest::qWaitFor(
        [list] {
          for (TableViewCell *cell : list->myTableView()->visibleCells()) {
            auto *row = qobject_cast<ProductCell *>(cell);
            if (row != nullptr && row->imgView()->image().isNull()) return false;
          }
          return true;
        },
        kWaitMs));
    server.setOverride("qm0010", page(products(1, 6), categories()));
    // Sorting by price first puts the orange active title into the picture.
    tapAndWait(button(list, ProductsVC::kPriceButton));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("older-product-list-%1").arg(width)));
    tap(button(list, ProductsVC::kCategoryButton));
    // Lets the picker sheet appear before the second screenshot.
    runNextTurn();
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("older-product-list-categories-%1").arg(width)));
    ASSERT_NO_FATAL_FAILURE(dismissPicker());
    closePages();
  }
}

}  // namespace
