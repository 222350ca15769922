#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/IndexPathPrinting.h"
#include "tests/support/Screenshots.h"
#include "tools/RefreshSingleView.h"
#include "tools/RefreshTableHeaderView.h"

namespace {

// Order-like rows "order <first>" .. "order <first + count - 1>".
QVariantList refreshSingleOrders(int first, int count) {
  QVariantList rows;
  for (int i = first; i < first + count; ++i) {
    rows.append(QVariantMap{{QStringLiteral("orderCode"), QStringLiteral("order %1").arg(i)}});
  }
  return rows;
}

// What the view tells its owner, kept apart from the owner so that it
// outlives one that has gone.
struct RefreshSingleLog {
  std::vector<qint64> pagesAsked;
  // The list DataChange received each time, and its size then.
  std::vector<const QVariantList *> changedLists;
  std::vector<qsizetype> changedSizes;
  std::vector<IndexPath> selected;
  std::vector<IndexPath> accessoryTaps;
  std::vector<const void *> tablesSeen;
  std::vector<const void *> viewsSeen;
};

// Pages as the order list does: one section of all rows, or one section
// per row when `sectionPerRow`; fixed heights; plain cells showing the code.
class RefreshSingleOwner : public RefreshSingleViewDataSource, public RefreshSingleViewDelegate {
 public:
  explicit RefreshSingleOwner(RefreshSingleLog &log) : log(log) {}

  qint64 numberOfSectionsInRefreshSingleView(RefreshSingleView &view) override {
    log.viewsSeen.push_back(&view);
    return sectionPerRow ? rows.size() : 1;
  }
  qint64 refreshSingleView_numberOfRowsInSection(RefreshSingleView &view, qint64 /*section*/) override {
    log.viewsSeen.push_back(&view);
    return sectionPerRow ? 1 : rows.size();
  }
  double refreshSingleView_heightForRowAtIndexPath(RefreshSingleView &view, const IndexPath &) override {
    log.viewsSeen.push_back(&view);
    return rowHeight;
  }
  double refreshSingleView_heightForHeaderInSection(RefreshSingleView &view, qint64) override {
    log.viewsSeen.push_back(&view);
    return headerHeight;
  }
  double refreshSingleView_heightForFooterInSection(RefreshSingleView &view, qint64) override {
    log.viewsSeen.push_back(&view);
    return footerHeight;
  }
  TableViewCell *refreshSingleView_cellForRowAtIndexPath(TableView &table,
                                                         const IndexPath &indexPath) override {
    log.tablesSeen.push_back(&table);
    TableViewCell *cell = table.dequeueReusableCellWithIdentifier(QStringLiteral("order"));
    if (cell == nullptr) cell = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("order"));
    cell->setAccessoryType(TableViewCellAccessoryType::DetailDisclosureButton);
    const int index = sectionPerRow ? indexPath.section() : indexPath.row();
    cell->textLabel()->setText(rows.value(index).toMap().value("orderCode").toString());
    return cell;
  }
  View *refreshSingleView_viewForHeaderInSection(TableView &table, qint64 section) override {
    log.tablesSeen.push_back(&table);
    if (headerHeight <= 0) return nullptr;
    auto *header = new Label();
    header->setText(QStringLiteral("header %1").arg(section));
    return header;
  }
  View *refreshSingleView_viewForFooterInSection(TableView &table, qint64 section) override {
    log.tablesSeen.push_back(&table);
    if (footerHeight <= 0) return nullptr;
    auto *footer = new Label();
    footer->setText(QStringLiteral("footer %1").arg(section));
    return footer;
  }
  void refreshSingleView_didSelectRowAtIndexPath(TableView &table, const IndexPath &indexPath) override {
    log.tablesSeen.push_back(&table);
    log.selected.push_back(indexPath);
  }
  void refreshSingleView_accessoryButtonTappedForRowWithIndexPath(TableView &table,
                                                                  const IndexPath &indexPath) override {
    log.tablesSeen.push_back(&table);
    log.accessoryTaps.push_back(indexPath);
  }
  void DataChange(const QVariantList &list) override {
    rows = list;
    log.changedLists.push_back(&list);
    log.changedSizes.push_back(list.size());
  }
  void refreshLoadData(qint64 page) override { log.pagesAsked.push_back(page); }

  RefreshSingleLog &log;
  QVariantList rows;
  bool sectionPerRow = false;
  double rowHeight = 30;
  double headerHeight = 0;
  double footerHeight = 0;
};

