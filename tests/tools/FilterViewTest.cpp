/*
 * Tests FilterView, a sheet that lists rows in a table over a darkened screen and reports a tapped
 * row to its delegate. The fixture sets a 320 by 568 screen, shows the window with a fresh root
 * screen and makes animations instant; TearDown puts back the 375 by 667 size and real animations.
 * openSheet opens a sheet in the order the app uses (made, delegate set, shown) and then waits for
 * it to appear. RecordingFilterDelegate keeps every report, so tests can check that a tap reports
 * exactly once. gone waits for the sheet to be destroyed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <vector>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tools/FilterView.h"

namespace {

// Keeps each selection callback in call order, with its index, row data and type.
class RecordingFilterDelegate : public FilterViewDelegate {
 public:
  struct Report {
    qint64 index;
    QVariantMap data;
    int type;
  };
  void didSelectedRowAtIndex_withData_andType(qint64 index, const QVariantMap &data, int type) override {
    reports.append({index, data, type});
  }
  QList<Report> reports;
};

// Row n carries each text key with n added and code n, so the text in row 1 shows which key a type
// reads.
QVariantMap filterRow(int n) {
  return {{"areaName", QStringLiteral("地区%1").arg(n)},
          {"typeName", QStringLiteral("类型%1").arg(n)},
          {"packDesc", QStringLiteral("套餐%1").arg(n)},
          {"code", QString::number(n)}};
}

// A plain screen as the window's root, on a phone screen of the given size;
// sheets open over it with animations instant.
class FilterViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    View::setAnimationsInstant(true);
    ApplicationWindow::setScreenSize({320, 568});
    ApplicationWindow::shared().show();
    screen_ = new ViewController();
    ViewController::setRootViewController(screen_);
    // ASSERT here stops the test if the root screen never becomes visible.
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen_->view()->isVisible(); }));
  }
  void TearDown() override {
    ViewController::setRootViewController(nullptr);
    // Undoes each SetUp change so later tests get real animations and the default screen size.
    View::setAnimationsInstant(false);
    ApplicationWindow::setScreenSize({375, 667});
  }

  // Opens a sheet as the screens do: made, delegate set, shown at once.
  FilterView *openSheet(const QVariantList &rows, int type, FilterViewDelegate *delegate) {
    auto *sheet = new FilterView(rows, type);
    sheet->setDelegate(delegate);
    sheet->showInView(screen_);
    // The opening animation ends once the event loop turns.
    EXPECT_TRUE(QTest::qWaitFor([sheet] { return sheet->isVisible(); }));
    QCoreApplication::processEvents();
    return sheet;
  }
  static void tapSheetAt(FilterView *sheet, QPointF at) {
    // tapIn comes from the FingerOnWindow support and takes a point in the sheet's own
    // coordinates.
    tapIn(sheet, at);
    QCoreApplication::processEvents();
  }
  static bool gone(const QPointer<FilterView> &sheet) {
    // The QPointer becomes null once the sheet is deleted. Waiting up to 2000 ms leaves room for
    // the quarter-second close when animations run in real time.
    return QTest::qWaitFor([&sheet] { return sheet.isNull(); }, 2000);
  }

  ViewController *screen_ = nullptr;
};

TEST_F(FilterViewTest, RowsShowTheTextAndHeightOfTheirType) {
  struct Case {
    int type;
    QString text;  // of row 1
    double rowHeight;
  };
  const std::vector<Case> cases = {
      {0, "地区1", 44}, {1, "类型1", 44}, {2, "地区1", 60}, {3, "套餐1", 60}, {7, "", 44},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    FilterView *sheet = openSheet({filterRow(0), filterRow(1), filterRow(2)}, c.type, nullptr);
    EXPECT_EQ(sheet->parentWidget(), screen_->view());
    EXPECT_EQ(sheet->frame(), QRectF(0, 0, 320, 568));
    // The sheet covers the whole screen in black at alpha 128.
    EXPECT_EQ(sheet->backgroundColor(), QColor(0, 0, 0, 128));
    TableView *list = sheet->tableView();
    EXPECT_EQ(sheet->viewWithTag(FilterView::kTableTag), list);
    // Risen until its lower edge meets the bottom of the screen.
    EXPECT_EQ(list->frame(), QRectF(0, 568 - 308, 320, 308));
    // The presentation frame equal to the model frame means the rise has finished.
    EXPECT_EQ(list->presentation().frame, list->frame());
    ASSERT_EQ(list->numberOfRowsInSection(0), 3);
    const IndexPath second = IndexPath::indexPathForRow_inSection(1, 0);
    EXPECT_EQ(list->rectForRowAtIndexPath(second).height(), c.rowHeight);
    TableViewCell *cell = list->cellForRowAtIndexPath(second);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel()->text(), c.text);
    EXPECT_EQ(cell->textLabel()->textColor(), QColor(0x66, 0x66, 0x66));
    EXPECT_EQ(cell->reuseIdentifier(), "FilterCell");
    // Deleted in each case so the next one opens over an empty screen.
    delete sheet;
  }
}

TEST_F(FilterViewTest, ARowTapReportsOnceThenTheSheetGoes) {
  struct Case {
    const char *name;
    int type;
    QVariantList rows;
    bool withDelegate;
  };
  const QVariantMap bare{{"code", "9"}};  // no text key: shows nothing, still chosen
  const std::vector<Case> cases = {
      {"areas", 0, {filterRow(0), filterRow(1), filterRow(2)}, true},
      {"packages", 3, {filterRow(0), filterRow(1), filterRow(2)}, true},
      {"row without its key", 1, {filterRow(0), bare}, true},
      {"no delegate", 0, {filterRow(0), filterRow(1)}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RecordingFilterDelegate delegate;
    // Without a delegate the tap must still close the sheet.
    QPointer<FilterView> sheet = openSheet(c.rows, c.type, c.withDelegate ? &delegate : nullptr);
    const QRectF second =
        sheet->tableView()->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0));
    tapIn(sheet->tableView(), second.center());
    EXPECT_TRUE(gone(sheet));
    if (!c.withDelegate) continue;
    ASSERT_EQ(delegate.reports.size(), 1);
    EXPECT_EQ(delegate.reports[0].index, 1);
    // The report carries the tapped row's whole map, code included, and the type the sheet was
    // made with.
    EXPECT_EQ(delegate.reports[0].data, c.rows[1].toMap());
    EXPECT_EQ(delegate.reports[0].type, c.type);
  }
}

// With real animations, the first tap on row 0 reports and starts the close. A second tap on row 1
// while the sheet slides away must add no report.
TEST_F(FilterViewTest, ATapWhileTheSheetSlidesAwayReportsNothingMore) {
  // Real time: the sheet rises, then takes a quarter second to go.
  View::setAnimationsInstant(false);
  RecordingFilterDelegate delegate;
  QPointer<FilterView> sheet = openSheet({filterRow(0), filterRow(1)}, 0, &delegate);
  TableView *list = sheet->tableView();
  // Waits for the rise to finish so rows are where rectForRowAtIndexPath says.
  ASSERT_TRUE(QTest::qWaitFor([list] { return list->presentation().frame == list->frame(); }, 2000));
  const auto rowCenter = [list](int r) {
    return list->rectForRowAtIndexPath(IndexPath::indexPathForRow_inSection(r, 0)).center();
  };
  tapIn(list, rowCenter(0));
  // The first tap must not remove the sheet at once, or the second tap would not land during the
  // slide.
  ASSERT_TRUE(sheet && sheet->isVisible());
  tapIn(list, rowCenter(1));
  EXPECT_TRUE(gone(sheet));
  ASSERT_EQ(delegate.reports.size(), 1);
  EXPECT_EQ(delegate.reports[0].index, 0);
}

TEST_F(FilterViewTest, OnlyATapOnTheDarkenedAreaClosesWithoutAReport) {
  RecordingFilterDelegate delegate;
  QPointer<FilterView> sheet = openSheet({filterRow(0)}, 0, &delegate);
  // Inside the list, below its only row: no row, and the sheet stays.
  tapSheetAt(sheet, QPointF(160, 568 - 308 + 200));
  ASSERT_FALSE(sheet.isNull());
  EXPECT_TRUE(sheet->isVisible());

  // y 100 is above the list, on the darkened area.
  tapSheetAt(sheet, QPointF(160, 100));
  EXPECT_TRUE(gone(sheet));
  EXPECT_TRUE(delegate.reports.isEmpty());
}

TEST_F(FilterViewTest, AnEmptyListShowsAnEmptySheetThatClosesQuietly) {
  RecordingFilterDelegate delegate;
  QPointer<FilterView> sheet = openSheet({}, 1, &delegate);
  EXPECT_EQ(sheet->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(sheet->tableView()->visibleCells().isEmpty());
  // Compared against a stored reference picture of the whole window.
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("filter_view_empty_320")));
  // y 468 lands inside the empty list, which must not close the sheet.
  tapSheetAt(sheet, QPointF(160, 568 - 100));
  ASSERT_FALSE(sheet.isNull());
  tapSheetAt(sheet, QPointF(160, 100));
  EXPECT_TRUE(gone(sheet));
  EXPECT_TRUE(delegate.reports.isEmpty());
}

TEST_F(FilterViewTest, WithoutAScreenItOpensOverTheRootScreen) {
  auto *sheet = new FilterView({filterRow(0), filterRow(1), filterRow(2), filterRow(3)}, 3, nullptr);
  // With no screen given, the sheet attaches to the root controller's view.
  sheet->showInView(nullptr);
  EXPECT_EQ(sheet->parentWidget(), screen_->view());
  ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->isVisible(); }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("filter_view_packages_320")));
}

}  // namespace
