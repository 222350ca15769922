/*
 * Drives the search page end to end against a local test server that answers its groups request,
 * business code qm0036. The fixture registers a product list screen that only records the params
 * of each opening, points the data service at the server, fixes the clock and shows the shared
 * window. openPage then builds the page as the root of a navigation stack and waits until the page
 * has appeared and its one groups request is done. Tests tap type-bar rows, table rows or the
 * clear button, type searches through typeAndSearch, and check the groups, the rows, the history
 * file, the recorded openings and the layout.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>
#include <optional>

#include "catalog/NewMainSearchVC.h"
#include "catalog/SearchHistoryFile.h"
#include "catalog/SearchTypeBar.h"
#include "devserver/DevServer.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/ImageCache.h"
#include "protocol/bussineDataService.h"
#include "shell/ScreenRegistry.h"
#include "tests/shell/NamedScreen.h"
#include "tests/catalog/SearchTyping.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WindowOverlays.h"
#include "tests/support/shell/StandInServerTest.h"
#include "tools/TitleBar.h"

namespace {

// Name the page gives its own history group; tests compare group names and the last group's map
// against it.
const QString kHistory = QStringLiteral("历史搜索");

// One entry of a group as the server sends it: the shown name and the link a tap on the row
// follows.
QVariantMap item(const QString &name, const QString &url) {
  return {{"itemName", name}, {"itemClickUrl", url}};
}

// One group as the server sends it; logo and logoOn are the icon URLs for the normal and chosen
// row, and empty text gives no icon.
QVariantMap group(const QString &name, const QString &logo, const QString &logoOn,
                  const QVariantList &items) {
  return {{"groupName", name}, {"groupLogo", logo}, {"groupLogo_On", logoOn}, {"items", items}};
}

// A "qm0036" answer with this result code and body.
devserver::ReplyOverride searchAnswer(const QVariantMap &body, const QString &code = QStringLiteral("0000")) {
  devserver::ReplyOverride reply;
  // The header carries the result code; any code other than the default makes the page keep no
  // groups at all.
  reply.reply = QVariantMap{{"header", QVariantMap{{"respCode", code}, {"respMsg", "msg"}}}, {"body", body}};
  return reply;
}

devserver::ReplyOverride groupsAnswer(const QVariantList &groups) {
  // Default result code, so only the groups list varies; even an empty list still leaves the page
  // its history group.
  return searchAnswer({{"groups", groups}});
}

// Values as text, JSON null told apart from empty text.
QMap<QString, QString> described(const QVariantMap &params) {
  QMap<QString, QString> out;
  for (auto it = params.cbegin(); it != params.cend(); ++it) {
    // An invalid QVariant and one holding nullptr both read as <null>, so a key sent as JSON null
    // is told apart from empty text, which toString gives for both.
    const bool null = !it->isValid() || it->typeId() == QMetaType::Nullptr;
    out.insert(it.key(), null ? QStringLiteral("<null>") : it->toString());
  }
  return out;
}

// Params the product list gets from a search: the key, pageIndex 1, pageCount 20, needType 1 and
// every other key JSON null; compare with described() of a recorded opening.
QMap<QString, QString> resultsParams(const QString &key) {
  return {{"expand", "<null>"},    {"filter", "<null>"},    {"searchKey", key},       {"moduleId", "<null>"},
          {"developId", "<null>"}, {"sortType", "<null>"},  {"pageIndex", "1"},       {"pageCount", "20"},
          {"needType", "1"},       {"speciseId", "<null>"}, {"requestType", "<null>"}};
}

QStringList rowTexts(TableView *table) {
  QStringList texts;
  // Only section 0 is read; a row whose cell comes back null is listed as a marker, so the read
  // never dereferences a null cell.
  for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
    TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0));
    texts << (cell != nullptr ? cell->textLabel()->text() : QStringLiteral("<not in sight>"));
  }
  return texts;
}

// The search page in a navigation stack against the stand-in server; the
// product list stands in and keeps the params of every opening.
class SearchPageTest : public StandInServerTest {
 protected:
  void SetUp() override {
    // The factory appends the params argument of each opening to opened and returns a NamedScreen
    // of that name, so the page's router lands on a screen whose objectName tests can check.
    ScreenRegistry::registerScreen(QStringLiteral("ProductsListVC"), [this](const QVariantMap &arguments) {
      opened.append(arguments.value(ScreenRegistry::kParamsArgument).toMap());
      return new NamedScreen(QStringLiteral("ProductsListVC"));
    });
    makeInstant();
    // A page an earlier test loaded without a server leaves its request and
    // then the network alert, which would take the taps.
    ASSERT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    QCoreApplication::processEvents();
    // processEvents first lets the alert of that finished request appear, so it is among the
    // visible alerts deleted here.
    qDeleteAll(AlertView::visibleAlerts());
    // Fixed clock, because the layout depends on the day: on this day the return button is hidden
    // and the search bar starts at x 20.
    Clock::setNow(QDateTime(QDate(2015, 9, 29), QTime(10, 0)));
    ASSERT_GT(server.start(), 0);
    // Every data-service request goes to the server's json endpoint, so the groups request is
    // answered there and can be overridden per test.
    pointAt(bussineDataService::sharedDataService(), server.baseUrl() + "mapp/json.do");
    // The image cache folder is made up front; the assertion stops the test if it cannot be.
    ASSERT_TRUE(QDir().mkpath(ImageCache::cacheDirectoryPath(ImageCache::folderName())));
    ApplicationWindow::shared().show();
  }

  void TearDown() override {
    // Undoes SetUp in reverse: window cleared, queued events run, screen factory removed, servers
    // restored, then nullopt hands the clock back to real time.
    clearWindow();
    QCoreApplication::processEvents();
    ScreenRegistry::unregisterScreen(QStringLiteral("ProductsListVC"));
    restoreServers();
    Clock::setNow(std::nullopt);
    resetWindow();
  }

  // The page as the root of a navigation stack, shown, once its groups
  // request has been answered.
  NewMainSearchVC *openPage() {
    // Cleared so the waits below count only this page's groups request.
    server.clearRequests();
    page = new NewMainSearchVC();
    navigation = new NavigationController(page);
    // Replacing the root shows the new page; the waits that follow go in order: window active,
    // page appeared, one request seen, no request still running.
    ViewController::setRootViewController(navigation);
    // Typing goes to the active window; windows of other tests may have taken that.
    ApplicationWindow::shared().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ApplicationWindow::shared()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->isAppeared(); }, kWaitMs));
    EXPECT_TRUE(server.waitForRequests(1, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    // Runs the events the reply queued, so the type bar and table have reloaded before the caller
    // reads them.
    QCoreApplication::processEvents();
    return page;
  }

  static void tapRow(TableView *table, int row) {
    // The row rect is in content coordinates; subtracting contentOffset gives the point in the
    // table's visible area. Example: row 1 of the type bar spans y 106 to 192 (20-point header,
    // 86-point rows), so with no scroll the tap lands at (45, 149).
    tapIn(table, table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0)).center() -
                     table->contentOffset());
  }
  // Row indexes of the type bar match page->groups(), so the last index is always the history
  // group.
  void chooseGroup(int index) { tapRow(page->typeBar()->tableView(), index); }
  QStringList groupNames() const {
    QStringList names;
    for (const QVariant &g : page->groups()) names << g.toMap().value("groupName").toString();
    return names;
  }

  // Replaces whatever the field held with the key and presses return; an empty key is submitted
  // too.
  void searchFor(const QString &key) { typeAndSearch(page->searchBar(), key); }
  // Back from the product list to the page.
  void returnToPage() {
    // Not animated, and then waits until the page reports it has appeared again, which is when it
    // refreshes its rows.
    navigation->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isAppeared(); }, kWaitMs));
  }

  // QPointer, so a page or stack deleted when the root is replaced reads as null instead of
  // dangling.
  QPointer<NewMainSearchVC> page;
  QPointer<NavigationController> navigation;
  // Params of each product-list opening, in order; tests clear it before a step whose openings
  // they count.
  QList<QVariantMap> opened;
};

// Each case fixes the day and screen size, opens a fresh page and checks frames, colours and tags.
// Title bar and search bar sit below a 20-point strip; type bar and table start at 64 and are h -
// 45 high. On the first day the return button is hidden and the search bar starts at x 20; on
// later days the button shows and the bar moves to x 40, keeping its width w - 40.
TEST_F(SearchPageTest, LayoutByDateAndScreen) {
  struct Case {
    QDate day;
    QSize screen;
    bool returnHidden;
    double barX;
  };
  // Worked for 375 x 667: search bar (20, 20, 335, 44) or (40, 20, 335, 44), type bar (0, 64, 90,
  // 622), table (90, 64, 285, 622), clear button width 265.
  const Case cases[] = {{QDate(2015, 9, 29), {375, 667}, true, 20},
                        {QDate(2015, 9, 30), {375, 667}, false, 40},
                        {QDate(2015, 9, 29), {320, 568}, true, 20},
                        {QDate(2016, 3, 1), {320, 568}, false, 40}};
  for (const Case &c : cases) {
    SCOPED_TRACE(
        QStringLiteral("%1 at %2").arg(c.day.toString(Qt::ISODate)).arg(c.screen.width()).toStdString());
    Clock::setNow(QDateTime(c.day, QTime(10, 0)));
    ApplicationWindow::setScreenSize(c.screen);
    const double w = c.screen.width();
    const double h = c.screen.height();
    openPage();
    View *root = page->view();
    EXPECT_EQ(root->frame().size(), QSizeF(w, h));
    EXPECT_EQ(root->backgroundColor(), QColor(Qt::black));
    EXPECT_TRUE(navigation->isNavigationBarHidden());

    TitleBar *bar = page->titleBar();
    EXPECT_EQ(bar->frame(), QRectF(0, 20, w, 44));
    EXPECT_EQ(bar->viewWithTag(TitleBar::kReturnTag)->hidden(), c.returnHidden);
    EXPECT_EQ(qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag))->text(), QString());
    EXPECT_EQ(bar->target(), page.data());

    SearchBar *search = page->searchBar();
    EXPECT_EQ(root->viewWithTag(NewMainSearchVC::kSearchBarTag), search);
    EXPECT_EQ(search->frame(), QRectF(c.barX, 20, w - 40, 44));
    EXPECT_EQ(search->placeholder(), QStringLiteral("请输入搜索关键字"));
    EXPECT_EQ(search->backgroundView(), nullptr);
    EXPECT_EQ(search->backgroundColor(), QColor(255, 127, 0));

    EXPECT_EQ(root->viewWithTag(NewMainSearchVC::kTypeBarTag), page->typeBar());
    EXPECT_EQ(page->typeBar()->frame(), QRectF(0, 64, 90, h - 45));
    TableView *types = page->typeBar()->tableView();
    EXPECT_EQ(types->tag(), SearchTypeBar::kTableTag);
    EXPECT_EQ(types->backgroundColor(), QColor(0xee, 0xee, 0xee));
    EXPECT_FALSE(types->isScrollEnabled());
    EXPECT_EQ(types->tableHeaderView()->frame().height(), 20);

    EXPECT_EQ(root->viewWithTag(NewMainSearchVC::kTableTag), page->tableView());
    EXPECT_EQ(page->tableView()->frame(), QRectF(90, 64, w - 90, h - 45));
    EXPECT_EQ(page->tableView()->tableFooterView(), page->clearFooter());
    EXPECT_EQ(page->clearFooter()->frame().size(), QSizeF(w - 90, 40));  // placed by the table
    EXPECT_EQ(page->clearFooter()->cornerRadius(), 5);
    EXPECT_EQ(page->clearButton()->frame(), QRectF(10, 5, w - 110, 30));
    EXPECT_EQ(page->clearButton()->titleForState(Button::Normal), QStringLiteral("清空搜索纪录"));

    ImageView *picture = page->noSearchHistoryImageview();
    EXPECT_EQ(root->viewWithTag(NewMainSearchVC::kNoHistoryTag), picture);
    EXPECT_FALSE(picture->image().isNull());
    // The empty-history picture is centred on the table whatever the size of its image.
    EXPECT_EQ(picture->frame().center(), page->tableView()->frame().center());
    // The fixture's first group is a server group: neither footer nor picture.
    EXPECT_TRUE(page->clearFooter()->hidden());
    EXPECT_TRUE(picture->hidden());
    // Dropping the root between cases lets the next openPage build a new page at the new screen
    // size and day.
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

// Each case sets a reply override or none, opens the page and checks the single qm0036 request,
// the group list and the rows of the first group. The history group is appended last whatever the
// server sends; when it is the only group it is the one shown, with its clear footer. A failure
// code leaves no groups, not even the history group.
TEST_F(SearchPageTest, GroupsComeFromTheServerWithTheHistoryGroupLastAndTheFirstShown) {
  SearchHistoryFile::write({QStringLiteral("旧的")});
  const QString phone = server.baseUrl() + "emallorder/choiceTreaty.do?moduleId=1004";
  const QVariantList twoGroups = {
      group("热门", "", "", {item("手机", phone), item("宽带", phone)}),
      group("分类", "", "", {item("配件", phone)}),
  };
  struct Case {
    const char *what;
    std::optional<devserver::ReplyOverride> reply;
    QStringList names;  // empty: the fixture's groups, then the history group
    QStringList rows;   // with `names` given
  };
  // Where names is empty the expected groups are read back from the page itself, since the
  // server's default list is not spelled out here.
  const Case cases[] = {
      {"stand-in server's groups", std::nullopt, {}, {}},
      {"two groups", groupsAnswer(twoGroups), {"热门", "分类", kHistory}, {"手机", "宽带"}},
      {"no groups", groupsAnswer({}), {kHistory}, {"旧的"}},
      {"groups absent", searchAnswer({}), {kHistory}, {"旧的"}},
      {"groups null", searchAnswer({{"groups", QVariant::fromValue(nullptr)}}), {kHistory}, {"旧的"}},
      {"a failure code", searchAnswer({{"groups", twoGroups}}, "2001"), {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    server.clearOverrides();
    if (c.reply) server.setOverride("qm0036", *c.reply);
    openPage();
    // The request carries "expand" alone, as JSON null.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().bizCode, "qm0036");
    QVariantMap body = server.requests().first().envelope.value("body").toMap();
    // The class marker is dropped so only payload keys are compared.
    body.remove("@class");
    EXPECT_EQ(described(body), (QMap<QString, QString>{{"expand", "<null>"}}));

    TableView *types = page->typeBar()->tableView();
    // With a failure code there are no groups, so the row and history checks below don't apply.
    if (QString(c.what) == "a failure code") {
      EXPECT_TRUE(page->groups().isEmpty());
      EXPECT_EQ(types->numberOfRowsInSection(0), 0);
      EXPECT_TRUE(rowTexts(page->tableView()).isEmpty());
      EXPECT_TRUE(page->noSearchHistoryImageview()->hidden());
      continue;
    }
    QStringList names = c.names;
    QStringList rows = c.rows;
    if (!c.reply) {
      // All groups but the last are the server's; their names, then the history name, and the
      // first group's item names become the expectation.
      const QVariantList fixture = page->groups().mid(0, page->groups().size() - 1);
      ASSERT_FALSE(fixture.isEmpty());
      names.clear();
      for (const QVariant &g : fixture) names << g.toMap().value("groupName").toString();
      names << kHistory;
      for (const QVariant &i : fixture.first().toMap().value("items").toList())
        rows << i.toMap().value("itemName").toString();
    }
    EXPECT_EQ(groupNames(), names);
    EXPECT_EQ(page->typeBar()->searchTypes(), page->groups());
    ASSERT_EQ(types->numberOfRowsInSection(0), names.size());
    EXPECT_EQ(types->indexPathForSelectedRow(), IndexPath::indexPathForRow_inSection(0, 0));
    EXPECT_EQ(page->currentIndex(), 0);
    EXPECT_EQ(rowTexts(page->tableView()), rows);
    // Only the history group is left, so it is the one shown and its footer shows for the file's
    // one entry.
    const bool historyFirst = names.size() == 1;
    EXPECT_EQ(page->clearFooter()->hidden(), !historyFirst);
    // The history file holds an entry in every case, so the empty picture stays hidden.
    EXPECT_TRUE(page->noSearchHistoryImageview()->hidden());
    const QVariantMap history = page->groups().last().toMap();
    EXPECT_EQ(history, (QVariantMap{{"groupName", kHistory},
                                    {"groupLogo", "icon_search_history_search_n"},
                                    {"groupLogo_On", "icon_search_history_search_p"}}));
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

TEST_F(SearchPageTest, GroupRowsShowNameIconsAndTheChosenRow) {
  // A 70 x 70 picture shows at 35 x 35 points; the history icons are 35
  // points square of their own.
  const QString icon = server.baseUrl() + "img/icon_phone.png";
  const QString iconOn = server.baseUrl() + "img/icon_card.png";
  // A URL the server has no file for, so that row's icon views stay without images.
  const QString missing = server.baseUrl() + "img/no_such_icon.png";
  server.setOverride("qm0036",
                     groupsAnswer({group("热门", icon, iconOn, {}), group("坏图", missing, missing, {})}));
  openPage();
  TableView *types = page->typeBar()->tableView();
  ASSERT_EQ(types->numberOfRowsInSection(0), 3);
  const auto cellAt = [&](int row) {
    return types->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(row, 0));
  };
  const auto iconOf = [&](int row, int tag) {
    return qobject_cast<ImageView *>(cellAt(row)->viewWithTag(tag));
  };
  // Icons load asynchronously; waits until row 0 has both of its images.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !iconOf(0, SearchTypeBar::kIconTag)->image().isNull() &&
               !iconOf(0, SearchTypeBar::kChosenIconTag)->image().isNull();
      },
      kWaitMs));
  // At least three image requests must have reached the server, so the failing icon has been tried
  // before the rows are checked.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.getRequests().size() >= 3; }, kWaitMs));
  QCoreApplication::processEvents();

  // Centred in the 90-point row: (90 - 35) / 2 = 27.5; the icon ends at y 50.5, above the name
  // label at y 60.
  const QRectF iconFrame(27.5, 15.5, 35, 35);
  struct Case {
    int row;
    QString name;
    bool hasIcons;
  };
  const Case cases[] = {{0, "热门", true}, {1, "坏图", false}, {2, kHistory, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    TableViewCell *cell = cellAt(c.row);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "SearchTypeCell");
    // Rows follow the 20-point table header and are 86 high: row 2 spans y 192 to 278.
    EXPECT_EQ(types->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(c.row, 0)),
              QRectF(0, 20 + 86 * c.row, 90, 86));
    auto *name = qobject_cast<Label *>(cell->viewWithTag(SearchTypeBar::kNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), c.name);
    EXPECT_EQ(name->frame(), QRectF(0, 60, 90, 20));
    EXPECT_EQ(name->font(), Font::systemFont(14));
    EXPECT_EQ(name->textColor(), QColor(0x66, 0x66, 0x66));
    EXPECT_EQ(name->textAlignment(), Qt::AlignHCenter);
    for (int tag : {SearchTypeBar::kIconTag, SearchTypeBar::kChosenIconTag}) {
      ImageView *view = iconOf(c.row, tag);
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(view->image().isNull(), !c.hasIcons) << tag;
      if (c.hasIcons) {
        EXPECT_EQ(view->frame(), iconFrame) << tag;
        EXPECT_EQ(view->image().size(), QSizeF(35, 35)) << tag;
      }
    }
  }
  // The bitmap keeps its 70 x 70 pixels while the image reports 35 x 35 points.
  EXPECT_EQ(iconOf(0, SearchTypeBar::kIconTag)->image().bitmap().size(), QSize(70, 70));

  // The chosen row shows its chosen-state icon over the hover background,
  // the others their normal icon, until another row is chosen.
  const auto chosenRows = [&] {
    QList<int> rows;
    for (int row = 0; row < 3; ++row) {
      const bool chosen = iconOf(row, SearchTypeBar::kChosenIconTag)->isVisibleTo(cellAt(row));
      // In each row exactly one of the two icons is visible.
      EXPECT_NE(chosen, iconOf(row, SearchTypeBar::kIconTag)->isVisibleTo(cellAt(row))) << row;
      if (chosen) rows << row;
    }
    return rows;
  };
  EXPECT_EQ(chosenRows(), QList<int>{0});
  // Choosing the history row moves the chosen icon there and off row 0.
  chooseGroup(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentIndex() == 2; }, kWaitMs));
  EXPECT_EQ(chosenRows(), QList<int>{2});
  EXPECT_EQ(types->indexPathForSelectedRow(), IndexPath::indexPathForRow_inSection(2, 0));
}

TEST_F(SearchPageTest, ServerGroupItemsOpenTheirLinksThroughTheRouter) {
  const QString broadband = "http://h/emallorder/choiceTreaty.do?moduleId=1010";
  server.setOverride(
      "qm0036",
      groupsAnswer(
          {group("热门", "", "", {item("iPhone 6s", "http://h/emallorder/choiceTreaty.do?moduleId=1004")}),
           group("业务分类", "", "", {item("合约机", "http://h/x"), item("宽带", broadband)})}));
  SearchHistoryFile::write({QStringLiteral("a")});
  openPage();
  // Index 2 is the history group, whose one entry shows the clear footer.
  chooseGroup(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentIndex() == 2; }, kWaitMs));
  EXPECT_FALSE(page->clearFooter()->hidden());

  // A server group's rows are its items; footer and picture go.
  chooseGroup(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentIndex() == 1; }, kWaitMs));
  EXPECT_EQ(rowTexts(page->tableView()), (QStringList{"合约机", "宽带"}));
  EXPECT_TRUE(page->clearFooter()->hidden());
  EXPECT_TRUE(page->noSearchHistoryImageview()->hidden());

  // The second item's link goes to the router; its one query parameter moduleId=1010 becomes the
  // list's params, as text.
  tapRow(page->tableView(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() != page; }, kWaitMs));
  EXPECT_EQ(navigation->topViewController()->objectName(), "ProductsListVC");
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(described(opened.first()), (QMap<QString, QString>{{"moduleId", "1010"}}));
  // The tapped row does not stay selected.
  EXPECT_FALSE(page->tableView()->indexPathForSelectedRow().has_value());
  // The history is not touched.
  EXPECT_EQ(SearchHistoryFile::read(), QStringList{"a"});
}

// Every search, repeated or empty, is put first in the history file exactly as typed, spaces kept,
// and duplicates stay; only a non-empty key opens the product list. A history row searches again
// without being recorded, and its empty entry opens nothing.
TEST_F(SearchPageTest, EverySearchIsRecordedFirstAsTypedAndOpensTheResults) {
  SearchHistoryFile::write({QStringLiteral("旧的")});
  openPage();
  // The history group has not been opened on this page yet.
  EXPECT_FALSE(page->searchHistoryList().has_value());
  struct Case {
    QString key;
    QStringList history;
    bool opens;
  };
  // Each case's history builds on the one before: newest first, duplicates kept.
  const Case cases[] = {
      {"iPhone", {"iPhone", "旧的"}, true},
      {"iPhone", {"iPhone", "iPhone", "旧的"}, true},
      {" 华为 mate ", {" 华为 mate ", "iPhone", "iPhone", "旧的"}, true},
      {"", {"", " 华为 mate ", "iPhone", "iPhone", "旧的"}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key.toStdString());
    opened.clear();
    searchFor(c.key);
    EXPECT_EQ(SearchHistoryFile::read(), c.history);
    // Searching ends editing whether or not a list opens.
    EXPECT_FALSE(page->searchBar()->isFirstResponder());
    if (!c.opens) {
      QCoreApplication::processEvents();
      EXPECT_EQ(navigation->topViewController(), page);
      EXPECT_TRUE(opened.isEmpty());
      continue;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() != page; }, kWaitMs));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(described(opened.first()), resultsParams(c.key));
    returnToPage();
  }
  // The server group still shows: the history is read when its group is chosen.
  EXPECT_EQ(page->currentIndex(), 0);
  // The last index is the history group; choosing it reads the file now.
  chooseGroup(static_cast<int>(page->groups().size()) - 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentIndex() == page->groups().size() - 1; }, kWaitMs));
  EXPECT_EQ(rowTexts(page->tableView()), (QStringList{"", " 华为 mate ", "iPhone", "iPhone", "旧的"}));
  EXPECT_FALSE(page->clearFooter()->hidden());
  EXPECT_TRUE(page->noSearchHistoryImageview()->hidden());

  // A history entry searches again and leaves the history as it is.
  opened.clear();
  // Row 1 holds the spaced key; row 0 is the empty key.
  tapRow(page->tableView(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() != page; }, kWaitMs));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(described(opened.first()), resultsParams(" 华为 mate "));
  EXPECT_EQ(SearchHistoryFile::read(), (QStringList{"", " 华为 mate ", "iPhone", "iPhone", "旧的"}));
  // The empty entry opens nothing.
  returnToPage();
  opened.clear();
  tapRow(page->tableView(), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(navigation->topViewController(), page);
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SearchPageTest, ClearingLeavesAnEmptyListAndShowsThePicture) {
  server.setOverride("qm0036", groupsAnswer({}));
  SearchHistoryFile::write({"a", "b"});
  openPage();
  EXPECT_EQ(rowTexts(page->tableView()), (QStringList{"a", "b"}));
  ASSERT_FALSE(page->clearFooter()->hidden());
  EXPECT_TRUE(page->noSearchHistoryImageview()->hidden());

  // The clear button empties the table, swaps the footer for the picture, and leaves
  // SearchHistory.xml in the documents folder holding an empty list rather than removing it.
  tap(page->clearButton());
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(page->clearFooter()->hidden());
  EXPECT_FALSE(page->noSearchHistoryImageview()->hidden());
  EXPECT_EQ(page->searchHistoryList(), QStringList());
  ASSERT_TRUE(QFile::exists(Paths::inDocuments("SearchHistory.xml")));
  EXPECT_EQ(SearchHistoryFile::read(), QStringList());
  EXPECT_EQ(page->getDocumentPath(), Paths::documentsDir());
}

TEST_F(SearchPageTest, ReturningToThePageShowsTheKeysSearchedMeanwhile) {
  server.setOverride("qm0036", groupsAnswer({group("热门", "", "", {item("手机", "http://h/x")})}));
  openPage();
  // On a server group, coming back leaves its items.
  searchFor("watch");
  ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() != page; }, kWaitMs));
  returnToPage();
  EXPECT_EQ(rowTexts(page->tableView()), QStringList{"手机"});

  // An empty history shows the picture; once a key is searched, coming back
  // shows it in place of the picture.
  QFile::remove(SearchHistoryFile::path());
  // With one server group, index 1 is the history group.
  chooseGroup(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentIndex() == 1; }, kWaitMs));
  EXPECT_FALSE(page->noSearchHistoryImageview()->hidden());
  EXPECT_TRUE(page->clearFooter()->hidden());
  EXPECT_TRUE(rowTexts(page->tableView()).isEmpty());
  searchFor("pad");
  ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() != page; }, kWaitMs));
  // Nothing changes before the page shows again.
  EXPECT_TRUE(rowTexts(page->tableView()).isEmpty());
  returnToPage();
  // The history is read again as the page reappears and now has the one key.
  EXPECT_EQ(rowTexts(page->tableView()), QStringList{"pad"});
  EXPECT_TRUE(page->noSearchHistoryImageview()->hidden());
  EXPECT_FALSE(page->clearFooter()->hidden());
}

TEST_F(SearchPageTest, TheEmptyHistoryPictureNeverLiesOverHistoryRows) {
  server.setOverride("qm0036", groupsAnswer({group("热门", "", "", {item("手机", "http://h/x")})}));
  openPage();
  chooseGroup(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentIndex() == 1; }, kWaitMs));
  ASSERT_FALSE(page->noSearchHistoryImageview()->hidden());
  // An empty key is recorded without leaving the page, so nothing refreshes.
  searchFor("");
  QCoreApplication::processEvents();
  ASSERT_EQ(navigation->topViewController(), page);
  // Choosing the group again reads the history, now holding the empty key as its one row, and the
  // picture hides.
  chooseGroup(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->tableView()->numberOfRowsInSection(0) == 1; }, kWaitMs));
  EXPECT_TRUE(page->noSearchHistoryImageview()->hidden());
  EXPECT_FALSE(page->clearFooter()->hidden());
}

// A server group named like the history group is treated as the history: the history file's
// entries show in place of its items, and both rows of the type bar carry that name.
TEST_F(SearchPageTest, AServerGroupNamedAsTheHistoryShowsTheHistory) {
  server.setOverride("qm0036", groupsAnswer({group(kHistory, "", "", {item("手机", "http://h/x")})}));
  SearchHistoryFile::write({"k1", "k2"});
  openPage();
  EXPECT_EQ(groupNames(), (QStringList{kHistory, kHistory}));
  EXPECT_EQ(rowTexts(page->tableView()), (QStringList{"k1", "k2"}));
  EXPECT_FALSE(page->clearFooter()->hidden());
  // Row 1 opens a search for k2 like any history entry.
  tapRow(page->tableView(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() != page; }, kWaitMs));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first().value("searchKey").toString(), "k2");
}

TEST_F(SearchPageTest, TheSearchBarShowsItsCancelButtonWhileEditing) {
  openPage();
  SearchBar *bar = page->searchBar();
  EXPECT_FALSE(bar->showsCancelButton());
  tap(bar->textField());
  ASSERT_TRUE(bar->isFirstResponder());
  EXPECT_TRUE(bar->showsCancelButton());
  EXPECT_EQ(bar->cancelButton()->titleColorForState(Button::Normal), QColor(Qt::white));
  EXPECT_EQ(bar->cancelButton()->titleColorForState(Button::Highlighted), QColor(Qt::white));
  QTest::keyClicks(QApplication::focusWidget(), "abc");
  // Waits for the cancel button to be fully shown before tapping it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->cancelButton()->alpha() == 1; }, kWaitMs));
  tap(bar->cancelButton());
  EXPECT_EQ(bar->text(), QString());
  EXPECT_FALSE(bar->showsCancelButton());
  EXPECT_FALSE(bar->isFirstResponder());
  // Cancelling records nothing.
  EXPECT_FALSE(SearchHistoryFile::read().has_value());
}

TEST_F(SearchPageTest, Screenshots) {
  // The stand-in server's groups and icons, with the history group chosen.
  struct Shot {
    const char *name;
    QSize screen;
    QStringList history;
    QDate day;  // from 2015-09-30 the page is pushed and shows its return button
  };
  const QStringList keys = {"iPhone 6s", "华为 Mate 8", "宽带 100M", "合约机"};
  const Shot shots[] = {{"history-375", {375, 667}, keys, QDate(2015, 9, 29)},
                        {"empty-history-375", {375, 667}, {}, QDate(2015, 9, 29)},
                        {"history-320", {320, 568}, keys, QDate(2015, 9, 29)},
                        {"empty-history-320", {320, 568}, {}, QDate(2015, 9, 29)},
                        {"pushed-375", {375, 667}, keys, QDate(2015, 9, 30)}};
  for (const Shot &shot : shots) {
    SCOPED_TRACE(shot.name);
    ApplicationWindow::setScreenSize(shot.screen);
    Clock::setNow(QDateTime(shot.day, QTime(10, 0)));
    SearchHistoryFile::write(shot.history);
    openPage();
    // The history group is the last of the groups.
    const int history = static_cast<int>(page->groups().size()) - 1;
    chooseGroup(history);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->currentIndex() == history; }, kWaitMs));
    TableView *types = page->typeBar()->tableView();
    // Waits until every visible row has both icons, so the picture is taken with them loaded.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          for (TableViewCell *cell : types->visibleCells()) {
            for (int tag : {SearchTypeBar::kIconTag, SearchTypeBar::kChosenIconTag}) {
              if (qobject_cast<ImageView *>(cell->viewWithTag(tag))->image().isNull()) return false;
            }
          }
          return true;
        },
        kWaitMs));
    runNextTurn();
    // Compares the window with the stored reference picture named after the shot.
    ASSERT_TRUE(windowMatchesReferencePicture(QStringLiteral("search-page-%1").arg(shot.name)));
    ViewController::setRootViewController(nullptr);
    QCoreApplication::processEvents();
  }
}

}  // namespace
