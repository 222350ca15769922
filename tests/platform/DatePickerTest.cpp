#include <gtest/gtest.h>

#include <QTimeZone>
#include <optional>
#include <vector>

#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerWheel.h"

namespace {

QDateTime gmt(int year, int month, int day, int hour = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone(0));
}

// The wheels read the date in the picker's zone, never below the minimum.
TEST(DatePickerTest, ShowsTheDayOfItsZoneAndKeepsToTheMinimum) {
  struct Case {
    const char *name;
    QByteArray zone;
    std::optional<QDateTime> minimum;
    QDateTime date;
    QDateTime answered;
    QDate shown;
  };
  const std::vector<Case> cases = {
      {"plain day", "GMT", std::nullopt, gmt(2015, 6, 30, 9), gmt(2015, 6, 30, 9), QDate(2015, 6, 30)},
      {"late evening in GMT is the next day in Shanghai", "Asia/Shanghai", std::nullopt, gmt(2015, 6, 30, 20),
       gmt(2015, 6, 30, 20), QDate(2015, 7, 1)},
      {"before the minimum", "GMT", gmt(2010, 1, 1), gmt(2005, 8, 1), gmt(2010, 1, 1), QDate(2010, 1, 1)},
      {"on the minimum", "GMT", gmt(2010, 1, 1), gmt(2010, 1, 1), gmt(2010, 1, 1), QDate(2010, 1, 1)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DatePicker picker(QRectF(0, 0, 320, 216));
    picker.setTimeZone(QTimeZone(c.zone));
    picker.setMinimumDate(c.minimum);
    picker.setDate(c.date);
    EXPECT_EQ(picker.date(), c.answered);
    PickerWheel *wheels = picker.wheel();
    const int firstYear = c.minimum ? c.minimum->date().year() : DatePicker::kFirstYear;
    EXPECT_EQ(wheels->selectedRowInComponent(0), c.shown.year() - firstYear);
    EXPECT_EQ(wheels->selectedRowInComponent(1), c.shown.month() - 1);
    EXPECT_EQ(wheels->selectedRowInComponent(2), c.shown.day() - 1);
    EXPECT_EQ(wheels->numberOfRowsInComponent(2), c.shown.daysInMonth());
    EXPECT_EQ(picker.pickerView_titleForRow_forComponent(*wheels, 0, 0),
              QStringLiteral("%1年").arg(firstYear));
  }
}

// Turning the month keeps the day where the new month has it, else takes its
// last day; the time of day stays.
TEST(DatePickerTest, TurningAWheelMovesTheDateWithinTheMonthsDays) {
  DatePicker picker(QRectF(0, 0, 320, 216));
  picker.setTimeZone(QTimeZone(QByteArrayLiteral("GMT")));
  picker.setDate(gmt(2016, 1, 31, 9));
  int changes = 0;
  picker.setOnChange([&changes] { ++changes; });
  PickerWheel *wheels = picker.wheel();
  wheels->selectRow_inComponent_animated(1, 1, false);  // February
  picker.pickerView_didSelectRow_inComponent(*wheels, 1, 1);
  EXPECT_EQ(picker.date(), gmt(2016, 2, 29, 9));
  EXPECT_EQ(wheels->numberOfRowsInComponent(2), 29);
  EXPECT_EQ(wheels->selectedRowInComponent(2), 28);
  wheels->selectRow_inComponent_animated(2017 - DatePicker::kFirstYear, 0, false);
  picker.pickerView_didSelectRow_inComponent(*wheels, 2017 - DatePicker::kFirstYear, 0);
  EXPECT_EQ(picker.date(), gmt(2017, 2, 28, 9));
  EXPECT_EQ(changes, 2);
}

}  // namespace
