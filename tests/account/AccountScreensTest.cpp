#include <gtest/gtest.h>

#include <memory>

#include "account/AccountScreens.h"
#include "account/MyQlmrVC.h"
#include "account/SettingVC.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "shell/ScreenRegistry.h"
#include "tools/TitleBar.h"

namespace {

TEST(AccountScreensTest, TabRootsAreRegisteredAndShowTheirTitleBars) {
  registerAccountScreens();
  struct Case {
    QString name;
    QString title;
  };
  const std::vector<Case> cases = {{"MyQlmrVC", "我的"}, {"SettingVC", "工具"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    ViewController *screen = ScreenRegistry::create(c.name);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(QString(screen->metaObject()->className()), c.name);
    std::unique_ptr<View> view(screen->view());  // owns the screen too
    auto *bar = qobject_cast<TitleBar *>(viewWithTag(view.get(), TitleBar::kTitleTag)->parentWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->frame(), QRectF(0, 0, view->width(), 44));
    EXPECT_EQ(qobject_cast<Label *>(bar->viewWithTag(TitleBar::kTitleTag))->text(), c.title);
  }
}

}  // namespace
