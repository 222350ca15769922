#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <optional>

#include "platform/ui/PickerWheelDataSource.h"
#include "platform/ui/PickerWheelDelegate.h"
#include "platform/ui/View.h"

class PickerWheel;

// A date chooser in date mode: wheels of years, months and days side by side
// over PickerWheel, on a white face inset in the frame (the background colour
// shows around it, as on the phone's date picker). The chosen day is read in the picker's time zone; the time
// of day of the date given stays as it was. A date before the minimum shows,
// and answers, as the minimum.
class DatePicker : public View, public PickerWheelDataSource, public PickerWheelDelegate {
  Q_OBJECT

 public:
  // The last year on the wheel.
  static constexpr int kLastYear = 2100;
  // The first year when no minimum is set.
  static constexpr int kFirstYear = 1900;
  static constexpr double kFaceInset = 6;

  explicit DatePicker(const QRectF &frame, QWidget *parent = nullptr);
  ~DatePicker() override;

  QDateTime date() const { return date_; }
  void setDate(const QDateTime &date, bool animated = false);

  std::optional<QDateTime> minimumDate() const { return minimumDate_; }
  void setMinimumDate(std::optional<QDateTime> date);

  // The machine's zone until set.
  QTimeZone timeZone() const { return timeZone_; }
  void setTimeZone(const QTimeZone &zone);

  // The wheels: component 0 the years, 1 the months, 2 the days.
  PickerWheel *wheel() const { return wheel_; }

  // Told whenever the user turned a wheel to another day.
  void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  // PickerWheelDataSource
  int numberOfComponentsInPickerView(PickerWheel &picker) override;
  int pickerView_numberOfRowsInComponent(PickerWheel &picker, int component) override;
  // PickerWheelDelegate
  QString pickerView_titleForRow_forComponent(PickerWheel &picker, int row, int component) override;
  void pickerView_didSelectRow_inComponent(PickerWheel &picker, int row, int component) override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  int firstYear() const;
  QDate shownDay() const;
  // Raises the date to the minimum when it lies before it.
  void clampToMinimum();
  void showDate(bool animated);

  PickerWheel *wheel_;
  QDateTime date_;
  std::optional<QDateTime> minimumDate_;
  QTimeZone timeZone_;
  std::function<void()> onChange_;
};
