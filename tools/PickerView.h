#pragma once

#include <QDateTime>
#include <QRectF>
#include <QStringList>
#include <optional>

#include "platform/WeakRef.h"
#include "platform/ui/PickerWheelDataSource.h"
#include "platform/ui/PickerWheelDelegate.h"
#include "platform/ui/View.h"
#include "tools/UIPickerViewHiddenDelegate.h"

class Button;
class DatePicker;
class PickerWheel;

// The process's one list-or-date picker: a dimmed backdrop, a date wheel or a
// list wheel, and a black bar with "确定" and "取消". It lives on the key
// window, hidden until shown, and goes with that window.
class PickerView : public View, public PickerWheelDataSource, public PickerWheelDelegate {
  Q_OBJECT

 public:
  static constexpr int kDatePickerTag = 400;
  static constexpr int kSureButtonTag = 401;
  static constexpr int kCancelButtonTag = 402;

  // The one instance, made with `frame` on the first call and put on the key
  // window; every call hides it and answers it.
  static PickerView *sharedPickerView(const QRectF &frame);

  explicit PickerView(const QRectF &frame, QWidget *parent = nullptr);
  ~PickerView() override;

  void layoutDatePicker();
  void layoutTableListPickerView();
  // Type 0 shows the date wheel, with the cover when `cover` is set and the
  // locale is "zh_CN"; type 1 the list wheel.
  void ShowPickerView_cover(int type, bool cover);
  void HiddenPickerView();
  // The bar's buttons, by tag.
  void buttonAction(int tag);

  DatePicker *datePicker() const { return datePicker_; }
  PickerWheel *tableListPickerView() const { return tableListPickerView_; }
  View *coverView() const { return coverView_; }
  Button *sureButton() const { return sureButton_; }
  Button *cancelButton() const { return cancelButton_; }

  int type() const { return type_; }
  void setType(int type) { type_ = type; }
  QStringList tableNameList() const { return tableNameList_; }
  void setTableNameList(const QStringList &list) { tableNameList_ = list; }
  UIPickerViewHiddenDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(UIPickerViewHiddenDelegate *delegate) { delegate_ = delegate; }
  qint64 selTableIndex() const { return selTableIndex_; }
  void setSelTableIndex(qint64 index) { selTableIndex_ = index; }
  std::optional<QDateTime> selDate() const { return selDate_; }
  void setSelDate(std::optional<QDateTime> date) { selDate_ = std::move(date); }
  std::optional<QDateTime> minDate() const { return minDate_; }
  void setMinDate(std::optional<QDateTime> date) { minDate_ = std::move(date); }

  // PickerWheelDataSource
  int numberOfComponentsInPickerView(PickerWheel &picker) override;
  int pickerView_numberOfRowsInComponent(PickerWheel &picker, int component) override;
  // PickerWheelDelegate
  View *pickerView_viewForRow_forComponent_reusingView(PickerWheel &picker, int row, int component,
                                                       View *view) override;
  QString pickerView_titleForRow_forComponent(PickerWheel &picker, int row, int component) override;
  void pickerView_didSelectRow_inComponent(PickerWheel &picker, int row, int component) override;

 private:
  DatePicker *datePicker_ = nullptr;
  PickerWheel *tableListPickerView_ = nullptr;
  View *coverView_ = nullptr;
  Button *sureButton_ = nullptr;
  Button *cancelButton_ = nullptr;
  int type_ = 0;
  QStringList tableNameList_;
  WeakRef<UIPickerViewHiddenDelegate> delegate_;
  qint64 selTableIndex_ = 0;
  std::optional<QDateTime> selDate_;
  std::optional<QDateTime> minDate_;
};
