/*
 * Checks a table view's row layout, cell reuse, scrolling, selection, reloading and cell styles by
 * driving it as a user or a screen would. Two small helpers feed the table under test: TableRows
 * supplies rows and logs which index paths it was asked for and how many cells it built, and
 * TableRecorder supplies heights and section views and records selections, accessory taps and
 * scroll callbacks. The TableViewTest fixture makes scroll animations instant for each test,
 * builds a 320 x 480 table in a shown window, and sends presses, drags and wheel notches through
 * FingerOnWindow. Styles serves as both data source and delegate for a two-section table whose
 * drawing is compared with a reference picture at three phone widths.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QPointer>
#include <QTest>
#include <cmath>
#include <functional>
#include <ostream>

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/IndexPathPrinting.h"
#include "tests/support/Screenshots.h"

namespace {

// Takes the section first and the row second, the reverse of the IndexPath factory's argument
// order, so call sites read like the "section-row" texts.
IndexPath rowAt(int section, int row) { return IndexPath::indexPathForRow_inSection(row, section); }

// Lets a reused cell find the extra label that was added when it was built, without keeping a
// pointer to it.
constexpr int kRowLabelTag = 7;

// Rows "section-row" (or a text set per row), in cells of one identifier
// that carry a tagged label of the screen's own; counts the cells it makes.
class TableRows : public TableViewDataSource {
 public:
  // counts[i] is the number of rows in section i, and the size of counts is the section count.
  explicit TableRows(std::vector<int> counts) : counts(std::move(counts)) {}

  int numberOfSectionsInTableView(TableView &) override { return static_cast<int>(counts.size()); }
  int tableView_numberOfRowsInSection(TableView &, int section) override {
    return counts[static_cast<size_t>(section)];
  }
  // Logs every request in asked. The extra label and the increment of made happen only when
  // dequeuing finds no spare cell, so made counts cells built rather than cells handed out. Both
  // labels and the accessory are set on every call, so a reused cell never keeps its previous
  // row's contents.
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override {
    asked.append(indexPath);
    TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(QStringLiteral("row"));
    if (cell == nullptr) {
      cell = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("row"));
      auto *own = new Label(QRectF(200, 0, 100, 20));
      own->setTag(kRowLabelTag);
      cell->contentView()->addSubview(own);
      ++made;
    }
    cell->textLabel()->setText(textFor(indexPath));
    static_cast<Label *>(cell->viewWithTag(kRowLabelTag))
        ->setText(QStringLiteral("own %1").arg(indexPath.row()));
    // The accessory is set on every call, so a reused cell that showed the detail button loses it
    // on an ordinary row.
    cell->setAccessoryType(indexPath == detailButtonRow ? TableViewCellAccessoryType::DetailDisclosureButton
                                                        : TableViewCellAccessoryType::None);
    return cell;
  }

  // A renamed entry takes priority over the default text, so rowAt(0, 1) renamed to "renamed"
  // shows that text and every other row shows, for example, "0-1".
  QString textFor(const IndexPath &indexPath) const {
    return renamed.value(indexPath, QStringLiteral("%1-%2").arg(indexPath.section()).arg(indexPath.row()));
  }

  std::vector<int> counts;
  QMap<IndexPath, QString> renamed;
  // An index path of (-1, -1) matches no real row, so no cell gets the detail button until a test
  // names a row.
  IndexPath detailButtonRow = rowAt(-1, -1);
  // The number of cells built, incremented only when dequeuing returns null.
  int made = 0;
  // Every index path requested, in order. Tests clear it before a reload to see exactly which rows
  // the reload asked for.
  QList<IndexPath> asked;
};

// Heights and section views as set; writes down selections and scrolling.
class TableRecorder : public TableViewDelegate {
 public:
  // Without a rowHeight function the base delegate decides the height, and the first test expects
  // that default to give 44 points per row (1000 rows give a content height of 44000).
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override {
    if (rowHeight) return rowHeight(indexPath);
    return TableViewDelegate::tableView_heightForRowAtIndexPath(tableView, indexPath);
  }
  // Sections missing from headerHeights fall back to the base delegate's height. The footer lookup
  // below works the same way.
  double tableView_heightForHeaderInSection(TableView &tableView, int section) override {
    return headerHeights.value(section,
                               TableViewDelegate::tableView_heightForHeaderInSection(tableView, section));
  }
  double tableView_heightForFooterInSection(TableView &tableView, int section) override {
    return footerHeights.value(section,
                               TableViewDelegate::tableView_heightForFooterInSection(tableView, section));
  }
  // QMap::value returns nullptr for a section with no entry, so such sections get no view.
  View *tableView_viewForHeaderInSection(TableView &, int section) override { return headers.value(section); }
  View *tableView_viewForFooterInSection(TableView &, int section) override { return footers.value(section); }
  void tableView_didSelectRowAtIndexPath(TableView &, const IndexPath &indexPath) override {
    selected.append(indexPath);
  }
  void tableView_accessoryButtonTappedForRowWithIndexPath(TableView &, const IndexPath &indexPath) override {
    accessoryTaps.append(indexPath);
  }
  // Incremented on every scroll callback, whether the scroll came from a finger, the wheel or
  // setContentOffset.
  void scrollViewDidScroll(ScrollView &) override { ++scrolls; }

  std::function<double(const IndexPath &)> rowHeight;
  QMap<int, double> headerHeights;
  QMap<int, double> footerHeights;
  QMap<int, View *> headers;
  QMap<int, View *> footers;
  QList<IndexPath> selected;
  QList<IndexPath> accessoryTaps;
  int scrolls = 0;
};

// A plain table filling a shown 320 x 480 window, driven through the window
// as a finger would.
class TableViewTest : public ::testing::Test, protected FingerOnWindow {
 protected:
  // The instant-animation switch is static and shared across tests, so SetUp turns it on and
  // TearDown turns it back off for the tests that follow.
  void SetUp() override { ScrollView::setAnimationsInstant(true); }
  void TearDown() override { ScrollView::setAnimationsInstant(false); }

  // The ASSERT_TRUE inside this void helper returns only from the helper, so the calling test goes
  // on even if the window never appeared.
  void show(TableRows &rows, TableViewStyle style = TableViewStyle::Plain) {
    table = new TableView(QRectF(0, 0, 320, 480), style, &root);
    table->setDataSource(&rows);
    table->setDelegate(&delegate);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  }

  QWindow *window() override { return root.windowHandle(); }
  // Where the middle of a row is in the window now.
  QPoint middleOf(const IndexPath &indexPath) {
    // The row's rectangle is in content coordinates, so subtracting the offset gives view
    // coordinates. For example, row 2 at offset 0 spans 88 to 132, so its middle is at y 110 in
    // the view before mapping to the window.
    const QPointF inView = table->rectForRowAtIndexPath(indexPath).center() - table->contentOffset();
    return table->mapTo(&root, inView.toPoint());
  }
  // Sends the notches to the table itself, rather than to whatever lies under a point in the
  // window.
  void wheelDown(int notches) { FingerOnWindow::wheelDown(table, notches); }
  // Counts only cells that are direct children of the content view, whether in sight or waiting to
  // be reused.
  int cellChildren() {
    return static_cast<int>(
        table->contentView()->findChildren<TableViewCell *>(Qt::FindDirectChildrenOnly).size());
  }

  TableRecorder delegate;  // outlives the views
  // The window that every table under test is placed in.
  View root{QRectF(0, 0, 320, 480)};
  TableView *table = nullptr;
};

TEST_F(TableViewTest, AThousandRowsScrolledToTheEndAndBackReuseAFewCells) {
  TableRows rows({1000});
  show(rows);
  // Eleven rows of 44 points fit in 480; at most twelve show at once.
  const int rowsThatFit = 11;
  // 1000 rows of 44 points give 44000 points of content height.
  EXPECT_EQ(table->contentSize(), QSizeF(320, 44000));
  // Right after showing, at most twelve cells may have been built.
  EXPECT_LE(rows.made, rowsThatFit + 1);

  // Down by finger, wheel and code; back up by code in uneven steps.
  slowDrag(QPoint(160, 400), QPoint(160, 100));
  // A slow drag of 300 points, from y 400 to y 100, moves the offset by exactly those 300 points.
  EXPECT_EQ(table->contentOffset(), QPointF(0, 300));
  wheelDown(5);
  // Five notches add another 300 points, which is 60 points per notch.
  EXPECT_EQ(table->contentOffset(), QPointF(0, 600));
  // Steps of 250 stop at 43350, so the last offset, 43520 (44000 - 480), is set separately. That
  // is the furthest the content can scroll.
  for (double y = 600; y <= 43520; y += 250) table->setContentOffset(QPointF(0, y));
  table->setContentOffset(QPointF(0, 43520));
  EXPECT_EQ(table->indexPathsForVisibleRows().last(), rowAt(0, 999));
  // Steps of 317 end at 91, so the offset is set back to 0 afterwards.
  for (double y = 43520; y >= 0; y -= 317) table->setContentOffset(QPointF(0, y));
  table->setContentOffset(QPointF(0, 0));
  // Deletes any object waiting on deleteLater, so the child count below only sees cells that still
  // exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // The whole run across 1000 rows may build no more than 15 cells, so rows must have been served
  // by reusing cells.
  EXPECT_LE(rows.made, rowsThatFit + 4);
  // At most 20 cell children: 11 rows in sight, one partly shown row, and a pool of up to eight.
  EXPECT_LE(cellChildren(), rowsThatFit + 1 + 4 + 4) << "visible cells and a small pool";
  // The code-driven steps alone make well over a hundred offset changes.
  EXPECT_GT(delegate.scrolls, 100) << "the table's delegate hears the scrolling";

  // The cells in sight show their own rows, refilled: the screen's tagged
  // label is still the one it added, with the new row's text.
  const QList<IndexPath> shown = table->indexPathsForVisibleRows();
  // At offset 0, 480 / 44 is about 10.9, so rows 0 to 10 make the 11 rows in sight.
  ASSERT_EQ(shown.size(), rowsThatFit);
  for (int row = 0; row < rowsThatFit; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(shown[row], rowAt(0, row));
    TableViewCell *cell = table->cellForRowAtIndexPath(rowAt(0, row));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isVisible());
    EXPECT_EQ(cell->frame(), QRectF(0, 44 * row, 320, 44));
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("0-%1").arg(row));
    // Exactly two labels shows that reuse did not add a second copy of the tagged label.
    EXPECT_EQ(cell->contentView()->findChildren<Label *>().size(), 2) << "text label and the screen's own";
    EXPECT_EQ(static_cast<Label *>(cell->viewWithTag(kRowLabelTag))->text(),
              QStringLiteral("own %1").arg(row));
    EXPECT_EQ(table->indexPathForCell(cell), rowAt(0, row));
  }
  // Row 500 is far out of sight, so it has no cell.
  EXPECT_EQ(table->cellForRowAtIndexPath(rowAt(0, 500)), nullptr);
}

// Row heights, section view heights and the table header and footer all stack in one column of
// content; the test then checks positions, hit testing, and what a reload does to section views.
TEST_F(TableViewTest, SectionsHeadersFootersAndRowsLieWhereTheirHeightsSay) {
  TableRows rows({3, 2, 0});
  // Section 0's rows grow by 10 points each (40, 50, 60), and every other row is 44 points tall.
  delegate.rowHeight = [](const IndexPath &path) {
    return path.section() == 0 ? 40.0 + 10 * path.row() : 44.0;
  };
  delegate.headerHeights = {{0, 30}, {2, 25}};
  delegate.footerHeights = {{0, 20}, {2, 15}};
  auto *header0 = new TableViewHeaderFooterView(QStringLiteral("header"));
  header0->textLabel()->setText(QStringLiteral("First"));
  auto *footer0 = new View();
  auto *header2 = new View();
  auto *footer2 = new View();
  delegate.headers = {{0, header0}, {2, header2}};
  delegate.footers = {{0, footer0}, {2, footer2}};
  show(rows);
  // The table header and footer are set after the table is shown, and the frames expected below
  // include them.
  table->setTableHeaderView(new View(QRectF(0, 0, 100, 50)));
  table->setTableFooterView(new View(QRectF(0, 0, 100, 60)));

  // Table header 0-50; section 0: header 50-80, rows of 40, 50, 60 from 80,
  // footer 230-250; section 1: rows of 44 from 250; section 2: header
  // 338-363, footer 363-378; table footer 378-438.
  EXPECT_EQ(table->contentSize(), QSizeF(320, 438));
  // The header view was created 100 points wide and is expected to be stretched to the table's
  // width of 320.
  EXPECT_EQ(table->tableHeaderView()->frame(), QRectF(0, 0, 320, 50));
  EXPECT_EQ(table->tableFooterView()->frame(), QRectF(0, 378, 320, 60));
  EXPECT_EQ(header0->frame(), QRectF(0, 50, 320, 30));
  EXPECT_EQ(footer0->frame(), QRectF(0, 230, 320, 20));
  EXPECT_EQ(header2->frame(), QRectF(0, 338, 320, 25));
  EXPECT_EQ(footer2->frame(), QRectF(0, 363, 320, 15));
  EXPECT_EQ(table->numberOfSections(), 3);
  EXPECT_EQ(table->numberOfRowsInSection(1), 2);
  EXPECT_EQ(table->numberOfRowsInSection(2), 0);
  // Asking for a section that does not exist gives 0 rows.
  EXPECT_EQ(table->numberOfRowsInSection(7), 0);

  struct Case {
    double y;
    std::optional<IndexPath> row;
  };
  // Rows count as half-open ranges: 119.5 still falls in row 0 (80 to 120) and 120 starts row 1.
  // Points over headers or footers, at 400 in the table footer, or above the content at -5, hit no
  // row.
  const Case cases[] = {
      {10, std::nullopt},  // table header
      {60, std::nullopt},  // section header
      {80, rowAt(0, 0)},      {119.5, rowAt(0, 0)},   {120, rowAt(0, 1)},
      {229, rowAt(0, 2)},     {240, std::nullopt},  // section footer
      {250, rowAt(1, 0)},     {337, rowAt(1, 1)},     {350, std::nullopt},
      {400, std::nullopt}, {-5, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(table->indexPathForRowAtPoint(QPointF(100, c.y)), c.row);
    if (c.row) {
      // Checks that hit testing and the row's rectangle agree for every point that does hit a row.
      EXPECT_TRUE(table->rectForRowAtIndexPath(*c.row).contains(QPointF(100, c.y)));
    }
  }
  EXPECT_EQ(table->rectForRowAtIndexPath(rowAt(0, 1)), QRectF(0, 120, 320, 50));
  EXPECT_EQ(table->rectForRowAtIndexPath(rowAt(1, 1)), QRectF(0, 294, 320, 44));
  // Section 2 has no rows, so asking for its row 0 gives an empty rectangle.
  EXPECT_EQ(table->rectForRowAtIndexPath(rowAt(2, 0)), QRectF());
  for (const IndexPath &path : table->indexPathsForVisibleRows()) {
    EXPECT_EQ(table->cellForRowAtIndexPath(path)->frame(), table->rectForRowAtIndexPath(path));
  }
  // All five rows fit in the 438 points of content, so every row has a visible cell.
  EXPECT_EQ(table->visibleCells().size(), 5);

  // The delegate keeps the first header and drops the rest on a reload.
  QPointer<View> dropped(header2);
  delegate.headers.remove(2);
  table->reloadData();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dropped.isNull());
  // The header that is still supplied keeps its place after the reload.
  EXPECT_EQ(header0->frame(), QRectF(0, 50, 320, 30));
}

TEST_F(TableViewTest, PlainHeaderStaysAtTheTopUntilTheNextSectionPushesIt) {
  // Each section is a 30-point header followed by 20 rows of 44 points, so section 0 spans 0 to
  // 910.
  TableRows rows({20, 20});
  delegate.headerHeights = {{0, 30}, {1, 30}};
  auto *first = new View();
  auto *second = new View();
  delegate.headers = {{0, first}, {1, second}};
  show(rows);
  // Section 0 spans 0-910, section 1 from 910.
  struct Case {
    double offset;
    double firstY;
    double secondY;
  };
  // At offset 900 the first header would sit at 900, but section 1 begins at 910, so it is pushed
  // up to 910 - 30 = 880. At offset 1000 the second header is pinned and the first returns to y 0.
  // The final case checks that scrolling back restores both headers.
  for (const Case c : {Case{0, 0, 910}, Case{100, 100, 910}, Case{870, 870, 910}, Case{900, 880, 910},
                       Case{1000, 0, 1000}, Case{0, 0, 910}}) {
    SCOPED_TRACE(c.offset);
    table->setContentOffset(QPointF(0, c.offset));
    EXPECT_EQ(first->frame().y(), c.firstY);
    EXPECT_EQ(second->frame().y(), c.secondY);
  }
  // Rows under the pinned header are still the section's.
  table->setContentOffset(QPointF(0, 100));
  // At offset 100, row 0 (30 to 74) is out of sight and row 1 (74 to 118) comes first, even though
  // the pinned header covers 100 to 130.
  EXPECT_EQ(table->indexPathsForVisibleRows().first(), rowAt(0, 1));
  // Grouped tables scroll their headers with the rows.
  TableRows grouped({20});
  auto *groupedHeader = new View();
  delegate.headers = {{0, groupedHeader}};
  // This table is never shown, and its header is still expected to stay at y 0 at offset 100.
  auto *groupedTable = new TableView(QRectF(0, 0, 320, 480), TableViewStyle::Grouped, &root);
  groupedTable->setDataSource(&grouped);
  groupedTable->setDelegate(&delegate);
  groupedTable->setContentOffset(QPointF(0, 100));
  EXPECT_EQ(groupedHeader->frame().y(), 0);
}

TEST_F(TableViewTest, ATapHighlightsThenSelectsTheRow) {
  TableRows rows({50});
  show(rows);
  TableViewCell *cell = table->cellForRowAtIndexPath(rowAt(0, 2));
  ASSERT_NE(cell, nullptr);
  // A press on its own highlights the row; nothing is selected and the delegate is not called yet.
  press(middleOf(rowAt(0, 2)));
  EXPECT_TRUE(cell->isHighlighted());
  EXPECT_FALSE(cell->isSelected());
  EXPECT_TRUE(delegate.selected.isEmpty());
  release(middleOf(rowAt(0, 2)));
  EXPECT_EQ(delegate.selected, QList<IndexPath>({rowAt(0, 2)}));
  EXPECT_FALSE(cell->isHighlighted());
  EXPECT_TRUE(cell->isSelected());
  EXPECT_EQ(table->indexPathForSelectedRow(), rowAt(0, 2));

  // Another row takes the selection.
  tap(middleOf(rowAt(0, 4)));
  EXPECT_EQ(delegate.selected.last(), rowAt(0, 4));
  // Only one row can be selected here: the newly tapped row takes the selection away from row 2.
  EXPECT_FALSE(cell->isSelected());
  EXPECT_TRUE(table->cellForRowAtIndexPath(rowAt(0, 4))->isSelected());

  // A scrolled-out selected row comes back selected.
  table->setContentOffset(QPointF(0, 1000));
  table->setContentOffset(QPointF(0, 0));
  EXPECT_TRUE(table->cellForRowAtIndexPath(rowAt(0, 4))->isSelected());
  EXPECT_FALSE(table->cellForRowAtIndexPath(rowAt(0, 2))->isSelected());

  // The call asks for animation, but with instant animations the state is checked straight away.
  table->deselectRowAtIndexPath_animated(rowAt(0, 4), true);
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
  EXPECT_FALSE(table->cellForRowAtIndexPath(rowAt(0, 4))->isSelected());
}

// This test does not use the fixture, so it turns instant animations on itself and off again at
// the end.
TEST(TableViewCell, BackgroundViewsLieUnderTheContentAndTheSelectedOneShowsWhileTouched) {
  ScrollView::setAnimationsInstant(true);
  TableViewCell cell(TableViewCellStyle::Default, QStringLiteral("row"));
  cell.setFrame(QRectF(0, 0, 320, 60));
  cell.show();  // a shown cell lays out as it is resized
  auto *selectedBackground = new View(QRectF(0, 0, 10, 10));
  auto *background = new View(QRectF(0, 0, 10, 10));
  cell.setSelectedBackgroundView(selectedBackground);
  cell.setBackgroundView(background);
  // Behind the content, the background lowest, both filling the cell.
  const QList<View *> layers = cell.findChildren<View *>(Qt::FindDirectChildrenOnly);
  // Although the selected background was set first, the background is expected to be lowest, then
  // the selected background, then the content view.
  EXPECT_EQ(layers, QList<View *>({background, selectedBackground, cell.contentView()}));
  // Resizing a shown cell to 375 x 90 is expected to stretch both backgrounds to fill it.
  cell.setFrame(QRectF(0, 0, 375, 90));
  EXPECT_EQ(background->frame(), QRectF(0, 0, 375, 90));
  EXPECT_EQ(selectedBackground->frame(), QRectF(0, 0, 375, 90));

  struct Step {
    const char *what;
    bool highlighted;
    bool selected;
    bool shown;
  };
  // The selected background shows while the cell is highlighted or selected, and is hidden with
  // alpha 0 otherwise. The plain background always shows.
  const Step steps[] = {{"untouched", false, false, false},
                        {"pressed", true, false, true},
                        {"selected", false, true, true},
                        {"deselected", false, false, false}};
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    cell.setHighlighted(step.highlighted);
    cell.setSelected(step.selected);
    EXPECT_EQ(selectedBackground->hidden(), !step.shown);
    EXPECT_EQ(selectedBackground->alpha(), step.shown ? 1.0 : 0.0);
    EXPECT_FALSE(background->hidden());
  }

  // A background replaced by another goes.
  QPointer<View> replaced(background);
  cell.setBackgroundView(new View(QRectF()));
  // Waits, up to qWaitFor's default timeout, for the replaced view to be destroyed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return replaced.isNull(); }));
  // The new view was created with an empty rectangle and is expected to take on the cell's current
  // 375 x 90 frame.
  EXPECT_EQ(cell.backgroundView()->frame(), QRectF(0, 0, 375, 90));
  ScrollView::setAnimationsInstant(false);
}

TEST_F(TableViewTest, ADragScrollsWithoutSelecting) {
  TableRows rows({50});
  show(rows);
  TableViewCell *cell = table->cellForRowAtIndexPath(rowAt(0, 6));
  // The middle of row 6 is at 6 * 44 + 22 = 286.
  press(middleOf(rowAt(0, 6)));
  EXPECT_TRUE(cell->isHighlighted());
  // Four moves of 40 points, 200 ms apart, take the finger from 286 up to 126, 160 points in all.
  for (int step = 1; step <= 4; ++step) QTest::mouseMove(window(), QPoint(160, 286 - 40 * step), 200);
  EXPECT_TRUE(table->isDragging());
  // Once the table is dragging, the row under the finger loses its highlight.
  EXPECT_FALSE(cell->isHighlighted());
  QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(160, 126), 500);
  // The offset equals exactly the 160 points dragged, with the finger held still for 500 ms before
  // release.
  EXPECT_EQ(table->contentOffset(), QPointF(0, 160));
  EXPECT_TRUE(delegate.selected.isEmpty());
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

  // On content that fits, the moving finger lets go of the row as well.
  TableRows few({3});
  // Three rows take 132 points, so this content fits inside the 480-point view.
  table->setDataSource(&few);
  // A sideways drag of 120 points over row 1 is expected neither to select the row nor to leave it
  // highlighted.
  slowDrag(middleOf(rowAt(0, 1)), middleOf(rowAt(0, 1)) + QPoint(120, 0));
  EXPECT_TRUE(delegate.selected.isEmpty());
  EXPECT_FALSE(table->cellForRowAtIndexPath(rowAt(0, 1))->isHighlighted());
}

TEST_F(TableViewTest, WhatATapDoesNotSelect) {
  TableRows rows({10});
  rows.detailButtonRow = rowAt(0, 3);
  delegate.headerHeights = {{0, 40}};
  delegate.headers = {{0, new View()}};
  show(rows);
  // The section header lies over no row.
  tap(QPoint(160, 20));
  EXPECT_TRUE(delegate.selected.isEmpty());

  // The detail button is tapped apart from its row.
  TableViewCell *withButton = table->cellForRowAtIndexPath(rowAt(0, 3));
  // The accessory rectangle is in the cell's coordinates, so its center is mapped to the window
  // before tapping.
  const QPointF button = withButton->accessoryRect().center();
  tap(withButton->mapTo(&root, button.toPoint()));
  EXPECT_EQ(delegate.accessoryTaps, QList<IndexPath>({rowAt(0, 3)}));
  EXPECT_TRUE(delegate.selected.isEmpty());
  // Tapping the row's body still selects it; only the button is handled separately.
  tap(middleOf(rowAt(0, 3)));
  EXPECT_EQ(delegate.selected, QList<IndexPath>({rowAt(0, 3)}));

  // Without selection a tap neither highlights nor selects; the detail
  // button still answers.
  delegate.selected.clear();
  table->setAllowsSelection(false);
  TableViewCell *cell = table->cellForRowAtIndexPath(rowAt(0, 5));
  press(middleOf(rowAt(0, 5)));
  EXPECT_FALSE(cell->isHighlighted());
  release(middleOf(rowAt(0, 5)));
  EXPECT_TRUE(delegate.selected.isEmpty());
  EXPECT_FALSE(cell->isSelected());
  tap(withButton->mapTo(&root, button.toPoint()));
  // With selection turned off, the button tap still reaches the delegate, bringing the count to
  // two.
  EXPECT_EQ(delegate.accessoryTaps.size(), 2);
}

TEST_F(TableViewTest, ReloadingSectionsOrRowsAsksOnlyForThoseRows) {
  TableRows rows({5, 5});
  show(rows);
  TableViewCell *untouched = table->cellForRowAtIndexPath(rowAt(0, 2));
  // Cleared after showing, so the log below holds only what the reload asks for.
  rows.asked.clear();
  // Row 2 is renamed as well, so that if it were refilled its text would change; it is expected to
  // keep "0-2".
  rows.renamed = {{rowAt(0, 1), QStringLiteral("renamed")}, {rowAt(0, 2), QStringLiteral("not asked")}};
  table->reloadRowsAtIndexPaths_withRowAnimation({rowAt(0, 1)}, TableViewRowAnimation::Fade);
  EXPECT_EQ(rows.asked, QList<IndexPath>({rowAt(0, 1)}));
  EXPECT_EQ(table->cellForRowAtIndexPath(rowAt(0, 1))->textLabel()->text(), QStringLiteral("renamed"));
  // Because animations are instant, the fade has already finished.
  EXPECT_EQ(table->cellForRowAtIndexPath(rowAt(0, 1))->alpha(), 1.0) << "instant fade";
  EXPECT_EQ(table->cellForRowAtIndexPath(rowAt(0, 2)), untouched);
  EXPECT_EQ(untouched->textLabel()->text(), QStringLiteral("0-2"));

  rows.asked.clear();
  rows.renamed = {{rowAt(1, 4), QStringLiteral("new last")}};
  table->reloadSections_withRowAnimation({1}, TableViewRowAnimation::None);
  // Reloading section 1 asks for each of its five rows in order, and leaves section 0's cells as
  // they were.
  EXPECT_EQ(rows.asked, QList<IndexPath>({rowAt(1, 0), rowAt(1, 1), rowAt(1, 2), rowAt(1, 3), rowAt(1, 4)}));
  EXPECT_EQ(table->cellForRowAtIndexPath(rowAt(1, 4))->textLabel()->text(), QStringLiteral("new last"));
  EXPECT_EQ(table->cellForRowAtIndexPath(rowAt(0, 2)), untouched);

  // A taller row moves the rows below it.
  delegate.rowHeight = [](const IndexPath &path) { return path == rowAt(0, 1) ? 80.0 : 44.0; };
  table->reloadRowsAtIndexPaths_withRowAnimation({rowAt(0, 1)}, TableViewRowAnimation::None);
  EXPECT_EQ(table->rectForRowAtIndexPath(rowAt(0, 2)), QRectF(0, 124, 320, 44));
  EXPECT_EQ(untouched->frame(), QRectF(0, 124, 320, 44));
  EXPECT_EQ(table->contentSize().height(), 10 * 44 + 36);

  // A section that lost rows hands their cells back.
  rows.counts[1] = 2;
  table->reloadSections_withRowAnimation({1}, TableViewRowAnimation::Automatic);
  EXPECT_EQ(table->indexPathsForVisibleRows().size(), 7);
  EXPECT_EQ(table->cellForRowAtIndexPath(rowAt(1, 4)), nullptr);

  // The fade takes a moment when animations run.
  ScrollView::setAnimationsInstant(false);
  table->reloadRowsAtIndexPaths_withRowAnimation({rowAt(0, 0)}, TableViewRowAnimation::Fade);
  TableViewCell *faded = table->cellForRowAtIndexPath(rowAt(0, 0));
  // Right after the reload, the faded cell starts below full alpha.
  EXPECT_LT(faded->alpha(), 1.0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return faded->alpha() == 1.0; }));
}

TEST_F(TableViewTest, ReloadWithFewerRowsKeepsTheOffsetInTheContent) {
  TableRows rows({1000});
  show(rows);
  struct Case {
    int rows;
    double offset;
  };
  // Twenty rows give 880 points, so the offset is clamped to 880 - 480 = 400. Five rows (220
  // points) and zero rows both fit, so the offset goes to 0. Row 999 is gone in every case, and
  // the selection is expected to go with it.
  for (const Case c : {Case{20, 20 * 44 - 480}, Case{5, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.rows);
    table->setContentOffset(QPointF(0, 43520));
    table->selectRowAtIndexPath_animated_scrollPosition(rowAt(0, 999), false, TableViewScrollPosition::None);
    rows.counts = {c.rows};
    table->reloadData();
    EXPECT_EQ(table->contentOffset(), QPointF(0, c.offset));
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), std::min(c.rows, 11));
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    // Puts back 1000 rows so that each case starts from the same far-scrolled state.
    rows.counts = {1000};
    table->reloadData();
  }
}

TEST_F(TableViewTest, ScrollingToARowPutsItWhereAsked) {
  TableRows rows({1000});
  show(rows);
  // Row 100 spans 4400-4444 in a 480-point view.
  struct Case {
    double from;
    IndexPath row;
    TableViewScrollPosition position;
    double offset;
  };
  // Middle centers the row: 4422 - 240 = 4182. Bottom puts its lower edge at the view's bottom:
  // 4444 - 480 = 3964. Row 999 at Top would need 43956, which is clamped to 43520. A row that does
  // not exist leaves the offset unchanged.
  const Case cases[] = {
      {0, rowAt(0, 100), TableViewScrollPosition::Top, 4400},
      {0, rowAt(0, 100), TableViewScrollPosition::Middle, 4422 - 240},
      {0, rowAt(0, 100), TableViewScrollPosition::Bottom, 4444 - 480},
      {0, rowAt(0, 100), TableViewScrollPosition::None, 4444 - 480},  // below: to the bottom
      {5000, rowAt(0, 100), TableViewScrollPosition::None, 4400},     // above: to the top
      {4200, rowAt(0, 100), TableViewScrollPosition::None, 4200},     // in sight: stays
      {0, rowAt(0, 999), TableViewScrollPosition::Top, 44000 - 480},  // not past the end
      {4200, rowAt(0, 5000), TableViewScrollPosition::Top, 4200},     // no such row
  };
  for (const Case &c : cases) {
    // Each case is labelled by its expected offset, which is unique among the cases.
    SCOPED_TRACE(c.offset);
    table->setContentOffset(QPointF(0, c.from));
    table->scrollToRowAtIndexPath_atScrollPosition_animated(c.row, c.position, false);
    EXPECT_EQ(table->contentOffset(), QPointF(0, c.offset));
  }
  // Selecting from code scrolls too, and tells the delegate nothing.
  table->selectRowAtIndexPath_animated_scrollPosition(rowAt(0, 50), true, TableViewScrollPosition::Middle);
  // Row 50 has its middle at 50 * 44 + 22 = 2222, so Middle gives 2222 - 240 = 1982.
  EXPECT_EQ(table->contentOffset(), QPointF(0, 50 * 44 + 22 - 240));
  EXPECT_TRUE(table->cellForRowAtIndexPath(rowAt(0, 50))->isSelected());
  EXPECT_TRUE(delegate.selected.isEmpty());
}

// Every style with its picture, texts and accessory, as the screens fill them.
class Styles : public TableViewDataSource, public TableViewDelegate {
 public:
  // One row as a screen would fill it. A null image means no picture.
  struct Row {
    TableViewCellStyle style;
    const char *image;
    QString text;
    QString detail;
    TableViewCellAccessoryType accessory;
  };

  int numberOfSectionsInTableView(TableView &) override { return 2; }
  int tableView_numberOfRowsInSection(TableView &, int section) override {
    return static_cast<int>(rows[static_cast<size_t>(section)].size());
  }
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override {
    const Row &row = rows[static_cast<size_t>(indexPath.section())][static_cast<size_t>(indexPath.row())];
    // The style's number is used as the reuse identifier, so a cell is only ever reused for a row
    // of the same style.
    const QString identifier = QString::number(static_cast<int>(row.style));
    TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (cell == nullptr) cell = new TableViewCell(row.style, identifier);
    // A row without a picture gets an empty Image, which clears any picture left on a reused cell.
    cell->imageView()->setImage(row.image != nullptr ? Image::named(QLatin1String(row.image)) : Image());
    cell->textLabel()->setText(row.text);
    // Default-style cells have no detail label (the test below expects nullptr), so the detail is
    // set only when one exists.
    if (Label *detail = cell->detailTextLabel()) detail->setText(row.detail);
    cell->setAccessoryType(row.accessory);
    return cell;
  }
  // Subtitle rows are 56 points tall to fit their second line, and every other row is 44.
  double tableView_heightForRowAtIndexPath(TableView &, const IndexPath &indexPath) override {
    return rows[static_cast<size_t>(indexPath.section())][static_cast<size_t>(indexPath.row())].style ==
                   TableViewCellStyle::Subtitle
               ? 56
               : 44;
  }
  double tableView_heightForHeaderInSection(TableView &, int) override { return 28; }
  View *tableView_viewForHeaderInSection(TableView &tableView, int section) override {
    // Grouped sections are set apart by the gap alone.
    if (tableView.style() == TableViewStyle::Grouped) return nullptr;
    // A new header view is built on every call, with the section's title.
    auto *header = new TableViewHeaderFooterView(QStringLiteral("header"));
    header->textLabel()->setText(section == 0 ? QStringLiteral("Default and Value1")
                                              : QStringLiteral("Subtitle"));
    return header;
  }

  // Section 0 holds Default and Value1 rows, section 1 holds Subtitle rows and a final Default
  // row. Pictures are looked up by these names through Image::named.
  std::vector<std::vector<Row>> rows{
      {
          {TableViewCellStyle::Default,
           "icon_navbar_home",
           QStringLiteral("Home"),
           {},
           TableViewCellAccessoryType::DisclosureIndicator},
          {TableViewCellStyle::Default,
           nullptr,
           QStringLiteral("Plain text, checked"),
           {},
           TableViewCellAccessoryType::Checkmark},
          {TableViewCellStyle::Value1, nullptr, QStringLiteral("Balance"), QStringLiteral("1,250.00"),
           TableViewCellAccessoryType::DisclosureIndicator},
          {TableViewCellStyle::Value1, "icon_navbar_tool", QStringLiteral("Tools"), QStringLiteral("Detail"),
           TableViewCellAccessoryType::None},
          {TableViewCellStyle::Value1, nullptr,
           QStringLiteral("A long title that has to give way to its detail"), QStringLiteral("Detail text"),
           TableViewCellAccessoryType::None},
      },
      {
          {TableViewCellStyle::Subtitle, "icon_navbar_Diamond", QStringLiteral("Diamond plan"),
           QStringLiteral("Renews every month, cancel any time"),
           TableViewCellAccessoryType::DisclosureIndicator},
          {TableViewCellStyle::Subtitle, nullptr, QStringLiteral("No picture"),
           QStringLiteral("Only the subtitle"), TableViewCellAccessoryType::DetailDisclosureButton},
          {TableViewCellStyle::Subtitle,
           nullptr,
           QStringLiteral("No subtitle"),
           {},
           TableViewCellAccessoryType::None},
          {TableViewCellStyle::Default,
           "arrow",
           QStringLiteral("Selected row"),
           {},
           TableViewCellAccessoryType::DisclosureIndicator},
      },
  };
};

TEST_F(TableViewTest, CellStylesLayOutTheirLabelsAndDrawAtEveryPhoneWidth) {
  // The same checks run at each width, with a fresh screen and data each time.
  for (const int width : {320, 375, 414}) {
    SCOPED_TRACE(width);
    Styles styles;
    // The plain table above, the same rows grouped below.
    View screen(QRectF(0, 0, width, 1000));
    // The plain table takes the top 490 points of the screen, and the grouped table takes the 510
    // below it.
    auto *shown = new TableView(QRectF(0, 0, width, 490), TableViewStyle::Plain, &screen);
    shown->setDataSource(&styles);
    shown->setDelegate(&styles);
    shown->setTableFooterView(new View());
    auto *grouped = new TableView(QRectF(0, 490, width, 510), TableViewStyle::Grouped, &screen);
    grouped->setDataSource(&styles);
    grouped->setDelegate(&styles);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // Row (1, 3) is selected without scrolling, so its cell is expected to be drawn selected.
    shown->selectRowAtIndexPath_animated_scrollPosition(rowAt(1, 3), false, TableViewScrollPosition::None);

    // Default: the picture at the margin, the text after it; no detail label.
    TableViewCell *home = shown->cellForRowAtIndexPath(rowAt(0, 0));
    EXPECT_EQ(home->detailTextLabel(), nullptr);
    // A 30-point picture in a 44-point row is centered vertically: (44 - 30) / 2 = 7.
    EXPECT_EQ(home->imageView()->frame(), QRectF(15, 7, 30, 30));
    // The text starts at 60, which is the 15-point margin plus the 30-point picture plus a
    // 15-point gap.
    EXPECT_EQ(home->textLabel()->frame().left(), 60);
    // The 8 x 13 indicator ends 15 points from the cell's right edge.
    EXPECT_EQ(home->accessoryRect(), QRectF(width - 23, 15, 8, 13));
    // The content view gives up 33 points on the right (15 + 8 + 10) for the accessory, and one
    // point at the bottom.
    EXPECT_EQ(home->contentView()->frame(), QRectF(0, 0, width - 33, 43)) << "above the separator";
    // With no picture, the text starts right at the 15-point margin.
    EXPECT_EQ(shown->cellForRowAtIndexPath(rowAt(0, 1))->textLabel()->frame().left(), 15);
    // Value1: the detail ends at the accessory's gap, or at the margin.
    const Label *balance = shown->cellForRowAtIndexPath(rowAt(0, 2))->detailTextLabel();
    // With an accessory, the detail ends at the content view's right edge, width - 33.
    EXPECT_EQ(balance->frame().right(), width - 33);
    EXPECT_EQ(balance->textAlignment(), Qt::AlignRight);
    TableViewCell *longTitle = shown->cellForRowAtIndexPath(rowAt(0, 4));
    // With no accessory, the detail runs to the 15-point margin, and the long title is cut short
    // so that it ends before the detail begins.
    EXPECT_EQ(longTitle->detailTextLabel()->frame().right(), width - 15);
    EXPECT_LE(longTitle->textLabel()->frame().right(), longTitle->detailTextLabel()->frame().left());
    // Subtitle: the smaller detail right below the text.
    TableViewCell *diamond = shown->cellForRowAtIndexPath(rowAt(1, 0));
    // The subtitle's top meets the title's bottom, and the two share a left edge.
    EXPECT_EQ(diamond->detailTextLabel()->frame().top(), diamond->textLabel()->frame().bottom());
    EXPECT_LT(Font::pointSize(diamond->detailTextLabel()->font()),
              Font::pointSize(diamond->textLabel()->font()));
    EXPECT_EQ(diamond->textLabel()->frame().left(), diamond->detailTextLabel()->frame().left());
    EXPECT_TRUE(shown->cellForRowAtIndexPath(rowAt(1, 3))->isSelected());
    // Grouped: 28 above each section, 8 below.
    EXPECT_EQ(grouped->rectForRowAtIndexPath(rowAt(0, 0)), QRectF(0, 28, width, 44));
    // Section 1's first row begins at 28 + 5 * 44 + 8 + 28 = 284: section 0's header gap, its five
    // rows, its gap below, and section 1's header gap.
    EXPECT_EQ(grouped->rectForRowAtIndexPath(rowAt(1, 0)), QRectF(0, 28 + 5 * 44 + 8 + 28, width, 56));

    // A detail set after the table placed the cell is laid out before it shows.
    const double shortWidth = balance->frame().width();
    shown->cellForRowAtIndexPath(rowAt(0, 2))->detailTextLabel()->setText(QStringLiteral("999,999,999.00"));
    // Rendering the screen is expected to lay out the changed label first, so the picture and the
    // frame checks below see the wider detail.
    const QImage picture = screen.renderImage();
    EXPECT_GT(balance->frame().width(), shortWidth);
    EXPECT_EQ(balance->frame().right(), width - 33);
    // Compares the picture with the reference stored for this width, for example "table-375".
    EXPECT_TRUE(matchesReferencePicture(picture, QStringLiteral("table-%1").arg(width)));
  }
}

}  // namespace