// Rows of one section, of a height when given; nothing else.
class RefreshSingleRowsOnly : public RefreshSingleViewDataSource {
 public:
  RefreshSingleRowsOnly(qint64 rows, std::optional<double> height) : rows_(rows), height_(height) {}
  qint64 numberOfSectionsInRefreshSingleView(RefreshSingleView &) override { return 1; }
  qint64 refreshSingleView_numberOfRowsInSection(RefreshSingleView &, qint64) override { return rows_; }
  double refreshSingleView_heightForRowAtIndexPath(RefreshSingleView &view,
                                                   const IndexPath &indexPath) override {
    return height_ ? *height_
                   : RefreshSingleViewDataSource::refreshSingleView_heightForRowAtIndexPath(view, indexPath);
  }

 private:
  qint64 rows_;
  std::optional<double> height_;
};

// Answers nothing at all.
class RefreshSingleSilentOwner : public RefreshSingleViewDataSource, public RefreshSingleViewDelegate {};

// A list 100 points high, paging five rows at a time, on the shown appWindow.
class RefreshSingleViewTest : public ::testing::Test, public FingerOnWindow {
 protected:
  void SetUp() override {
    View::setAnimationsInstant(true);
    ApplicationWindow::setScreenSize({320, 568});
    appWindow.setContent(new View());
    appWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&appWindow));
    ASSERT_TRUE(QTest::qWaitFor([&] { return appWindow.size() == QSize(320, 568); }));
    makeView(QRectF(0, 0, 320, 100));
  }
  void TearDown() override {
    appWindow.setContent(nullptr);
    ApplicationWindow::setScreenSize({375, 667});
    View::setAnimationsInstant(false);
  }
  QWindow *window() override { return appWindow.windowHandle(); }

  void makeView(const QRectF &frame) {
    delete view.data();
    // The view it replaces may have been asked already (it lays out at once
    // on a window shown before): the log's views and tables are the new one's.
    log.viewsSeen.clear();
    log.tablesSeen.clear();
    view = new RefreshSingleView(frame, appWindow.content());
    view->setLoadIndex(5);
    view->setDataSource(owner.get());
    view->setDelegate(owner.get());
    view->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
  }

  RefreshTableHeaderView *footer() const {
    return qobject_cast<RefreshTableHeaderView *>(view->contentTable()->tableFooterView());
  }
  static Label *footerLabel(RefreshTableHeaderView *footer) {
    return qobject_cast<Label *>(footer->viewWithTag(RefreshTableHeaderView::kLabelTag));
  }

  // A finger at the end of the list pulls it `points` further up and lets
  // go. Past the end the content follows at half the distance.
  void pullUpPastTheEnd(int points) {
    TableView *table = view->contentTable();
    table->setContentOffset(QPointF(0, std::max(0.0, table->maximumContentOffset().y())));
    const QPoint from = table->mapTo(&appWindow, QPoint(160, 90));
    slowDrag(from, from - QPoint(0, points));
    QCoreApplication::processEvents();
  }

  ApplicationWindow &appWindow = ApplicationWindow::shared();
  RefreshSingleLog log;
  std::unique_ptr<RefreshSingleOwner> owner = std::make_unique<RefreshSingleOwner>(log);
  QPointer<RefreshSingleView> view;
};

TEST_F(RefreshSingleViewTest, StartsEmptyWithItsTableFillingTheView) {
  TableView *table = view->contentTable();
  EXPECT_EQ(table->parentWidget(), view.data());
  EXPECT_EQ(table->frame(), QRectF(0, 0, 320, 100));
  EXPECT_EQ(table->style(), TableViewStyle::Plain);
  EXPECT_EQ(table->separatorStyle(), TableViewSeparatorStyle::None);
  EXPECT_EQ(table->backgroundColor().alpha(), 0);
  EXPECT_TRUE(table->isScrollEnabled());
  EXPECT_EQ(view->pageNumLoad(), 0);
  EXPECT_TRUE(view->dataArray().isEmpty());
  EXPECT_EQ(table->tableFooterView(), nullptr);

  RefreshSingleView fresh(QRectF(0, 0, 200, 50));
  EXPECT_EQ(fresh.loadIndex(), 0);
  EXPECT_EQ(fresh.pageNumLoad(), 0);
}

