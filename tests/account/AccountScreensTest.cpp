#include <gtest/gtest.h>

#include <memory>

#include "account/AccountScreens.h"
#include "account/MyQlmrVC.h"
#include "account/SettingVC.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "shell/ScreenRegistry.h"
#include "tests/support/RegisteredScreenChecks.h"
#include "tools/TitleBar.h"

namespace {

TEST(AccountScreensTest, TabRootsAreRegisteredAndShowTheirTitleBars) {
  registerAccountScreens();
  const struct {
    QString name;
    QString title;
  } cases[] = {{"MyQlmrVC", "Quelmara用户登录"}, {"SettingVC", "工具"}};
  for (const auto &c : cases) expectRegisteredScreenWithTitle(c.name, c.title);
}

}  // namespace
