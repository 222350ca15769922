/*
 * Keeps one QDateTime and drives a three-column PickerWheel from it, acting as both its data
 * source and its delegate. Each setter first normalises its input and applies the minimum, then
 * calls showDate, which selects the year, month and day rows for the date as read in the picker's
 * time zone. When the user turns a wheel, the selected rows are rebuilt into a date that keeps the
 * old time of day; it is then clamped, shown again and reported through onChange_. Year rows count
 * from firstYear, so setting a minimum moves what row 0 means.
 */
#include "platform/ui/DatePicker.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/ui/PickerWheel.h"

DatePicker::DatePicker(const QRectF &frame, QWidget *parent)
    : View(frame, parent),
      wheel_(new PickerWheel(bounds().adjusted(kFaceInset, kFaceInset, -kFaceInset, -kFaceInset), this)),
      date_(Clock::now()),
      timeZone_(QTimeZone::systemTimeZone()) {
  wheel_->setBackgroundColor(Qt::white);
  wheel_->setCornerRadius(kFaceInset);
  wheel_->setShowsSelectionIndicator(true);
  wheel_->setDataSource(this);
  wheel_->setDelegate(this);
  showDate(false);
}

DatePicker::~DatePicker() = default;

void DatePicker::setDate(const QDateTime &date, bool animated) {
  // An invalid date falls back to the current time rather than leaving the wheels without a day.
  date_ = date.isValid() ? date : Clock::now();
  clampToMinimum();
  showDate(animated);
}

void DatePicker::setMinimumDate(std::optional<QDateTime> date) {
  // An invalid minimum counts as no minimum, which puts the first year back at kFirstYear.
  minimumDate_ = date && date->isValid() ? date : std::nullopt;
  clampToMinimum();
  // The year column's row count and titles depend on firstYear, so every column is reloaded before
  // the rows are selected again.
  wheel_->reloadAllComponents();
  showDate(false);
}

void DatePicker::setTimeZone(const QTimeZone &zone) {
  timeZone_ = zone.isValid() ? zone : QTimeZone::systemTimeZone();
  // A new zone can move the shown day across a midnight, changing the year, month or month length,
  // so everything is rebuilt.
  wheel_->reloadAllComponents();
  showDate(false);
}

void DatePicker::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  wheel_->setFrame(bounds().adjusted(kFaceInset, kFaceInset, -kFaceInset, -kFaceInset));
}

int DatePicker::firstYear() const {
  return minimumDate_ ? minimumDate_->toTimeZone(timeZone_).date().year() : kFirstYear;
}

QDate DatePicker::shownDay() const { return date_.toTimeZone(timeZone_).date(); }

void DatePicker::clampToMinimum() {
  if (minimumDate_ && date_ < *minimumDate_) date_ = *minimumDate_;
}

void DatePicker::showDate(bool animated) {
  const QDate day = shownDay();
  // The day column is reloaded first because the shown month's length may differ from what the
  // wheel last loaded.
  wheel_->reloadComponent(2);
  // The row is an offset from the first year: with a minimum in 2020, a day in 2023 selects row 3.
  wheel_->selectRow_inComponent_animated(day.year() - firstYear(), 0, animated);
  wheel_->selectRow_inComponent_animated(day.month() - 1, 1, animated);
  wheel_->selectRow_inComponent_animated(day.day() - 1, 2, animated);
}

int DatePicker::numberOfComponentsInPickerView(PickerWheel & /*picker*/) { return 3; }

int DatePicker::pickerView_numberOfRowsInComponent(PickerWheel & /*picker*/, int component) {
  switch (component) {
    case 0:
      // With no minimum this gives 2100 - 1900 + 1 = 201 rows; a minimum after kLastYear gives 0
      // rows instead of a negative count.
      return std::max(0, kLastYear - firstYear() + 1);
    case 1:
      return 12;
    case 2:
      // The count follows the month of date_, not the month row the user is turning, so it only
      // changes once showDate reloads it.
      return shownDay().daysInMonth();
    default:
      return 0;
  }
}

QString DatePicker::pickerView_titleForRow_forComponent(PickerWheel & /*picker*/, int row, int component) {
  switch (component) {
    case 0:
      return QStringLiteral("%1年").arg(firstYear() + row);
    case 1:
      return QStringLiteral("%1月").arg(row + 1);
    case 2:
      return QStringLiteral("%1日").arg(row + 1);
    default:
      return {};
  }
}

void DatePicker::pickerView_didSelectRow_inComponent(PickerWheel &picker, int /*row*/, int /*component*/) {
  const int year = firstYear() + std::max(0, picker.selectedRowInComponent(0));
  // A negative selected row is read as row 0 in every column, so year, month and day always stay
  // in range.
  const int month = std::max(0, picker.selectedRowInComponent(1)) + 1;
  // A day past the end of the new month becomes its last day.
  const int day =
      std::min(std::max(0, picker.selectedRowInComponent(2)) + 1, QDate(year, month, 1).daysInMonth());
  // Taking the time from the old date in the picker's zone keeps the clock time; for example,
  // moving from 31 January to February in 2023 gives 28 February at the same hour.
  const QDateTime inZone = date_.toTimeZone(timeZone_);
  date_ = QDateTime(QDate(year, month, day), inZone.time(), timeZone_);
  clampToMinimum();
  // Clamping can move the date, and the new month can have another length, so the wheels are set
  // again from date_.
  showDate(true);
  if (onChange_) onChange_();
}
