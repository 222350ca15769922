/*
 * Tests the shared PickerView on the application's key window by driving it the way a user would.
 * Each test deletes the shared instance so the next sharedPickerView call builds a new one. It
 * then attaches a RecordingPickerDelegate and shows either the date wheel (type 0) or the list
 * wheel (type 1). Rows are chosen by tapping just below the middle band, then the confirm or
 * cancel button is tapped, and the delegate's recorded reports are compared with the expected
 * ones. The Clock is pinned so "today" is 14 March 2026, and TearDown restores the clock, the
 * default locale and animation timing.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QTimeZone>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerWheel.h"
#include "tests/support/FingerOnWindow.h"
#include "tools/PickerView.h"

namespace {

// The list wheel's entries: tests expect exactly three rows, with titles matching these in order.
const QStringList kCities = {QStringLiteral("广州市"), QStringLiteral("深圳市"), QStringLiteral("珠海市")};

// Midnight at UTC offset 0, so a report read back with toTimeZone(QTimeZone(0)).date() gives the
// same day.
QDateTime gmt(int year, int month, int day) {
  return QDateTime(QDate(year, month, day), QTime(0, 0), QTimeZone(0));
}

// Appends every report in the order it arrives, so a test can check both how many reports came and
// what they said; a second confirm without clearing would leave two entries.
class RecordingPickerDelegate : public UIPickerViewHiddenDelegate {
 public:
  void getSelectDate(const QDateTime &date) override { dates.push_back(date); }
  void getSelectTable(qint64 index) override { rows.push_back(index); }
  std::vector<QDateTime> dates;
  std::vector<qint64> rows;
};

// The shared picker made afresh on a shown window, its choices written down.
class PickerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Instant animations let a hide, show or wheel scroll finish before the next check.
    View::setAnimationsInstant(true);
    ApplicationWindow &window = ApplicationWindow::shared();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    delete PickerView::sharedPickerView(kFrame);  // a fresh one for each test
    // Fixes the day the date wheel opens on when no date is chosen; the "no date: today" case
    // expects row 2026 - 2010 = 16.
    Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(9, 30), QTimeZone(0)));
  }

  void TearDown() override {
    // Deleting here means no picker outlives the fixture while still pointing at its delegate.
    delete PickerView::sharedPickerView(kFrame);
    Clock::setNow(std::nullopt);
    // The cover test changes the default locale; this puts it back for later tests.
    QLocale::setDefault(QLocale::system());
    View::setAnimationsInstant(false);
  }

  PickerView *open(int type, bool cover = false) {
    // Sets the delegate and the list before showing, with the cover flag passed straight through.
    PickerView *picker = PickerView::sharedPickerView(kFrame);
    picker->setDelegate(&delegate);
    picker->setTableNameList(kCities);
    picker->ShowPickerView_cover(type, cover);
    return picker;
  }

  // Taps the centre of the widget, in its own coordinates.
  static void tap(QWidget *widget) { tapIn(widget, QRectF(widget->rect()).center()); }

  // Taps the row below the middle band of a wheel's component, which turns
  // it into the band; `heard` tells when the picker has heard of it.
  static void tapNextRow(PickerWheel *wheel, int component, const std::function<bool()> &heard) {
    // The target is one past the current row, so a wheel resting on row 0 moves to row 1.
    const int row = wheel->selectedRowInComponent(component) + 1;
    // Once the wheel rests with its selected row in the middle band.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      // The wheel counts as resting once the selected row's vertical middle lines up with the
      // wheel's half height, so the next row's position is not measured on a wheel still moving.
      View *selected = wheel->viewForRow_forComponent(row - 1, component);
      return selected != nullptr &&
             selected->mapTo(wheel, QPoint(0, selected->height() / 2)).y() == wheel->height() / 2;
    }));
    View *selected = wheel->viewForRow_forComponent(row - 1, component);
    const QPoint middle = selected->mapTo(wheel, QRectF(selected->rect()).center().toPoint());
    // Each tap a little to the side of the last, so two never read as a double click.
    const double x = middle.x() + 24.0 * (row % 3 - 1);
    // One row height below the middle band lands on the next row.
    tapIn(wheel, QPointF(x, middle.y() + wheel->rowSizeForComponent(component).height()));
    // The picker may hear of the new row only after the tap, so the test waits on the caller's
    // predicate before checking the selection.
    ASSERT_TRUE(QTest::qWaitFor(heard));
    EXPECT_EQ(wheel->selectedRowInComponent(component), row);
  }

  // The frame from the first call; later calls with other frames keep it.
  const QRectF kFrame{0, 187, 320, 480};
  RecordingPickerDelegate delegate;
};

TEST_F(PickerViewTest, OneInstanceOnTheKeyWindowKeepsItsFirstFrameAndHidesOnEveryCall) {
  PickerView *first = PickerView::sharedPickerView(kFrame);
  EXPECT_EQ(first->parentWidget(), &ApplicationWindow::keyWindow());
  EXPECT_TRUE(first->hidden());
  first->ShowPickerView_cover(1, false);
  EXPECT_FALSE(first->hidden());

  // A second call with a different frame returns the same instance, hides it again and leaves its
  // frame at kFrame.
  PickerView *second = PickerView::sharedPickerView(QRectF(0, 0, 375, 667));
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->hidden());
  EXPECT_EQ(second->frame(), kFrame);

  // The bar's buttons and the wheels where they belong.
  EXPECT_EQ(first->sureButton()->frame(), QRectF(40, 440, 60, 36));
  EXPECT_EQ(first->sureButton()->tag(), PickerView::kSureButtonTag);
  EXPECT_EQ(first->sureButton()->titleForState(Button::Normal), QStringLiteral("确定"));
  EXPECT_EQ(first->cancelButton()->frame(), QRectF(220, 440, 60, 36));
  EXPECT_EQ(first->cancelButton()->titleForState(Button::Normal), QStringLiteral("取消"));
  EXPECT_FALSE(first->cancelButton()->backgroundImageForState(Button::Normal).isNull());
  EXPECT_EQ(first->viewWithTag(PickerView::kDatePickerTag), first->datePicker());
  EXPECT_EQ(first->datePicker()->frame(), QRectF(0, 220, 320, 240));
  EXPECT_EQ(first->tableListPickerView()->frame(), QRectF(0, 220, 320, 240));
  // The date picker runs in GMT, which is why other tests read reported dates in UTC.
  EXPECT_EQ(first->datePicker()->timeZone(), QTimeZone(QByteArrayLiteral("GMT")));

  // Gone with its window (here: deleted), the next call makes another.
  QPointer<PickerView> gone(first);
  // Deleting the picker stands in for losing its window; the QPointer confirms it is destroyed,
  // and the next call must build another.
  delete first;
  EXPECT_TRUE(gone.isNull());
  EXPECT_NE(PickerView::sharedPickerView(kFrame), nullptr);
}

TEST_F(PickerViewTest, TheListReportsTheLastTappedRowOnConfirmAndNothingOnCancel) {
  struct Case {
    const char *name;
    int taps;
    bool confirm;
    std::vector<qint64> reported;
  };
  const std::vector<Case> cases = {
      {"confirm untouched", 0, true, {0}},
      {"confirm after one tap", 1, true, {1}},
      {"confirm after two taps", 2, true, {2}},
      {"cancel after a tap", 1, false, {}},
  };
  // Each case starts from a new picker, so taps count from row 0 and the reported row equals the
  // tap count.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    delegate.rows.clear();
    delete PickerView::sharedPickerView(kFrame);  // its wheel at rest on the first row
    PickerView *picker = open(1);
    PickerWheel *wheel = picker->tableListPickerView();
    EXPECT_TRUE(picker->datePicker()->hidden());
    EXPECT_FALSE(wheel->hidden());
    ASSERT_EQ(wheel->numberOfRowsInComponent(0), 3);
    auto *row = qobject_cast<Label *>(wheel->viewForRow_forComponent(0, 0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), kCities.at(0));
    EXPECT_EQ(row->lineBreakMode(), LineBreakMode::TruncateMiddle);
    for (int i = 0; i < c.taps; ++i)
      tapNextRow(wheel, 0, [picker, i] { return picker->selTableIndex() == i + 1; });
    EXPECT_EQ(picker->selTableIndex(), c.taps);
    // Confirm reports the last selected row, 0 if untouched; cancel reports nothing. Both hide the
    // picker.
    tap(c.confirm ? picker->sureButton() : picker->cancelButton());
    EXPECT_EQ(delegate.rows, c.reported);
    EXPECT_TRUE(delegate.dates.empty());
    EXPECT_TRUE(picker->hidden());
  }
  // Titles: the entry on the list wheel, "-" on any other.
  PickerView *picker = PickerView::sharedPickerView(kFrame);
  EXPECT_EQ(picker->pickerView_titleForRow_forComponent(*picker->tableListPickerView(), 2, 0), kCities.at(2));
  EXPECT_EQ(picker->pickerView_titleForRow_forComponent(*picker->datePicker()->wheel(), 2, 0), "-");
  // Only component 0 of the list wheel has rows as far as the picker's data source is concerned;
  // the date wheel and any other component get 0.
  EXPECT_EQ(picker->pickerView_numberOfRowsInComponent(*picker->datePicker()->wheel(), 0), 0);
  EXPECT_EQ(picker->pickerView_numberOfRowsInComponent(*picker->tableListPickerView(), 1), 0);
}

// A row kept from an earlier, longer list is not reported: the list wheel
// opens on the first row instead, and an empty list has no row to report.
TEST_F(PickerViewTest, TheListOpensOnTheFirstRowForAnIndexOutsideItAndAnEmptyOneReportsNothing) {
  struct Case {
    const char *name;
    QStringList list;
    qint64 kept;  // selTableIndex before showing
    qint64 shown;
    std::vector<qint64> reported;
  };
  const std::vector<Case> cases = {
      {"inside the list", kCities, 2, 2, {2}},
      {"past the end", kCities, 3, 0, {0}},
      {"far past the end", kCities, 40, 0, {0}},
      {"below the first", kCities, -1, 0, {0}},
      {"empty list", {}, 0, 0, {}},
      {"empty list, a row kept", {}, 2, 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    delegate.rows.clear();
    PickerView *picker = PickerView::sharedPickerView(kFrame);
    picker->setDelegate(&delegate);
    picker->setTableNameList(c.list);
    // Worked cases: with three entries, a kept index of 3, 40 or -1 opens on row 0 and reports 0.
    // With an empty list, confirm reports nothing at all.
    picker->setSelTableIndex(c.kept);
    picker->ShowPickerView_cover(1, false);
    EXPECT_EQ(picker->selTableIndex(), c.shown);
    // An empty wheel has no row to select, so there is nothing to wait for.
    if (!c.list.isEmpty()) {
      EXPECT_TRUE(QTest::qWaitFor(
          [picker, &c] { return picker->tableListPickerView()->selectedRowInComponent(0) == c.shown; }));
    }
    tap(picker->sureButton());
    EXPECT_EQ(delegate.rows, c.reported);
    EXPECT_TRUE(picker->hidden());
  }
}

TEST_F(PickerViewTest, TheDateWheelOpensOnTheChosenDayOrTodayNeverBefore2010) {
  struct Case {
    const char *name;
    std::optional<QDateTime> selDate;
    QDate shown;
  };
  const std::vector<Case> cases = {
      {"no date: today", std::nullopt, QDate(2026, 3, 14)},
      {"a chosen day", gmt(2015, 6, 30), QDate(2015, 6, 30)},
      {"before the earliest", gmt(2005, 8, 1), QDate(2010, 1, 1)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    delegate.dates.clear();
    PickerView *picker = PickerView::sharedPickerView(kFrame);
    // The picker is taken before open so setSelDate applies to the same shared instance that open
    // then shows.
    picker->setSelDate(c.selDate);
    open(0);
    DatePicker *date = picker->datePicker();
    EXPECT_FALSE(date->hidden());
    EXPECT_TRUE(picker->tableListPickerView()->hidden());
    PickerWheel *wheels = date->wheel();
    // Year rows count from 2010, so 2015 is row 5, and a date before 2010 opens on row 0 (1
    // January 2010). Month and day rows are zero-based.
    EXPECT_EQ(wheels->selectedRowInComponent(0), c.shown.year() - 2010);
    EXPECT_EQ(wheels->selectedRowInComponent(1), c.shown.month() - 1);
    EXPECT_EQ(wheels->selectedRowInComponent(2), c.shown.day() - 1);
    tap(picker->sureButton());
    ASSERT_EQ(delegate.dates.size(), 1u);
    // Reports are converted to UTC before the day is compared, matching the wheel's GMT zone.
    EXPECT_EQ(delegate.dates[0].toTimeZone(QTimeZone(0)).date(), c.shown);
    EXPECT_TRUE(delegate.rows.empty());
    EXPECT_TRUE(picker->hidden());
  }

  // A tap on the next day, then on the next month: the wheels answer that day.
  PickerView *picker = PickerView::sharedPickerView(kFrame);
  picker->setSelDate(gmt(2015, 6, 14));
  open(0);
  DatePicker *date = picker->datePicker();
  // From 14 June 2015: the next day gives 15 June, then the next month keeps the day and gives 15
  // July.
  tapNextRow(date->wheel(), 2, [date] { return date->date().date() == QDate(2015, 6, 15); });
  tapNextRow(date->wheel(), 1, [date] { return date->date().date() == QDate(2015, 7, 15); });
  // Clears anything heard while tapping so only the confirm's report is counted.
  delegate.dates.clear();
  tap(picker->sureButton());
  ASSERT_EQ(delegate.dates.size(), 1u);
  EXPECT_EQ(delegate.dates[0].toTimeZone(QTimeZone(0)).date(), QDate(2015, 7, 15));
}

// A minimum set later takes effect when the date wheel is laid out again,
// on the same wheel.
TEST_F(PickerViewTest, ALaterMinimumAppliesToTheSameDateWheel) {
  PickerView *picker = PickerView::sharedPickerView(kFrame);
  DatePicker *wheel = picker->datePicker();
  picker->setMinDate(gmt(2015, 3, 1));
  picker->layoutDatePicker();
  picker->layoutTableListPickerView();
  // Laying out again reuses the existing date picker and adds no second list wheel.
  EXPECT_EQ(picker->datePicker(), wheel);
  EXPECT_EQ(picker->findChildren<DatePicker *>().size(), 1);
  EXPECT_EQ(picker->findChildren<PickerWheel *>(Qt::FindDirectChildrenOnly).size(), 1);
  // A chosen day before the minimum is reported as the minimum itself, midnight on 1 March 2015
  // UTC.
  picker->setSelDate(gmt(2014, 5, 5));
  open(0);
  tap(picker->sureButton());
  ASSERT_EQ(delegate.dates.size(), 1u);
  EXPECT_EQ(delegate.dates[0], gmt(2015, 3, 1));
}

// The cover is shown only for the zh_CN locale, with the flag set, on the date wheel; zh_TW, en_US
// and the list wheel keep it hidden. Its frame is checked in every case, whether hidden or not.
TEST_F(PickerViewTest, TheCoverShowsOnlyForChineseWithTheFlagOnTheDateWheel) {
  struct Case {
    const char *locale;
    int type;
    bool flag;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"zh_CN", 0, true, true},  {"zh_CN", 0, false, false}, {"en_US", 0, true, false},
      {"zh_TW", 0, true, false}, {"zh_CN", 1, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 type %2 flag %3").arg(c.locale).arg(c.type).arg(c.flag).toStdString());
    // TearDown resets this default to the system locale.
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    PickerView *picker = open(c.type, c.flag);
    EXPECT_EQ(!picker->coverView()->hidden(), c.shown);
    EXPECT_EQ(picker->coverView()->frame(), QRectF(220, 220, 100, 240));
  }
}

TEST_F(PickerViewTest, ConfirmWithoutADelegateOrWithOneGoneOnlyHides) {
  // The short-lived delegate is destroyed at the end of its scope while still set; confirming
  // afterwards must only hide the picker.
  PickerView *picker = open(1);
  {
    RecordingPickerDelegate shortLived;
    picker->setDelegate(&shortLived);
  }
  tap(picker->sureButton());
  EXPECT_TRUE(picker->hidden());
  // A null delegate on the date wheel also just hides. The fixture's delegate was replaced, so it
  // hears nothing either time.
  picker->setDelegate(nullptr);
  picker->ShowPickerView_cover(0, false);
  tap(picker->sureButton());
  EXPECT_TRUE(picker->hidden());
  EXPECT_TRUE(delegate.dates.empty());
  EXPECT_TRUE(delegate.rows.empty());
}

}  // namespace
