/*
 * Checks a screen that lays out the module list held by ModulesManager as a four-column grid of
 * tappable cells under a title bar, and how it answers taps and web-view loads. Every test fills
 * the shared ModulesManager list before it builds a MoreModuleVC. SetUp and TearDown reset that
 * list, the fixed clock, the screen size, the ProductsListVC factory and any alert left open.
 * Layout tests load the view off-window and own it through a unique_ptr. Interaction tests use
 * showGrid to put the grid third on a NavigationController stack shown in the shared window, then
 * send real mouse clicks.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "devserver/DevServer.h"
#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "protocol/ImageCache.h"
#include "shell/ModulesManager.h"
#include "shell/MoreModuleVC.h"
#include "shell/ScreenRegistry.h"
#include "tests/shell/NamedScreen.h"
#include "tests/support/Screenshots.h"
#include "tools/TitleBar.h"

namespace {

// Builds one module entry in the map form the grid reads: the caption under "name", the picture
// URL under "imgUrl" and the tap link under "clickUrl".
QVariantMap item(const QString &name, const QString &imgUrl, const QString &clickUrl) {
  return {{"name", name}, {"imgUrl", imgUrl}, {"clickUrl", clickUrl}};
}

// n items with captions, no pictures and a product-list link each.
QVariantList items(int n) {
  QVariantList list;
  for (int i = 0; i < n; ++i) {
    // Item i gets caption suffix i and moduleId 1000 + i, so item 9 links moduleId=1009, which the
    // tap test expects to arrive as the string "1009".
    list << item(QStringLiteral("模块%1").arg(i), QString(),
                 QStringLiteral("http://h/emallorder/choiceTreaty.do?moduleId=%1").arg(1000 + i));
  }
  return list;
}

// The cells of the grid, in the order they were added.
QList<View *> cellsOf(MoreModuleVC &grid) {
  // Only direct children of the content view count, so the icon, label and button inside each cell
  // are not returned as cells themselves.
  return grid.scrollView()->contentView()->findChildren<View *>(Qt::FindDirectChildrenOnly);
}

// The three parts a grid cell holds; each pointer stays null when partsOf finds no child of that
// type.
struct CellParts {
  ImageView *icon = nullptr;
  Label *caption = nullptr;
  Button *button = nullptr;
};

CellParts partsOf(View *cell) {
  // findChild searches recursively and returns the first match of each type, so a cell is taken to
  // hold one of each.
  return {cell->findChild<ImageView *>(), cell->findChild<Label *>(), cell->findChild<Button *>()};
}

class MoreModuleVCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts from an empty module list and a fixed time, so a screen built from
    // ModulesManager sees only what the test sets.
    ModulesManager::shareManager().resetModulesList();
    Clock::setNow(QDateTime(QDate(2016, 3, 1), QTime(12, 0)));
  }
  void TearDown() override {
    // Undoes all global state a test may change; the screen size goes back to 375×667, which the
    // tests without their own size assume.
    ViewController::setRootViewController(nullptr);
    ModulesManager::shareManager().resetModulesList();
    ScreenRegistry::unregisterScreen("ProductsListVC");
    ApplicationWindow::setScreenSize({375, 667});
    Clock::setNow(std::nullopt);
    // Any alert still shown is dismissed without animation, so the next test's count of visible
    // alerts starts at zero.
    for (AlertView *alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
  }

  // The grid as the root screen's next screen, shown in the window.
  MoreModuleVC *showGrid(const QVariantList &list) {
    // The list is set before the grid is created. The stack ends MainVC, MiddleVC, grid, so
    // popping one screen and popping to the root land on different screens.
    ModulesManager::shareManager().setModulesList(list);
    navigation = new NavigationController(new NamedScreen("MainVC"));
    navigation->pushViewController(new NamedScreen("MiddleVC"), false);
    auto *grid = new MoreModuleVC();
    navigation->pushViewController(grid, false);
    ApplicationWindow::shared().show();
    ViewController::setRootViewController(navigation);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->isViewLoaded() && grid->view()->isVisible(); }));
    return grid;
  }
  // Maps the point from the view into its top-level window and clicks the window handle, so hit
  // testing picks the widget under the point as a real tap would.
  static void click(View *view, QPointF at) {
    QWidget *window = view->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, view->mapTo(window, at.toPoint()));
  }

  // QPointer reads null once the controller is destroyed, so a controller that has gone is never
  // reached through it.
  QPointer<NavigationController> navigation;
};

TEST_F(MoreModuleVCTest, FourCellsARowFromTheModuleList) {
  // contentHeight is 95 per started row of four: 8 items give 2 rows (190), 9 and 12 give 3 (285),
  // 1 gives 95, whatever the width.
  struct Case {
    int count;
    QSize screen;
    double contentHeight;
  };
  const std::vector<Case> cases = {{8, {375, 667}, 190}, {9, {375, 667}, 285},  {12, {375, 667}, 285},
                                   {9, {320, 568}, 285}, {12, {414, 736}, 285}, {1, {375, 667}, 95}};
  for (const Case &c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 items at %2").arg(c.count).arg(c.screen.width()).toStdString());
    ApplicationWindow::setScreenSize(c.screen);
    const double w = c.screen.width();
    // At widths 375, 320 and 414 a cell is 93.75, 80 and 103.5 wide.
    const double cellWidth = w / 4;
    ModulesManager::shareManager().setModulesList(items(c.count));
    auto *screen = new MoreModuleVC();
    std::unique_ptr<View> root(screen->view());  // owns the screen too
    MoreModuleVC &grid = *screen;
    EXPECT_EQ(root->frame(), QRectF(0, 0, w, c.screen.height()));
    EXPECT_EQ(root->backgroundColor(), QColor(Qt::black));

    TitleBar *bar = grid.titleBar();
    ASSERT_NE(bar, nullptr);
    // The bar sits below a 20-high strip and is 44 high, which is why the scroll view starts at
    // 64.
    EXPECT_EQ(bar->frame(), QRectF(0, 20, w, 44));
    EXPECT_EQ(qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag))->text(), "更多");
    EXPECT_EQ(qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag))->textAlignment(),
              Qt::AlignHCenter);
    EXPECT_FALSE(bar->viewWithTag(TitleBar::kHomeTag)->hidden());
    EXPECT_TRUE(bar->viewWithTag(TitleBar::kSearchTag)->hidden());
    // The bar's buttons report to the grid itself.
    EXPECT_EQ(bar->target(), &grid);

    ScrollView *scroll = grid.scrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(root->viewWithTag(MoreModuleVC::kScrollViewTag), scroll);
    // For example, at 667 the scroll view is 667 − 64 = 603 high.
    EXPECT_EQ(scroll->frame(), QRectF(0, 64, w, c.screen.height() - 64));
    EXPECT_EQ(scroll->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(scroll->contentSize(), QSizeF(w, c.contentHeight));

    const QList<View *> cells = cellsOf(grid);
    ASSERT_EQ(cells.size(), c.count);
    for (int i = 0; i < c.count; ++i) {
      SCOPED_TRACE(i);
      View *cell = cells[i];
      // Cell i sits at column i % 4 and row i / 4: at width 375, cell 9 is at x = 93.75, y = 95 ×
      // 2 = 190.
      EXPECT_EQ(cell->frame(), QRectF(cellWidth * (i % 4), 95 * (i / 4), cellWidth, 95));
      EXPECT_EQ(cell->borderWidth(), 0.5);
      EXPECT_EQ(cell->borderColor(), QColor(0xee, 0xee, 0xee));
      EXPECT_EQ(cell->backgroundColor().alpha(), 0);
      const CellParts parts = partsOf(cell);
      ASSERT_TRUE(parts.icon && parts.caption && parts.button);
      // The 35-wide icon is centred: at 375 its x is (93.75 − 35) / 2 = 29.375.
      EXPECT_EQ(parts.icon->frame(), QRectF((cellWidth - 35) / 2, 25, 35, 35));
      EXPECT_EQ(parts.caption->frame(), QRectF(0, 65, cellWidth, 20));
      EXPECT_EQ(parts.caption->text(), QStringLiteral("模块%1").arg(i));
      EXPECT_EQ(parts.caption->font(), Font::boldSystemFont(14));
      EXPECT_EQ(parts.caption->textColor(), QColor(0x66, 0x66, 0x66));
      EXPECT_EQ(parts.caption->backgroundColor(), QColor(Qt::white));
      EXPECT_EQ(parts.caption->textAlignment(), Qt::AlignHCenter);
      EXPECT_EQ(parts.button->frame(), QRectF(0, 0, cellWidth, 95));
      EXPECT_TRUE(parts.button->currentTitle().isEmpty());  // the link is carried, not shown
      EXPECT_EQ(parts.button->property(MoreModuleVC::kClickUrlProperty).toString(),
                QStringLiteral("http://h/emallorder/choiceTreaty.do?moduleId=%1").arg(1000 + i));
      // The button lies on top: a tap anywhere in the cell reaches it.
      EXPECT_EQ(cell->childAt(cell->rect().center()), parts.button);
    }
  }
}

// An absent or empty list gives no cells. Any other item gives one cell, blank when the item is
// not a map or its values are null, of the wrong type or missing.
TEST_F(MoreModuleVCTest, NoListOrAnOddOneLeavesEmptyCells) {
  struct Case {
    const char *what;
    std::optional<QVariantList> list;
    int cells;
  };
  // wrongTypes puts numbers where strings belong and a null picture URL; nulls has no "imgUrl" key
  // at all.
  const QVariantMap wrongTypes = {{"name", 5}, {"imgUrl", QVariant::fromValue(nullptr)}, {"clickUrl", 7}};
  const QVariantMap nulls = {{"name", QVariant::fromValue(nullptr)},
                             {"clickUrl", QVariant::fromValue(nullptr)}};
  const std::vector<Case> cases = {
      {"absent", std::nullopt, 0},
      {"empty", QVariantList(), 0},
      {"odd items",
       QVariantList{QStringLiteral("text"), QVariant::fromValue(nullptr), wrongTypes, nulls, QVariantMap()},
       5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Reset on every case, so "absent" really has no list rather than the one set by the case
    // before.
    ModulesManager::shareManager().resetModulesList();
    if (c.list) ModulesManager::shareManager().setModulesList(*c.list);
    auto *screen = new MoreModuleVC();
    std::unique_ptr<View> root(screen->view());  // owns the screen too
    MoreModuleVC &grid = *screen;
    ASSERT_NE(grid.titleBar(), nullptr);
    ASSERT_NE(grid.scrollView(), nullptr);
    const QList<View *> cells = cellsOf(grid);
    ASSERT_EQ(cells.size(), c.cells);
    // Without cells the content keeps the size of a new scroll view.
    EXPECT_EQ(grid.scrollView()->contentSize(), c.cells == 0 ? ScrollView().contentSize() : QSizeF(375, 190));
    for (View *cell : cells) {
      const CellParts parts = partsOf(cell);
      ASSERT_TRUE(parts.icon && parts.caption && parts.button);
      EXPECT_TRUE(parts.caption->text().isEmpty());
      EXPECT_TRUE(parts.icon->image().isNull());
      EXPECT_TRUE(parts.button->property(MoreModuleVC::kClickUrlProperty).toString().isEmpty());
    }
  }
}

TEST_F(MoreModuleVCTest, ATapRoutesTheLinkOnTheGridsStackAndTheBarButtonsPop) {
  QList<QVariantMap> opened;
  // The factory records the arguments the grid passed and returns a named screen, so the test sees
  // what was opened and with what.
  ScreenRegistry::registerScreen("ProductsListVC",
                                 [&opened](const QVariantMap &arguments) -> ViewController * {
                                   opened << arguments;
                                   return new NamedScreen("ProductsListVC");
                                 });
  MoreModuleVC *grid = showGrid(items(12));
  const QList<View *> cells = cellsOf(*grid);
  ASSERT_EQ(cells.size(), 12);

  // Cell 9 links moduleId=1009; the grid passes the query value as a string inside "params".
  click(cells[9], cells[9]->rect().center());
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QVariantMap({{"params", QVariantMap{{"moduleId", "1009"}}}}));
  // Four screens (MainVC, MiddleVC, grid, products list) show that the grid pushed onto its own
  // stack.
  ASSERT_EQ(navigation->viewControllers().size(), 4);
  EXPECT_EQ(navigation->topViewController()->objectName(), "ProductsListVC");
  EXPECT_FALSE(navigation->topViewController()->hidesBottomBarWhenPushed());

  navigation->popViewControllerAnimated(false);
  ASSERT_EQ(navigation->topViewController(), grid);
  TitleBar *bar = grid->titleBar();
  // The home button pops to the root, leaving only MainVC.
  click(bar, bar->viewWithTag(TitleBar::kHomeTag)->frame().center());
  ASSERT_EQ(navigation->viewControllers().size(), 1);
  EXPECT_EQ(navigation->topViewController()->objectName(), "MainVC");

  // A new grid is pushed after a new MiddleVC and must be visible before its bar takes a click.
  grid = new MoreModuleVC();
  navigation->pushViewController(new NamedScreen("MiddleVC"), false);
  navigation->pushViewController(grid, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid->view()->isVisible(); }));
  // A click at bar point (27, 22) pops only the grid, leaving MiddleVC on top of a two-screen
  // stack.
  click(grid->titleBar(), QPointF(27, 22));
  ASSERT_EQ(navigation->viewControllers().size(), 2);
  EXPECT_EQ(navigation->topViewController()->objectName(), "MiddleVC");
}

TEST_F(MoreModuleVCTest, ATapOnACellWithoutLinkSaysSo) {
  QVariantList list = items(3);
  // Item 1 has an empty link and item 2 has no "clickUrl" key; both must raise the same alert.
  list[1] = item(QStringLiteral("无链接"), QString(), QString());
  list[2] = QVariantMap{{"name", QStringLiteral("无字段")}};
  MoreModuleVC *grid = showGrid(list);
  const QList<View *> cells = cellsOf(*grid);
  ASSERT_EQ(cells.size(), 3);
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    click(cells[i], QPointF(10, 10));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView *alert = AlertView::visibleAlerts().first();
    EXPECT_EQ(alert->title(), "提示信息");
    EXPECT_EQ(alert->message(), "读取url失败！");
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    EXPECT_EQ(alert->delegate(), nullptr);
    EXPECT_EQ(navigation->topViewController(), grid);
    // Clicking the alert's only button, then waiting until none is shown, lets the next pass count
    // exactly one new alert.
    QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return AlertView::visibleAlerts().isEmpty(); }));
  }
}

// As a web view's delegate the grid opens a campus link as the campus order
// on its own stack instead of loading it, and lets every other load go.
TEST_F(MoreModuleVCTest, AsAWebViewsDelegateACampusLinkOpensTheCampusOrder) {
  QStringList opened;
  // Records the isCG argument the campus screen is given, so the test can check the value the grid
  // passes.
  ScreenRegistry::registerScreen("VixSchoolViewController", [&opened](const QVariantMap &arguments) {
    opened << "VixSchoolViewController isCG=" + arguments.value(ScreenRegistry::kIsCGArgument).toString();
    return new NamedScreen("VixSchoolViewController");
  });
  struct Case {
    const char *link;
    bool loads;
  };
  // loads is the delegate's answer: false means the grid keeps the web view from loading the link
  // and opens the campus screen itself.
  const Case cases[] = {
      {"http://h/wap/school.do?menuname=vixschool", false},
      {"http://h/wap/index.do?a=1&menuname=vixschool&b=2", false},
      {"http://h/wap/index.do?menuname=vixschoolbox", false},  // contains the marker
      {"http://h/wap/index.do?menuname=school", true},
      {"http://h/wap/index.do", true},
  };
  MoreModuleVC *grid = showGrid(items(1));
  WebView page;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.link);
    opened.clear();
    EXPECT_EQ(grid->webView_shouldStartLoadWithRequest_navigationType(page, WebRequest::get(QUrl(c.link)),
                                                                      NavigationType::LinkClicked),
              c.loads);
    if (c.loads) {
      EXPECT_TRUE(opened.isEmpty());
      EXPECT_EQ(navigation->topViewController(), grid);
      continue;
    }
    // The campus screen gets isCG "2", and no other screen is made.
    EXPECT_EQ(opened, QStringList{"VixSchoolViewController isCG=2"});
    ASSERT_EQ(navigation->viewControllers().size(), 4);
    EXPECT_EQ(navigation->topViewController()->objectName(), "VixSchoolViewController");
    // Unlike the products list, the campus screen hides the bottom bar when pushed.
    EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed());
    // Popping back puts the grid on top again, so each case starts from three screens.
    navigation->popViewControllerAnimated(false);
  }

  // Off every stack the link is still kept from loading, and nothing opens.
  opened.clear();
  // A grid on no navigation stack still answers false, and no screen is made.
  MoreModuleVC alone;
  EXPECT_FALSE(alone.webView_shouldStartLoadWithRequest_navigationType(
      page, WebRequest::get(QUrl("http://h/school.do?menuname=vixschool")), NavigationType::Other));
  EXPECT_TRUE(opened.isEmpty());
  // TearDown only removes the ProductsListVC factory, so this one is removed here.
  ScreenRegistry::unregisterScreen("VixSchoolViewController");
}

TEST_F(MoreModuleVCTest, GridScreenshotsWithPicturesFromTheServer) {
  devserver::DevServer server;
  // The local server must start before its base URL is used for pictures and links.
  ASSERT_GT(server.start(), 0);
  // The image cache folder must exist so downloaded pictures can be stored and read back for the
  // later widths.
  ASSERT_TRUE(QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName())));
  const std::vector<std::pair<QString, QString>> icons = {
      {"合约机", "icon_contract"}, {"号卡", "icon_card"},         {"手机", "icon_phone"},
      {"配件", "icon_accessory"},  {"宽带", "icon_broadband"},    {"融合套餐", "icon_fusion"},
      {"订单查询", "icon_order"},  {"新老用户", "icon_customer"}, {"靓号专区", "icon_number"},
      {"充值缴费", "icon_topup"},  {"流量包", "icon_data"},       {"全部商品", "icon_all"}};
  QVariantList list;
  for (const auto &[name, picture] : icons) {
    list << item(name, server.baseUrl() + "img/" + picture + ".png", server.baseUrl() + "qry");
  }
  for (const QSize screen : {QSize(320, 568), QSize(375, 667), QSize(414, 736)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    MoreModuleVC *grid = showGrid(list);
    const QList<View *> cells = cellsOf(*grid);
    ASSERT_EQ(cells.size(), 12);
    // The first width downloads the pictures; the others read the cache.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return std::all_of(cells.begin(), cells.end(),
                             [](View *cell) { return !partsOf(cell).icon->image().isNull(); });
        },
        15000));
    ApplicationWindow &window = ApplicationWindow::shared();
    // The window's content must have the screen's size before it is compared with the reference
    // picture grid-<width>.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.content() != nullptr && window.content()->size() == screen; }));
    ASSERT_TRUE(windowMatchesReferencePicture(QStringLiteral("grid-%1").arg(screen.width())));
  }
}

}  // namespace
