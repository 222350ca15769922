#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "shell/ScreenRegistry.h"
#include "tools/TitleBar.h"

// A screen made by name from the registry is of that class and shows a title
// bar across its top with the given title. For test folders that link shell.
inline void expectRegisteredScreenWithTitle(const QString &name, const QString &title) {
  SCOPED_TRACE(name.toStdString());
  ViewController *screen = ScreenRegistry::create(name);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(QString(screen->metaObject()->className()), name);
  std::unique_ptr<View> view(screen->view());  // owns the screen too
  auto *bar = qobject_cast<TitleBar *>(viewWithTag(view.get(), TitleBar::kTitleTag)->parentWidget());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->frame(), QRectF(0, 20, view->width(), 44));  // below the status bar
  EXPECT_EQ(qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag))->text(), title);
}

// The tests of the shell and of the folders above it start every test with
// this handler, so a screen name nobody registered fails the test instead of
// leaving a blank screen. A test of the missing path sets a handler of its own.
inline void failOnMissingScreens() {
  ScreenRegistry::setMissingScreenHandler(
      [](const QString &name) { ADD_FAILURE() << "screen " << name.toStdString() << " is not registered"; });
}
