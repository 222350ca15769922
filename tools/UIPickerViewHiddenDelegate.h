#pragma once

#include <QDateTime>
#include <QtGlobal>

#include "platform/WeakRef.h"

// Hears the choice of the shared list-or-date picker (PickerView).
class UIPickerViewHiddenDelegate : public virtual Trackable {
 public:
  ~UIPickerViewHiddenDelegate() override = default;
  virtual void getSelectDate(const QDateTime &date) = 0;
  virtual void getSelectTable(qint64 index) = 0;
};
