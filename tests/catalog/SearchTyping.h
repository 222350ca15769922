#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "tests/support/FingerOnWindow.h"

// Types the key into the search bar, in place of what it held, and presses
// the keyboard's search key. Call through ASSERT_NO_FATAL_FAILURE.
inline void typeAndSearch(SearchBar *bar, const QString &key) {
  QWidget *field = bar->textField();
  tapIn(field, QRectF(field->rect()).center());
  ASSERT_TRUE(bar->isFirstResponder());
  QWidget *focus = QApplication::focusWidget();
  QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(focus, Qt::Key_Backspace);
  // Chinese comes from the input method, committed whole.
  QInputMethodEvent input;
  input.setCommitString(key);
  QCoreApplication::sendEvent(focus, &input);
  ASSERT_EQ(bar->text(), key);
  QTest::keyClick(focus, Qt::Key_Return);
}