// The strip stays only after a page of at least the page size; an empty or
// missing page adds nothing and does not move the page number.
TEST_F(RefreshSingleViewTest, PagesAccumulateAndTheFooterFollowsTheLastPage) {
  struct Case {
    const char *name;
    std::vector<QVariant> pages;
    bool footer;
    qint64 pageNumLoad;
    qsizetype rows;
  };
  const QVariant five = refreshSingleOrders(0, 5);
  const QVariant four = refreshSingleOrders(0, 4);
  const QVariant six = refreshSingleOrders(0, 6);
  const QVariant empty = QVariantList();
  const Case cases[] = {
      {"a full page", {five}, true, 1, 5},
      {"a short page", {four}, false, 1, 4},
      {"a longer page", {six}, true, 1, 6},
      {"full then short", {five, four}, false, 2, 9},
      {"two full then empty", {five, five, empty}, false, 2, 10},
      {"short then full", {four, five}, true, 2, 9},
      {"nothing", {QVariant()}, false, 0, 0},
      {"JSON null", {QVariant::fromValue(nullptr)}, false, 0, 0},
      {"not a list", {QVariant(QStringLiteral("orders"))}, false, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view->resetViewDataStream();
    for (const QVariant &page : c.pages) view->reloadViewData(page);
    EXPECT_EQ(view->pageNumLoad(), c.pageNumLoad);
    EXPECT_EQ(view->dataArray().size(), c.rows);
    EXPECT_EQ(view->moreDataArray(),
              c.pages.back().typeId() == QMetaType::QVariantList ? c.pages.back().toList() : QVariantList());
    EXPECT_EQ(view->contentTable()->numberOfRowsInSection(0), c.rows);
    ASSERT_EQ(footer() != nullptr, c.footer);
    if (c.footer) {
      EXPECT_EQ(footer()->frame().size(), QSizeF(320, 40));
      EXPECT_EQ(footerLabel(footer())->text(), QStringLiteral("上拉加载更多"));
      EXPECT_FALSE(footer()->activityView()->isAnimating());
      // Under the last row.
      EXPECT_EQ(footer()->frame().top(), 30.0 * c.rows);
    }
  }
}

TEST_F(RefreshSingleViewTest, DataChangeAlwaysGetsTheViewsOwnGrowingList) {
  view->reloadViewData(refreshSingleOrders(0, 5));
  view->reloadViewData(refreshSingleOrders(5, 5));
  view->reloadViewData(QVariantList());
  const std::vector<const QVariantList *> same(3, &view->dataArray());
  EXPECT_EQ(log.changedLists, same);
  EXPECT_EQ(log.changedSizes, (std::vector<qsizetype>{5, 10, 10}));
  EXPECT_EQ(view->dataArray(), refreshSingleOrders(0, 10));
}

// Letting go more than 10 points past the end asks for the next page, once
// while that request is out.
TEST_F(RefreshSingleViewTest, ADragPastTheEndAsksForTheNextPageOnce) {
  struct Case {
    const char *name;
    int fingerPoints;  // the content follows at half of it
    std::vector<qint64> asked;
  };
  const Case cases[] = {
      {"exactly 10 points past", 20, {}},
      {"10.5 points past", 21, {1}},
      {"far past", 80, {1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    log.pagesAsked.clear();
    view->resetViewDataStream();
    view->reloadViewData(refreshSingleOrders(0, 5));
    ASSERT_NE(footer(), nullptr);
    pullUpPastTheEnd(c.fingerPoints);
    EXPECT_EQ(log.pagesAsked, c.asked);
    const bool loading = !c.asked.empty();
    EXPECT_EQ(footer()->activityView()->isAnimating(), loading);
    EXPECT_EQ(footerLabel(footer())->text(),
              loading ? QStringLiteral("加载中") : QStringLiteral("上拉加载更多"));
    // While the request is out another drag asks nothing.
    if (loading) {
      pullUpPastTheEnd(80);
      EXPECT_EQ(log.pagesAsked, c.asked);
    }
  }
}

// Which drags ask for a page, after the pages so far.
TEST_F(RefreshSingleViewTest, WhetherADragAsksDependsOnTheRowsAndTheLastPage) {
  struct Case {
    const char *name;
    std::vector<int> pageSizes;  // 0: an empty page
    std::vector<qint64> asked;
  };
  const Case cases[] = {
      {"fewer rows than a page", {4}, {}},
      {"one full page", {5}, {1}},
      {"two full pages", {5, 5}, {2}},
      {"a short page after a full one, without a spinner", {5, 3}, {2}},
      {"an empty page after two full ones", {5, 5, 0}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    log.pagesAsked.clear();
    view->resetViewDataStream();
    int first = 0;
    for (const int size : c.pageSizes) {
      view->reloadViewData(refreshSingleOrders(first, size));
      first += size;
    }
    pullUpPastTheEnd(80);
    EXPECT_EQ(log.pagesAsked, c.asked);
  }
}

TEST_F(RefreshSingleViewTest, EachPageMovesTheRequestedPageOnAndAResetStartsAgain) {
  view->reloadViewData(refreshSingleOrders(0, 5));
  pullUpPastTheEnd(40);
  view->reloadViewData(refreshSingleOrders(5, 5));
  pullUpPastTheEnd(40);
  view->reloadViewData(QVariantList());  // the end: the rows stay, nothing more is asked
  pullUpPastTheEnd(40);
  EXPECT_EQ(log.pagesAsked, (std::vector<qint64>{1, 2}));
  EXPECT_EQ(view->dataArray(), refreshSingleOrders(0, 10));
  EXPECT_EQ(footer(), nullptr);

  // A new search: nothing is redrawn or told until its first page.
  const size_t changes = log.changedLists.size();
  view->resetViewDataStream();
  EXPECT_EQ(view->pageNumLoad(), 0);
  EXPECT_TRUE(view->dataArray().isEmpty());
  EXPECT_EQ(log.changedLists.size(), changes);
  EXPECT_EQ(view->contentTable()->numberOfRowsInSection(0), 10);
  pullUpPastTheEnd(40);
  EXPECT_EQ(log.pagesAsked.size(), 2u);

  view->reloadViewData(refreshSingleOrders(20, 5));
  EXPECT_EQ(view->dataArray(), refreshSingleOrders(20, 5));
  EXPECT_EQ(view->pageNumLoad(), 1);
  pullUpPastTheEnd(40);
  EXPECT_EQ(log.pagesAsked, (std::vector<qint64>{1, 2, 1}));
}

// The owner's own page counter is where paging goes on from.
TEST_F(RefreshSingleViewTest, PagingGoesOnFromThePageNumberSet) {
  view->setPageNumLoad(3);
  view->reloadViewData(refreshSingleOrders(0, 5));
  EXPECT_EQ(view->pageNumLoad(), 4);
  pullUpPastTheEnd(40);
  EXPECT_EQ(log.pagesAsked, std::vector<qint64>{4});
}

// Sections, rows, heights, cells and section views come from the owner;
// taps go back to it with the inner table.
TEST_F(RefreshSingleViewTest, TheTableIsTheOwners) {
  makeView(QRectF(0, 0, 320, 400));
  owner->sectionPerRow = true;
  owner->headerHeight = 20;
  owner->footerHeight = 7;
  view->reloadViewData(refreshSingleOrders(0, 3));
  TableView *table = view->contentTable();
  ASSERT_EQ(table->numberOfSections(), 3);
  EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 2)),
            QRectF(0, 2 * 57 + 20, 320, 30));
  TableViewCell *cell = table->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 1));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("order 1"));
  // Each section's header and footer views in place, as high as answered.
  std::map<QString, QRectF> sectionViews;
  for (Label *label : table->contentView()->findChildren<Label *>(Qt::FindDirectChildrenOnly)) {
    if (label->isVisible()) sectionViews[label->text()] = label->frame();
  }
  EXPECT_EQ(sectionViews["header 2"], QRectF(0, 114, 320, 20));
  EXPECT_EQ(sectionViews["footer 2"], QRectF(0, 164, 320, 7));
  EXPECT_EQ(sectionViews["footer 0"], QRectF(0, 50, 320, 7));
  // Data-source calls get the view, delegate calls the inner table.
  EXPECT_EQ(std::set<const void *>(log.viewsSeen.begin(), log.viewsSeen.end()),
            std::set<const void *>{view.data()});
  EXPECT_EQ(std::set<const void *>(log.tablesSeen.begin(), log.tablesSeen.end()),
            std::set<const void *>{table});

  const QRectF row = table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(0, 1));
  tapIn(table->contentView(), QPointF(60, row.center().y()));
  EXPECT_EQ(log.selected, std::vector<IndexPath>{IndexPath::indexPathForRow_inSection(0, 1)});
  tapIn(cell, cell->accessoryRect().center());
  EXPECT_EQ(log.accessoryTaps, std::vector<IndexPath>{IndexPath::indexPathForRow_inSection(0, 1)});
  EXPECT_EQ(log.selected.size(), 1u);
}

