/*
 * Tests QVRCommonPickerView, a sheet with a title toolbar, cancel and confirm items and a
 * one-column wheel over a full-window backdrop. The fixture opens one sheet on the shared window
 * with instant animations. It wires the cancel and confirm callbacks to a counter and a vector, so
 * each test can check which one ran and with what row. Each test taps a button, the wheel or the
 * backdrop, then waits until the sheet has hidden and been deleted. DataDictionary_back_cart_item
 * parsing, the optional leading row and the layout at two screen widths are also checked, the
 * layout against reference pictures.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <optional>
#include <vector>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerWheel.h"
#include "tests/support/FingerOnWindow.h"
#include "tests/support/Screenshots.h"
#include "tools/QVRCommonPickerView.h"

namespace {

QList<DataDictionary_back_cart_item> rowsNamed(const QStringList &names) {
  // Tests pass slices of kPeriods here, so a case can ask for zero to three rows.
  return DataDictionary_back_cart_item::rowsNumbered(names);
}

const QStringList kPeriods = {QStringLiteral("12个月"), QStringLiteral("24个月"), QStringLiteral("36个月")};

// A shown window, instant animations, and the blocks' calls written down.
class QVRCommonPickerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With instant animations, showing, hiding and wheel scrolling settle within the waits below
    // instead of taking their full duration.
    View::setAnimationsInstant(true);
    ApplicationWindow &window = ApplicationWindow::shared();
    window.show();
    // Taps only reach the sheet once the window is exposed, so nothing runs before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  void TearDown() override {
    // The QPointer is null if the sheet already deleted itself, so only a sheet a test left open
    // is deleted here.
    if (!sheet.isNull()) delete sheet.data();
    // The layout test changes the screen size, so the next test starts again from 375 by 667.
    ApplicationWindow::setScreenSize({375, 667});
    View::setAnimationsInstant(false);
  }

  QVRCommonPickerView *open(bool includeAll, const QList<DataDictionary_back_cart_item> &rows,
                            qint64 preselect, bool withBlocks = true) {
    std::function<void()> cancel;
    std::function<void(qint64)> makeSure;
    // With withBlocks false both functions stay empty, and the sheet is built with no callbacks at
    // all.
    if (withBlocks) {
      cancel = [this] { ++cancels; };
      makeSure = [this](qint64 row) { confirmed.push_back(row); };
    }
    // The pointer is kept in a QPointer so that sheetGone can see the sheet's own deletion.
    sheet = new QVRCommonPickerView(QStringLiteral("选择期限"), includeAll, rows, preselect,
                                    QStringLiteral("全部"), cancel, makeSure);
    sheet->show();
    return sheet;
  }

  // The sheet leaves the window and is deleted once it has hidden.
  bool sheetGone() {
    return QTest::qWaitFor([this] {
      // Each poll flushes pending deferred deletions, so a sheet queued for deletion counts as
      // gone; false if it never goes before qWaitFor times out.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return sheet.isNull();
    });
  }

  static void tap(QWidget *widget) { tapIn(widget, QRectF(widget->rect()).center()); }

  QPointer<QVRCommonPickerView> sheet;
  // Counts calls of the cancel block; confirmed records each confirmed row in call order.
  int cancels = 0;
  std::vector<qint64> confirmed;
};

TEST(DataDictionaryBackCartItemTest, TakesTheThreeKeysAndLeavesMissingOnesAbsent) {
  const DataDictionary_back_cart_item full = DataDictionary_back_cart_item::initWithDataItem(
      {{"ITEM_CODE", "0571"}, {"ITEM_NAME", QStringLiteral("杭州")}, {"ITEM_URL", "u"}});
  EXPECT_EQ(full.ITEM_CODE(), QStringLiteral("0571"));
  EXPECT_EQ(full.ITEM_NAME(), QStringLiteral("杭州"));
  EXPECT_EQ(full.ITEM_URL(), QStringLiteral("u"));

  const DataDictionary_back_cart_item partial =
      DataDictionary_back_cart_item::initWithDataItem({{"ITEM_NAME", QStringLiteral("杭州")}});
  // A missing key gives a null QString, unlike the leading row's empty but non-null code.
  EXPECT_TRUE(partial.ITEM_CODE().isNull());
  EXPECT_TRUE(partial.ITEM_URL().isNull());
}

// Confirming without turning the wheel reports the row the wheel shows: the
// preselected one when it exists, else the first (or -1 for no rows).
TEST_F(QVRCommonPickerViewTest, ConfirmReportsThePreselectedRowOrTheFirst) {
  struct Case {
    const char *name;
    bool includeAll;
    int rowCount;
    qint64 preselect;
    qint64 expected;
  };
  // With includeAll a leading row is put first, so three names give four rows: index 3 is then
  // valid and reported, while 4 is out of range and falls back to row 0. With no rows at all, -1
  // is reported.
  const Case cases[] = {
      {"no preselection", false, 3, 0, 0},
      {"preselected last row", false, 3, 2, 2},
      {"index equal to the row count", false, 3, 3, 0},
      {"negative index", false, 3, -1, 0},
      {"leading row counted", true, 3, 3, 3},
      {"leading row itself", true, 3, 0, 0},
      {"index past the leading row's count", true, 3, 4, 0},
      {"empty list", false, 0, 0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by every case in the loop, so both records are cleared per case.
    confirmed.clear();
    cancels = 0;
    open(c.includeAll, rowsNamed(kPeriods.mid(0, c.rowCount)), c.preselect);
    tap(sheet->btnItemMakeSure());
    EXPECT_EQ(confirmed, std::vector<qint64>{c.expected});
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(sheetGone());
  }
}

TEST_F(QVRCommonPickerViewTest, LeadingRowComesFirstWithAnEmptyCode) {
  open(true, rowsNamed(kPeriods), 0);
  const QList<DataDictionary_back_cart_item> &rows = sheet->pickerViewDatasource();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows.at(0).ITEM_NAME(), QStringLiteral("全部"));
  EXPECT_EQ(rows.at(0).ITEM_CODE(), QStringLiteral(""));
  // Empty but not null, which sets the leading row apart from a row parsed without ITEM_CODE.
  EXPECT_FALSE(rows.at(0).ITEM_CODE().isNull());
  for (int i = 0; i < kPeriods.size(); ++i) EXPECT_EQ(rows.at(i + 1).ITEM_NAME(), kPeriods.at(i));
  // The wheel counts the leading row too: three names plus one.
  EXPECT_EQ(sheet->mainPickerView()->numberOfRowsInComponent(0), 4);
  auto *first = qobject_cast<Label *>(sheet->mainPickerView()->viewForRow_forComponent(0, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(), QStringLiteral("全部"));

  // Without the flag the leading text is not read.
  delete sheet.data();
  // The previous sheet is deleted first so that only the new one is on the window.
  open(false, rowsNamed(kPeriods), 0);
  EXPECT_EQ(sheet->pickerViewDatasource().size(), 3);
  EXPECT_EQ(sheet->pickerViewDatasource().at(0).ITEM_NAME(), kPeriods.at(0));
}

TEST_F(QVRCommonPickerViewTest, ConfirmReportsTheRowTheWheelWasTurnedTo) {
  // Preselecting 1 with includeAll puts the wheel on the first period, not on the leading row.
  open(true, rowsNamed(kPeriods), 1);
  PickerWheel *wheel = sheet->mainPickerView();
  ASSERT_EQ(wheel->selectedRowInComponent(0), 1);
  EXPECT_EQ(sheet->selectedIndex(), 0);  // preselection is not a choice

  // The preselected row turns into the middle band.
  const auto middleOfRow = [wheel](int row) {
    View *view = wheel->viewForRow_forComponent(row, 0);
    // A row with no view gives -1, so the wait cannot pass before the row exists.
    return view == nullptr ? -1 : view->mapTo(wheel, QPoint(0, view->height() / 2)).y();
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return middleOfRow(1) == wheel->height() / 2; }));

  // A finger on the row under the middle band turns it into the band.
  const double rowHeight = wheel->rowSizeForComponent(0).height();
  tapIn(wheel, QPointF(wheel->width() / 2.0, wheel->height() / 2.0 + rowHeight));
  // The sheet hears of the row once the wheel rests on it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->selectedIndex() == 2; }));
  EXPECT_EQ(wheel->selectedRowInComponent(0), 2);

  tap(sheet->btnItemMakeSure());
  EXPECT_EQ(confirmed, std::vector<qint64>{2});
  EXPECT_EQ(cancels, 0);
  // One sheet, one choice: a second press finds it hiding and does nothing.
  if (!sheet.isNull()) sheet->makeSureButtonClicked();
  EXPECT_EQ(confirmed.size(), 1u);
  EXPECT_TRUE(sheetGone());
}

TEST_F(QVRCommonPickerViewTest, CancelItemAndBackdropCallOnlyTheCancelBlock) {
  for (const bool viaBackdrop : {false, true}) {
    SCOPED_TRACE(viaBackdrop ? "backdrop" : "cancel item");
    cancels = 0;
    confirmed.clear();
    // A row is preselected, yet cancelling reports no row.
    open(false, rowsNamed(kPeriods), 2);
    if (viaBackdrop) {
      // Above the toolbar, where only the backdrop lies.
      tapIn(sheet, QPointF(40, 100));
    } else {
      tap(sheet->btnItemDismiss());
    }
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(confirmed.empty());
    EXPECT_TRUE(sheetGone());
  }
}

TEST_F(QVRCommonPickerViewTest, WithoutBlocksEitherOutcomeOnlyHides) {
  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "confirm" : "cancel");
    // The fourth argument leaves both blocks empty, so only hiding is left to check.
    open(false, rowsNamed(kPeriods), 1, false);
    tap(confirm ? sheet->btnItemMakeSure() : sheet->btnItemDismiss());
    EXPECT_TRUE(sheetGone());
  }
  EXPECT_EQ(cancels, 0);
  EXPECT_TRUE(confirmed.empty());
}

// The toolbar keeps the width of the narrow phone; the wheel and the backdrop
// follow the screen.
TEST_F(QVRCommonPickerViewTest, LaysOutAtTheBottomOfEveryScreenWidth) {
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    SCOPED_TRACE(screen.width());
    ApplicationWindow::setScreenSize(screen);
    // The sheet is opened only after the window has taken the new size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ApplicationWindow::shared().size() == screen; }));
    open(true, rowsNamed(kPeriods), 2);
    const double h = screen.height();
    EXPECT_EQ(sheet->frame(), QRectF(0, 0, screen.width(), h));
    EXPECT_EQ(sheet->mainControl()->frame(), QRectF(0, 0, screen.width(), h));
    // The toolbar stays 320 wide even on a 375-point screen; on 568 high it starts at 313 and ends
    // at 356.
    EXPECT_EQ(sheet->mainToobar()->frame(), QRectF(0, h - 255, 320, 43));
    // The wheel starts at h - 215, 3 points above the toolbar's bottom edge, and its 220 points
    // reach 5 past the screen's bottom.
    EXPECT_EQ(sheet->mainPickerView()->frame(), QRectF(0, h - 215, screen.width(), 220));
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("选择期限"));
    EXPECT_EQ(sheet->btnItemDismiss()->currentTitle(), QStringLiteral("取消"));
    EXPECT_EQ(sheet->btnItemMakeSure()->currentTitle(), QStringLiteral("确定"));
    // Backdrop, toolbar, wheel: the wheel lies over the toolbar's lower edge.
    const QObjectList children = sheet->children();
    // Child order is drawing order, so a later child covers an earlier one where they overlap.
    EXPECT_LT(children.indexOf(sheet->mainControl()), children.indexOf(sheet->mainToobar()));
    EXPECT_LT(children.indexOf(sheet->mainToobar()), children.indexOf(sheet->mainPickerView()));
    EXPECT_EQ(sheet->parentWidget(), &ApplicationWindow::shared());

    // The preselected row turns into the middle band before the picture.
    PickerWheel *wheel = sheet->mainPickerView();
    // The picture is taken only once row 2 sits centred in the wheel.
    ASSERT_TRUE(QTest::qWaitFor([wheel] {
      View *row = wheel->viewForRow_forComponent(2, 0);
      return row != nullptr && row->mapTo(wheel, QPoint(0, row->height() / 2)).y() == wheel->height() / 2;
    }));
    EXPECT_TRUE(windowMatchesReferencePicture(QStringLiteral("picker_sheet_%1").arg(screen.width())));
    // Deleted before the next width, so each iteration's children and picture hold one sheet.
    delete sheet.data();
  }
}

}  // namespace
