#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerWheel.h"
#include "tests/support/FingerOnWindow.h"
#include "tools/QVRCommonPickerView.h"

// The picker sheet a screen shows over the window, read and answered as a
// finger would.
namespace PickerSheets {

inline QVRCommonPickerView *shown() {
  for (QVRCommonPickerView *sheet : ApplicationWindow::shared().findChildren<QVRCommonPickerView *>())
    if (sheet->isVisible()) return sheet;
  return nullptr;
}

inline QStringList names(QVRCommonPickerView *sheet) {
  QStringList names;
  for (const DataDictionary_back_cart_item &row : sheet->pickerViewDatasource()) names << row.ITEM_NAME();
  return names;
}

inline QStringList codes(QVRCommonPickerView *sheet) {
  QStringList codes;
  for (const DataDictionary_back_cart_item &row : sheet->pickerViewDatasource()) codes << row.ITEM_CODE();
  return codes;
}

// Turns the shown sheet's wheel to `row` and confirms; returns once the sheet
// is gone. Call through ASSERT_NO_FATAL_FAILURE.
inline void confirm(int row) {
  QVRCommonPickerView *sheet = shown();
  ASSERT_NE(sheet, nullptr);
  if (row != sheet->selectedIndex()) {
    PickerWheel *wheel = sheet->mainPickerView();
    const double rowHeight = wheel->rowSizeForComponent(0).height();
    const int steps = row - static_cast<int>(sheet->selectedIndex());
    tapIn(wheel, QPointF(wheel->width() / 2.0, wheel->height() / 2.0 + steps * rowHeight));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->selectedIndex() == row; }));
  }
  const QPointer<QVRCommonPickerView> gone(sheet);
  Button *sure = sheet->btnItemMakeSure();
  tapIn(sure, QRectF(sure->rect()).center());
  ASSERT_TRUE(QTest::qWaitFor([gone] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return gone.isNull();
  }));
}

}  // namespace PickerSheets