TEST_F(RefreshSingleViewTest, UnansweredQuestionsGetTheDefaults) {
  RefreshSingleSilentOwner silent;
  view->setDataSource(&silent);
  view->setDelegate(&silent);
  view->reloadViewData(refreshSingleOrders(0, 5));
  EXPECT_EQ(view->contentTable()->numberOfSections(), 0);

  // Rows but no heights: rows of height 0; no cells, and nothing breaks.
  RefreshSingleRowsOnly rowsOnly(5, std::nullopt);
  view->setDataSource(&rowsOnly);
  view->reloadViewData(refreshSingleOrders(5, 5));
  TableView *table = view->contentTable();
  ASSERT_EQ(table->numberOfRowsInSection(0), 5);
  EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(4, 0)).height(), 0);
  EXPECT_TRUE(table->visibleCells().isEmpty());
  EXPECT_EQ(footer()->frame().top(), 0);
}

// An owner that has gone is never called: the view carries on alone.
TEST_F(RefreshSingleViewTest, AnOwnerThatHasGoneIsNeverCalled) {
  view->reloadViewData(refreshSingleOrders(0, 5));
  const size_t changes = log.changedLists.size();
  owner.reset();
  view->reloadViewData(refreshSingleOrders(5, 5));
  EXPECT_EQ(view->dataArray().size(), 10);
  EXPECT_EQ(view->contentTable()->numberOfSections(), 0);
  EXPECT_EQ(view->pageNumLoad(), 2);

  // A live data source keeps the list long enough to pull; the gone
  // delegate is asked for neither cells nor the next page.
  RefreshSingleRowsOnly rows(10, 30);
  view->setDataSource(&rows);
  view->reloadViewData(refreshSingleOrders(10, 5));
  ASSERT_EQ(view->contentTable()->numberOfRowsInSection(0), 10);
  log.tablesSeen.clear();
  pullUpPastTheEnd(80);
  EXPECT_EQ(log.changedLists.size(), changes);
  EXPECT_TRUE(log.pagesAsked.empty());
  EXPECT_TRUE(log.tablesSeen.empty());
  // The view went on as if the request were out: the spinner turns.
  EXPECT_TRUE(footer()->activityView()->isAnimating());
}

// Stopped, the strip hides whole; started, it shows again, busy.
TEST_F(RefreshSingleViewTest, TheFooterStopsHiddenAndStartsShown) {
  view->reloadViewData(refreshSingleOrders(0, 5));
  RefreshTableHeaderView *strip = footer();
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->isVisible());
  strip->stopRefresh();
  EXPECT_FALSE(strip->activityView()->isAnimating());
  EXPECT_FALSE(strip->isVisible());
  strip->startRefresh();
  EXPECT_TRUE(strip->isVisible());
  EXPECT_TRUE(strip->activityView()->isAnimating());
  EXPECT_TRUE(strip->activityView()->isVisible());
  EXPECT_EQ(footerLabel(strip)->text(), QStringLiteral("加载中"));
}

// The strip's spinner and line sit around the middle of every width.
TEST_F(RefreshSingleViewTest, TheFooterLaysOutOnEveryScreenWidth) {
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return appWindow.size() == screen; }));
    const double w = screen.width();
    makeView(QRectF(0, 0, w, 250));
    view->reloadViewData(refreshSingleOrders(0, 6));
    RefreshTableHeaderView *strip = footer();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->frame(), QRectF(0, 180, w, 40));
    EXPECT_EQ(strip->activityView()->frame(), QRectF((w - 100) / 2, 8, 20, 20));
    EXPECT_EQ(strip->activityView()->activityIndicatorViewStyle(), ActivityIndicatorView::Style::Gray);
    Label *label = footerLabel(strip);
    EXPECT_EQ(label->frame(), QRectF((w - 100) / 2 + 24, 6, 150, 25));
    EXPECT_EQ(label->textColor(), QColor(0x75, 0x75, 0x76));
    EXPECT_EQ(label->font(), Font::systemFont(14));
    EXPECT_EQ(label->textAlignment(), Qt::AlignLeft);
    EXPECT_EQ(label->text(), QStringLiteral("上拉加载更多"));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("refresh_single_view_%1").arg(screen.width())));
  }
}

}  // namespace
